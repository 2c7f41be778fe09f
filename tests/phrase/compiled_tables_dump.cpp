// SPDX-License-Identifier: Apache-2.0
// Prints what is compiled in, for compiled_tables_check.py to hold against
// data/opencc: each configuration's stages, then each flat dictionary with
// every entry reached through its code-point table. Checks on the way that
// the layout is whole: each entry sits under its first character, its length,
// its prefixes and itself are flagged, its character's cell tells what keys
// start there (and the one-character key's value, when short), and walking the
// key alone matches it; and that description operators and values kept
// apart stop the walk's lane.
//
// Output lines: "configuration NAME TOFU", "normalization EXPR", "segmentation
// EXPR|-", "chain EXPR", "fused 0|1" (the segmentation walks with the first
// chain stage), "normalized EXPR|-" (the first chain stage with the
// normalization walked in), "dictionary EXPR COUNT", then COUNT lines
// "KEY<TAB>VALUE".

#include "phrase/compiled_tables.h"
#include "phrase/dictionary_walk.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace harvela::phrase;

namespace {

int failures = 0;

// Failures go to standard error so that standard output carries only the dump that the checking
// script reads. Each failure is counted, so that every problem is reported before the exit status
// is decided.
void fail(const DictionaryView& dictionary, std::string_view key, const char* what)
{
    std::cerr << dictionary.name << ": " << key << ": " << what << "\n";
    ++failures;
}

// Receives the walk's callbacks. It counts the matches and keeps only the last key and value,
// which is enough because a correct walk over a key alone gives exactly one match and no unmatched
// text.
struct OnlyMatch {
    std::string_view key;
    std::string_view value;
    int matches = 0;
    bool sawUnmatched = false;
    void matched(std::string_view k, std::string_view v)
    {
        ++matches;
        key = k;
        value = v;
    }
    void unmatched(std::string_view) { sawUnmatched = true; }
};

void dump(const DictionaryView& dictionary)
{
    std::string lines;
    std::uint32_t count = 0;
    std::uint32_t longest = 0;
    std::uint64_t keyLengths = 0;
    // Every code point up to U+10FFFF is tried. A null head means that no key starts with that
    // character.
    for (char32_t c = 0; c < 0x110000; ++c) {
        const std::uint32_t* head = dictionary.head(c);
        if (head == nullptr) {
            continue;
        }
        // Bit i of the lengths mask is set when some key under this character has i+1 characters.
        // For example, keys of one and three characters give 0b101.
        const std::uint64_t lengths = head[2] | (std::uint64_t(head[3]) << 32);
        // The masks of all characters are OR-ed together, so the result can be compared with the
        // dictionary's recorded keyLengths at the end.
        keyLengths |= lengths;
        const std::uint64_t cell = dictionary.cell(c);
        const std::string_view firstKey = dictionary.key(head[0]);
        // The cell's two flags must agree with the mask. The longer flag means a bit above bit 0
        // is set, and the one-character flag means bit 0 is set.
        if (((cell & cellHasLonger) != 0) != (lengths > 1) || ((cell & cellHasOneCharacter) != 0) != ((lengths & 1u) != 0)) {
            fail(dictionary, firstKey, "the cell of its first character misstates the key lengths");
        }
        if ((lengths & 1u) != 0) {
            // The one-character key's value is read from the last entry under its character, so
            // that entry is where the layout must file it.
            const std::string_view value = dictionary.value(head[0] + head[1] - 1);
            const auto* own = reinterpret_cast<const unsigned char*>(firstKey.data());
            const bool inCell = (cell & cellValueElsewhere) == 0;
            std::string inlineValue;
            if (inCell) {
                const std::size_t ownLength = sequenceLength(own[0]);
                // The inline value is unpacked from the cell one byte at a time, low byte first,
                // up to its stored length.
                const ShortValue held = shortValue(cell, packedCharacter(own, ownLength), ownLength);
                for (std::size_t i = 0; i < held.length; ++i) {
                    inlineValue.push_back(static_cast<char>(held.packed >> (8 * i)));
                }
            }
            // Values of at most four bytes must sit inline and equal the real value. Longer ones
            // must be kept elsewhere, with the cell also stopping the lane.
            if (inCell != (value.size() <= 4) || (inCell && inlineValue != value) ||
                (!inCell && (cell & cellStopsLane) == 0)) {
                fail(dictionary, firstKey, "the cell of its first character holds another value");
            }
        }
        for (std::uint32_t entry = head[0]; entry < head[0] + head[1]; ++entry) {
            const std::string_view key = dictionary.key(entry);
            const auto* p = reinterpret_cast<const unsigned char*>(key.data());
            const std::uint32_t characters = dictionary.keyCharacters(entry);
            if (decodeAt(p) != c) {
                fail(dictionary, key, "filed under another character");
            }
            // A key of n characters must have bit n-1 set in its head's mask.
            if (((lengths >> (characters - 1)) & 1u) == 0) {
                fail(dictionary, key, "length not flagged in its head");
            }
            const unsigned char* second = p + sequenceLength(p[0]);
            if (characters > 1 && !dictionary.mayHavePair(packedCharacter(p, sequenceLength(p[0])),
                                                          packedCharacter(second, sequenceLength(second[0])))) {
                fail(dictionary, key, "first two characters not flagged");
            }
            // The packed characters are folded pair by pair, and the high 32 bits of each product
            // become the state for the next character. Every prefix reached this way must be
            // flagged.
            std::uint32_t state = packedCharacter(p, sequenceLength(p[0]));
            std::uint32_t prefixCharacters = 1;
            for (std::size_t at = sequenceLength(p[0]); at < key.size(); at += sequenceLength(p[at])) {
                const std::uint64_t product = pairProduct(state, packedCharacter(p + at, sequenceLength(p[at])));
                state = static_cast<std::uint32_t>(product >> 32);
                if (!dictionary.mayHavePrefix(state)) {
                    fail(dictionary, key, "a prefix not flagged");
                }
                ++prefixCharacters;
                // A two-character key's full product must be in the pair-key bits. For longer
                // keys, the product at their third character must be in the triple bits.
                if ((characters == 2 && !dictionary.mayHavePairKey(product)) ||
                    (characters > 2 && prefixCharacters == 3 && !dictionary.mayHaveTriple(product))) {
                    fail(dictionary, key, "not in the key bits");
                }
            }
            OnlyMatch walked;
            // Walking only the key must match it whole, exactly once, with nothing left unmatched
            // and with the entry's own value.
            walkDictionary(dictionary, key, true, walked);
            if (walked.matches != 1 || walked.sawUnmatched || walked.key != key ||
                walked.value != dictionary.value(entry)) {
                fail(dictionary, key, "walking the key alone does not match it");
            }
            // Lines are buffered because the count in the header line is known only after every
            // entry has been seen.
            lines.append(key).append("\t").append(dictionary.value(entry)).append("\n");
            longest = std::max(longest, characters);
            ++count;
        }
    }
    // This check covers only the BMP. A mismatch is reported once, and the loop then stops so one
    // fault does not flood the log.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const std::uint64_t cell = dictionary.cell(c);
        if (hasCellBit(dictionary.cellBits, c) != (cell != 0) ||
            hasOnlyLongerBit(dictionary.cellBits, c) != (cell != 0 && holdsOnlyLonger(cell))) {
            fail(dictionary, "", "the bit sets over the cells say otherwise than the cells");
            break;
        }
    }
    for (char32_t c = 0x800; c < 0x10000; ++c) {
        // Builds the three-byte UTF-8 form with the lead byte in the low byte. For U+6728, the
        // bytes E6 9C A8 give 0xA89CE6. The lane's block of cells is then indexed by the low six
        // bits of the code point.
        const std::uint32_t bytes = (0xE0u | (c >> 12)) | (0x80u | ((c >> 6) & 0x3Fu)) << 8 | (0x80u | (c & 0x3Fu)) << 16;
        if (dictionary.cells[dictionary.laneCells[laneIndex(bytes)] + (c & 0x3Fu)] != dictionary.cell(c)) {
            fail(dictionary, "", "the lane finds another cell than the code-point table");
            break;
        }
    }
    for (char32_t c = 0x2FF0; c <= 0x2FFF; ++c) {
        if ((dictionary.cell(c) & cellStopsLane) == 0) {
            fail(dictionary, "", "a description operator does not stop the lane");
        }
    }
    // The totals gathered in the walk must equal the figures the dictionary records about itself.
    if (count != dictionary.entryCount || longest != dictionary.maxKeyCharacters || keyLengths != dictionary.keyLengths) {
        fail(dictionary, "", "entry count, longest key or key lengths differ from their record");
    }
    std::cout << "dictionary " << dictionary.name << " " << count << "\n" << lines;
}

}  // namespace

int main()
{
    for (const compiled::ConfigurationStages& stages : compiled::configurationStages) {
        std::cout << "configuration " << stages.name << " " << stages.tofuRiskIncluded << "\n";
        for (int i = 0; i < stages.normalizationCount; ++i) {
            std::cout << "normalization " << compiled::dictionaries[std::size_t(stages.normalization[i])].name << "\n";
        }
        // A negative stage index means the configuration has no such stage, and it is printed as
        // "-".
        std::cout << "segmentation "
                  << (stages.segmentation < 0 ? "-" : compiled::dictionaries[std::size_t(stages.segmentation)].name)
                  << "\n";
        for (int i = 0; i < stages.chainCount; ++i) {
            std::cout << "chain " << compiled::dictionaries[std::size_t(stages.chain[i])].name << "\n";
        }
        std::cout << "fused " << stages.segmentationFused << "\n";
        std::cout << "normalized "
                  << (stages.normalizedFirst < 0 ? "-" : compiled::dictionaries[std::size_t(stages.normalizedFirst)].name)
                  << "\n";
    }
    for (const DictionaryView& dictionary : compiled::dictionaries) {
        dump(dictionary);
    }
    // The whole dump is printed even when checks fail. Only the exit status shows that they did.
    return failures == 0 ? 0 : 1;
}
