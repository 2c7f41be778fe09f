// SPDX-License-Identifier: Apache-2.0
// OpenCC's own expectations: every expected output of its test cases (with the
// tofu-risk dictionaries, as they assume) and its golden texts (default options).

#include "phrase/phrase_converter.h"
#include "phrase_test_data.h"

#include <gtest/gtest.h>

#include <map>

namespace harvela::phrase {
namespace {

TEST(OpenccCasesTest, EveryExpectedOutputOfEveryConfiguration)
{
    const std::vector<test::OpenccCase> cases = test::openccCases();
    // The case count is pinned, so a lost or added case in the test data fails here rather than
    // passing unnoticed.
    ASSERT_EQ(cases.size(), 543u);
    std::map<std::string, std::pair<int, int>> passedOfConfiguration;
    for (const test::OpenccCase& testCase : cases) {
        auto converter = PhraseConverter::forConfiguration(testCase.configuration, {.includeTofuRiskDictionaries = true});
        ASSERT_TRUE(converter) << testCase.configuration;
        const std::optional<std::string> output = convertWhole(*converter, testCase.input);
        EXPECT_EQ(output, testCase.expected) << testCase.configuration << " " << testCase.id;
        // Tallies passes and totals per configuration, for the summary printed below.
        auto& [passed, total] = passedOfConfiguration[testCase.configuration];
        passed += output == testCase.expected;
        ++total;
    }
    // Every built-in configuration must appear among the cases at least once.
    EXPECT_EQ(passedOfConfiguration.size(), configurations().size());
    for (const auto& [configuration, counts] : passedOfConfiguration) {
        std::cout << configuration << ": " << counts.first << " of " << counts.second << " passed\n";
    }
}

TEST(OpenccCasesTest, GoldenTexts)
{
    // One simplified-Chinese golden text is converted by each of five configurations with default
    // options. Each result must equal its own stored file byte for byte.
    const std::string input = test::readFile(test::goldenPath("us_constitution_zhs.txt"));
    for (const char* configuration : {"s2t", "s2tw", "s2twp", "s2hk", "s2hkp"}) {
        const std::string expected =
            test::readFile(test::goldenPath(std::string("us_constitution_zhs.") + configuration + ".txt"));
        auto converter = PhraseConverter::forConfiguration(configuration);
        ASSERT_TRUE(converter);
        EXPECT_EQ(convertWhole(*converter, input), expected) << configuration;
    }
}

}  // namespace
}  // namespace harvela::phrase
