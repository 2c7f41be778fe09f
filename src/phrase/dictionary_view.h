// SPDX-License-Identifier: Apache-2.0
#pragma once

// A flat dictionary laid out for the walk, either compiled into the program
// (read-only data, used where it lies) or built at run time:
// - top: per 256-code-point block, the number of its leaf (leaf 0 is empty);
// - cells: per code point, 0 when no key starts with it, otherwise what the
//   walk needs at most positions without a look at the head. What the
//   character becomes when it is decided alone, as a difference from its own
//   bytes, so that a character that stays itself has 0 there and most can
//   share one empty leaf: the one-character key's value XOR the character's
//   bytes (bits 0-31, first byte lowest) and the value's length less the
//   character's (bits 32-39, signed). Whether a one-character key is there
//   (bit 40); the value has more than four bytes, look it up through the head
//   (bit 41); 1 + the number of the head (bits 42-61); the fast lane of the
//   walk stops here (bit 62: such a value, or a description operator, whose
//   cells every dictionary has); longer keys start here (bit 63). The lane's
//   two bits are the top ones, so that one test takes them both;
// - heads: four numbers per head: its first entry, its entry count, and the
//   set of key lengths in characters (bit n-1 for n characters, 64 bits in
//   two halves); its entries are sorted longest key first, then by bytes, so
//   the one-character key, when there is one, is the last;
// - entries: two numbers per entry: the key's offset in the blob (its value
//   follows it), and its key bytes | value bytes << 8 | key characters << 16;
// - prefixBits: a bit set over a hash of every prefix of two or more
//   characters of every key: a walk extending a candidate character by
//   character learns at once, mostly, that no key reaches further;
// - pairKeys: an open-addressing hash table of every key of two characters
//   at the low bits of keyHash of its hash, probed linearly, at most half full,
//   and one empty place more at its end: two numbers per place, the key (the
//   two characters' packed bytes, the second's above bit 32) and its value
//   (bit 63: the place is used; bit 62: the value's bytes are held here, in
//   bits 0-55, its length in bits 56-58; otherwise the value's offset in the
//   blob in bits 0-31 and its length in bits 32-39): a key of two characters,
//   the most common match, is found and written with one look-up;
// - keySlots: an open-addressing hash table of every key of three or more
//   characters at the low bits of the key's hash, probed linearly, at most
//   half full; a slot holds what the walk needs without another look-up: the
//   key's offset in the blob (bits 0-31), its bytes (bits 32-39) and its
//   value's bytes (bits 40-47); 0: empty. The blob ends in sixteen spare
//   bytes, so a short value can be copied sixteen bytes at once;
// - pairBits: a bit set over the hash of every key's first two characters
//   (of their UTF-8 bytes, as the walk has them), small enough to stay in the
//   cache: at most positions it tells that no key longer than one character
//   starts there;
// - keyBits: a bit set over every key of two characters and the first three
//   characters of every longer key (pairProduct of the first two characters'
//   bytes, and of their pairHash and the third's bytes), two bits per key in
//   the one word that the product's top bits choose (see BlockedBits): most
//   pairs that start a key start no longer one where they stand and are no
//   key themselves, which its two looks, made at once, tell with about one
//   look in fifty wrong; it stays mostly in the cache;
// - cellBits: per code point of the Basic Multilingual Plane, whether its
//   cell is not 0, and after them (8 KB further) whether its cell holds only
//   that longer keys start with it: a walk over a dictionary that few
//   characters start passes over the others without loading their cells;
// - laneCells: per first two bytes of a three-byte character, taken as
//   (first & 0x0F) | (second & 0x3F) << 8 (so most places are unused), where
//   in cells the 64 cells of the characters that start with them begin: the
//   walk's lane finds a cell from the bytes without decoding the character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace harvela::phrase {

inline constexpr std::uint32_t blockSize = 256;
inline constexpr std::uint32_t blockCount = 0x110000 / blockSize;
inline constexpr std::uint32_t maxKeyCharacters = 64;
inline constexpr std::uint32_t headSize = 4;

// The parts of a cell (see above).
inline constexpr std::uint64_t cellValueLengthShift = 32;
inline constexpr std::uint64_t cellHasOneCharacter = std::uint64_t(1) << 40;
inline constexpr std::uint64_t cellValueElsewhere = std::uint64_t(1) << 41;
inline constexpr std::uint64_t cellHeadShift = 42;
inline constexpr std::uint64_t cellHeadMask = (std::uint64_t(1) << 20) - 1;
inline constexpr std::uint64_t cellStopsLane = std::uint64_t(1) << 62;
inline constexpr std::uint64_t cellHasLonger = std::uint64_t(1) << 63;
inline constexpr std::uint32_t maxHeads = (1u << 20) - 2;
// The parts of a key slot (see above).
inline constexpr std::uint64_t keySlotKeyShift = 32;
inline constexpr std::uint64_t keySlotValueShift = 40;
inline constexpr std::size_t blobSpareBytes = 16;
// The parts of a place in pairKeys (see above).
inline constexpr std::uint64_t pairKeyUsed = std::uint64_t(1) << 63;
inline constexpr std::uint64_t pairKeyValueHere = std::uint64_t(1) << 62;
inline constexpr std::size_t pairKeyValueHereMost = 7;
// Where in cellBits the second set begins: whether a cell holds only cellHasLonger (and its head).
inline constexpr std::size_t onlyLongerBitsAt = 0x10000 / 64;

// Whether a cell says only that longer keys start with its character: no one-character key.
constexpr bool holdsOnlyLonger(std::uint64_t cell)
{
    return (cell & ~(cellHeadMask << cellHeadShift)) == cellHasLonger;
}

// For a code point of the Basic Multilingual Plane, from a dictionary's cellBits: whether its cell is
// not 0, and whether it holdsOnlyLonger.
inline bool hasCellBit(const std::uint64_t* cellBits, char32_t codePoint)
{
    return (cellBits[codePoint / 64] >> (codePoint % 64)) & 1u;
}
inline bool hasOnlyLongerBit(const std::uint64_t* cellBits, char32_t codePoint)
{
    return (cellBits[onlyLongerBitsAt + codePoint / 64] >> (codePoint % 64)) & 1u;
}

// The four bytes of a value packed first byte lowest, as in a cell: the value is the first of them.
inline std::array<char, 4> packedBytes(std::uint64_t packed)
{
    std::array<char, 4> bytes;
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(packed >> (8 * i));
    }
    return bytes;
}

// The length bytes of a character, packed first byte lowest, zero above them.
inline std::uint32_t packedCharacter(const unsigned char* p, std::size_t length)
{
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return p[0] | std::uint32_t(p[1]) << 8;
    case 3:
        return p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    default:
        return p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
}

// What a character (its length bytes, packed by packedCharacter) becomes when its cell decides alone:
// its one-character key's value, or itself; packed first byte lowest. Not for a cell with
// cellValueElsewhere.
struct ShortValue {
    std::uint32_t packed;
    std::size_t length;
};
inline ShortValue shortValue(std::uint64_t cell, std::uint32_t character, std::size_t length)
{
    return {character ^ static_cast<std::uint32_t>(cell),
            length + static_cast<std::size_t>(static_cast<std::int8_t>(cell >> cellValueLengthShift))};
}

// The hash of a prefix of two or more characters, from the characters' bytes packed as by
// packedCharacter: the first character's bytes, extended one character at a time by pairHash. The
// first two characters' hash places them in the pair set, and every prefix's in the prefix set.
// Cheap, as the walk takes the first at most characters. The same formula as tools/phrase_tables.py.
// The hash is the top half of this product; the walk's lane takes a bit set's index from its top
// bits straight, and the key bits take the whole product of a key's first two characters, or of
// their hash and the third.
constexpr std::uint64_t pairProduct(std::uint32_t state, std::uint32_t nextBytes)
{
    return (std::uint64_t(state) << 32 | nextBytes) * 0x9E3779B97F4A7C15u;
}
constexpr std::uint32_t pairHash(std::uint32_t state, std::uint32_t nextBytes)
{
    return static_cast<std::uint32_t>(pairProduct(state, nextBytes) >> 32);
}

// The index in laneCells of a three-byte character's first two bytes (packed, first byte lowest):
// their bits that tell the character, where they lie, so that the walk's lane takes it with one AND.
constexpr std::uint32_t laneIndex(std::uint32_t bytes)
{
    return bytes & 0x3F0Fu;
}
inline constexpr std::uint32_t laneCellCount = 0x3F10;
// The hash that places a key of two or more characters in the key table, from its prefix hash.
constexpr std::uint32_t keyHash(std::uint32_t state)
{
    state *= 0xC2B2AE35u;
    return state ^ (state >> 13);
}

// A bit set with two bits per member, both in one 64-bit word: as few looks wrong as two bits anywhere,
// with one load. A member is the 64-bit product of its hash (pairProduct); its word is the product's
// top bits, its bits are bits 32-37 and 38-43, below the word's bits up to 2^20 words (a larger set
// still works, with fewer of its bits used). At least two words, so that the word's index is never a
// shift by 64.
inline constexpr std::uint32_t minBlockedBitsLog2 = 7;
struct BlockedBits {
    const std::uint64_t* words;
    std::uint32_t wordShift;  // 64 less the log2 of the word count

    BlockedBits(const std::uint64_t* bits, std::uint32_t log2) : words(bits), wordShift(64 - (log2 - 6)) {}
    std::uint64_t wordOf(std::uint64_t product) const { return product >> wordShift; }
    static std::uint64_t bitsOf(std::uint64_t product)
    {
        return std::uint64_t(1) << ((product >> 32) & 63u) | std::uint64_t(1) << ((product >> 38) & 63u);
    }
    // Shifts the word down to each bit rather than building bitsOf: fewer instructions, on the walk's path.
    bool mayHave(std::uint64_t product) const
    {
        const std::uint64_t word = words[wordOf(product)];
        return ((word >> ((product >> 32) & 63u)) & (word >> ((product >> 38) & 63u)) & 1u) != 0;
    }
};

struct DictionaryView {
    std::string_view name;
    const std::uint16_t* top = nullptr;
    const std::uint64_t* cells = nullptr;
    const std::uint32_t* heads = nullptr;
    const std::uint32_t* entries = nullptr;
    const char* blob = nullptr;
    const std::uint64_t* prefixBits = nullptr;
    std::uint32_t prefixBitsLog2 = 6;
    const std::uint64_t* pairBits = nullptr;
    std::uint32_t pairBitsLog2 = 6;
    const std::uint64_t* keySlots = nullptr;
    std::uint32_t keySlotsMask = 0;  // slot count - 1
    std::uint32_t maxKeyCharacters = 0;
    std::uint32_t entryCount = 0;
    std::array<std::uint64_t, 4> leadBytes{};  // bit b: some key, or a description operator, starts with byte b
    std::uint64_t keyLengths = 0;              // bit n-1: some key has n characters
    const std::uint32_t* laneCells = nullptr;
    const std::uint64_t* cellBits = nullptr;
    const std::uint64_t* keyBits = nullptr;
    std::uint32_t keyBitsLog2 = minBlockedBitsLog2;
    const std::uint64_t* pairKeys = nullptr;
    std::uint32_t pairKeysMask = 0;  // place count - 1

    // The cell of the code point: 0 when no key starts with it.
    std::uint64_t cell(char32_t codePoint) const
    {
        const std::uint32_t leaf = top[codePoint / blockSize];
        return cells[leaf * blockSize + codePoint % blockSize];
    }
    const std::uint32_t* headOfCell(std::uint64_t cell) const
    {
        const auto number = static_cast<std::uint32_t>((cell >> cellHeadShift) & cellHeadMask);
        return number == 0 ? nullptr : heads + headSize * (number - 1);
    }
    // The head of the keys that start with the code point, or nullptr.
    const std::uint32_t* head(char32_t codePoint) const { return headOfCell(cell(codePoint)); }
    // Whether some key of two or more characters may start with the two characters whose bytes
    // (packed by packedCharacter) are given.
    bool mayHavePair(std::uint32_t firstBytes, std::uint32_t secondBytes) const
    {
        return mayStartWithPair(pairHash(firstBytes, secondBytes));
    }
    // The same, with the hash of the two characters.
    bool mayStartWithPair(std::uint32_t pairState) const { return hasBit(pairBits, pairBitsLog2, pairState); }
    // With the pairProduct of two characters: whether some key may be these two characters.
    bool mayHavePairKey(std::uint64_t pairProduct) const { return BlockedBits(keyBits, keyBitsLog2).mayHave(pairProduct); }
    // With the pairProduct of the hash of two characters and the third's bytes: whether some key of three
    // or more characters may start with the three.
    bool mayHaveTriple(std::uint64_t tripleProduct) const { return BlockedBits(keyBits, keyBitsLog2).mayHave(tripleProduct); }
    static bool hasBit(const std::uint64_t* bits, std::uint32_t log2, std::uint32_t state)
    {
        const std::uint32_t bit = state >> (32 - log2);
        return (bits[bit / 64] >> (bit % 64)) & 1u;
    }
    // Whether some key may start with the prefix whose hash is state (two or more characters).
    bool mayHavePrefix(std::uint32_t state) const { return hasBit(prefixBits, prefixBitsLog2, state); }
    // Whether a key or a description operator may start with the byte.
    bool mayStartKey(unsigned char lead) const { return (leadBytes[lead / 64] >> (lead % 64)) & 1u; }
    bool anyAsciiStarts() const { return (leadBytes[0] | leadBytes[1]) != 0; }

    std::string_view key(std::uint32_t entry) const
    {
        return {blob + entries[2 * entry], entries[2 * entry + 1] & 0xFFu};
    }
    std::string_view value(std::uint32_t entry) const
    {
        const std::uint32_t sizes = entries[2 * entry + 1];
        return {blob + entries[2 * entry] + (sizes & 0xFFu), (sizes >> 8) & 0xFFu};
    }
    std::uint32_t keyCharacters(std::uint32_t entry) const { return entries[2 * entry + 1] >> 16; }
};

}  // namespace harvela::phrase
