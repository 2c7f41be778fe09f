// SPDX-License-Identifier: Apache-2.0
#include "phrase/ideographic_sequence.h"

#include "phrase/utf8_validator.h"

namespace harvela::phrase {
namespace {

std::size_t operandCount(char32_t op)
{
    if (op == 0x2FF2 || op == 0x2FF3) {
        return 3;
    }
    if (op == 0x2FFE || op == 0x2FFF) {
        return 1;
    }
    return 2;
}

bool canBeOperand(char32_t c)
{
    if (c < 0x20 || c == 0x7F || c == 0x85) {
        return false;  // controls, line breaks among them
    }
    switch (c) {
    case 0x20: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return false;
    default:
        return !(c >= 0x2000 && c <= 0x200A);
    }
}

}  // namespace

SequenceScan scanDescriptionSequence(std::string_view text, bool textEnds)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t position = 0;
    std::size_t wanted = 1;  // components still to come: read in prefix order, each operator adds its operands
    // Each character fills one pending slot and an operator opens its operands' slots: for ⿰木木,
    // wanted goes 1, 2, 1, 0, so three characters of three bytes each give complete with 9 bytes.
    for (std::size_t count = 0; wanted != 0; ++count) {
        // This is checked before each read, so a sequence of exactly maxSequenceCharacters
        // characters completes, and needing a 17th character gives none.
        if (count == maxSequenceCharacters) {
            return {SequenceScan::none};
        }
        // Text cut mid-sequence is none only when nothing follows it.
        if (position >= text.size()) {
            return {textEnds ? SequenceScan::none : SequenceScan::needMoreText};
        }
        const char32_t c = decodeAt(p + position);
        // Advances by the length the lead byte gives, which relies on text being checked UTF-8.
        position += sequenceLength(p[position]);
        if (isDescriptionOperator(c)) {
            wanted += operandCount(c) - 1;
        } else if (canBeOperand(c)) {
            --wanted;
        } else {
            return {SequenceScan::none};
        }
    }
    return {SequenceScan::complete, position};
}

}  // namespace harvela::phrase
