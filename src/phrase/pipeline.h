// SPDX-License-Identifier: Apache-2.0
#pragma once

// The stages of one conversion, each a walk over the output of the one before
// it, and the checking of the input that comes first.
//
// Each stage keeps back only the end of its input where later text could
// still change its outcome: fewer bytes than lookaheadBytes() of its
// dictionary. The segmentation ends a segment before and after each match;
// a segment's end lets each stage of the chain walk to the end of what it
// holds, as the end of the text does. So memory stays bounded on a line of
// any length, and the output never depends on where the input was cut.

#include "phrase/plan.h"
#include "phrase/utf8_validator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvela::phrase {

// Takes text from the stage before.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void put(std::string_view text) = 0;
    virtual void endSegment() = 0;  // the end of a segment or, for the first stage, of the text
    virtual void reset() {}         // forgets all input: as new
    // A whole segment: the same as put(text) then endSegment(), in one step (most segments are short).
    virtual void putSegment(std::string_view text)
    {
        put(text);
        endSegment();
    }
};

class Pipeline {
public:
    explicit Pipeline(const Plan& plan);
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline();

    std::optional<std::uint64_t> feed(std::string_view utf8, std::string& out);
    std::optional<std::uint64_t> finish(std::string& out);
    // As new: for the next text, without building the stages again.
    void reset();

private:
    class Output;
    Utf8Validator validator_;
    std::unique_ptr<Output> output_;
    std::vector<std::unique_ptr<Receiver>> stages_;  // last to first: each points to the one after it
    Receiver* first_ = nullptr;
};

}  // namespace harvela::phrase
