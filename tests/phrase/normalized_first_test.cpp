// SPDX-License-Identifier: Apache-2.0
// Where a built-in configuration walks its normalization in with its first
// conversion stage (one walk where the configuration names two), it must give
// what the stages it names give one after the other.

#include "phrase/compiled_tables.h"
#include "phrase/phrase_converter.h"
#include "phrase/plan.h"
#include "phrase/utf8_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace harvela::phrase {
namespace {

struct Entry {
    std::string key;
    std::string value;
};

// Every entry of a compiled dictionary, through its code-point table.
std::vector<Entry> entriesOf(const DictionaryView& dictionary)
{
    std::vector<Entry> entries;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (const std::uint32_t* head = dictionary.head(c)) {
            for (std::uint32_t entry = head[0]; entry < head[0] + head[1]; ++entry) {
                entries.push_back({std::string(dictionary.key(entry)), std::string(dictionary.value(entry))});
            }
        }
    }
    return entries;
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> charactersOf(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Lines that put the normalization to work: each character it changes alone,
// among others and in description sequences (whole, nested, cut short), and
// each key of the first stage with one of its characters put back to one that
// the normalization changes into it, alone and where a sequence takes its start.
std::vector<std::string> linesFor(const Plan& named)
{
    std::map<std::string, std::vector<std::string>> putBack;  // a normalized form: the characters changed into it
    for (const DictionaryView& normalization : named.normalization) {
        for (const Entry& entry : entriesOf(normalization)) {
            putBack[entry.value].push_back(entry.key);
        }
    }
    std::vector<std::string> lines;
    for (const auto& [normalized, changed] : putBack) {
        for (const std::string& c : changed) {
            lines.push_back("a" + c + "b" + c + c + normalized + c);
            lines.push_back("\u2FF0" + c + c + c);  // a sequence: its characters stay as they are
            lines.push_back("\u2FF2" + c + c + "\u2FF1" + c + c + c);  // three operands, one a sequence
            lines.push_back("\u2FFE" + c + c);  // one operand
            lines.push_back(c + "\u2FF0" + c);  // cut short: no sequence
        }
    }
    for (const Entry& entry : entriesOf(named.chain.front())) {
        const std::vector<std::string> characters = charactersOf(entry.key);
        for (std::size_t at = 0; at < characters.size(); ++at) {
            const auto found = putBack.find(characters[at]);
            if (found == putBack.end()) {
                continue;
            }
            for (const std::string& changed : found->second) {
                std::string line;
                for (std::size_t i = 0; i < characters.size(); ++i) {
                    line += i == at ? changed : characters[i];
                }
                lines.push_back(line);
                lines.push_back("\u2FF0" + line + line);
            }
        }
    }
    return lines;
}

TEST(NormalizedFirstTest, SameAsTheStagesItStandsFor)
{
    int configurationsChecked = 0;
    for (const compiled::ConfigurationStages& stages : compiled::configurationStages) {
        if (stages.normalizedFirst < 0) {
            continue;
        }
        ++configurationsChecked;
        const Plan named = compiled::planOf(stages);
        ASSERT_FALSE(named.normalization.empty()) << stages.name;
        auto oneWalk = PhraseConverter::forConfiguration(stages.name, {stages.tofuRiskIncluded});
        ASSERT_TRUE(oneWalk);
        PhraseConverter stageByStage(std::make_shared<const Plan>(named));
        const std::vector<std::string> lines = linesFor(named);
        ASSERT_FALSE(lines.empty()) << stages.name;
        // One text, converted whole by each; a difference is told by its line.
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        const std::string expected = convertWhole(stageByStage, text).value_or("<invalid>");
        const std::string actual = convertWhole(*oneWalk, text).value_or("<invalid>");
        if (actual == expected) {
            continue;
        }
        std::size_t line = 0;
        std::size_t at = 0;
        while (at < std::min(actual.size(), expected.size()) && actual[at] == expected[at]) {
            line += actual[at] == '\n' ? 1 : 0;
            ++at;
        }
        ADD_FAILURE() << stages.name << (stages.tofuRiskIncluded ? " with tofu-risk dictionaries" : "") << ": line "
                      << line << " (" << lines[std::min(line, lines.size() - 1)] << ") differs";
    }
    // s2t and t2s at least, with and without the tofu-risk dictionaries.
    EXPECT_GE(configurationsChecked, 4);
}

// Compatibility ideographs where a phrase decides, worked out by hand.
TEST(NormalizedFirstTest, CompatibilityIdeographsInPhrases)
{
    struct Case {
        const char* configuration;
        const char* input;
        const char* expected;
    };
    for (const Case& testCase : std::vector<Case> {
             {"s2t", "\uF9BA\u89E3", "瞭解"},  // U+F9BA is 了: 了解 is a phrase
             {"s2t", "\u2FF0\uF9BA\u89E3\u89E3", "\u2FF0\uF9BA\u89E3\u89E3"},  // a sequence stays as it is
             {"t2s", "\uF966\u96DC", "复杂"},  // U+F966 is 復
         }) {
        auto converter = PhraseConverter::forConfiguration(testCase.configuration);
        ASSERT_TRUE(converter);
        EXPECT_EQ(convertWhole(*converter, testCase.input), testCase.expected) << testCase.input;
    }
}

}  // namespace
}  // namespace harvela::phrase
