#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Compiles OpenCC's dictionaries and configurations into C++ source.

Run by the build: reads data/opencc/config/*.json and the dictionaries they
name in data/opencc/dictionary/, and writes one .cpp file with every stage of
every configuration (with and without the dictionaries marked
may_output_tofu) as one flat dictionary.

A group of dictionaries is flattened into one dictionary whose longest match
is the group's choice at any position:
- union: the keys of all members, the earlier member's value on equal keys;
- short_circuit: the keys of the earlier members, plus each key of a later
  member none of whose prefixes (itself included) is a key already taken,
  since such a prefix would match wherever the key does and let the earlier
  member decide.

Where a configuration's normalization changes single characters into single
characters, and it has no segmentation or one walked with the first stage
that has no key of one character, the normalization is also walked in with
its first conversion stage, as one more flat dictionary (see
normalized_flat): the converter then walks the text once where it would
walk it twice.

A flat dictionary is laid out for a walk over UTF-8 text:
- the set of first bytes of keys (and of the description operators) lets
  the walk pass over most characters without decoding them;
- a two-level table over code points (256-code-point leaves, identical
  leaves kept once) gives a cell per character: what the character becomes
  when it is decided alone (its one-character key's value when it has at
  most four bytes, as a difference from its own bytes, so that a character
  without a key has an empty cell), whether longer keys start with it, and
  the head of its keys; a smaller table from a three-byte character's first
  two bytes to its cells lets the walk's lane find a cell from the bytes;
- a head gives its run of entries, sorted by length in characters (longest
  first) and then by bytes, and the set of key lengths present;
- an entry gives the key's place in one blob of text, with its value right
  after it;
- small bit sets over a hash of every key's first two characters, of the
  first three of every key of three or more, and of every key of two, tell
  at most positions that no key longer than one character starts there, or
  which lengths to look up, and stay in the cache;
- a larger bit set over a hash of every prefix of two or more characters of
  every key tells, character by character, how far a longer key could reach;
- an open-addressing hash table (at most half full) of every key of two
  characters holds the key's bytes and its value, or the value's place when
  it is long: a two-character key, the most common match, is found and
  written with one look-up;
- another of every key of three or more characters holds the key's place and
  sizes: one look-up and one comparison, mostly.

Usage: phrase_tables.py DATA_OPENCC_DIR OUTPUT_CPP
"""

import itertools
import json
import pathlib
import sys

CONFIGURATION_NAMES = ['s2t', 't2s', 's2tw', 'tw2s', 's2twp', 'tw2sp', 's2hk', 'hk2s', 's2hkp',
                       'hk2sp', 't2tw', 'tw2t', 't2hk', 'hk2t', 't2jp', 'jp2t']
BLOCK = 256
BLOCK_COUNT = 0x110000 // BLOCK
MAX_KEY_CHARACTERS = 64
BITS_PER_PREFIX = 16  # about one look in sixteen finds a bit set by another prefix
KEY_BITS_PER_KEY = 16  # two bits a key: about one look in fifty finds both set by others
MIN_BLOCKED_BITS_LOG2 = 7  # as minBlockedBitsLog2 in phrase/dictionary_view.h
CELL_HAS_ONE_CHARACTER = 1 << 40  # the parts of a cell: the same as phrase/dictionary_view.h
CELL_VALUE_ELSEWHERE = 1 << 41
CELL_STOPS_LANE = 1 << 62
CELL_HAS_LONGER = 1 << 63
DESCRIPTION_OPERATORS = range(0x2FF0, 0x3000)
CELL_HEAD_SHIFT = 42
MAX_HEADS = (1 << 20) - 2
HEAD_SIZE = 4
PAIR_KEY_USED = 1 << 63  # the parts of a place in pairKeys: the same as phrase/dictionary_view.h
PAIR_KEY_VALUE_HERE = 1 << 62
PAIR_KEY_VALUE_HERE_MOST = 7


def prefix_hashes(key):
    """The hashes of the key's prefixes of 2, 3 … characters; the same formula as phrase/dictionary_view.h."""
    state = packed(key[0])
    for c in key[1:]:
        state = packed_pair_hash(state, packed(c))
        yield state


def packed(character):
    """A character's UTF-8 bytes as one number, first byte lowest; as packedCharacter in phrase/dictionary_view.h."""
    return int.from_bytes(character.encode('utf-8'), 'little')


def set_log2(members, bits_per_member, least):
    """The log2 size of a bit set of at least 2**least bits with bits_per_member bits or more per member."""
    log2 = least
    while (1 << log2) < bits_per_member * members:
        log2 += 1
    return log2


def pair_product(first, second):
    """pairProduct in phrase/dictionary_view.h, of two 32-bit numbers."""
    return (((first << 32) | second) * 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF


def packed_pair_hash(first, second):
    """pairHash in phrase/dictionary_view.h, of two 32-bit numbers."""
    return pair_product(first, second) >> 32


def pair_hash(first, second):
    """The hash of a key's first two characters in the pair set; the same formula as phrase/dictionary_view.h."""
    return packed_pair_hash(packed(first), packed(second))


def key_bit_set(keys):
    """The key bits over the keys of two characters and the first three of longer keys, and their log2 size.

    As BlockedBits in phrase/dictionary_view.h: per key two bits of one word, all three places taken
    from the product (pair_product) of the key's first two characters, or of their hash and the third.
    """
    products = {pair_product(packed(key[0]), packed(key[1])) if len(key) == 2 else
                pair_product(pair_hash(key[0], key[1]), packed(key[2])) for key in keys if len(key) >= 2}
    log2 = set_log2(len(products), KEY_BITS_PER_KEY, MIN_BLOCKED_BITS_LOG2)
    word_shift = 64 - (log2 - 6)
    words = [0] * (1 << (log2 - 6))
    for product in products:
        words[product >> word_shift] |= 1 << ((product >> 32) & 63) | 1 << ((product >> 38) & 63)
    return log2, words


def lane_cells(top):
    """Per first two bytes of a three-byte character, (first & 0x0F) | (second & 0x3F) << 8: where its 64 cells begin."""
    offsets = [0] * 0x3F10
    for lead in range(16):
        for second in range(64):
            code_point = lead << 12 | second << 6
            offsets[lead | second << 8] = top[code_point // BLOCK] * BLOCK + code_point % BLOCK
    return offsets


def key_hash(state):
    """The hash that marks a whole key of two or more characters, from its prefix hash."""
    state = (state * 0xC2B2AE35) & 0xFFFFFFFF
    return state ^ (state >> 13)


def cell(head_number, first, keys):
    """The cell of a first character whose keys (longest first) are filed under the head.

    A one-character key's value of at most four bytes is held as its difference from the character's
    own bytes (XOR, and the lengths' difference): a character that stays itself has 0 there.
    """
    value = (head_number + 1) << CELL_HEAD_SHIFT
    if len(keys[0][0]) > 1:
        value |= CELL_HAS_LONGER
    if len(keys[-1][0]) == 1:
        value |= CELL_HAS_ONE_CHARACTER
        value_bytes = keys[-1][1].encode('utf-8')
        own_bytes = chr(first).encode('utf-8')
        if len(value_bytes) <= 4:
            value |= int.from_bytes(value_bytes, 'little') ^ int.from_bytes(own_bytes, 'little')
            value |= ((len(value_bytes) - len(own_bytes)) & 0xFF) << 32
        else:
            value |= CELL_VALUE_ELSEWHERE | CELL_STOPS_LANE
    return value


def open_addressing_table(items, width, spare_places=0):
    """A hash table at most half full, probed linearly, of width numbers per place, and its place count.

    items: (hash, numbers) pairs; each goes at its hash's low bits, or the next free place. A place is
    free while its last number is 0, which no item's is. spare_places empty places follow the table.
    """
    size = 2
    while size < 2 * len(items):
        size *= 2
    table = [0] * (width * (size + spare_places))
    for hash_value, numbers in items:
        place = hash_value & (size - 1)
        while table[width * place + width - 1]:
            place = (place + 1) & (size - 1)
        table[width * place:width * place + width] = numbers
    return table, size


def pair_key_place(key, value, slot):
    """A key of two characters and its value as a place of pairKeys (see phrase/dictionary_view.h).

    slot as in keySlots: the key's offset in the blob and sizes.
    """
    value_bytes = value.encode('utf-8')
    if len(value_bytes) <= PAIR_KEY_VALUE_HERE_MOST:
        held = PAIR_KEY_USED | PAIR_KEY_VALUE_HERE | len(value_bytes) << 56 | int.from_bytes(value_bytes, 'little')
    else:
        held = PAIR_KEY_USED | len(value_bytes) << 32 | ((slot & 0xFFFFFFFF) + len(key.encode('utf-8')))
    return [packed(key[0]) | packed(key[1]) << 32, held]


def bit_set(marks):
    """The bit set over the marks, about BITS_PER_PREFIX bits each, and its log2 size."""
    log2 = set_log2(len(marks), BITS_PER_PREFIX, 6)
    bits = [0] * ((1 << log2) // 64)
    for mark in marks:
        bit = mark >> (32 - log2)
        bits[bit // 64] |= 1 << (bit % 64)
    return log2, bits


def read_dictionary(path):
    entries = {}
    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        if not line or line.startswith('#'):
            continue
        key, tab, values = line.partition('\t')
        if not tab or not key or not values:
            raise ValueError(f'{path.name}:{number}: not "key<TAB>values"')
        entries.setdefault(key, values.split(' ')[0])
    return entries


class Compiler:
    def __init__(self, root):
        self.root = root
        self.files = {}
        self.flats = {}  # expression: its flat dictionary

    def leaf(self, file_name):
        stem = file_name.removesuffix('.ocd2')
        if stem not in self.files:
            self.files[stem] = read_dictionary(self.root / 'dictionary' / f'{stem}.txt')
        return stem

    def expression(self, node, tofu):
        """The node as a canonical expression, tofu-risk members left out unless asked for; None if empty."""
        kind = node.get('type')
        if kind == 'ocd2' or kind == 'text':
            if node.get('may_output_tofu', False) and not tofu:
                return None
            return self.leaf(node['file'])
        if kind == 'group':
            policy = node.get('match_policy', 'short_circuit')
            if policy not in ('short_circuit', 'union'):
                raise ValueError(f'unknown match policy {policy}')
            members = [m for m in (self.expression(d, tofu) for d in node['dicts']) if m is not None]
            if not members:
                return None
            if len(members) == 1:
                return members[0]
            return (policy, tuple(members))
        raise ValueError(f'unknown dictionary type {kind}')

    def flatten(self, expression):
        """The expression's flat dictionary, made once: callers share it and must not change it."""
        if expression not in self.flats:
            self.flats[expression] = self.merged(expression)
        return self.flats[expression]

    def merged(self, expression):
        if isinstance(expression, str):
            return self.files[expression]
        policy, members = expression
        merged = dict(self.flatten(members[0]))
        for member in members[1:]:
            entries = self.flatten(member)
            if policy == 'short_circuit':
                # Shadowed by the members before this one only: its own keys all count.
                entries = {key: value for key, value in entries.items()
                           if not any(key[:n] in merged for n in range(1, len(key) + 1))}
            for key, value in entries.items():
                merged.setdefault(key, value)
        return merged


def expression_text(expression):
    if isinstance(expression, str):
        return expression
    policy, members = expression
    return f'{policy}({",".join(expression_text(m) for m in members)})'


def c_string(data):
    out = []
    for byte in data:
        if byte in (0x22, 0x5C) or byte < 0x20 or byte == 0x7F or byte == 0x3F:
            out.append(f'\\{byte:03o}')
        else:
            out.append(chr(byte))
    return ''.join(out).encode('latin-1').decode('utf-8')


def int_array(name, kind, values, per_line=24):
    suffix = 'u' if kind == 'std::uint64_t' else ''
    lines = [f'alignas(64) constexpr {kind} {name}[] = {{']
    for start in range(0, len(values), per_line):
        lines.append(','.join(f'{v}{suffix}' if v else '0' for v in values[start:start + per_line]) + ',')
    lines.append('};')
    return lines


class Layout:
    """Every flat dictionary in a few large arrays."""

    def __init__(self):
        self.blob = bytearray()
        self.top = []
        self.cells = [0] * BLOCK   # leaf 0: no key starts anywhere in the block
        self.leaf_numbers = {tuple(self.cells): 0}
        self.lane_cells = []
        self.cell_bits = []
        self.heads = []
        self.entries = []
        self.prefix_bits = []
        self.key_slots = []
        self.pair_keys = []
        self.dictionaries = []

    def add(self, name, flat):
        by_first = {}
        for key, value in flat.items():
            if len(key) > MAX_KEY_CHARACTERS:
                raise ValueError(f'{name}: key longer than {MAX_KEY_CHARACTERS} characters')
            by_first.setdefault(ord(key[0]), []).append((key, value))
        prefixes = {key[:n] for key in flat for n in range(2, len(key) + 1)}
        long_key_hashes = {key: key_hash(list(prefix_hashes(key))[-1]) for key in flat if len(key) > 2}
        marks = [list(prefix_hashes(prefix))[-1] for prefix in prefixes]
        log2, bits = bit_set(marks)
        pairs = {prefix for prefix in prefixes if len(prefix) == 2}
        pair_log2, pair_bits = bit_set([pair_hash(pair[0], pair[1]) for pair in pairs])
        key_log2, key_bits = key_bit_set(flat)
        cells = {}
        slot_of = {}
        lead_bytes = [0, 0, 0, 0]
        operator_lead = chr(DESCRIPTION_OPERATORS[0]).encode('utf-8')[0]  # the walk stops there too
        lead_bytes[operator_lead // 64] |= 1 << (operator_lead % 64)
        heads_at = len(self.heads)
        for first in sorted(by_first):
            keys = sorted(by_first[first], key=lambda kv: (-len(kv[0]), kv[0].encode('utf-8')))
            mask = 0
            first_entry = len(self.entries) // 2
            for key, value in keys:
                key_bytes, value_bytes = key.encode('utf-8'), value.encode('utf-8')
                if len(value_bytes) > 255:
                    raise ValueError(f'{name}: value of {key} longer than 255 bytes')
                slot_of[key] = len(self.blob) | len(key_bytes) << 32 | len(value_bytes) << 40
                self.entries += [len(self.blob), len(key_bytes) | len(value_bytes) << 8 | len(key) << 16]
                self.blob += key_bytes + value_bytes
                mask |= 1 << (len(key) - 1)
            lead = chr(first).encode('utf-8')[0]
            lead_bytes[lead // 64] |= 1 << (lead % 64)
            head_number = (len(self.heads) - heads_at) // HEAD_SIZE
            if head_number + 1 > MAX_HEADS:
                raise ValueError(f'{name}: more first characters than a cell can number')
            cells[first] = cell(head_number, first, keys)
            self.heads += [first_entry, len(keys), mask & 0xFFFFFFFF, mask >> 32]
        for operator in DESCRIPTION_OPERATORS:
            cells[operator] = cells.get(operator, 0) | CELL_STOPS_LANE
        top = [0] * BLOCK_COUNT
        for block in sorted({cp // BLOCK for cp in cells}):
            leaf = tuple(cells.get(cp, 0) for cp in range(block * BLOCK, block * BLOCK + BLOCK))
            if leaf not in self.leaf_numbers:  # the same leaf in several dictionaries is kept once
                self.leaf_numbers[leaf] = len(self.cells) // BLOCK
                self.cells += leaf
            top[block] = self.leaf_numbers[leaf]
        if len(self.cells) // BLOCK > 0xFFFF:
            raise ValueError(f'{name}: more leaves than the top table can number')
        self.top += top
        lane_at = len(self.lane_cells)
        self.lane_cells += lane_cells(top)
        cell_bits_at = len(self.cell_bits)
        words = [0] * (2 * 0x10000 // 64)  # the cells that are not 0, then those that hold only CELL_HAS_LONGER
        head_bits = (MAX_HEADS + 1) << CELL_HEAD_SHIFT
        for code_point, value in cells.items():
            if code_point < 0x10000 and value:
                words[code_point // 64] |= 1 << (code_point % 64)
                if (value & ~head_bits) == CELL_HAS_LONGER:
                    words[0x10000 // 64 + code_point // 64] |= 1 << (code_point % 64)
        self.cell_bits += words
        # A slot is the key's offset in the blob | its bytes << 32 | its value's bytes << 40, never 0.
        slots, slot_count = open_addressing_table(
            [(hash_value, [slot_of[key]]) for key, hash_value in long_key_hashes.items()], 1)
        slots_at = len(self.key_slots)
        self.key_slots += slots
        # One empty place more: a value held in a place is read sixteen bytes at once.
        pair_places, pair_place_count = open_addressing_table(
            [(key_hash(pair_hash(key[0], key[1])), pair_key_place(key, value, slot_of[key]))
             for key, value in flat.items() if len(key) == 2], 2, spare_places=1)
        pair_keys_table_at = len(self.pair_keys)
        self.pair_keys += pair_places
        max_chars = max((len(k) for k in flat), default=0)
        key_lengths = 0
        for key in flat:
            key_lengths |= 1 << (len(key) - 1)
        self.dictionaries.append((name, max_chars, len(flat), lead_bytes, key_lengths, lane_at, cell_bits_at, len(self.prefix_bits), log2, heads_at,
                                  len(self.prefix_bits) + len(bits), pair_log2, slots_at, slot_count - 1,
                                  len(self.prefix_bits) + len(bits) + len(pair_bits), key_log2,
                                  pair_keys_table_at, pair_place_count - 1))
        self.prefix_bits += bits + pair_bits + key_bits


def segmentation_fuses(segmentation, first):
    """Whether one walk with the first conversion stage's dictionary can also cut the segments.

    So when every key of the segmentation is one of the first stage's, and the first stage's other
    keys are single characters that start no description sequence. Then at any position the first
    stage's longest key is the segmentation's, where the segmentation has one; elsewhere it is at
    most one character, which the segmentation leaves in its unmatched run: converting that
    character there is what the first stage does with the run.
    """
    return (all(key in first for key in segmentation) and
            all(len(key) == 1 and not 0x2FF0 <= ord(key) <= 0x2FFF for key in first if key not in segmentation))


def character_map(normalizations):
    """The normalization chain as one map from character to character, or None when a stage changes
    anything but single characters into single characters, or touches a description operator.

    Such a stage walks its text one character at a time, and passes whole description sequences on
    unchanged: the stages one after the other change each character outside those sequences through
    the map, and nothing else.
    """
    changes = {}
    for flat in normalizations:
        if any(len(key) != 1 or len(value) != 1 or ord(key) in DESCRIPTION_OPERATORS or
               ord(value) in DESCRIPTION_OPERATORS for key, value in flat.items()):
            return None
        changes = {character: flat.get(changed, changed) for character, changed in changes.items()}
        for key, value in flat.items():
            changes.setdefault(key, value)
        changes = {key: value for key, value in changes.items() if key != value}
    if any(value in changes for value in changes.values()):
        return None  # a second walk of the chain would change the text again
    return changes


def normalized_flat(changes, first):
    """The first conversion stage over text that the normalization has not yet changed.

    Outside description sequences the normalization changes each character c of the map into
    changes[c], one for one, and the first stage's keys (none of which holds a description operator)
    never reach into a sequence. So each key of the first stage matches the normalized text exactly
    where one of its forms with changed characters put back matches the text itself: every such form
    is a key here, with the key's value. A key holding a character that the normalization changes
    never matches normalized text, and is left out. A changed character whose normalized form is no
    one-character key becomes that form, as the stage would copy it unmatched.
    """
    changed_from = {}
    for character, normalized in sorted(changes.items()):
        changed_from.setdefault(normalized, []).append(character)
    flat = {}
    for key, value in first.items():
        if any(character in changes for character in key):
            continue
        for form in itertools.product(*([character] + changed_from.get(character, []) for character in key)):
            flat[''.join(form)] = value
    for character, normalized in changes.items():
        flat.setdefault(character, normalized)
    return flat


def compile_all(root):
    compiler = Compiler(root)
    layout = Layout()
    index_of = {}

    def laid_out(text, make_flat):
        """The number of the dictionary named text, laid out from make_flat() the first time it is asked for."""
        if text not in index_of:
            index_of[text] = len(layout.dictionaries)
            layout.add(text, make_flat())
        return index_of[text]

    def stage(expression):
        if expression is None:
            return -1
        return laid_out(expression_text(expression), lambda: compiler.flatten(expression))

    walked_in = {}  # a normalized stage's name: its number, or -1 where it cannot be

    def normalized_stage(normalizations, first):
        """The first stage with the normalization walked in, or -1 where it cannot be."""
        if not normalizations:
            return -1
        text = f'normalized({",".join(expression_text(e) for e in normalizations + [first])})'
        if text not in walked_in:
            changes = character_map([compiler.flatten(e) for e in normalizations])
            first_flat = compiler.flatten(first)
            if changes is None or any(ord(c) in DESCRIPTION_OPERATORS for key in first_flat for c in key):
                walked_in[text] = -1
            else:
                walked_in[text] = laid_out(text, lambda: normalized_flat(changes, first_flat))
        return walked_in[text]

    configurations = []
    for name in CONFIGURATION_NAMES:
        config = json.loads((root / 'config' / f'{name}.json').read_text(encoding='utf-8'))
        variants = []
        for tofu in (False, True):
            def expressions(steps):
                """The steps' dictionaries, without those left out whole (all tofu-risk)."""
                return [e for e in (compiler.expression(s['dict'], tofu) for s in steps) if e is not None]

            normalization_expressions = expressions(config.get('normalization', []))
            normalization = [stage(e) for e in normalization_expressions]
            segmentation = config.get('segmentation')
            if segmentation is not None and segmentation.get('type') != 'mmseg':
                raise ValueError(f'{name}: unknown segmentation {segmentation.get("type")}')
            segmentation_expression = compiler.expression(segmentation['dict'], tofu) if segmentation else None
            segmenter = stage(segmentation_expression)
            chain_expressions = expressions(config['conversion_chain'])
            chain = [stage(e) for e in chain_expressions]
            segmentation_flat = compiler.flatten(segmentation_expression) if segmentation_expression else {}
            fused = segmenter >= 0 and bool(chain) and segmentation_fuses(
                segmentation_flat, compiler.flatten(chain_expressions[0]))
            # With a segmentation fused with the first stage, whose keys are then all of the first stage's
            # longer keys: their forms with characters put back cut the same segments, and a changed
            # character's own key cuts none, as long as the segmentation has no key of one character.
            normalized = -1
            if chain and (segmenter < 0 or (fused and all(len(key) > 1 for key in segmentation_flat))):
                normalized = normalized_stage(normalization_expressions, chain_expressions[0])
            variants.append((normalization, segmenter, chain, fused, normalized))
        configurations.append((name, variants))
    layout.blob += bytes(16)  # spare bytes: a short value is copied sixteen bytes at once
    if len(layout.blob) >= 1 << 32:
        raise ValueError('the blob is too large for its offsets')
    return layout, configurations


def source(layout, configurations):
    lines = ['// Generated by tools/phrase_tables.py from data/opencc. Do not edit.',
             '#include "phrase/compiled_tables.h"', '',
             '// One blob of text, longer than the least that compilers must take: gcc and clang take it.',
             '#pragma GCC diagnostic ignored "-Woverlength-strings"', '',
             'namespace harvela::phrase::compiled {', 'namespace {', '']
    lines.append('constexpr char blob[] =')
    start = 0
    while start < len(layout.blob):
        end = min(start + 3000, len(layout.blob))
        while end < len(layout.blob) and layout.blob[end] & 0xC0 == 0x80:
            end += 1  # never cut a character
        lines.append(f'    "{c_string(layout.blob[start:end])}"')
        start = end
    lines.append(';')
    lines += int_array('top', 'std::uint16_t', layout.top, 64)
    lines += int_array('cells', 'std::uint64_t', layout.cells, 16)
    lines += int_array('heads', 'std::uint32_t', layout.heads)
    lines += int_array('entries', 'std::uint32_t', layout.entries)
    lines += int_array('prefixBits', 'std::uint64_t', layout.prefix_bits, 16)
    lines += int_array('keySlots', 'std::uint64_t', layout.key_slots, 16)
    lines += int_array('pairKeys', 'std::uint64_t', layout.pair_keys, 16)
    lines += int_array('laneCells', 'std::uint32_t', layout.lane_cells)
    lines += int_array('cellBits', 'std::uint64_t', layout.cell_bits, 16)
    lines.append('constexpr int stageLists[] = {')
    for _, variants in configurations:
        for normalization, _, chain, _, _ in variants:
            lines.append('    ' + ''.join(f'{s},' for s in normalization + chain))
    lines.append('    -1};  // never empty')
    lines += ['}  // namespace', '']
    lines.append(f'const std::array<DictionaryView, {len(layout.dictionaries)}> dictionaries = {{{{')
    for number, (name, max_chars, count, lead_bytes, key_lengths, lane_at, cell_bits_at, bits_at, log2, heads_at, pairs_at,
                 pair_log2, slots_at, slots_mask, key_bits_at, key_log2,
                 pair_table_at, pair_table_mask) in enumerate(layout.dictionaries):
        lines.append(f'    {{"{name}", top + {number * BLOCK_COUNT}, cells, heads + {heads_at}, entries, blob,'
                     f' prefixBits + {bits_at}, {log2}, prefixBits + {pairs_at}, {pair_log2},'
                     f' keySlots + {slots_at}, {slots_mask}, {max_chars}, {count},'
                     f' {{{", ".join(f"{w}u" for w in lead_bytes)}}}, {key_lengths}ull, laneCells + {lane_at},'
                     f' cellBits + {cell_bits_at}, prefixBits + {key_bits_at}, {key_log2},'
                     f' pairKeys + {pair_table_at}, {pair_table_mask}}},')
    lines.append('}};')
    lines.append(f'const std::array<ConfigurationStages, {2 * len(configurations)}> configurationStages = {{{{')
    offset = 0
    for name, variants in configurations:
        for tofu, (normalization, segmenter, chain, fused, normalized) in enumerate(variants):
            lines.append(f'    {{"{name}", {"true" if tofu else "false"}, stageLists + {offset},'
                         f' {len(normalization)}, {segmenter}, stageLists + {offset + len(normalization)},'
                         f' {len(chain)}, {"true" if fused else "false"}, {normalized}}},')
            offset += len(normalization) + len(chain)
    lines.append('}};')
    lines += ['', '}  // namespace harvela::phrase::compiled', '']
    return '\n'.join(lines)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root, output = (pathlib.Path(a) for a in arguments)
    try:
        layout, configurations = compile_all(root)
    except (ValueError, KeyError, OSError) as error:
        print(f'phrase_tables: {error}', file=sys.stderr)
        return 1
    text = source(layout, configurations)
    if not output.exists() or output.read_text(encoding='utf-8') != text:
        output.write_text(text, encoding='utf-8')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
