// SPDX-License-Identifier: Apache-2.0
#pragma once

// The walk of a text with one flat dictionary, from the left: at each
// position the longest key that starts there; where none does, one unmatched
// unit (a character, or a whole ideographic description sequence), then on
// past the key or the unit.
//
// Where the sink can take output straight into its buffer, runs of
// three-byte characters (nearly all of Chinese text) go through a lane: per
// character two table loads, a pair bit and one four-byte store, with one
// branch that is rarely taken. Elsewhere characters that start no key are
// passed on in runs, without a look at their bytes beyond the lead byte and
// one table look-up; ASCII is skipped sixteen bytes at a time when no key
// starts with an ASCII character, and so is everything when keys start with
// only a few lead bytes.

#include "phrase/dictionary_view.h"
#include "phrase/ideographic_sequence.h"
#include "phrase/utf8_validator.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The bytes where a walk must stop (the non-ASCII lead bytes of keys and of the description
// operators) when there are at most three and no key starts with an ASCII character: then the walk
// passes over everything between them without looking at each character. Such bytes never follow
// another byte of the same character, so each one found starts a character; one whose next byte
// (bit b % 64 of seconds) starts no key nor operator either is passed over too.
struct StopBytes {
    bool few = false;
    // Few characters have cells at all (as with a regional stage's variants): then the walk passes
    // over the others by their bits in cellBits, which stay in the cache, and not through the lane.
    bool sparse = false;
    unsigned char bytes[3] = {0xE2, 0xE2, 0xE2};
    std::uint64_t seconds[3] = {0, 0, 0};
    // The range of each stop byte's second bytes, as its lowest and the distance to its highest: the
    // scan checks both bytes sixteen positions at a time against these ranges, and only a byte pair
    // inside one against seconds. So the common characters that share a stop byte (the full-width
    // punctuation, at EF BC) cost nothing. An empty range (lowest 0xFF, distance 0) takes only 0xFF,
    // which UTF-8 never has.
    unsigned char lowest[3] = {0xFF, 0xFF, 0xFF};
    unsigned char distance[3] = {0, 0, 0};
};

// The second bytes of the characters with the lead byte that start a key, or are an operator: those
// whose cells are not empty.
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
    return seconds;
}

inline StopBytes stopBytes(const DictionaryView& dictionary)
{
    StopBytes stop;
    // Over the common ideographs: at most one in ten with a cell.
    constexpr char32_t commonFirst = 0x4E00;
    constexpr char32_t commonEnd = 0xA000;
    int withCells = 0;
    for (char32_t word = commonFirst / 64; word < commonEnd / 64; ++word) {
        withCells += std::popcount(dictionary.cellBits[word]);
    }
    stop.sparse = 10 * withCells < int(commonEnd - commonFirst);
    if (dictionary.anyAsciiStarts()) {
        return stop;
    }
    int count = 0;  // E2, where the description operators are, is always among them
    for (unsigned lead = 0xC2; lead < 0xF5; ++lead) {
        if (dictionary.mayStartKey(static_cast<unsigned char>(lead))) {
            if (count == 3) {
                return stop;
            }
            stop.bytes[count++] = static_cast<unsigned char>(lead);
        }
    }
    for (int i = 0; i < 3; ++i) {
        stop.seconds[i] = stop.bytes[i] < 0xE0 ? ~std::uint64_t(0) : secondBytes(dictionary, stop.bytes[i]);
        const std::uint64_t seconds = stop.seconds[i];
        if (seconds != 0) {  // otherwise the range stays empty
            stop.lowest[i] = static_cast<unsigned char>(0x80 + std::countr_zero(seconds));
            stop.distance[i] = static_cast<unsigned char>(63 - std::countl_zero(seconds) - std::countr_zero(seconds));
        }
    }
    stop.few = true;
    return stop;
}

// The first character at or after p that is not a quiet three-byte character: one with an empty cell,
// or one whose cell holds only that longer keys start with it, where the next character is a three-
// byte one and the pair bits say that no key starts with the two.
inline const unsigned char* skipQuietCharacters(const DictionaryView& dictionary, const unsigned char* p,
                                                const unsigned char* end)
{
    const std::uint64_t* const bits = dictionary.cellBits;
    // Four bytes at a time while they are there: the character's three and the next one's lead.
    while (end - p >= 4) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        if ((bytes & 0xF0u) != 0xE0u) {
            return p;
        }
        const std::uint32_t c = ((bytes & 0x0Fu) << 12) | ((bytes >> 2) & 0xFC0u) | ((bytes >> 16) & 0x3Fu);
        if (hasCellBit(bits, c)) {
            if (!hasOnlyLongerBit(bits, c) || end - p < 6 || (bytes >> 24 & 0xF0u) != 0xE0u ||
                dictionary.mayHavePair(bytes & 0xFFFFFFu, packedCharacter(p + 3, 3))) {
                return p;
            }
        }
        p += 3;
    }
    if (end - p == 3 && (p[0] & 0xF0u) == 0xE0u && !hasCellBit(bits, decodeAt(p))) {
        p += 3;
    }
    return p;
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
    // A second byte lies in a stop byte's range when it less the lowest (wrapping) is at most the distance.
    __m128i leads[3];
    __m128i lowest[3];
    __m128i distance[3];
    for (int i = 0; i < 3; ++i) {
        leads[i] = _mm_set1_epi8(static_cast<char>(stop.bytes[i]));
        lowest[i] = _mm_set1_epi8(static_cast<char>(stop.lowest[i]));
        distance[i] = _mm_set1_epi8(static_cast<char>(stop.distance[i]));
    }
    const auto stopPair = [&](__m128i block, __m128i next, int i) {
        const __m128i inRange =
            _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(next, lowest[i]), distance[i]), _mm_setzero_si128());
        return _mm_and_si128(_mm_cmpeq_epi8(block, leads[i]), inRange);
    };
    while (end - p >= 17) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(stopPair(block, next, 0), stopPair(block, next, 1)), stopPair(block, next, 2));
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

// Whether the size bytes at a and b are the same, for sizeof(Word) <= size <= 2 * sizeof(Word): the
// first and the last word of each, which overlap.
template <class Word>
bool sameEnds(const char* a, const char* b, std::size_t size)
{
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof(Word));
    std::memcpy(&b0, b, sizeof(Word));
    std::memcpy(&a1, a + size - sizeof(Word), sizeof(Word));
    std::memcpy(&b1, b + size - sizeof(Word), sizeof(Word));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Whether the size bytes at a and b are the same: keys of two to five characters (6 to 16 bytes in
// Chinese, most of them) with two overlapping loads of each, without a call.
inline bool sameBytes(const char* a, const char* b, std::size_t size)
{
    if (size >= 8 && size <= 16) {
        return sameEnds<std::uint64_t>(a, b, size);
    }
    if (size >= 4 && size < 8) {
        return sameEnds<std::uint32_t>(a, b, size);
    }
    return std::memcmp(a, b, size) == 0;
}

// A key of two or more characters found in the text: its bytes, and its value.
struct LongerKey {
    std::size_t keyBytes = 0;
    std::string_view value;
};

static_assert(std::endian::native == std::endian::little, "a value held in pairKeys is read as bytes, lowest first");

// The key of two characters whose bytes are packed (first, second) and whose hash is state; keyBytes:
// both characters' bytes. Always inlined, as longestLongerKey is: a call costs about what the look-up does.
__attribute__((always_inline)) inline Found pairKey(const DictionaryView& dictionary, std::uint32_t first,
                                                    std::uint32_t second, std::size_t keyBytes, std::uint32_t state,
                                                    LongerKey& found)
{
    const std::uint64_t wanted = first | std::uint64_t(second) << 32;
    for (std::uint32_t place = keyHash(state) & dictionary.pairKeysMask;; place = (place + 1) & dictionary.pairKeysMask) {
        const std::uint64_t* const at = dictionary.pairKeys + 2 * place;
        if (at[1] == 0) {
            return Found::noKey;
        }
        if (at[0] == wanted) {
            found.keyBytes = keyBytes;
            if ((at[1] & pairKeyValueHere) != 0) {
                found.value = std::string_view(reinterpret_cast<const char*>(at + 1), (at[1] >> 56) & 7u);
            } else {
                found.value = std::string_view(dictionary.blob + static_cast<std::uint32_t>(at[1]), (at[1] >> 32) & 0xFFu);
            }
            return Found::match;
        }
    }
}

// The longest key of two or more characters that text starts with; its first character has
// firstLength bytes. noKey: none, so the first character alone decides.
// Mostly a few loads: the candidate grows one character at a time while the bit sets say some key
// may still start with it, then each length is looked up once, from the longest down.
// Always inlined: most calls end at the first or second set, and a call would cost more than that.
// pairBitSet: the caller found the first two characters' pair bit set already (the lane).
__attribute__((always_inline)) inline Found longestLongerKey(const DictionaryView& dictionary, std::string_view text,
                                                             std::size_t firstLength, bool textEnds, LongerKey& found,
                                                             bool pairBitSet = false)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // Most calls in Chinese text: three three-byte characters whose first three start no key of three
    // or more (by the key bits), so that the first two are a key of two characters or there is none.
    if (firstLength == 3 && text.size() >= 9 && (p[3] & 0xF0u) == 0xE0u && (p[6] & 0xF0u) == 0xE0u) {
        const std::uint32_t first = packedCharacter(p, 3);
        const std::uint32_t second = packedCharacter(p + 3, 3);
        const std::uint64_t pair = pairProduct(first, second);
        const auto pairState = static_cast<std::uint32_t>(pair >> 32);
        if (!pairBitSet && !dictionary.mayStartWithPair(pairState)) {
            return Found::noKey;
        }
        // Both looks in the key bits, which go out together.
        const bool mayBePairKey = dictionary.mayHavePairKey(pair);
        if (!dictionary.mayHaveTriple(pairProduct(pairState, packedCharacter(p + 6, 3)))) {
            return mayBePairKey ? pairKey(dictionary, first, second, 6, pairState, found) : Found::noKey;
        }
    }
    std::uint32_t reach = 1;  // characters some key may span
    std::size_t ends[maxKeyCharacters + 1];
    std::uint32_t states[maxKeyCharacters + 1];
    ends[1] = firstLength;
    const std::uint32_t first = packedCharacter(p, firstLength);
    std::uint32_t second = 0;
    std::uint32_t state = first;
    while (reach < dictionary.maxKeyCharacters) {
        if (ends[reach] >= text.size()) {
            if (!textEnds) {
                return Found::needMoreText;
            }
            break;
        }
        const unsigned char* next = p + ends[reach];
        const std::size_t nextLength = sequenceLength(*next);
        const std::uint32_t nextBytes = packedCharacter(next, nextLength);
        second = reach == 1 ? nextBytes : second;
        const std::uint64_t product = pairProduct(state, nextBytes);
        state = static_cast<std::uint32_t>(product >> 32);
        // The first two and three characters in small sets, which mostly stay in the cache.
        const bool mayHave = reach == 1   ? dictionary.mayStartWithPair(state)
                             : reach == 2 ? dictionary.mayHaveTriple(product)
                                          : dictionary.mayHavePrefix(state);
        if (!mayHave) {
            break;
        }
        ends[reach + 1] = ends[reach] + nextLength;
        states[reach + 1] = state;
        ++reach;
    }
    // A look-up in the key table costs about what another bit set far from the cache would: one load.
    for (std::uint32_t n = reach; n >= 2; --n) {
        if (n == 2) {
            return dictionary.mayHavePairKey(pairProduct(first, second))
                       ? pairKey(dictionary, first, second, ends[2], states[2], found)
                       : Found::noKey;
        }
        const std::string_view wanted = text.substr(0, ends[n]);
        for (std::uint32_t slot = keyHash(states[n]) & dictionary.keySlotsMask;;
             slot = (slot + 1) & dictionary.keySlotsMask) {
            const std::uint64_t held = dictionary.keySlots[slot];
            if (held == 0) {
                break;
            }
            const auto keyBytes = static_cast<std::size_t>((held >> keySlotKeyShift) & 0xFFu);
            const char* key = dictionary.blob + static_cast<std::uint32_t>(held);
            if (keyBytes == wanted.size() && sameBytes(key, wanted.data(), keyBytes)) {
                found.keyBytes = keyBytes;
                found.value = std::string_view(key + keyBytes, static_cast<std::size_t>((held >> keySlotValueShift) & 0xFFu));
                return Found::match;
            }
        }
    }
    return Found::noKey;
}

// Writes the value four bytes at a time (the lane keeps room for that) and returns the end of its bytes.
inline char* putShortValue(char* out, ShortValue value)
{
    std::memcpy(out, &value.packed, 4);
    return out + value.length;
}

// Where the lane stopped: at p, having written up to out. When p is a three-byte character at most
// last, the lane stopped because of it, and cell is its cell.
struct LaneStop {
    const unsigned char* p;
    char* out;
    std::uint64_t cell = 0;
};

// The lane's inner loop: converts three-byte characters from p (one of them, at most last) while their
// cells decide them alone, writing each into out: its one-character key's value, or itself. A
// character stays in the lane when no key of two or more characters can start with it and the next
// character, by the pair bits; then the cell holds what it becomes. Kept lean, as it runs for nearly
// every character of Chinese text: one branch, rarely taken, no calls, and bit arithmetic where
// whether a character has a key is as good as random. Stops at a character that needs more (its
// cell says so, or a longer key may start there), at a character of another length, or past last.
inline LaneStop runLane(const DictionaryView& dictionary, const unsigned char* p, const unsigned char* last,
                        char* out)
{
    const std::uint32_t* const laneCells = dictionary.laneCells;
    const std::uint64_t* const cells = dictionary.cells;
    const std::uint64_t* const pairBits = dictionary.pairBits;
    // The pair's bit straight from the 64-bit product of pairHash: its top pairBitsLog2 bits.
    const std::uint32_t pairShift = 64 - dictionary.pairBitsLog2;
    const auto write = [&](std::uint32_t bytes, std::uint64_t cell) {
        out = putShortValue(out, shortValue(cell, bytes, 3));
        p += 3;
    };
    std::uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    bytes &= 0xFFFFFFu;
    while (p <= last) {
        std::uint32_t nextBytes;
        std::memcpy(&nextBytes, p + 3, 4);
        nextBytes &= 0xFFFFFFu;
        const std::uint64_t cell = cells[laneCells[laneIndex(bytes)] + ((bytes >> 16) & 0x3Fu)];
        const auto bit = static_cast<std::uint32_t>(pairProduct(bytes, nextBytes) >> pairShift);
        const std::uint64_t pair = pairBits[bit / 64] >> (bit % 64);
        // cellHasLonger with a pair that may start a key, or cellStopsLane.
        if ((cell & (pair << 63 | cellStopsLane)) != 0) {
            return {p, out, cell};
        }
        if ((nextBytes & 0xF0u) != 0xE0u) {
            // The next character has another length, and its pair bit said nothing.
            if ((cell & cellHasLonger) != 0) {
                return {p, out, cell};
            }
            write(bytes, cell);
            break;
        }
        write(bytes, cell);
        bytes = nextBytes;
    }
    return {p, out};
}

// Converts the text from p on, writing straight into the sink's output, as long as it is made of
// three-byte characters (nearly all of Chinese text) and short runs of ASCII that no key starts with:
// the lane, and where it stops because a longer key may start, the look-up of that key; its value is
// written too, or, where the sink must see such keys (the segmentation's), handed to the sink's
// matched().
// Returns where the general walk must go on: a value not in its cell, a description operator, a
// character of another length, one of the last seven bytes, or where more text is needed.
template <class Sink>
const unsigned char* convertCharacters(const DictionaryView& dictionary, const unsigned char* p,
                                       const unsigned char* end, bool textEnds, Sink& sink)
{
    if (end - p < 7 || (p[0] & 0xF0u) != 0xE0u) {
        return p;
    }
    // A character stores four bytes and moves on by at most four; a longer key's value taken here
    // has at most twice the key's bytes, and is copied sixteen bytes at a time when shorter.
    char* const first = sink.directOutput(2 * static_cast<std::size_t>(end - p) + 16);
    if (first == nullptr) {
        return p;
    }
    const unsigned char* const last = end - 7;  // up to here a character and the four bytes after it are there
    LaneStop at{p, first};
    while (at.p <= last) {
        if (at.p[0] < 0x80) {
            // A few ASCII characters between Chinese ones (a space, a comma and a space) that start no
            // key pass on as they are: copied here rather than through the general walk. A longer run
            // goes there, which passes ASCII sixteen bytes at a time.
            std::size_t ascii = 0;
            while (ascii < 4 && at.p[ascii] < 0x80 && !dictionary.mayStartKey(at.p[ascii])) {
                ++ascii;
            }
            if (ascii == 0 || ascii == 4) {
                break;
            }
            std::memcpy(at.out, at.p, 4);
            at.p += ascii;
            at.out += ascii;
            continue;
        }
        if ((at.p[0] & 0xF0u) != 0xE0u) {
            break;
        }
        at = runLane(dictionary, at.p, last, at.out);
        if (at.p > last || (at.p[0] & 0xF0u) != 0xE0u) {
            continue;  // ASCII, another length or the end: the loop's checks decide
        }
        const std::uint64_t cell = at.cell;  // the lane stopped at this character
        if ((cell & cellStopsLane) != 0) {
            break;
        }
        // Where the next character has three bytes, the lane stopped for the pair bit of the two.
        LongerKey key;
        const Found found = longestLongerKey(
            dictionary, std::string_view(reinterpret_cast<const char*>(at.p), static_cast<std::size_t>(end - at.p)), 3,
            textEnds, key, true);
        if (found == Found::needMoreText) {
            break;
        }
        if (found == Found::match) {
            if constexpr (Sink::writesLongerKeysDirectly) {
                if (key.value.size() > 2 * key.keyBytes) {
                    break;  // more than the room kept: the general walk takes it
                }
                if (key.value.size() <= 16) {
                    // The blob and the table of two-character keys end in sixteen spare bytes.
                    std::memcpy(at.out, key.value.data(), 16);
                } else {
                    std::memcpy(at.out, key.value.data(), key.value.size());
                }
                at.out += key.value.size();
            } else {
                // The sink takes the key itself (the segmentation: a segment of its own), then room again.
                sink.directDone(at.out);
                sink.matched(std::string_view(reinterpret_cast<const char*>(at.p), key.keyBytes), key.value);
                at.p += key.keyBytes;
                at.out = sink.directOutput(2 * static_cast<std::size_t>(end - at.p) + 16);
                if (at.out == nullptr) {
                    return at.p;
                }
                continue;
            }
            at.p += key.keyBytes;
        } else {  // the character alone: what its cell holds
            at.out = putShortValue(at.out, shortValue(cell, packedCharacter(at.p, 3), 3));
            at.p += 3;
        }
    }
    sink.directDone(at.out);
    return at.p;
}

}  // namespace walk_detail

// Walks text with the dictionary: sink.unmatched(bytes) for each run of unmatched units, and
// sink.matched(key, value) for each match, or sink.matchedShort(key, bytes, length) where the sink
// has it and the value is at most four bytes, packed in bytes first byte lowest. A sink with
// directOutput(most) / directDone(end) also takes the lane's output straight into its buffer (see
// convertCharacters). textEnds: nothing follows text. Returns the bytes walked: all of text when it
// ends, otherwise up to the first position where later text could change the outcome.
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
    const auto flushRun = [&] {
        if (p != run) {
            sink.unmatched(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
        }
    };
    // The entry's key matched at p: the run before it ends, its value is written, and a new run starts after it.
    // Always inlined: as a call it would keep p and run in memory through the whole loop.
    const auto takeMatch = [&](const LongerKey& key) __attribute__((always_inline)) {
        flushRun();
        sink.matched(std::string_view(reinterpret_cast<const char*>(p), key.keyBytes), key.value);
        p += key.keyBytes;
        run = p;
    };
    constexpr bool directOutput = requires { sink.directOutput(std::size_t{}); };
    while (p < end) {
        if constexpr (directOutput) {
            // Only at a three-byte character, where the lane can start: elsewhere the run goes on.
            if (!stop.few && !stop.sparse && (*p & 0xF0u) == 0xE0u) {
                flushRun();
                p = walk_detail::convertCharacters(dictionary, p, end, textEnds, sink);
                run = p;
            }
        }
        if (p == end) {
            break;
        }
        if (stop.few) {
            p = skipToStopByte(p, end, stop);
            if (p == end) {
                break;
            }
        } else if (stop.sparse) {
            p = skipQuietCharacters(dictionary, p, end);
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
        if (!dictionary.mayStartKey(lead)) {
            p += length;
            continue;
        }
        const char32_t c = decodeAt(p);
        const std::uint64_t cell = dictionary.cell(c);
        const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
        if (cell != 0) {
            // Most positions are decided by the cell alone: only a one-character key. Where longer keys
            // start with the character, the search mostly ends at the pair bit.
            if ((cell & cellHasLonger) != 0) {
                LongerKey key;
                const Found found = longestLongerKey(dictionary, rest, length, textEnds, key);
                if (found == Found::needMoreText) {
                    break;
                }
                if (found == Found::match) {
                    takeMatch(key);
                    continue;
                }
            }
            if ((cell & cellHasOneCharacter) != 0) {
                flushRun();
                const std::string_view key(reinterpret_cast<const char*>(p), length);
                if ((cell & cellValueElsewhere) == 0) {
                    const ShortValue value = shortValue(cell, packedCharacter(p, length), length);
                    if constexpr (requires { sink.matchedShort(key, value.packed, value.length); }) {
                        sink.matchedShort(key, value.packed, value.length);
                    } else {
                        const std::array<char, 4> bytes = packedBytes(value.packed);
                        sink.matched(key, std::string_view(bytes.data(), value.length));
                    }
                } else {
                    const std::uint32_t* head = dictionary.headOfCell(cell);
                    sink.matched(key, dictionary.value(head[0] + head[1] - 1));
                }
                p += length;
                run = p;
                continue;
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
