// SPDX-License-Identifier: Apache-2.0
#include "phrase/pipeline.h"

#include "phrase/dictionary_walk.h"
#include "phrase/produced_text.h"

#include <algorithm>
#include <array>

namespace harvela::phrase {
namespace {

// Walks its input with one dictionary and hands what it decided to the next receiver: the values of
// matches and the unmatched text (a conversion stage), or the text cut into segments (the segmentation).
class WalkingStage final : public Receiver {
public:
    // segmentAndConvert: the segmentation fused with the first conversion stage (Plan::segmentationFused),
    // walking with the conversion's dictionary; segmentation tells its keys.
    enum class Role { convert, segment, segmentAndConvert };

    WalkingStage(const DictionaryView& dictionary, Role role, Receiver& next,
                 const DictionaryView* segmentation = nullptr)
        : dictionary_(dictionary), stop_(walk_detail::stopBytes(dictionary)), role_(role), next_(next),
          lookahead_(lookaheadBytes(dictionary)),
          segmentation_(segmentation != nullptr ? *segmentation : DictionaryView{})
    {
    }

    void put(std::string_view text) override
    {
        if (!held_.empty()) {
            // Walk what was held with just enough of the new text to decide there.
            const std::size_t heldSize = held_.size();
            std::size_t take = std::min(text.size(), lookahead_);
            while (take < text.size() && (static_cast<unsigned char>(text[take]) & 0xC0) == 0x80) {
                ++take;  // whole characters only
            }
            held_.append(text.substr(0, take));
            const std::size_t walked = walk(held_, false);
            pass();  // before the held text changes: what was decided may still lie in it
            if (walked < heldSize) {  // the new text was too short
                held_.erase(0, walked);
                held_.append(text.substr(take));
                return;
            }
            text.remove_prefix(walked - heldSize);
            held_.clear();
        }
        const std::size_t walked = walk(text, false);
        held_.assign(text.substr(walked));
        pass();
    }

    void reset() override
    {
        held_.clear();
        produced_.clear();
        segmentOpen_ = false;
        openPartPassed_ = false;
    }

    void putSegment(std::string_view text) override
    {
        if (role_ != Role::convert || !held_.empty()) {
            put(text);
            endSegment();
            return;
        }
        walk(text, true);  // nothing is held back: the segment ends with the text
        next_.putSegment(produced_.view());
        produced_.clear();
    }

    void endSegment() override
    {
        walk(held_, true);
        if (role_ != Role::convert) {
            closeSegment();
        } else {
            pass();
            next_.endSegment();
        }
        held_.clear();  // only now: what was decided may have lain in it
    }

private:
    struct ConvertSink {
        ProducedText& out;
        void unmatched(std::string_view text) { out.appendUnchanged(text); }
        void matched(std::string_view, std::string_view value) { out.append(value); }
        void matchedShort(std::string_view, std::uint32_t packed, std::size_t length) { out.appendShort(packed, length); }
        static constexpr bool writesLongerKeysDirectly = true;
        char* directOutput(std::size_t most) { return out.space(most); }
        void directDone(const char* end) { out.direct(end); }
    };
    struct SegmentSink {
        WalkingStage& stage;
        void unmatched(std::string_view text)
        {
            stage.produced_.append(text);
            stage.segmentOpen_ = true;
        }
        void matched(std::string_view key, std::string_view)
        {
            stage.closeSegment();
            stage.next_.putSegment(key);
        }
    };

    struct SegmentAndConvertSink {
        WalkingStage& stage;
        // A segmentation key: a segment of its own, converted.
        void segment(std::string_view value)
        {
            stage.closeSegment();
            stage.next_.putSegment(value);
        }
        void unmatched(std::string_view text)
        {
            stage.produced_.append(text);
            stage.segmentOpen_ = true;
        }
        void matched(std::string_view key, std::string_view value)
        {
            if (stage.isSegmentationKey(key)) {
                segment(value);
            } else {
                stage.produced_.append(value);
                stage.segmentOpen_ = true;
            }
        }
        void matchedShort(std::string_view key, std::uint32_t packed, std::size_t length)
        {
            if (stage.isSegmentationKey(key)) {
                const std::array<char, 4> value = packedBytes(packed);
                segment(std::string_view(value.data(), length));
            } else {
                stage.produced_.appendShort(packed, length);
                stage.segmentOpen_ = true;
            }
        }
        // Characters written straight out stay in the unmatched run: so only when no one-character
        // key is a segmentation key, which would be a segment of its own, as each longer key is:
        // those come through matched().
        static constexpr bool writesLongerKeysDirectly = false;
        char* directOutput(std::size_t most)
        {
            if ((stage.segmentation_.keyLengths & 1u) != 0) {
                return nullptr;
            }
            directFrom = stage.produced_.view().size();
            return stage.produced_.space(most);
        }
        void directDone(const char* end)
        {
            stage.produced_.direct(end);
            stage.segmentOpen_ = stage.segmentOpen_ || stage.produced_.view().size() != directFrom;
        }
        std::size_t directFrom = 0;
    };

    // A key of the walk's dictionary that the segmentation has too: every one longer than one character.
    bool isSegmentationKey(std::string_view key) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(key.data());
        return key.size() != sequenceLength(p[0]) || (segmentation_.cell(decodeAt(p)) & cellHasOneCharacter) != 0;
    }

    std::size_t walk(std::string_view text, bool textEnds)
    {
        if (role_ == Role::convert) {
            ConvertSink sink{produced_};
            return walkDictionary(dictionary_, stop_, text, textEnds, sink);
        }
        if (role_ == Role::segmentAndConvert) {
            SegmentAndConvertSink sink{*this};
            return walkDictionary(dictionary_, stop_, text, textEnds, sink);
        }
        SegmentSink sink{*this};
        return walkDictionary(dictionary_, stop_, text, textEnds, sink);
    }
    void pass()
    {
        if (!produced_.empty()) {
            next_.put(produced_.view());
            produced_.clear();
            openPartPassed_ = segmentOpen_;
        }
    }
    // Ends the open segment, if any: passed on whole when none of it was passed before.
    void closeSegment()
    {
        if (segmentOpen_ && !openPartPassed_) {
            next_.putSegment(produced_.view());
            produced_.clear();
        } else {
            pass();
            if (segmentOpen_) {
                next_.endSegment();
            }
        }
        segmentOpen_ = false;
        openPartPassed_ = false;
    }

    DictionaryView dictionary_;
    walk_detail::StopBytes stop_;
    Role role_;
    Receiver& next_;
    std::size_t lookahead_;
    DictionaryView segmentation_;  // for segmentAndConvert
    std::string held_;       // the end of the input not yet decided
    ProducedText produced_;      // decided, not yet passed on
    bool segmentOpen_ = false;     // unmatched text decided since the last segment's end
    bool openPartPassed_ = false;  // some of it passed on already
};

}  // namespace

// The end of the pipeline: appends to the caller's string.
class Pipeline::Output final : public Receiver {
public:
    std::string* out = nullptr;
    void put(std::string_view text) override { out->append(text); }
    void endSegment() override {}
    void putSegment(std::string_view text) override { out->append(text); }
};

Pipeline::Pipeline(const Plan& plan) : output_(std::make_unique<Output>())
{
    Receiver* next = output_.get();
    const auto add = [&](const DictionaryView& dictionary, WalkingStage::Role role,
                         const DictionaryView* segmentation = nullptr) {
        stages_.push_back(std::make_unique<WalkingStage>(dictionary, role, *next, segmentation));
        next = stages_.back().get();
    };
    const bool fused = plan.segmentationFused && plan.segmentation && !plan.chain.empty();
    for (auto stage = plan.chain.rbegin(); stage != plan.chain.rend() - (fused ? 1 : 0); ++stage) {
        add(*stage, WalkingStage::Role::convert);
    }
    if (fused) {
        add(plan.chain.front(), WalkingStage::Role::segmentAndConvert, &*plan.segmentation);
    } else if (plan.segmentation) {
        add(*plan.segmentation, WalkingStage::Role::segment);
    }
    for (auto stage = plan.normalization.rbegin(); stage != plan.normalization.rend(); ++stage) {
        add(*stage, WalkingStage::Role::convert);
    }
    first_ = next;
}

Pipeline::~Pipeline() = default;

std::optional<std::uint64_t> Pipeline::feed(std::string_view utf8, std::string& out)
{
    output_->out = &out;
    return validator_.feed(utf8, [this](std::string_view text) { first_->put(text); });
}

void Pipeline::reset()
{
    validator_.reset();
    for (const std::unique_ptr<Receiver>& stage : stages_) {
        stage->reset();
    }
}

std::optional<std::uint64_t> Pipeline::finish(std::string& out)
{
    if (const auto fault = validator_.finish()) {
        return fault;
    }
    output_->out = &out;
    first_->endSegment();
    return std::nullopt;
}

}  // namespace harvela::phrase
