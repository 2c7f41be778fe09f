// SPDX-License-Identifier: Apache-2.0
#pragma once

// Ideographic description sequences: an operator U+2FF0-U+2FFF followed by
// its operands in prefix order. U+2FF2 and U+2FF3 take three operands,
// U+2FFE and U+2FFF one, the others two; an operand is itself a sequence or
// one character.
//
// An operand may be any character but a line break, another C0 control,
// DEL, or a space: so a line break or a space always ends a sequence, and a
// line break stays a safe place to cut text. A sequence counts at most
// maxSequenceCharacters characters, operators included (deeply nested ones
// too): a longer one is no sequence, and its operator is an ordinary
// character. Whether a sequence starts somewhere therefore depends on at most
// that many characters, wherever the text is cut.

#include <cstddef>
#include <string_view>

namespace harvela::phrase {

inline constexpr std::size_t maxSequenceCharacters = 16;

inline bool isDescriptionOperator(char32_t c)
{
    return c >= 0x2FF0 && c <= 0x2FFF;
}

struct SequenceScan {
    enum Outcome { complete, none, needMoreText } outcome;
    std::size_t bytes = 0;  // of the whole sequence, when complete
};

// Whether a complete sequence starts at the start of text, which is checked
// UTF-8 starting with an operator. textEnds: nothing follows text; otherwise
// text running out before the answer is known asks for more.
SequenceScan scanDescriptionSequence(std::string_view text, bool textEnds);

}  // namespace harvela::phrase
