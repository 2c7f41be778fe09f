// SPDX-License-Identifier: Apache-2.0
#include "phrase/runtime_dictionary.h"

#include "phrase/utf8_validator.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace harvela::phrase {
namespace {

// Byte offsets just past each character, found from each lead byte's sequence length, so the
// vector's size is the character count; for example, "aé" (one byte, then two) gives {1, 3}.
std::vector<std::size_t> characterEnds(std::string_view text)
{
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        i += sequenceLength(static_cast<unsigned char>(text[i]));
        ends.push_back(i);
    }
    return ends;
}

// Sorts the members and drops repeats; returns the log2 size of a bit set of at least 2^least bits
// with about sixteen bits per member.
template <class Member>
std::uint32_t distinctMembersLog2(std::vector<Member>& members, std::uint32_t least)
{
    // Repeats are dropped first so that they do not enlarge the set.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    std::uint32_t log2 = least;
    // Doubles the size until it holds at least sixteen bits per distinct member. For example, five
    // members with least 6 give 64 < 80, so 7 (128 bits).
    while ((std::size_t(1) << log2) < 16 * members.size()) {
        ++log2;
    }
    return log2;
}

// A bit set of about sixteen bits per hash, its log2 size.
std::uint32_t fillBitSet(std::vector<std::uint32_t> hashes, std::vector<std::uint64_t>& bits)
{
    const std::uint32_t log2 = distinctMembersLog2(hashes, 6);
    // One word per 64 bits; a least of 6 keeps at least one word.
    bits.assign((std::size_t(1) << log2) / 64, 0);
    for (const std::uint32_t state : hashes) {
        // The hash's top log2 bits choose its bit.
        const std::uint32_t bit = state >> (32 - log2);
        bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
    return log2;
}

// The key bits over the products (see BlockedBits), about sixteen bits a product; returns the log2 of
// their size.
std::uint32_t fillKeyBits(std::vector<std::uint64_t> products, std::vector<std::uint64_t>& bits)
{
    // The products are sorted and deduplicated first; where each product's bits go is left to
    // BlockedBits.
    const std::uint32_t log2 = distinctMembersLog2(products, minBlockedBitsLog2);
    bits.assign((std::size_t(1) << log2) / 64, 0);
    const BlockedBits set(bits.data(), log2);
    for (const std::uint64_t product : products) {
        bits[set.wordOf(product)] |= BlockedBits::bitsOf(product);
    }
    return log2;
}

// A hash table at most half full, probed linearly, of Width numbers per place, with sparePlaces empty
// places after it; returns its place count. Each item goes at its hash's low bits, or the next free
// place; a place is free while its last number is 0, which no item's is.
template <std::size_t Width>
std::size_t fillOpenAddressingTable(const std::vector<std::pair<std::uint32_t, std::array<std::uint64_t, Width>>>& items,
                                    std::size_t sparePlaces, std::vector<std::uint64_t>& table)
{
    // A power of two, at least 2 and at least twice the item count, so the probe below always
    // finds a free place; for example, three items give 8 places.
    std::size_t places = 2;
    while (places < 2 * items.size()) {
        places *= 2;
    }
    // The spare places are zeroed but never filled, because probing wraps within places.
    table.assign(Width * (places + sparePlaces), 0);
    for (const auto& [hash, numbers] : items) {
        std::size_t place = hash & (places - 1);
        while (table[Width * place + Width - 1] != 0) {
            place = (place + 1) & (places - 1);
        }
        std::copy(numbers.begin(), numbers.end(), table.begin() + static_cast<std::ptrdiff_t>(Width * place));
    }
    return places;
}

}  // namespace

// Of repeated keys, only the first in member order is kept with its value; the longest match is
// left to the walk over the merged dictionary.
DictionaryEntries unionOf(const std::vector<DictionaryEntries>& members)
{
    DictionaryEntries merged;
    std::unordered_set<std::string> taken;
    for (const DictionaryEntries& member : members) {
        for (const auto& [key, value] : member) {
            if (taken.insert(key).second) {
                merged.emplace_back(key, value);
            }
        }
    }
    return merged;
}

// A key is dropped when it, or any prefix of it ending on a character boundary, was taken by an
// earlier member. If an earlier member has "ab", a later "abc" and "ab" are dropped and "a" is
// kept. A member's own keys are gathered first, so they never shadow each other.
DictionaryEntries shortCircuitOf(const std::vector<DictionaryEntries>& members)
{
    DictionaryEntries merged;
    std::unordered_set<std::string> taken;
    for (const DictionaryEntries& member : members) {
        DictionaryEntries added;
        for (const auto& entry : member) {
            const std::string& key = entry.first;
            const std::vector<std::size_t> ends = characterEnds(key);
            const bool shadowed = std::any_of(ends.begin(), ends.end(), [&](std::size_t end) {
                return taken.count(key.substr(0, end)) != 0;
            });
            if (!shadowed) {
                added.push_back(entry);
            }
        }
        // Within one member, the first of equal keys wins.
        for (auto& [key, value] : added) {
            if (taken.insert(key).second) {
                merged.emplace_back(std::move(key), std::move(value));
            }
        }
    }
    return merged;
}

RuntimeDictionary::RuntimeDictionary(const DictionaryEntries& entries, std::string name)
    : name_(std::move(name)), top_(blockCount, 0), cells_(blockSize, 0)
{
    struct Entry {
        std::string_view key;
        std::string_view value;
        std::uint32_t characters;
    };
    // Ordered by first code point; the second pass below relies on walking the groups in this same
    // order.
    std::map<char32_t, std::vector<Entry>> byFirst;
    std::unordered_set<std::string_view> seen;
    std::uint32_t longest = 0;
    for (const auto& [key, value] : entries) {
        const Utf8Check keyCheck = checkUtf8(key);
        const Utf8Check valueCheck = checkUtf8(value);
        // Each check needs the valid prefix to cover the whole string. A repeated key is checked
        // before it is skipped, so a malformed repeat still throws.
        if (key.empty() || key.size() > 255 || keyCheck.valid != key.size() || valueCheck.valid != value.size() || value.size() > 255) {
            throw std::invalid_argument("dictionary entry with an empty or malformed key or value");
        }
        const auto characters = static_cast<std::uint32_t>(characterEnds(key).size());
        if (characters > maxKeyCharacters) {
            throw std::invalid_argument("dictionary key longer than the longest a dictionary can hold");
        }
        if (!seen.insert(key).second) {
            continue;
        }
        longest = std::max(longest, characters);
        byFirst[decodeAt(reinterpret_cast<const unsigned char*>(key.data()))].push_back({key, value, characters});
    }
    std::unordered_map<char32_t, std::uint64_t> cellOf;
    std::array<std::uint64_t, 4> leadBytes{};
    leadBytes[0xE2 / 64] |= std::uint64_t(1) << (0xE2 % 64);  // of the description operators: the walk stops there too
    std::uint64_t keyLengths = 0;
    for (auto& [first, group] : byFirst) {
        // Longest first, then by key bytes, so front() is the longest key. A group shares its
        // first character, so it holds at most one one-character key, and that key sorts last.
        std::sort(group.begin(), group.end(), [](const Entry& a, const Entry& b) {
            return a.characters != b.characters ? a.characters > b.characters : a.key < b.key;
        });
        std::uint64_t lengths = 0;
        // Each entry is two numbers in entries_: its key's offset in blob_, and its key bytes (low
        // 8 bits), value bytes (next 8) and character count (from bit 16). Both sizes fit in 8
        // bits, since they are at most 255.
        const auto firstEntry = static_cast<std::uint32_t>(entries_.size() / 2);
        for (const Entry& entry : group) {
            entries_.push_back(static_cast<std::uint32_t>(blob_.size()));
            entries_.push_back(static_cast<std::uint32_t>(entry.key.size() | entry.value.size() << 8 |
                                                          std::size_t(entry.characters) << 16));
            blob_.append(entry.key).append(entry.value);
            // Bit n-1 marks a key of n characters; for example, keys of 1 and 3 characters give
            // 0b101.
            lengths |= std::uint64_t(1) << (entry.characters - 1);
        }
        keyLengths |= lengths;
        const auto lead = static_cast<unsigned char>(group.front().key[0]);
        leadBytes[lead / 64] |= std::uint64_t(1) << (lead % 64);
        // The cell holds headNumber + 1, so a cell without a head reads 0 there.
        const auto headNumber = static_cast<std::uint32_t>(heads_.size() / headSize);
        if (headNumber + 1 > maxHeads) {
            throw std::invalid_argument("dictionary with more first characters than a cell can number");
        }
        std::uint64_t cell = std::uint64_t(headNumber + 1) << cellHeadShift;
        if (group.front().characters > 1) {
            cell |= cellHasLonger;
        }
        // The only one-character key is the group's last. A value of at most four bytes is folded
        // into the cell as the packed value XOR the packed key. Its length difference is stored as
        // one wrapping byte: a 3-byte key with a 1-byte value stores 0xFE.
        if (group.back().characters == 1) {
            cell |= cellHasOneCharacter;
            const std::string_view value = group.back().value;
            if (value.size() <= 4) {
                const std::string_view own = group.back().key;
                const auto* ownBytes = reinterpret_cast<const unsigned char*>(own.data());
                const auto* valueBytes = reinterpret_cast<const unsigned char*>(value.data());
                cell |= packedCharacter(valueBytes, value.size()) ^ packedCharacter(ownBytes, own.size());
                cell |= std::uint64_t(static_cast<std::uint8_t>(value.size() - own.size())) << cellValueLengthShift;
            } else {
                cell |= cellValueElsewhere | cellStopsLane;
            }
        }
        cellOf[first] = cell;
        // Per head: the index of its first entry, its entry count, and the key-length bits split
        // into two 32-bit halves.
        heads_.insert(heads_.end(), {firstEntry, static_cast<std::uint32_t>(group.size()),
                                     static_cast<std::uint32_t>(lengths), static_cast<std::uint32_t>(lengths >> 32)});
    }
    // The hashes of every prefix of two or more characters and of every key's first two characters, and
    // the products of the keys of two characters and of the first three of longer keys, for the bit
    // sets; the places of the two key tables.
    std::vector<std::uint32_t> prefixHashes;
    std::vector<std::uint32_t> pairHashes;
    std::vector<std::uint64_t> keyProducts;
    std::vector<std::pair<std::uint32_t, std::array<std::uint64_t, 1>>> longKeys;  // hash, slot
    std::vector<std::pair<std::uint32_t, std::array<std::uint64_t, 2>>> pairKeys;  // hash, key and value
    // This counter matches entries_ only because byFirst and each sorted group are walked in the
    // same order as in the first pass.
    std::uint32_t entryNumber = 0;  // the entries are in this order
    for (const auto& [first, group] : byFirst) {
        for (const Entry& entry : group) {
            const auto* p = reinterpret_cast<const unsigned char*>(entry.key.data());
            // The rolling state is the high half of each pair product, so every prefix of two or
            // more characters yields one hash.
            std::uint32_t state = packedCharacter(p, sequenceLength(p[0]));
            std::uint32_t characters = 1;
            for (std::size_t at = sequenceLength(p[0]); at < entry.key.size(); at += sequenceLength(p[at])) {
                const std::uint64_t product = pairProduct(state, packedCharacter(p + at, sequenceLength(p[at])));
                state = static_cast<std::uint32_t>(product >> 32);
                prefixHashes.push_back(state);
                ++characters;
                if (characters == 2) {
                    pairHashes.push_back(state);
                }
                // The count starts at 1 and is raised before this test, so one-character keys add
                // no product.
                if (characters == std::min(entry.characters, 3u)) {
                    keyProducts.push_back(product);  // a key of two characters, or the first three of a longer one
                }
            }
            // The key's offset in blob_; its value follows it there.
            const std::uint32_t offset = entries_[2 * entryNumber];
            if (entry.characters == 2) {
                const std::size_t firstLength = sequenceLength(p[0]);
                // First character in the low 32 bits, second in the high 32.
                const std::uint64_t key = packedCharacter(p, firstLength) |
                                          std::uint64_t(packedCharacter(p + firstLength, entry.key.size() - firstLength)) << 32;
                std::uint64_t held = pairKeyUsed;
                // A value of at most pairKeyValueHereMost bytes is held in the place itself, first
                // byte lowest, with its size at bit 56. A longer one is held as its size at bit 32
                // and its blob_ offset just past the key.
                if (entry.value.size() <= pairKeyValueHereMost) {
                    std::uint64_t bytes = 0;
                    for (std::size_t i = entry.value.size(); i-- > 0;) {
                        bytes = bytes << 8 | static_cast<unsigned char>(entry.value[i]);
                    }
                    held |= pairKeyValueHere | std::uint64_t(entry.value.size()) << 56 | bytes;
                } else {
                    held |= std::uint64_t(entry.value.size()) << 32 | (offset + entry.key.size());
                }
                // The hash is taken from the state of the whole two-character key.
                pairKeys.push_back({keyHash(state), {key, held}});
            } else if (entry.characters > 2) {
                // Keys of three or more characters hold one slot: blob_ offset plus key and value
                // sizes.
                longKeys.push_back({keyHash(state), {offset | std::uint64_t(entry.key.size()) << keySlotKeyShift |
                                                     std::uint64_t(entry.value.size()) << keySlotValueShift}});
            }
            ++entryNumber;
        }
    }
    const std::uint32_t log2 = fillBitSet(std::move(prefixHashes), prefixBits_);
    const std::uint32_t pairLog2 = fillBitSet(std::move(pairHashes), pairBits_);
    const std::uint32_t keyBitsLog2 = fillKeyBits(std::move(keyProducts), keyBits_);
    // No spare places here.
    const std::size_t slotCount = fillOpenAddressingTable(longKeys, 0, keySlots_);
    // One empty place more: a value held in a place is read sixteen bytes at once.
    const std::size_t pairPlaces = fillOpenAddressingTable(pairKeys, 1, pairKeys_);
    // These characters get a cell even when no key starts with them, carrying just the stop flag.
    for (char32_t operatorCharacter = 0x2FF0; operatorCharacter <= 0x2FFF; ++operatorCharacter) {
        cellOf[operatorCharacter] |= cellStopsLane;
    }
    // A two-level table. Blocks no cell lands in keep top_ at 0, which is the all-zero leaf that
    // cells_ starts with. Each other block gets a fresh zeroed leaf the first time one of its
    // cells is set.
    for (const auto& [first, cell] : cellOf) {
        std::uint16_t& leaf = top_[first / blockSize];
        if (leaf == 0) {
            leaf = static_cast<std::uint16_t>(cells_.size() / blockSize);
            cells_.resize(cells_.size() + blockSize, 0);
        }
        cells_[std::size_t(leaf) * blockSize + first % blockSize] = cell;
    }
    // Below U+10000 only: the first half marks code points with a nonzero cell, and the half from
    // onlyLongerBitsAt marks those whose cell holdsOnlyLonger.
    cellBits_.assign(2 * onlyLongerBitsAt, 0);
    for (const auto& [codePoint, cell] : cellOf) {
        if (codePoint < 0x10000 && cell != 0) {
            cellBits_[codePoint / 64] |= std::uint64_t(1) << (codePoint % 64);
            if (holdsOnlyLonger(cell)) {
                cellBits_[onlyLongerBitsAt + codePoint / 64] |= std::uint64_t(1) << (codePoint % 64);
            }
        }
    }
    // For each lead 0–15 and second 0–63, the cells_ index of code point lead<<12 | second<<6,
    // stored at lead | second<<8. For example, lead 3 and second 5 give U+3140 at index 0x503.
    laneCells_.resize(laneCellCount);
    for (std::uint32_t lead = 0; lead < 16; ++lead) {
        for (std::uint32_t second = 0; second < 64; ++second) {
            const char32_t codePoint = lead << 12 | second << 6;
            laneCells_[lead | second << 8] = std::uint32_t(top_[codePoint / blockSize]) * blockSize + codePoint % blockSize;
        }
    }
    // Added after every offset was taken, so no offset changes.
    blob_.append(blobSpareBytes, '\0');  // a short value is copied sixteen bytes at once
    // The view points into this object's members. Both place counts are powers of two and are
    // passed less one, as masks; entries_.size() / 2 is the entry count.
    view_ = DictionaryView{name_,          top_.data(),     cells_.data(),
                           heads_.data(),  entries_.data(), blob_.data(),
                           prefixBits_.data(), log2, pairBits_.data(), pairLog2,
                           keySlots_.data(), static_cast<std::uint32_t>(slotCount - 1), longest,
                           static_cast<std::uint32_t>(entries_.size() / 2), leadBytes, keyLengths,
                           laneCells_.data(), cellBits_.data(), keyBits_.data(), keyBitsLog2,
                           pairKeys_.data(), static_cast<std::uint32_t>(pairPlaces - 1)};
}

}  // namespace harvela::phrase
