// SPDX-License-Identifier: Apache-2.0
#pragma once

// Checks UTF-8 that arrives in pieces, and decodes text already checked.
//
// The offset of a fault is that of the first byte of the malformed piece: a
// byte that can start no character (a stray continuation byte, C0, C1, F5-FF),
// or the first byte of a sequence cut short, overlong, encoding a surrogate or
// going past U+10FFFF.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harvela::phrase {

// The length of the character whose first byte is lead, in text already checked.
inline std::size_t sequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point at p, in text already checked.
inline char32_t decodeAt(const unsigned char* p)
{
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        return lead;
    }
    if (lead < 0xE0) {
        return (char32_t(lead & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    }
    if (lead < 0xF0) {
        return (char32_t(lead & 0x0Fu) << 12) | (char32_t(p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    }
    return (char32_t(lead & 0x07u) << 18) | (char32_t(p[1] & 0x3Fu) << 12) | (char32_t(p[2] & 0x3Fu) << 6) |
           (p[3] & 0x3Fu);
}

// How a stretch of bytes checks out.
struct Utf8Check {
    std::size_t valid = 0;              // bytes of whole valid characters from the start
    std::size_t open = 0;               // then bytes that start a character the stretch cuts short
    std::optional<std::size_t> fault;   // or the offset of the first bad byte
};
Utf8Check checkUtf8(std::string_view bytes);

class Utf8Validator {
public:
    // Checks the next piece. Calls accept with the checked text in order: whole characters only (a
    // character cut by the end of the piece is kept for the next one). Returns the offset of the first
    // bad byte from the start of all input, or nullopt; once failed, stays failed.
    template <class Accept>
    std::optional<std::uint64_t> feed(std::string_view piece, Accept&& accept);
    // Ends the input: a character still open is a fault.
    std::optional<std::uint64_t> finish();
    void reset();

private:
    std::string open_;             // the start of a character cut by the end of the last piece
    std::uint64_t accepted_ = 0;   // bytes passed on: the offset of open_
    std::optional<std::uint64_t> fault_;
};

template <class Accept>
std::optional<std::uint64_t> Utf8Validator::feed(std::string_view piece, Accept&& accept)
{
    if (fault_) {
        return fault_;
    }
    if (!open_.empty()) {
        // Complete the character cut last time, then go on with the rest of the piece.
        const std::size_t take =
            std::min(piece.size(), sequenceLength(static_cast<unsigned char>(open_[0])) - open_.size());
        open_.append(piece.substr(0, take));
        const Utf8Check check = checkUtf8(open_);
        if (check.fault) {
            fault_ = accepted_ + *check.fault;
            return fault_;
        }
        if (check.open != 0) {
            return std::nullopt;  // the piece was too short to complete it
        }
        accept(std::string_view(open_));
        accepted_ += open_.size();
        open_.clear();
        piece.remove_prefix(take);
    }
    const Utf8Check check = checkUtf8(piece);
    if (check.fault) {
        fault_ = accepted_ + *check.fault;
        return fault_;
    }
    if (check.valid != 0) {
        accept(piece.substr(0, check.valid));
        accepted_ += check.valid;
    }
    open_.assign(piece.substr(check.valid));
    return std::nullopt;
}

}  // namespace harvela::phrase
