// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "phrase/dictionary_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace harvela::phrase {

// Bytes decided by a stage, not yet passed on: a buffer that only grows, so that appending a short
// value is a fixed four-byte copy.
class ProducedText {
public:
    std::string_view view() const { return borrowed_.empty() ? std::string_view(bytes_.get(), size_) : borrowed_; }
    bool empty() const { return size_ == 0 && borrowed_.empty(); }
    void clear()
    {
        size_ = 0;
        borrowed_ = {};
    }
    // Text that is handed on as it is: while nothing else has been produced, only a view of it is
    // kept (most pieces of a normalization change nothing), so it must stay until it is passed on.
    void appendUnchanged(std::string_view text)
    {
        if (size_ == 0 && (borrowed_.empty() || borrowed_.data() + borrowed_.size() == text.data())) {
            borrowed_ = std::string_view(borrowed_.empty() ? text.data() : borrowed_.data(), borrowed_.size() + text.size());
            return;
        }
        append(text);
    }
    void append(std::string_view text)
    {
        keepBorrowed();
        const std::size_t n = text.size();
        makeRoom(std::max<std::size_t>(n, 16));
        char* to = bytes_.get() + size_;
        const char* from = text.data();
        // Short texts (most are one or two characters) with fixed-size copies that overlap.
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
        size_ += n;
    }
    // Room for at most more bytes written straight after the end; direct(end) then takes them.
    char* space(std::size_t more)
    {
        keepBorrowed();
        makeRoom(more);
        return bytes_.get() + size_;
    }
    void direct(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }
    // Appends the first length (at most four) bytes of packed, first byte lowest.
    void appendShort(std::uint32_t packed, std::size_t length)
    {
        keepBorrowed();
        makeRoom(4);
        std::memcpy(bytes_.get() + size_, packedBytes(packed).data(), 4);
        size_ += length;
    }

private:
    // Copies the text only viewed so far, before anything is added after it.
    void keepBorrowed()
    {
        if (!borrowed_.empty()) {
            const std::string_view text = borrowed_;
            borrowed_ = {};
            append(text);
        }
    }
    void makeRoom(std::size_t more)
    {
        if (capacity_ - size_ < more) {
            // Not zeroed: the room a lane asks for is twice what it mostly writes, and memory
            // that is never written is never touched.
            capacity_ = std::max(2 * capacity_, size_ + more + 4096);
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity_);
            if (size_ != 0) {
                std::memcpy(larger.get(), bytes_.get(), size_);
            }
            bytes_ = std::move(larger);
        }
    }
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::string_view borrowed_;  // when not empty, what was produced (and size_ is 0)
};

}  // namespace harvela::phrase
