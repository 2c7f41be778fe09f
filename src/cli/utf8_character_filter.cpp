// SPDX-License-Identifier: Apache-2.0
#include "cli/utf8_character_filter.h"

#include <bit>
#include <cstring>
#include <memory>

#include "cli/character_boundary.h"
#include "text/utf8_scan.h"

namespace harvela::cli {

namespace {

constexpr char32_t kPlaneSize = 0x10000;

// A table entry: the UTF-8 bytes of a character of the plane, lowest first,
// and their number in the high byte.
std::uint32_t entryOf(char32_t codePoint)
{
    if (codePoint < 0x80) {
        return 1u << 24 | codePoint;
    }
    if (codePoint < 0x800) {
        return 2u << 24 | (0x80 | (codePoint & 0x3F)) << 8 | (0xC0 | codePoint >> 6);
    }
    return 3u << 24 | (0x80 | (codePoint & 0x3F)) << 16 | (0x80 | ((codePoint >> 6) & 0x3F)) << 8
           | (0xE0 | codePoint >> 12);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

static_assert(std::endian::native == std::endian::little, "the patterns below read bytes lowest first");

// Six bytes, lowest first, that are two lead bytes 0xE0-0xEF each followed by
// two continuation bytes.
constexpr std::uint64_t kTwoThreeByteMask = 0x0000C0C0F0C0C0F0u;
constexpr std::uint64_t kTwoThreeBytePattern = 0x00008080E08080E0u;

char32_t threeByteCodePoint(const unsigned char* p)
{
    return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
}

// Not an overlong form and not a surrogate.
bool isThreeByteScalar(char32_t codePoint)
{
    return codePoint >= 0x800 && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

}  // namespace

Utf8CharacterMap::Utf8CharacterMap(ConversionKind kind) : output_(kPlaneSize)
{
    for (char32_t codePoint = 0; codePoint < kPlaneSize; ++codePoint) {
        output_[codePoint] = entryOf(codePoint);
    }
    // Built from the table's changes as characters, generated with the code
    // tables: no decoding of GBK at start-up, which would cost more than
    // converting a line.
    for (const CharacterChange change : characterChanges(kind)) {
        output_[change.source] = entryOf(change.target);
    }
}

std::optional<std::size_t> Utf8CharacterMap::appendConverted(std::string_view utf8, std::string& out) const
{
    const std::size_t start = out.size();
    // Every character keeps its length (see CharacterChange), and each is
    // stored four bytes at a time.
    out.resize(start + utf8.size() + 4);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const begin = p;
    const auto* const end = p + utf8.size();
    char* o = out.data() + start;
    const std::uint32_t* const output = output_.data();
    const auto put = [&o](std::uint32_t entry) {
        std::memcpy(o, &entry, 4);
        o += entry >> 24;
    };
    std::optional<std::size_t> invalid;
    while (p < end) {
        const unsigned char lead = *p;
        const std::size_t left = static_cast<std::size_t>(end - p);
        if (left >= 8) {
            // Two three-byte characters at once, the common case in Chinese text.
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & kTwoThreeByteMask) == kTwoThreeBytePattern) {
                const char32_t first = threeByteCodePoint(p);
                const char32_t second = threeByteCodePoint(p + 3);
                if (isThreeByteScalar(first) && isThreeByteScalar(second)) {
                    put(output[first]);
                    put(output[second]);
                    p += 6;
                    continue;
                }
            }
        }
        if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
            const unsigned char second = p[1];
            const unsigned char third = p[2];
            const char32_t codePoint = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
            const bool valid = isContinuation(second) && isContinuation(third) && codePoint >= 0x800
                               && (codePoint < 0xD800 || codePoint > 0xDFFF);
            if (!valid) {
                invalid = static_cast<std::size_t>(p - begin);
                break;
            }
            put(output[codePoint]);
            p += 3;
        } else if (lead < 0x80) {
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
            while (p < end && *p < 0x80) {
                *o++ = static_cast<char>(*p++);
            }
        } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && isContinuation(p[1])) {
            put(output[(lead & 0x1Fu) << 6 | (p[1] & 0x3Fu)]);
            p += 2;
        } else if (lead >= 0xF0
                   && utf8::readCharacter(std::string_view(reinterpret_cast<const char*>(p), left)).valid) {
            std::memcpy(o, p, 4);  // outside the plane: never changed
            o += 4;
            p += 4;
        } else {
            invalid = static_cast<std::size_t>(p - begin);
            break;
        }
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
        .convert = {},
        .startInput = {},
        .finishOutput = {},
        .invalidInput = "not valid UTF-8",
    };
}

}  // namespace harvela::cli
