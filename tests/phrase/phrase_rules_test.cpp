// SPDX-License-Identifier: Apache-2.0
// The walk's rules on small fixture dictionaries: longest key, ideographic
// description sequences as units, the two group policies and their tie rule,
// segmentation and chains; and what passes through unchanged.

#include "phrase/phrase_converter.h"
#include "phrase/plan.h"
#include "phrase/runtime_dictionary.h"
#include "phrase/utf8_validator.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace harvela::phrase {
namespace {

// A plan made of fixture dictionaries; each stage is a list of entries.
struct FixturePlan {
    std::vector<DictionaryEntries> normalization;
    std::optional<DictionaryEntries> segmentation;
    std::vector<DictionaryEntries> chain;
};

PhraseConverter converterOf(const FixturePlan& fixture)
{
    auto plan = std::make_shared<Plan>();
    const auto own = [&](const DictionaryEntries& entries) {
        plan->owned.push_back(std::make_shared<const RuntimeDictionary>(entries));
        return plan->owned.back()->view();
    };
    for (const auto& entries : fixture.normalization) {
        plan->normalization.push_back(own(entries));
    }
    if (fixture.segmentation) {
        plan->segmentation = own(*fixture.segmentation);
    }
    for (const auto& entries : fixture.chain) {
        plan->chain.push_back(own(entries));
    }
    return PhraseConverter(std::move(plan));
}

std::string convert(const FixturePlan& fixture, std::string_view text)
{
    PhraseConverter converter = converterOf(fixture);
    return convertWhole(converter, text).value_or("<invalid>");
}

// The UTF-8 bytes of a code point from U+0800 to U+FFFF.
std::string threeByteCharacter(char32_t codePoint)
{
    return {static_cast<char>(0xE0 | (codePoint >> 12)), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// The same text with each ASCII letter and digit made a three-byte character of its own: the walk
// takes most Chinese text another way than ASCII, so each fixture runs both ways. The characters
// have eight lead bytes, as Chinese text does: a dictionary whose keys start with only a few is
// walked another way again.
std::string inThreeBytes(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const bool mapped = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!mapped) {
            out.push_back(c);
            continue;
        }
        out += threeByteCharacter(0x4000 + (static_cast<unsigned char>(c) % 8) * 0x1000 + static_cast<unsigned char>(c));
    }
    return out;
}

DictionaryEntries inThreeBytes(const DictionaryEntries& entries)
{
    DictionaryEntries out;
    for (const auto& [key, value] : entries) {
        out.emplace_back(inThreeBytes(key), inThreeBytes(value));
    }
    return out;
}

FixturePlan inThreeBytes(const FixturePlan& plan)
{
    FixturePlan out;
    for (const auto& entries : plan.normalization) {
        out.normalization.push_back(inThreeBytes(entries));
    }
    if (plan.segmentation) {
        out.segmentation = inThreeBytes(*plan.segmentation);
    }
    for (const auto& entries : plan.chain) {
        out.chain.push_back(inThreeBytes(entries));
    }
    return out;
}

struct RuleCase {
    const char* rule;
    FixturePlan plan;
    const char* input;
    const char* expected;
};

const DictionaryEntries woods = {{"木", "X"}, {"林", "Y"}};
const DictionaryEntries a = {{"ab", "1"}, {"abcd", "2"}};
const DictionaryEntries b = {{"abc", "3"}, {"a", "4"}, {"x", "5"}};
const DictionaryEntries c = {{"ab", "9"}};

const std::vector<RuleCase> ruleCases = {
    {"longest key wins", {{}, {}, {{{"a", "1"}, {"ab", "2"}, {"abc", "3"}}}}, "abcaba", "321"},
    {"a key needs all its characters", {{}, {}, {{{"abc", "3"}}}}, "ab", "ab"},
    {"walk moves past the key", {{}, {}, {{{"aa", "1"}}}}, "aaa", "1a"},
    {"non-BMP key and value", {{}, {}, {{{"𣨼", "殢"}, {"殢", "𣨼"}}}}, "𣨼殢", "殢𣨼"},
    // Ideographic description sequences: whole units, no key tried inside.
    {"sequence is one unit", {{}, {}, {woods}}, "木⿰木木林", "X⿰木木Y"},
    {"incomplete at the end", {{}, {}, {woods}}, "⿰木", "⿰X"},
    {"nested operand", {{}, {}, {woods}}, "⿱⿰木木木木", "⿱⿰木木木X"},
    {"three operands", {{}, {}, {woods}}, "⿲木木木木", "⿲木木木X"},
    {"three operands, two given", {{}, {}, {woods}}, "⿲木木", "⿲XX"},
    {"one operand", {{}, {}, {woods}}, "⿾木木", "⿾木X"},
    {"non-BMP operand", {{}, {}, {woods}}, "⿰𣨼木木", "⿰𣨼木X"},
    {"line break ends a sequence", {{}, {}, {woods}}, "⿰木\n木", "⿰X\nX"},
    {"space ends a sequence", {{}, {}, {woods}}, "⿰木 木", "⿰X X"},
    {"fifteen characters are a sequence", {{}, {}, {woods}}, "⿰⿰⿰⿰⿰⿰⿰木木木木木木木木木", "⿰⿰⿰⿰⿰⿰⿰木木木木木木木木X"},
    {"seventeen characters are none: the sequence starts one later", {{}, {}, {woods}}, "⿰⿰⿰⿰⿰⿰⿰⿰木木木木木木木木木", "⿰⿰⿰⿰⿰⿰⿰⿰木木木木木木木木X"},
    {"a key before the unit", {{}, {}, {{{"⿰木木", "林"}, {"木", "X"}}}}, "⿰木木⿰木林", "林⿰木林"},
    // Groups: short circuit lets the first member with any key here decide, union takes the longest.
    {"short circuit: first member decides", {{}, {}, {shortCircuitOf({a, b})}}, "abcx", "1c5"},
    {"short circuit: later member where the first has none", {{}, {}, {shortCircuitOf({a, b})}}, "ax", "45"},
    {"union: longest across members", {{}, {}, {unionOf({a, b})}}, "abcx", "35"},
    {"union: longest across members, longer in the first", {{}, {}, {unionOf({a, b})}}, "abcd", "2"},
    {"union tie: earlier member wins", {{}, {}, {unionOf({a, c})}}, "ab", "1"},
    {"union tie: earlier member wins, other order", {{}, {}, {unionOf({c, a})}}, "ab", "9"},
    {"short circuit: a later member's own keys do not shadow each other",
     {{}, {}, {shortCircuitOf({{{"x", "5"}}, a})}}, "abcd", "2"},
    {"short circuit tie: earlier member wins", {{}, {}, {shortCircuitOf({c, a})}}, "abcd", "9cd"},
    {"nested: union inside short circuit", {{}, {}, {shortCircuitOf({unionOf({c, b}), a})}}, "abcd", "3d"},
    {"nested: short circuit inside union", {{}, {}, {unionOf({shortCircuitOf({c, a}), b})}}, "abcd", "3d"},
    // A one-character key's value up to four bytes is kept with its character, longer ones apart.
    {"one-character values of every size", {{}, {}, {{{"a", ""}, {"b", "四"}, {"c", "😀"}, {"d", "五個"}, {"é", "ab"}, {"e", "x"}}}},
     "abcdée", "四😀五個abx"},
    {"one-character value beside longer keys", {{}, {}, {{{"a", "😀"}, {"ab", "2"}, {"d", "五個"}, {"dd", "3"}}}},
     "aabdddx", "😀23五個x"},
    // Segmentation and chains.
    {"chain: each stage takes the one before", {{}, {}, {{{"a", "b"}}, {{"b", "c"}}}}, "ab", "cc"},
    {"no key across a segment's end", {{}, DictionaryEntries{{"ab", "-"}}, {{{"bc", "Z"}}}}, "abc", "abc"},
    {"without segmentation keys span", {{}, {}, {{{"bc", "Z"}}}}, "abc", "aZ"},
    {"unmatched run is one segment", {{}, DictionaryEntries{{"q", "-"}}, {{{"bc", "Z"}}}}, "bcqbc", "ZqZ"},
    {"segment writes nothing itself", {{}, DictionaryEntries{{"ab", "-"}}, {{{"a", "1"}}}}, "ab", "1b"},
    // A dictionary whose keys start with few lead bytes is scanned for them, and for the next byte too.
    {"few lead bytes: only characters that start a key stop the scan",
     {{{{"\uF900", "\u8C48"}, {"\U0002F800", "\u4E3D"}}}, {}, {{{"x", "y"}}}},
     "\uFF0C\uF900\uFF0C\U0001F600\U0002F800\uF901\u2FF0\uF900\uF900\uF900", "\uFF0C\u8C48\uFF0C\U0001F600\u4E3D\uF901\u2FF0\uF900\uF900\u8C48"},
    {"few lead bytes, second bytes apart",
     {{}, {}, {{{"\uF900", "X"}, {"\uFF21", "Y"}}}},
     "\uFF0C\uF900\uFF0C\uFF21\uFF0C\uFF0C\uFF0C\uFF0C\uFF0C\uFF21", "\uFF0CX\uFF0CY\uFF0C\uFF0C\uFF0C\uFF0C\uFF0CY"},
    {"normalization comes first", {{{{"é", "e"}}}, DictionaryEntries{{"ex", "-"}}, {{{"xy", "Z"}}}}, "éxy", "exy"},
};

TEST(PhraseRulesTest, FixtureDictionaries)
{
    for (const RuleCase& testCase : ruleCases) {
        EXPECT_EQ(convert(testCase.plan, testCase.input), testCase.expected) << testCase.rule;
        EXPECT_EQ(convert(inThreeBytes(testCase.plan), inThreeBytes(testCase.input)), inThreeBytes(testCase.expected))
            << testCase.rule << ", in three-byte characters";
    }
}

// One walk that converts with the first stage and cuts the segments too, where every segmentation key
// is a first-stage key and the first stage's others are single characters: the same as two walks.
TEST(PhraseRulesTest, SegmentationFusedWithTheFirstStage)
{
    // With and without a one-character segmentation key, which is a segment of its own.
    const DictionaryEntries segmentations[] = {{{"ab", "-"}, {"c", "-"}, {"ca", "-"}}, {{"ab", "-"}, {"ca", "-"}}};
    const DictionaryEntries first = shortCircuitOf({{{"ab", "AB"}, {"c", "C"}, {"ca", "CA"}}, {{"a", "1"}, {"b", "2"}, {"d", "4"}}});
    const DictionaryEntries second = {{"AB4", "Z"}, {"21", "T"}, {"C4", "Y"}, {"4", "F"}};
    const auto converter = [&](const DictionaryEntries& segmentation, bool fused, bool threeBytes) {
        auto plan = std::make_shared<Plan>();
        for (const DictionaryEntries* entries : {&segmentation, &first, &second}) {
            plan->owned.push_back(std::make_shared<const RuntimeDictionary>(threeBytes ? inThreeBytes(*entries) : *entries));
        }
        plan->segmentation = plan->owned[0]->view();
        plan->chain = {plan->owned[1]->view(), plan->owned[2]->view()};
        plan->segmentationFused = fused;
        return PhraseConverter(std::move(plan));
    };
    struct Case {
        const char* input;
        const char* expected[2];  // per segmentation
    };
    const std::vector<Case> cases = {
        {"abd", {"ABF", "ABF"}},  // a segmentation key, then a run converted character by character
        {"bad", {"TF", "TF"}},    // a run is one segment: its converted "21" matches in the second stage
        {"ba", {"T", "T"}},
        {"cd", {"CF", "Y"}},      // no key across a segment's end: "C4" does not match
        {"cad", {"CAF", "CAF"}},
        {"aab", {"1AB", "1AB"}},
        {"abababd", {"ABABABF", "ABABABF"}},
        {"d\u2FF0ab\nab", {"F\u2FF0ab\nAB", "F\u2FF0ab\nAB"}},  // a description sequence is one unit
        {"", {"", ""}},
    };
    for (std::size_t which = 0; which < 2; ++which) {
        for (const bool threeBytes : {false, true}) {
            PhraseConverter twoWalks = converter(segmentations[which], false, threeBytes);
            PhraseConverter oneWalk = converter(segmentations[which], true, threeBytes);
            for (const Case& testCase : cases) {
                const std::string input = threeBytes ? inThreeBytes(testCase.input) : testCase.input;
                const std::string expected = threeBytes ? inThreeBytes(testCase.expected[which]) : testCase.expected[which];
                EXPECT_EQ(convertWhole(twoWalks, input), expected) << input << " " << which;
                EXPECT_EQ(convertWhole(oneWalk, input), expected) << input << " " << which;
            }
        }
    }
}

// Random texts over a small alphabet against the plain definition of the walk (at each position the
// longest key, else one character), with a dictionary whose keys and values mix characters of every
// length: the walk's shortcuts for Chinese text, for ASCII and for the end of the text must all agree
// with it, wherever keys, values and other characters fall. Each dictionary is tried as it is, which
// few characters start, and with keys for thousands of other ideographs added, which the walk takes
// another way.
TEST(PhraseRulesTest, RandomTextsAgainstThePlainWalk)
{
    const std::vector<std::string> alphabet = {"头", "发", "后", "台", "里", "面", "数", "据", "库", "一",
                                               "丁", "鿿", "ꀀ", "a", "\n", "é", "😀", "𣨼", " ", "。"};
    std::mt19937 random(20261212);
    const auto pick = [&](std::size_t from, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += alphabet[from + random() % (alphabet.size() - from)];
        }
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        std::map<std::string, std::string> keys;
        DictionaryEntries entries;
        for (int i = 0; i < 30; ++i) {
            // Keys start with a Chinese character mostly; values have zero to six characters of any length.
            std::string key = i % 5 == 0 ? pick(0, 1 + random() % 3) : alphabet[random() % 13] + pick(0, random() % 3);
            std::string value = pick(0, random() % 7);
            if (keys.emplace(key, value).second) {
                entries.emplace_back(key, value);
            }
        }
        PhraseConverter sparse = PhraseConverter::withDictionary(entries);
        DictionaryEntries denser = entries;
        for (char32_t c = 0x7000; c < 0x8000; ++c) {  // none of them in the texts
            denser.emplace_back(threeByteCharacter(c), "x");
        }
        PhraseConverter dense = PhraseConverter::withDictionary(denser);
        for (int textNumber = 0; textNumber < 50; ++textNumber) {
            const std::string text = pick(0, random() % 40);
            std::string expected;
            for (std::size_t at = 0; at < text.size();) {
                std::size_t longest = 0;
                for (const auto& [key, value] : keys) {
                    if (key.size() > longest && text.compare(at, key.size(), key) == 0) {
                        longest = key.size();
                    }
                }
                if (longest != 0) {
                    expected += keys.at(text.substr(at, longest));
                    at += longest;
                } else {
                    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
                    expected += text.substr(at, length);
                    at += length;
                }
            }
            ASSERT_EQ(convertWhole(sparse, text), expected) << "round " << round << ": " << text;
            ASSERT_EQ(convertWhole(dense, text), expected) << "round " << round << ", denser: " << text;
        }
    }
}

// Keys of two or more characters are found through a hash table at most half full, probed linearly:
// "cb" and "dd" both hash to the last of four slots, so "dd" is found past "cb", at the first slot.
TEST(PhraseRulesTest, KeysThatShareASlot)
{
    const auto slotOf = [](char first, char second) {
        return keyHash(pairHash(static_cast<unsigned char>(first), static_cast<unsigned char>(second))) & 3u;
    };
    ASSERT_EQ(slotOf('c', 'b'), 3u);
    ASSERT_EQ(slotOf('d', 'd'), 3u);
    const FixturePlan plan{{}, {}, {{{"cb", "X"}, {"dd", "Y"}, {"d", "2"}}}};
    EXPECT_EQ(convert(plan, "cbddda"), "XY2a");
    EXPECT_EQ(convert(plan, "ddcb"), "YX");
}

TEST(PhraseRulesTest, UnchangedPassThrough)
{
    using namespace std::string_literals;
    const std::string text = "a\0b\r\n\0\r丁\n\t 😀 ¢ \xEF\xBF\xBF"s;
    for (const ConfigurationInfo& info : configurations()) {
        auto converter = PhraseConverter::forConfiguration(info.name);
        ASSERT_TRUE(converter);
        EXPECT_EQ(convertWhole(*converter, text), text) << info.name;
    }
}

TEST(PhraseRulesTest, BuiltInConfigurationsOnChosenCharacters)
{
    struct Case {
        const char* configuration;
        bool tofu;
        const char* input;
        const char* expected;
    };
    for (const Case& testCase : std::vector<Case>{
             {"s2t", false, "\n𣨼\n", "\n殢\n"},
             {"t2s", false, "殢", "殢"},
             {"t2s", true, "殢", "𣨼"},
             {"s2t", false, "头发", "頭髮"},
             {"s2t", false, "\xEF\xA4\x80", "豈"},  // U+F900, a compatibility ideograph, normalized
             {"s2t", false, "⿰头发头发", "⿰头发頭髮"},   // a description sequence is one unit
             {"s2twp", false, "⿱⿰头发发头发", "⿱⿰头发发頭髮"},  // and one segment's worth of unmatched text
         }) {
        auto converter = PhraseConverter::forConfiguration(testCase.configuration, {testCase.tofu});
        ASSERT_TRUE(converter);
        EXPECT_EQ(convertWhole(*converter, testCase.input), testCase.expected)
            << testCase.configuration << " " << testCase.input;
    }
}

TEST(PhraseRulesTest, ConfigurationNames)
{
    const std::vector<std::string> expected = {"s2t",  "t2s",  "s2tw", "tw2s", "s2twp", "tw2sp", "s2hk", "hk2s",
                                               "s2hkp", "hk2sp", "t2tw", "tw2t", "t2hk", "hk2t", "t2jp", "jp2t"};
    ASSERT_EQ(configurations().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ConfigurationInfo& info = configurations()[i];
        EXPECT_EQ(info.name, expected[i]);
        EXPECT_FALSE(info.chinese.empty());
        EXPECT_FALSE(info.english.empty());
        EXPECT_TRUE(PhraseConverter::forConfiguration(info.name));
        EXPECT_TRUE(PhraseConverter::forConfiguration(expected[i] + ".json", {true}));
    }
    for (const char* name : {"", "S2T", "s2t.ocd2", "s2t.json.json", "t2t", ".json"}) {
        EXPECT_FALSE(PhraseConverter::forConfiguration(name)) << name;
    }
}

TEST(PhraseRulesTest, RunTimeDictionary)
{
    PhraseConverter converter = PhraseConverter::withDictionary({{"后", "後"}, {"发", "發"}, {"发", "髮"}});
    EXPECT_EQ(convertWhole(converter, "然后a发\n"), "然後a發\n");
    EXPECT_THROW(PhraseConverter::withDictionary({{"", "x"}}), std::invalid_argument);
    EXPECT_THROW(PhraseConverter::withDictionary({{"\xFF", "x"}}), std::invalid_argument);
    EXPECT_THROW(PhraseConverter::withDictionary({{"a", "\xC0\x80"}}), std::invalid_argument);
}

TEST(PhraseRulesTest, EveryKindOfValidCharacterPassesInsideLongRuns)
{
    // Characters of every length, and three-byte ones whose leads (E0, ED) allow only some second
    // bytes, at every place of runs that are checked several characters at once.
    PhraseConverter converter = PhraseConverter::withDictionary({{"x", "y"}});
    for (const char* valid : {"\xC3\xA9", "\xE0\xA0\x80", "\xED\x95\x9C", "\xF0\xA3\xA8\xBC", "\x7F", "\xEF\xBF\xBF"}) {
        for (const char* run : {"中", "中a"}) {
            for (std::size_t place = 0; place < 20; ++place) {
                std::string input;
                for (std::size_t k = 0; k < 30; ++k) {
                    input += k == place ? valid : run;
                }
                EXPECT_EQ(convertWhole(converter, input), input) << "place " << place;
            }
        }
    }
}

TEST(PhraseRulesTest, InvalidInputIsRefusedAtItsFirstBadByte)
{
    struct Case {
        const char* what;
        std::string input;
        std::uint64_t offset;
    };
    std::vector<Case> cases = {
        {"stray continuation byte", "ab\x80", 2},
        {"stray continuation after a character", "中\xBF", 3},
        {"overlong two bytes", "a\xC0\x80", 1},
        {"overlong three bytes", "a\xE0\x80\x80", 1},
        {"overlong four bytes", "\xF0\x80\x80\x80", 0},
        {"surrogate", "xy\xED\xA0\x80", 2},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"never a lead byte", "abc\xF5\x80", 3},
        {"cut short inside", "\xE4\xB8" "a", 0},
        {"cut short at the end", "ab\xE4\xB8", 2},
        {"cut short at the end, four bytes", "\xF0\xA3\xA8", 0},
        {"after a long valid stretch", std::string(1000, 'a') + "中\xFF", 1003},
        // Inside a run of three-byte characters, which is checked a character at a time.
        {"surrogate after Chinese", "中文字\xED\xA0\x80" "a", 9},
        {"overlong after Chinese", "中文字\xE0\x80\x80" "a", 9},
        {"bad second byte after Chinese", "中文\xE4\x41\x80" "a", 6},
        {"bad third byte after Chinese", "中文字\xE4\xB8\xC0", 9},
        {"cut short inside after Chinese", "中文\xE4\xB8" "a中", 6},
        {"stray continuation after Chinese", "中文\x80中", 6},
    };
    // Inside long runs of three-byte characters, alone or mixed with ASCII, which are checked several
    // characters at once: a bad character at every place of the first blocks, and one cutting the run
    // at an odd byte.
    const std::vector<std::pair<const char*, std::string>> badCharacters = {
        {"surrogate", "\xED\xA0\x80"},       {"overlong", "\xE0\x80\x80"},
        {"bad second byte", "\xE4\x41\x80"}, {"bad third byte", "\xE4\xB8\xC0"},
        {"four-byte lead", "\xF0\xB8\xAD"},  {"stray continuation", "\x80\xB8\xAD"},
        {"two-byte lead cut short", "\xC3" "a"},
    };
    const std::vector<std::vector<std::string>> runs = {{"中"}, {"中", "a", "文", ", ", "字", "."}};
    for (const auto& [what, bad] : badCharacters) {
        for (const std::vector<std::string>& run : runs) {
            for (std::size_t place = 0; place < 12; ++place) {
                std::string input;
                std::uint64_t offset = 0;
                for (std::size_t k = 0; k < 24; ++k) {
                    if (k == place) {
                        offset = input.size();
                    }
                    input += k == place ? bad : run[k % run.size()];
                }
                cases.push_back({what, input, offset});
            }
        }
    }
    for (const Case& testCase : cases) {
        for (const std::size_t pieceSize : {std::size_t(1), std::size_t(2), std::size_t(3), testCase.input.size()}) {
            auto converter = PhraseConverter::forConfiguration("s2twp");
            ASSERT_TRUE(converter);
            std::string out;
            std::optional<std::uint64_t> fault;
            for (std::size_t at = 0; at < testCase.input.size() && !fault; at += pieceSize) {
                fault = converter->feed(std::string_view(testCase.input).substr(at, pieceSize), out);
            }
            if (!fault) {
                fault = converter->finish(out);
            }
            EXPECT_EQ(fault, testCase.offset) << testCase.what << ", pieces of " << pieceSize;
            EXPECT_EQ(converter->feed("a", out), fault) << testCase.what << ": stays failed";
            EXPECT_EQ(converter->finish(out), fault) << testCase.what << ": stays failed";
            converter->reset();
            EXPECT_EQ(convertWhole(*converter, "发"), "發") << testCase.what << ": usable after reset";
        }
    }
}

}  // namespace
}  // namespace harvela::phrase
