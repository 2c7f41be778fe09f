// SPDX-License-Identifier: Apache-2.0
#include "cli/utf8_character_filter.h"

#include <cstring>
#include <memory>

#include "cli/character_boundary.h"
#include "text/gbk_codec.h"

namespace harvela::cli {

namespace {

// The code point of one whole UTF-8 character.
char32_t codePointOf(std::string_view utf8)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    switch (utf8.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (lead byte 0x80 or
// above), or 0 when it is malformed or cut off by end.
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    const std::size_t left = static_cast<std::size_t>(end - p);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(p[2])) {
            return 0;
        }
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
        return p[1] >= low && p[1] <= high ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(p[2]) || !isContinuation(p[3])) {
            return 0;
        }
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        return p[1] >= low && p[1] <= high ? 4 : 0;
    }
    return 0;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

Utf8CharacterMap::Utf8CharacterMap(ConversionKind kind)
{
    const CodeTable* table = conversionTable(kind);
    if (table == nullptr) {
        return;
    }
    // A pair changes a pasted character exactly when the character's GBK code
    // is that pair: the character is the pair's own Unicode form, and the
    // window shows the Unicode form of the pair that replaces it.
    for (int row = 0; row < codeTableRowCount; ++row) {
        for (int column = 0; column < codeTableColumnCount; ++column) {
            const CodeTableEntry& entry = (*table)[row][column];
            const unsigned char trail = static_cast<unsigned char>(column < 0x3F ? column + 0x40 : column + 0x41);
            const char pair[] = {static_cast<char>(row + 0x81), static_cast<char>(trail)};
            const std::string_view source(pair, 2);
            const std::string_view result(reinterpret_cast<const char*>(entry.data()), 2);
            if (source == result) {
                continue;
            }
            const std::string character = gbkToUtf8(source);
            const std::string replacement = gbkToUtf8(result);
            if (utf8ToGbk(character).bytes() != source || replacement == character || replacement.size() > 4) {
                continue;  // no pasted character has this code
            }
            const char32_t codePoint = codePointOf(character);
            if (slotOf_.size() <= codePoint) {
                slotOf_.resize(codePoint + 1, 0);
            }
            Replacement entryBytes{};
            std::memcpy(entryBytes.bytes, replacement.data(), replacement.size());
            entryBytes.length = static_cast<std::uint8_t>(replacement.size());
            replacements_.push_back(entryBytes);
            slotOf_[codePoint] = static_cast<std::uint16_t>(replacements_.size());
        }
    }
}

std::optional<std::size_t> Utf8CharacterMap::appendConverted(std::string_view utf8, std::string& out) const
{
    const std::size_t start = out.size();
    // A changed character takes at least two bytes and its replacement at
    // most four; a replacement is copied four bytes at a time.
    out.resize(start + 2 * utf8.size() + 4);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const begin = p;
    const auto* const end = p + utf8.size();
    char* o = out.data() + start;
    const std::size_t tableSize = slotOf_.size();
    std::optional<std::size_t> invalid;
    while (p < end) {
        // ASCII (and zero bytes) eight at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & kHighBits) != 0) {
                break;
            }
            std::memcpy(o, p, 8);
            p += 8;
            o += 8;
        }
        if (p == end) {
            break;
        }
        if (*p < 0x80) {
            *o++ = static_cast<char>(*p++);
            continue;
        }
        const std::size_t length = sequenceLength(p, end);
        if (length == 0) {
            invalid = static_cast<std::size_t>(p - begin);
            break;
        }
        const char32_t codePoint = codePointOf(std::string_view(reinterpret_cast<const char*>(p), length));
        const std::uint16_t slot = codePoint < tableSize ? slotOf_[codePoint] : 0;
        if (slot != 0) {
            const Replacement& replacement = replacements_[slot - 1];
            std::memcpy(o, replacement.bytes, 4);
            o += replacement.length;
        } else {
            std::memcpy(o, p, length);
            o += length;
        }
        p += length;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return invalid;
}

ChunkSteps utf8CharacterSteps(ConversionKind kind)
{
    const auto map = std::make_shared<const Utf8CharacterMap>(kind);
    // The reading thread checks and converts in one pass; the writing thread
    // only writes.
    return ChunkSteps{
        .decode =
            [map](std::string_view input, bool atEnd) {
                DecodedPiece piece;
                piece.used = atEnd ? input.size() : utf8Boundary(input);
                piece.invalidOffset = map->appendConverted(input.substr(0, piece.used), piece.bytes);
                return piece;
            },
        .convert =
            [](std::string_view piece, std::uint64_t, std::string& output) {
                output.append(piece);
                return std::string();
            },
        .startInput = {},
        .invalidInput = "not valid UTF-8",
    };
}

}  // namespace harvela::cli
