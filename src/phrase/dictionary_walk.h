// SPDX-License-Identifier: Apache-2.0
#pragma once

// The walk of a text with one flat dictionary, from the left: at each
// position the longest key that starts there; where none does, one unmatched
// unit (a character, or a whole ideographic description sequence), then on
// past the key or the unit.
//
// Characters that start no key are passed on in runs, without a look at
// their bytes beyond the lead byte and one table look-up; ASCII is skipped
// sixteen bytes at a time when no key starts with an ASCII character, and so
// is everything when keys start with only a few lead bytes.

#include "phrase/dictionary_view.h"
#include "phrase/ideographic_sequence.h"
#include "phrase/utf8_validator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace harvela::phrase {

// The bytes the walk may need to see past a position before it decides there.
inline std::size_t lookaheadBytes(const DictionaryView& dictionary)
{
    return 4 * std::max<std::size_t>(dictionary.maxKeyCharacters, maxSequenceCharacters) + 4;
}

namespace walk_detail {

inline const unsigned char* skipAscii(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int high = _mm_movemask_epi8(block);
        if (high != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(high));
        }
        p += 16;
    }
#endif
    while (p < end && *p < 0x80) {
        ++p;
    }
    return p;
}

// The bytes where a walk must stop (the non-ASCII lead bytes of keys, and E2 of the description
// operators) when there are at most three and no key starts with an ASCII character: then the walk
// passes over everything between them without looking at each character. Such bytes never follow
// another byte of the same character, so each one found starts a character; one whose next byte
// (bit b % 64 of seconds) starts no key nor operator either is passed over too.
struct StopBytes {
    bool few = false;
    unsigned char bytes[3] = {0xE2, 0xE2, 0xE2};
    std::uint64_t seconds[3] = {0, 0, 0};
};

// The second bytes of the characters with the lead byte that start a key, or an operator.
inline std::uint64_t secondBytes(const DictionaryView& dictionary, unsigned char lead)
{
    const std::uint32_t bits = lead >= 0xF0 ? 3 : 2;  // of the code point's payload below the second byte
    const char32_t first = lead >= 0xF0 ? char32_t(lead & 0x07u) << 18 : char32_t(lead & 0x0Fu) << 12;
    const char32_t last = std::min<char32_t>(first + (char32_t(1) << (6 * bits)) - 1, 0x10FFFF);
    // The code points of a block that share their second byte: looked at as
    // one run, as every walk set up over a dictionary asks this at start-up.
    const char32_t run = std::min<char32_t>(char32_t(1) << (6 * (bits - 1)), blockSize);
    std::uint64_t seconds = 0;
    for (char32_t block = first / blockSize; block <= last / blockSize; ++block) {
        if (dictionary.top[block] == 0) {
            continue;
        }
        const std::uint64_t* leaf = dictionary.cells + std::size_t{dictionary.top[block]} * blockSize;
        for (char32_t offset = 0; offset < blockSize; offset += run) {
            std::uint64_t anyCell = 0;
            for (char32_t i = offset; i < offset + run; ++i) {
                anyCell |= leaf[i];
            }
            if (anyCell != 0) {
                seconds |= std::uint64_t(1) << (((block * blockSize + offset) >> (6 * (bits - 1))) & 0x3Fu);
            }
        }
    }
    if (lead == 0xE2) {
        seconds |= std::uint64_t(1) << ((0x2FF0u >> 6) & 0x3Fu);  // U+2FF0-U+2FFF: E2 BF
    }
    return seconds;
}

inline StopBytes stopBytes(const DictionaryView& dictionary)
{
    StopBytes stop;
    if (dictionary.anyAsciiStarts()) {
        return stop;
    }
    int count = 1;  // E2 is always there
    for (unsigned lead = 0xC2; lead < 0xF5; ++lead) {
        if (lead != 0xE2 && dictionary.mayStartKey(static_cast<unsigned char>(lead))) {
            if (count == 3) {
                return stop;
            }
            stop.bytes[count++] = static_cast<unsigned char>(lead);
        }
    }
    for (int i = 0; i < 3; ++i) {
        stop.seconds[i] = stop.bytes[i] < 0xE0 ? ~std::uint64_t(0) : secondBytes(dictionary, stop.bytes[i]);
    }
    stop.few = true;
    return stop;
}

// The first stop byte at or after p whose next byte may start a key there (or end, when none is).
inline const unsigned char* skipToStopByte(const unsigned char* p, const unsigned char* end, const StopBytes& stop)
{
    const auto stopsHere = [&](const unsigned char* at) {
        if (at + 1 >= end) {
            return true;
        }
        const int i = *at == stop.bytes[0] ? 0 : *at == stop.bytes[1] ? 1 : 2;
        return ((stop.seconds[i] >> (at[1] & 0x3Fu)) & 1u) != 0;
    };
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(static_cast<char>(stop.bytes[0]));
    const __m128i second = _mm_set1_epi8(static_cast<char>(stop.bytes[1]));
    const __m128i third = _mm_set1_epi8(static_cast<char>(stop.bytes[2]));
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)),
                                           _mm_cmpeq_epi8(block, third));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
        while (mask != 0) {
            const unsigned char* at = p + __builtin_ctz(mask);
            if (stopsHere(at)) {
                return at;
            }
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if ((*p == stop.bytes[0] || *p == stop.bytes[1] || *p == stop.bytes[2]) && stopsHere(p)) {
            return p;
        }
    }
    return p;
}

enum class Found { match, noKey, needMoreText };

// Whether the size bytes at a and b are the same: keys of two to five characters (6 to 16 bytes in
// Chinese, most of them) with two overlapping loads of each, without a call.
inline bool sameBytes(const char* a, const char* b, std::size_t size)
{
    if (size >= 8 && size <= 16) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + size - 8, 8);
        std::memcpy(&b1, b + size - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size >= 4 && size < 8) {
        std::uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + size - 4, 4);
        std::memcpy(&b1, b + size - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    return std::memcmp(a, b, size) == 0;
}

// The longest key of the head that text (starting with the head's character) starts with.
inline Found longestKey(const DictionaryView& dictionary, const std::uint32_t* head, std::string_view text,
                        std::size_t firstLength, bool textEnds, std::uint32_t& entry)
{
    const std::uint64_t lengths = head[2] | (std::uint64_t(head[3]) << 32);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // Extend the candidate one character at a time while some key may still start with it.
    std::uint32_t reach = 1;  // characters some key may span
    std::size_t ends[maxKeyCharacters + 1];
    std::uint32_t states[maxKeyCharacters + 1];
    ends[1] = firstLength;
    if (lengths > 1) {
        const std::uint32_t longest = 64 - static_cast<std::uint32_t>(__builtin_clzll(lengths));
        std::uint32_t state = prefixHashStart(decodeAt(p));
        while (reach < longest) {
            if (ends[reach] >= text.size()) {
                if (!textEnds) {
                    return Found::needMoreText;
                }
                break;
            }
            const unsigned char* next = p + ends[reach];
            const char32_t c = decodeAt(next);
            if (reach == 1 && !DictionaryView::mayHaveSecond(head, c)) {
                break;
            }
            state = prefixHashNext(state, c);
            if (!dictionary.mayHavePrefix(state)) {
                break;
            }
            ends[reach + 1] = ends[reach] + sequenceLength(*next);
            states[reach + 1] = state;
            ++reach;
        }
    }
    if (reach > 1) {
        for (std::uint32_t n = reach; n >= 2; --n) {
            if (((lengths >> (n - 1)) & 1u) == 0) {
                continue;
            }
            const std::uint32_t hash = keyHash(states[n]);
            if (!dictionary.mayHavePrefix(hash)) {
                continue;
            }
            const std::string_view wanted = text.substr(0, ends[n]);
            for (std::uint32_t slot = hash & dictionary.keySlotsMask;; slot = (slot + 1) & dictionary.keySlotsMask) {
                const std::uint32_t number = dictionary.keySlots[slot];
                if (number == 0) {
                    break;
                }
                const std::uint32_t sizes = dictionary.entries[2 * (number - 1) + 1];
                if ((sizes & 0xFFu) == wanted.size() &&
                    sameBytes(dictionary.blob + dictionary.entries[2 * (number - 1)], wanted.data(), wanted.size())) {
                    entry = number - 1;
                    return Found::match;
                }
            }
        }
    }
    if (lengths & 1u) {
        entry = head[0] + head[1] - 1;
        return Found::match;
    }
    return Found::noKey;
}

}  // namespace walk_detail

// Walks text with the dictionary: sink.unmatched(bytes) for each run of unmatched units, and
// sink.matched(key, value) for each match, or sink.matchedShort(key, bytes, length) where the sink
// has it and the value is at most four bytes, packed in bytes first byte lowest. textEnds: nothing follows text. Returns the bytes walked:
// all of text when it ends, otherwise up to the first position where later text could change the outcome.
// stop: walk_detail::stopBytes(dictionary), worked out once for many walks.
template <class Sink>
std::size_t walkDictionary(const DictionaryView& dictionary, const walk_detail::StopBytes& stop, std::string_view text,
                           bool textEnds, Sink& sink)
{
    using namespace walk_detail;
    const auto* const start = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = start + text.size();
    const bool skipAllAscii = !dictionary.anyAsciiStarts();
    const auto* run = start;  // the start of the current run of unmatched units
    const auto* p = start;
    // The character after a position whose pair was checked, decoded then: most often the walk's next position.
    const unsigned char* decodedAt = nullptr;
    char32_t decoded = 0;
    const auto flushRun = [&] {
        if (p != run) {
            sink.unmatched(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
        }
    };
    // The entry's key matched at p: the run before it ends, its value is written, and a new run starts after it.
    // Always inlined: as a call it would keep p and run in memory through the whole loop.
    const auto takeMatch = [&](std::uint32_t entry) __attribute__((always_inline)) {
        flushRun();
        const std::string_view key = dictionary.key(entry);
        sink.matched(key, dictionary.value(entry));
        p += key.size();
        run = p;
    };
    bool needMoreText = false;  // the text ends before the walk can decide at p
    constexpr bool packedValues = requires { sink.matchedShort(std::string_view(), std::uint32_t{}, std::size_t{}); };
    while (p < end) {
        if constexpr (packedValues) {
            // Most of Chinese text: a three-byte character (not one of E2, where description operators
            // are) that starts no key of two or more characters here: it stays in the unmatched run, or
            // its one-character key's value from the cell is written. Anything else goes on below.
            if (!stop.few) {
                // In locals: the sink's stores of output bytes may alias anything in memory, and would
                // make the compiler load these again at every character.
                const std::uint16_t* const top = dictionary.top;
                const std::uint64_t* const cells = dictionary.cells;
                const std::uint64_t* const pairBits = dictionary.pairBits;
                const std::uint32_t pairShift = 32 - dictionary.pairBitsLog2;
                // Leads E3-EF (E0 and E1 go the general way too: rare, and so one compare): in checked text,
                // two continuation bytes follow, and one more byte at least while p < last.
                const unsigned char* const last = end - std::min<std::size_t>(text.size(), 3);
                while (p < last && static_cast<unsigned char>(*p - 0xE3u) <= 0xEFu - 0xE3u) {
                    const char32_t c = (char32_t(p[0]) << 12) + (char32_t(p[1]) << 6) + p[2] - ((0xE0u << 12) + (0x80u << 6) + 0x80u);
                    const std::uint64_t cell = cells[top[c / blockSize] * blockSize + c % blockSize];
                    if (cell == 0) {
                        p += 3;  // no key starts with it: it stays in the unmatched run
                        continue;
                    }
                    if ((cell & cellHasLonger) != 0) {
                        decodedAt = p + 3;
                        decoded = decodeAt(decodedAt);
                        const std::uint32_t bit = prefixHashNext(prefixHashStart(c), decoded) >> pairShift;
                        if (((pairBits[bit / 64] >> (bit % 64)) & 1u) != 0) {  // dictionary.mayHavePair(c, decoded)
                            const std::uint32_t* head = dictionary.headOfCell(cell);
                            std::uint32_t entry = head[0] + head[1] - 1;
                            const Found found = longestKey(
                                dictionary, head,
                                std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)),
                                3, textEnds, entry);
                            if (found == Found::needMoreText) {
                                needMoreText = true;
                                break;
                            }
                            if (found == Found::match) {
                                takeMatch(entry);
                            } else {
                                p += 3;  // unmatched: not an operator, which start with E2
                            }
                            continue;
                        }
                    }
                    if ((cell & cellHasOneCharacter) != 0) {
                        const auto valueLength = static_cast<std::size_t>((cell >> cellValueLengthShift) & 7u);
                        if (valueLength == 0) {
                            break;
                        }
                        flushRun();
                        sink.matchedShort(std::string_view(reinterpret_cast<const char*>(p), 3),
                                          static_cast<std::uint32_t>(cell), valueLength);
                        p += 3;
                        run = p;
                    } else {
                        p += 3;
                    }
                }
            }
        }
        if (p == end || needMoreText) {
            break;
        }
        if (stop.few) {
            p = skipToStopByte(p, end, stop);
            if (p == end) {
                break;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            if (skipAllAscii) {
                p = skipAscii(p + 1, end);
                continue;
            }
            if (!dictionary.mayStartKey(lead)) {
                ++p;
                continue;
            }
        }
        const std::size_t length = sequenceLength(lead);
        if (!dictionary.mayStartKey(lead) && lead != 0xE2) {  // E2: description operators start so
            p += length;
            continue;
        }
        const char32_t c = p == decodedAt ? decoded : decodeAt(p);
        const std::uint64_t cell = dictionary.cell(c);
        const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
        if (cell != 0) {
            // Most positions are decided by the cell alone: only a one-character key, or no key whose
            // first two characters are these. The rest need the head and the search.
            bool onlyOneCharacter = (cell & cellHasLonger) == 0;
            if (!onlyOneCharacter && p + length < end) {
                decodedAt = p + length;
                decoded = decodeAt(decodedAt);
                onlyOneCharacter = !dictionary.mayHavePair(c, decoded);
            }
            if (onlyOneCharacter) {
                if ((cell & cellHasOneCharacter) != 0) {
                    flushRun();
                    const auto valueLength = static_cast<std::size_t>((cell >> cellValueLengthShift) & 7u);
                    const std::string_view key(reinterpret_cast<const char*>(p), length);
                    if (valueLength != 0) {
                        if constexpr (requires { sink.matchedShort(key, std::uint32_t{}, valueLength); }) {
                            sink.matchedShort(key, static_cast<std::uint32_t>(cell), valueLength);
                        } else {
                            const std::array<char, 4> value = packedBytes(cell);
                            sink.matched(key, std::string_view(value.data(), valueLength));
                        }
                    } else {
                        const std::uint32_t* head = dictionary.headOfCell(cell);
                        sink.matched(key, dictionary.value(head[0] + head[1] - 1));
                    }
                    p += length;
                    run = p;
                    continue;
                }
            } else {
                const std::uint32_t* head = dictionary.headOfCell(cell);
                std::uint32_t entry = head[0] + head[1] - 1;
                const Found found = longestKey(dictionary, head, rest, length, textEnds, entry);
                if (found == Found::needMoreText) {
                    break;
                }
                if (found == Found::match) {
                    takeMatch(entry);
                    continue;
                }
            }
        }
        if (isDescriptionOperator(c)) {
            const SequenceScan scan = scanDescriptionSequence(rest, textEnds);
            if (scan.outcome == SequenceScan::needMoreText) {
                break;
            }
            if (scan.outcome == SequenceScan::complete) {
                p += scan.bytes;  // one unit: no key is tried inside it
                continue;
            }
        }
        p += length;
    }
    flushRun();
    return static_cast<std::size_t>(p - start);
}

template <class Sink>
std::size_t walkDictionary(const DictionaryView& dictionary, std::string_view text, bool textEnds, Sink& sink)
{
    return walkDictionary(dictionary, walk_detail::stopBytes(dictionary), text, textEnds, sink);
}

}  // namespace harvela::phrase
