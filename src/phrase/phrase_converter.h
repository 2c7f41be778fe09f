// SPDX-License-Identifier: Apache-2.0
#pragma once

// Phrase-aware conversion of UTF-8 text with OpenCC's dictionaries and
// configurations: the same output as OpenCC's configurations, by a walk that
// touches each byte a small constant number of times, over tables compiled
// into the program.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harvela::phrase {

struct ConfigurationInfo {
    std::string_view name;     // "s2t"
    std::string_view chinese;  // one-line description in Chinese
    std::string_view english;  // one-line description in English
};

// The 16 built-in configurations, in a fixed order (s2t, t2s, s2tw, tw2s, s2twp,
// tw2sp, s2hk, hk2s, s2hkp, hk2sp, t2tw, tw2t, t2hk, hk2t, t2jp, jp2t).
std::span<const ConfigurationInfo> configurations();

struct ConverterOptions {
    // Dictionaries whose values may be characters that common fonts lack.
    bool includeTofuRiskDictionaries = false;
};

class Pipeline;  // the stages of one conversion and what they hold back
struct Plan;     // what a converter does: its normalization, segmentation and chain

class PhraseConverter {
public:
    // The converter of a built-in configuration: "s2t" or "s2t.json"; nullopt for any other name.
    static std::optional<PhraseConverter> forConfiguration(std::string_view name, ConverterOptions options = {});
    // A one-stage converter with one dictionary made at run time: entries maps each key to the text
    // written for it (both UTF-8, keys non-empty; of equal keys the first counts).
    static PhraseConverter withDictionary(const std::vector<std::pair<std::string, std::string>>& entries);
    // A converter that follows a plan made at run time (fixture dictionaries, groups).
    explicit PhraseConverter(std::shared_ptr<const Plan> plan);

    // A copy shares the plan (never the tables themselves) and starts with no input.
    PhraseConverter(const PhraseConverter& other);
    PhraseConverter& operator=(const PhraseConverter& other);
    PhraseConverter(PhraseConverter&& other) noexcept;
    PhraseConverter& operator=(PhraseConverter&& other) noexcept;
    ~PhraseConverter();

    // Converts the next piece of UTF-8 input: appends to out everything that no later input can change
    // and holds back the rest. Returns the offset of the first invalid byte (counted from the start of
    // all input fed since construction or reset()), or nullopt; after invalid input the converter stays
    // failed and returns that offset.
    std::optional<std::uint64_t> feed(std::string_view utf8, std::string& out);
    // Ends the input: appends what was held back. Input ending inside a character is invalid.
    std::optional<std::uint64_t> finish(std::string& out);
    // Forgets all input, for the next file.
    void reset();

private:
    std::shared_ptr<const Plan> plan_;  // shared, never copied: built-in tables are read-only data
    std::unique_ptr<Pipeline> pipeline_;
};

// Convenience for tests and one-off use: the whole text at once (nullopt on invalid UTF-8).
std::optional<std::string> convertWhole(PhraseConverter& converter, std::string_view utf8);

}  // namespace harvela::phrase
