#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Holds what is compiled in against data/opencc, read now.

Runs the dump program, then checks that each configuration's stages are the
ones its JSON file names (tofu-risk dictionaries left out or put in), and
that each flat dictionary chooses, on every key of every dictionary it is
made of, what the group's rule chooses: short_circuit lets the first member
with any key there decide with its longest key; union takes the longest key
across members, the earlier member on a tie.

A first stage with the normalization walked in ("normalized(N...,FIRST)")
must hold, for every key of FIRST without a character the normalization
changes, that key with any of its characters put back to a character the
normalization changes into it, and FIRST's value; and every character the
normalization changes, as its own key, when FIRST has no key of its
normalized form; nothing else. Its configuration has no segmentation, or one
fused with FIRST that has no key of one character.

Usage: compiled_tables_check.py DUMP_PROGRAM DATA_OPENCC_DIR
"""

import json
import pathlib
import subprocess
import sys


def read_dictionary(path):
    entries = {}
    for line in path.read_text(encoding='utf-8').splitlines():
        if line and not line.startswith('#'):
            key, _, values = line.partition('\t')
            entries.setdefault(key, values.split(' ')[0])
    return entries


def stage_name(node, tofu):
    """The name the program gives a stage: members joined under their policy; a lone member is itself."""
    if node['type'] != 'group':
        if node.get('may_output_tofu') and not tofu:
            return None
        return node['file'].removesuffix('.ocd2')
    members = [m for m in (stage_name(d, tofu) for d in node['dicts']) if m]
    if len(members) <= 1:
        return members[0] if members else None
    return f'{node["match_policy"]}({",".join(members)})'


def parse(name):
    """A stage name back into (policy, members) or a file name."""
    if '(' not in name:
        return name
    policy, _, inner = name.partition('(')
    members, depth, start = [], 0, 0
    inner = inner[:-1]
    for i, c in enumerate(inner + ','):
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
        elif c == ',' and depth == 0:
            members.append(parse(inner[start:i]))
            start = i + 1
    return (policy, members)


def longest_prefix(entries, text):
    for n in range(len(text), 0, -1):
        if text[:n] in entries:
            return text[:n], entries[text[:n]]
    return None


def group_choice(node, files, text):
    if isinstance(node, str):
        return longest_prefix(files[node], text)
    policy, members = node
    choices = [group_choice(m, files, text) for m in members]
    if policy == 'short_circuit':
        return next((c for c in choices if c), None)
    best = None
    for choice in choices:
        if choice and (best is None or len(choice[0]) > len(best[0])):
            best = choice
    return best


def normalized_first(normalizations, first):
    """What a first stage with the normalization walked in must hold, or None where it cannot be."""
    operators = range(0x2FF0, 0x3000)
    changes = {}
    for flat in normalizations:
        if any(len(k) != 1 or len(v) != 1 or ord(k) in operators or ord(v) in operators for k, v in flat.items()):
            return None
        for character in set(changes) | set(flat):
            changes[character] = flat.get(changes.get(character, character), changes.get(character, character))
    changes = {k: v for k, v in changes.items() if k != v}
    if any(v in changes for v in changes.values()) or any(ord(c) in operators for key in first for c in key):
        return None
    put_back = {}
    for k, v in changes.items():
        put_back.setdefault(v, []).append(k)
    expected = {}
    for key, value in first.items():
        if any(c in changes for c in key):
            continue
        forms = ['']
        for c in key:
            forms = [form + d for form in forms for d in [c] + put_back.get(c, [])]
        for form in forms:
            expected[form] = value
    for character, changed in changes.items():
        expected.setdefault(character, changed)
    return expected


def leaves(node):
    return [node] if isinstance(node, str) else [leaf for m in node[1] for leaf in leaves(m)]


def main(arguments):
    program, root = arguments[0], pathlib.Path(arguments[1])
    run = subprocess.run([program], capture_output=True, encoding='utf-8')
    if run.returncode != 0:
        print(run.stderr, file=sys.stderr)
        return 1
    lines = iter(run.stdout.splitlines())
    stages, dictionaries, current, fusions, fused, normalized = {}, {}, None, {}, None, {}
    for line in lines:
        word, _, rest = line.partition(' ')
        if word == 'configuration':
            configuration = tuple(rest.split(' '))
            current = stages.setdefault(configuration, {'normalization': [], 'segmentation': None, 'chain': []})
            fused = fusions.setdefault(configuration, [])
        elif word in ('normalization', 'chain'):
            current[word].append(rest)
        elif word == 'segmentation':
            current[word] = None if rest == '-' else rest
        elif word == 'fused':
            fused.append(rest == '1')
        elif word == 'normalized':
            normalized[configuration] = None if rest == '-' else rest
        elif word == 'dictionary':
            name, count = rest.rsplit(' ', 1)
            dictionaries[name] = dict(next(lines).split('\t', 1) for _ in range(int(count)))
    problems = []
    configs = sorted(p.stem for p in (root / 'config').glob('*.json'))
    if sorted({name for name, _ in stages}) != configs:
        problems.append(f'configurations compiled in {sorted({n for n, _ in stages})}, in data/ {configs}')
    for name in configs:
        config = json.loads((root / 'config' / f'{name}.json').read_text(encoding='utf-8'))
        for tofu in (False, True):
            expected = {
                'normalization': [stage_name(s['dict'], tofu) for s in config.get('normalization', [])],
                'segmentation': stage_name(config['segmentation']['dict'], tofu) if 'segmentation' in config else None,
                'chain': [stage_name(s['dict'], tofu) for s in config['conversion_chain']],
            }
            if stages.get((name, str(int(tofu)))) != expected:
                problems.append(f'{name} (tofu-risk {tofu}): compiled {stages.get((name, str(int(tofu))))}, '
                                f'data says {expected}')
    # A segmentation fused with the first stage: the segmentation's keys are all the first stage's,
    # whose other keys are single characters that start no description sequence.
    for configuration, flags in fusions.items():
        compiled = stages[configuration]
        if flags != [True]:
            continue
        segmentation, first = dictionaries[compiled['segmentation']], dictionaries[compiled['chain'][0]]
        if any(key not in first for key in segmentation) or any(
                len(key) != 1 or 0x2FF0 <= ord(key) <= 0x2FFF for key in first if key not in segmentation):
            problems.append(f'{configuration}: segmentation fused with a first stage it does not fit')
    for configuration, name in normalized.items():
        compiled = stages[configuration]
        if name is None:
            continue
        segmentation = dictionaries.get(compiled['segmentation'], {}) if compiled['segmentation'] else None
        cuts_alike = segmentation is None or (fusions[configuration] == [True] and
                                              all(len(key) > 1 for key in segmentation))
        if (not cuts_alike or not compiled['normalization'] or
                name != f'normalized({",".join(compiled["normalization"] + compiled["chain"][:1])})'):
            problems.append(f'{configuration}: {name} walked in place of stages it does not stand for')
            continue
        expected = normalized_first([dictionaries[n] for n in compiled['normalization']],
                                    dictionaries[compiled['chain'][0]])
        if expected is None or dictionaries[name] != expected:
            problems.append(f'{configuration}: {name} is not its first stage over text not yet normalized')
    files = {}
    for name, flat in dictionaries.items():
        if name.startswith('normalized('):
            continue  # held against its stages above
        node = parse(name)
        for leaf in leaves(node):
            files.setdefault(leaf, read_dictionary(root / 'dictionary' / f'{leaf}.txt'))
        texts = set(flat)
        for leaf in leaves(node):
            texts.update(files[leaf])
        wrong = [t for t in texts if group_choice(node, files, t) != longest_prefix(flat, t)]
        if wrong:
            problems.append(f'{name}: {len(wrong)} keys choose otherwise, e.g. {sorted(wrong)[:5]}')
        strays = [k for k in flat if not any(k in files[leaf] for leaf in leaves(node))]
        if strays:
            problems.append(f'{name}: keys from no dictionary, e.g. {strays[:5]}')
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f'{len(stages)} configurations, {len(dictionaries)} flat dictionaries, '
          f'{sum(len(d) for d in dictionaries.values())} entries checked')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
