// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window's 简→繁 and 繁→简 straight over UTF-8, for the UTF-8 text
// filters: a table indexed by code point, built once per run from the two GBK
// code tables, replaces each character the GBK table would change. Every
// other character, zero bytes and line endings are copied as they are, so the
// result is the window's for every Unicode scalar value without a step
// through GBK.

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

    // The number of characters the map changes.
    std::size_t size() const { return replacements_.size(); }

private:
    struct Replacement {
        char bytes[4];
        std::uint8_t length;
    };
    std::vector<std::uint16_t> slotOf_;  // per code point: 0, or 1 + index into replacements_
    std::vector<Replacement> replacements_;
};

// The steps of to-traditional or to-simplified on UTF-8 input and output.
ChunkSteps utf8CharacterSteps(ConversionKind kind);

}  // namespace harvela::cli
