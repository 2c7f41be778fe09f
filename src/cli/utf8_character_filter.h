// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window's 简→繁 and 繁→简 straight over UTF-8, for the UTF-8 text
// filters: a table indexed by code point, built once per run from the GBK code
// table's changes as characters, replaces each character the GBK table would
// change. Every other character, zero bytes and line endings are copied as
// they are, so the result is the window's for every Unicode scalar value
// without a step through GBK.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunked_pipeline.h"
#include "convert/convert_characters.h"

namespace harvela::cli {

class Utf8CharacterMap {
public:
    // The map of simplifiedToTraditional or traditionalToSimplified.
    explicit Utf8CharacterMap(ConversionKind kind);

    // Appends the converted form of utf8, which must end on a character
    // boundary. Returns the offset of the first sequence that is not valid
    // UTF-8 (zero bytes are valid here), and then out holds the converted
    // characters before it.
    std::optional<std::size_t> appendConverted(std::string_view utf8, std::string& out) const;

private:
    // Per code point of the Basic Multilingual Plane, the UTF-8 bytes written
    // for it (the character itself, or what replaces it) in the low three
    // bytes, lowest first, and their number in the high byte: one load and
    // one four-byte store per character, with no branch on whether it
    // changes. GBK's two-byte codes all stand for characters of this plane,
    // so no other character changes.
    std::vector<std::uint32_t> output_;
};

// The steps of to-traditional or to-simplified on UTF-8 input and output.
ChunkSteps utf8CharacterSteps(ConversionKind kind);

}  // namespace harvela::cli
