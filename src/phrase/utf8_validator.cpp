// SPDX-License-Identifier: Apache-2.0
#include "phrase/utf8_validator.h"

#include "text/utf8_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace harvela::phrase {
namespace {

std::uint32_t littleEndian(std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::big) {
        return __builtin_bswap32(word);
    }
    return word;
}

}  // namespace

Utf8Check checkUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Most of Chinese text: runs of three bytes whose lead has no narrower second-byte range,
        // five of them checked at once while sixteen bytes are left, then each with one four-byte
        // read while a byte follows it.
#if defined(__SSE2__)
        {
            const __m128i mask = _mm_setr_epi8(-16, -64, -64, -16, -64, -64, -16, -64, -64, -16, -64, -64, -16, -64, -64, 0);
            const __m128i shape = _mm_setr_epi8(-32, -128, -128, -32, -128, -128, -32, -128, -128, -32, -128, -128, -32,
                                                -128, -128, 0);
            // E0 and ED at the leads' places, zero (never a continuation byte) elsewhere.
            const __m128i e0 = _mm_setr_epi8(-32, 0, 0, -32, 0, 0, -32, 0, 0, -32, 0, 0, -32, 0, 0, 0);
            const __m128i ed = _mm_setr_epi8(-19, 0, 0, -19, 0, 0, -19, 0, 0, -19, 0, 0, -19, 0, 0, 0);
            while (i + 16 <= size) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const int shaped = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, mask), shape));
                const int narrow =
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, e0), _mm_cmpeq_epi8(block, ed)));
                if ((shaped & 0x7FFF) != 0x7FFF || (narrow & 0x7FFF) != 0) {
                    break;
                }
                i += 15;
            }
        }
#endif
        while (i + 4 <= size) {
            std::uint32_t word = 0;
            std::memcpy(&word, p + i, 4);
            word = littleEndian(word);
            const std::uint32_t first = word & 0xFFu;
            if ((word & 0xC0C0F0u) != 0x8080E0u || first == 0xE0 || first == 0xED) {
                break;
            }
            i += 3;
        }
        lead = p[i];
        if (lead < 0x80) {
            continue;
        }
        if (lead >= 0xE1 && lead != 0xED && lead <= 0xEF && i + 2 < size && (p[i + 1] & 0xC0) == 0x80 &&
            (p[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const utf8::Character character = utf8::readCharacter(bytes.substr(i));
        if (!character.valid) {
            // A lead byte whose sequence the stretch ends before it goes wrong: open, not a fault.
            const bool cutShort = lead >= 0xC2 && lead <= 0xF4 && i + character.length == size;
            return cutShort ? Utf8Check{i, size - i, std::nullopt} : Utf8Check{i, 0, i};
        }
        i += character.length;
    }
    return {size, 0, std::nullopt};
}

std::optional<std::uint64_t> Utf8Validator::finish()
{
    if (!fault_ && !open_.empty()) {
        fault_ = accepted_;
    }
    return fault_;
}

void Utf8Validator::reset()
{
    open_.clear();
    accepted_ = 0;
    fault_.reset();
}

}  // namespace harvela::phrase
