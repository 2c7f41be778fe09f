// SPDX-License-Identifier: Apache-2.0
#pragma once

// Dictionaries made at run time from key/value pairs, laid out as the
// compiled ones are; and the two ways of grouping dictionaries, each folded
// into one flat dictionary whose longest match is the group's choice.

#include "phrase/dictionary_view.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace harvela::phrase {

// Key/value pairs in order; of equal keys the first counts.
using DictionaryEntries = std::vector<std::pair<std::string, std::string>>;

// Union: the longest key across all members; on equal keys the earlier member's value.
DictionaryEntries unionOf(const std::vector<DictionaryEntries>& members);
// Short circuit: the first member with any key at a position decides, with its longest key. So a
// later member's key counts only where no key already taken is a prefix of it (itself included).
DictionaryEntries shortCircuitOf(const std::vector<DictionaryEntries>& members);

class RuntimeDictionary {
public:
    // Keys must be non-empty valid UTF-8 of at most maxKeyCharacters characters, values valid UTF-8 of
    // at most 255 bytes, with fewer than 2^24 distinct first characters; throws std::invalid_argument otherwise.
    explicit RuntimeDictionary(const DictionaryEntries& entries, std::string name = "run-time dictionary");
    RuntimeDictionary(const RuntimeDictionary&) = delete;  // the view points into this object
    RuntimeDictionary& operator=(const RuntimeDictionary&) = delete;

    const DictionaryView& view() const { return view_; }

private:
    std::string name_;
    std::vector<std::uint16_t> top_;
    std::vector<std::uint64_t> cells_;
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint32_t> entries_;
    std::string blob_;
    std::vector<std::uint64_t> prefixBits_;
    std::vector<std::uint64_t> pairBits_;
    std::vector<std::uint64_t> keyBits_;
    std::vector<std::uint64_t> keySlots_;
    std::vector<std::uint64_t> pairKeys_;
    std::vector<std::uint32_t> laneCells_;
    std::vector<std::uint64_t> cellBits_;
    DictionaryView view_;
};

}  // namespace harvela::phrase
