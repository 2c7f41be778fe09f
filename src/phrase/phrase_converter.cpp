// SPDX-License-Identifier: Apache-2.0
#include "phrase/phrase_converter.h"

#include "phrase/compiled_tables.h"
#include "phrase/pipeline.h"
#include "phrase/plan.h"

namespace harvela::phrase {

// Turns stage indices into views from compiled::dictionaries; only the first normalizationCount
// and chainCount entries are used, and a negative segmentation index means no segmentation stage.
Plan compiled::planOf(const ConfigurationStages& stages)
{
    Plan plan;
    for (int i = 0; i < stages.normalizationCount; ++i) {
        plan.normalization.push_back(dictionaries[static_cast<std::size_t>(stages.normalization[i])]);
    }
    if (stages.segmentation >= 0) {
        plan.segmentation = dictionaries[static_cast<std::size_t>(stages.segmentation)];
    }
    for (int i = 0; i < stages.chainCount; ++i) {
        plan.chain.push_back(dictionaries[static_cast<std::size_t>(stages.chain[i])]);
    }
    plan.segmentationFused = stages.segmentationFused;
    return plan;
}

std::optional<PhraseConverter> PhraseConverter::forConfiguration(std::string_view name, ConverterOptions options)
{
    // Strips the five bytes of ".json", so "s2t.json" and "s2t" find the same entry.
    if (name.ends_with(".json")) {
        name.remove_suffix(5);
    }
    for (const compiled::ConfigurationStages& stages : compiled::configurationStages) {
        // An entry counts only if its tofu-risk flag equals the option; the first entry matching
        // both is taken.
        if (stages.name != name || stages.tofuRiskIncluded != options.includeTofuRiskDictionaries) {
            continue;
        }
        auto plan = std::make_shared<Plan>(compiled::planOf(stages));
        if (stages.normalizedFirst >= 0) {  // one walk where the configuration's stages take two
            // (a segmentation fused with the first stage stays: it cuts the same segments)
            plan->normalization.clear();
            // The first chain stage becomes the normalizedFirst dictionary, so a configuration
            // with this index needs a non-empty chain.
            plan->chain.front() = compiled::dictionaries[static_cast<std::size_t>(stages.normalizedFirst)];
        }
        return PhraseConverter(std::move(plan));
    }
    return std::nullopt;
}

PhraseConverter PhraseConverter::withDictionary(const std::vector<std::pair<std::string, std::string>>& entries)
{
    auto dictionary = std::make_shared<const RuntimeDictionary>(entries);
    auto plan = std::make_shared<Plan>();
    plan->chain.push_back(dictionary->view());
    // The plan owns the dictionary, so the view in its chain stays valid as long as the plan does.
    plan->owned.push_back(std::move(dictionary));
    return PhraseConverter(std::move(plan));
}

// plan_ is declared before pipeline_, so it is already set when the pipeline is built from it.
PhraseConverter::PhraseConverter(std::shared_ptr<const Plan> plan)
    : plan_(std::move(plan)), pipeline_(std::make_unique<Pipeline>(*plan_))
{
}

// A copy shares the plan and starts with no input.
PhraseConverter::PhraseConverter(const PhraseConverter& other) : PhraseConverter(other.plan_) {}

PhraseConverter& PhraseConverter::operator=(const PhraseConverter& other)
{
    if (this != &other) {
        plan_ = other.plan_;
        // A fresh pipeline drops whatever this converter held back, as the copy constructor does.
        pipeline_ = std::make_unique<Pipeline>(*plan_);
    }
    return *this;
}

// Moves, unlike copies, carry the pipeline along with the input it holds back.
PhraseConverter::PhraseConverter(PhraseConverter&& other) noexcept = default;
PhraseConverter& PhraseConverter::operator=(PhraseConverter&& other) noexcept = default;
PhraseConverter::~PhraseConverter() = default;

std::optional<std::uint64_t> PhraseConverter::feed(std::string_view utf8, std::string& out)
{
    return pipeline_->feed(utf8, out);
}

std::optional<std::uint64_t> PhraseConverter::finish(std::string& out)
{
    return pipeline_->finish(out);
}

void PhraseConverter::reset()
{
    pipeline_->reset();
}

std::optional<std::string> convertWhole(PhraseConverter& converter, std::string_view utf8)
{
    // Resets first, so nothing fed earlier shows in the result.
    converter.reset();
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    // An offset from feed means invalid input, and the short-circuit then skips finish; either
    // offset becomes a plain nullopt.
    if (converter.feed(utf8, out) || converter.finish(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace harvela::phrase
