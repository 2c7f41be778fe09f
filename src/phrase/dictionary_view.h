// SPDX-License-Identifier: Apache-2.0
#pragma once

// A flat dictionary laid out for the walk, either compiled into the program
// (read-only data, used where it lies) or built at run time:
// - top: per 256-code-point block, the number of its leaf (leaf 0 is empty);
// - leaves: per code point, 1 + the number of the head of the keys that start
//   with it, or 0 when none does;
// - heads: four numbers per head: its first entry, its entry count, and the
//   set of key lengths in characters (bit n-1 for n characters, 64 bits in
//   two halves); its entries are sorted longest key first, then by bytes, so
//   the one-character key, when there is one, is the last;
// - entries: two numbers per entry: the key's offset in the blob (its value
//   follows it), and its key bytes | value bytes << 8 | key characters << 16;
// - bigrams: a bit set over a hash of the first two characters of every key
//   longer than one character.

#include <array>
#include <cstdint>
#include <string_view>

namespace harvela::phrase {

inline constexpr std::uint32_t blockSize = 256;
inline constexpr std::uint32_t blockCount = 0x110000 / blockSize;
inline constexpr std::uint32_t bigramBits = 1u << 16;
inline constexpr std::uint32_t maxKeyCharacters = 64;

// The same formula as tools/phrase_tables.py.
constexpr std::uint32_t bigramHash(char32_t first, char32_t second)
{
    return ((static_cast<std::uint32_t>(first) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(second) * 0x85EBCA77u)) >>
           16;
}

struct DictionaryView {
    std::string_view name;
    const std::uint16_t* top = nullptr;
    const std::uint32_t* leaves = nullptr;
    const std::uint32_t* heads = nullptr;
    const std::uint32_t* entries = nullptr;
    const char* blob = nullptr;
    const std::uint64_t* bigrams = nullptr;
    std::uint32_t maxKeyCharacters = 0;
    std::uint32_t entryCount = 0;
    std::array<std::uint64_t, 2> asciiStarts{};  // bit c: some key starts with ASCII character c

    // The head of the keys that start with the code point, or nullptr.
    const std::uint32_t* head(char32_t codePoint) const
    {
        const std::uint32_t leaf = top[codePoint / blockSize];
        const std::uint32_t number = leaves[leaf * blockSize + codePoint % blockSize];
        return number == 0 ? nullptr : heads + 4 * (number - 1);
    }
    bool mayHaveBigram(char32_t first, char32_t second) const
    {
        const std::uint32_t bit = bigramHash(first, second);
        return (bigrams[bit / 64] >> (bit % 64)) & 1u;
    }
    bool asciiStartsKey(unsigned char c) const { return (asciiStarts[c / 64] >> (c % 64)) & 1u; }
    bool anyAsciiStarts() const { return (asciiStarts[0] | asciiStarts[1]) != 0; }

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
