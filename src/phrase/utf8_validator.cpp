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

#if defined(__SSE2__)
// Most of Chinese text: ASCII and three-byte characters whose lead has no narrower second-byte range
// (not E0 or ED), sixteen bytes at a time from i, a character boundary. A block passes when each of its
// bytes is ASCII, a lead of three or a continuation byte, and the continuation bytes are exactly the two
// after each lead, counting leads at the end of the block before. Blocks follow each other at a fixed
// step, so that the next load never waits for the last check. Returns the start of the first character
// not checked.
std::size_t skipCommonCharacters(const unsigned char* p, std::size_t i, std::size_t size)
{
    const __m128i belowLeads = _mm_set1_epi8(static_cast<char>(0xC0));  // continuation bytes, as signed
    const __m128i leadMask = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i leadOfThree = _mm_set1_epi8(static_cast<char>(0xE0));  // also the first narrow lead
    const __m128i narrowSecond = _mm_set1_epi8(static_cast<char>(0xED));
    unsigned carried = 0;  // continuation bytes due at the start of the block, for a lead at 14 or 15 before
    unsigned lastLeads = 0;
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto nonAscii = static_cast<unsigned>(_mm_movemask_epi8(block));
        const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, belowLeads)));
        const auto leads =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, leadMask), leadOfThree)));
        const auto narrow = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, leadOfThree), _mm_cmpeq_epi8(block, narrowSecond))));
        const unsigned due = leads << 1 | leads << 2;  // above bit 15: due in the next block
        if ((nonAscii ^ continuations ^ leads) != 0 || continuations != ((due & 0xFFFFu) | carried) || narrow != 0) {
            break;
        }
        carried = due >> 16;
        lastLeads = leads;
        i += 16;
    }
    // A character the last block passed cuts: back to its lead, at 14 or 15.
    return i - ((lastLeads >> 15) != 0 ? 1 : ((lastLeads >> 14) & 1u) != 0 ? 2 : 0);
}
#endif

}  // namespace

Utf8Check checkUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    std::size_t blocksFrom = 0;  // where blocks are tried again, past one that did not pass
    while (i < size) {
#if defined(__SSE2__)
        if (i >= blocksFrom) {
            const std::size_t from = i;
            i = skipCommonCharacters(p, i, size);
            if (i == from) {
                blocksFrom = i + 16;
            }
            if (i == size) {
                break;
            }
        }
#endif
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
        // Runs of three-byte characters, each with one four-byte read while a byte follows it.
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
