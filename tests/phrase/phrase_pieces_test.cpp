// SPDX-License-Identifier: Apache-2.0
// Converting in pieces of any size gives the same bytes as converting the whole
// text at once, on every configuration (with and without segmentation), on long
// lines as on short ones.

#include "phrase/phrase_converter.h"
#include "phrase_test_data.h"

#include <gtest/gtest.h>

#include <map>

namespace harvela::phrase {
namespace {

std::string convertInPieces(PhraseConverter& converter, std::string_view text, std::size_t pieceSize)
{
    // The reset clears what earlier conversions left on the same converter, so each run starts
    // from the beginning of a text.
    converter.reset();
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        // Both feed and finish return an empty optional when the input has no fault. Any offset
        // returned here means valid text was refused.
        EXPECT_FALSE(converter.feed(text.substr(at, pieceSize), out));
    }
    EXPECT_FALSE(converter.finish(out));
    return out;
}

// Sizes below four cut three- and four-byte characters at every inner byte. The larger sizes cut
// keys and sequences at uneven places.
constexpr std::size_t pieceSizes[] = {1, 2, 3, 4, 5, 6, 7, 11, 64};

void expectSameInPieces(PhraseConverter& converter, std::string_view text, std::string_view what)
{
    // The reference is taken from the same converter, and the text must be valid for it to exist.
    const std::optional<std::string> whole = convertWhole(converter, text);
    ASSERT_TRUE(whole);
    for (const std::size_t size : pieceSizes) {
        EXPECT_EQ(convertInPieces(converter, text, size), *whole) << what << ", pieces of " << size;
    }
}

TEST(PhrasePiecesTest, OpenccCasesAsLinesAndAsOneLongLine)
{
    // For each configuration, the inputs are joined in two ways. Once with a line break after
    // each, and once run together as one long line with no breaks.
    std::map<std::string, std::pair<std::string, std::string>> textsOf;  // lines, one line
    for (const test::OpenccCase& testCase : test::openccCases()) {
        auto& [lines, oneLine] = textsOf[testCase.configuration];
        lines += testCase.input + "\n";
        oneLine += testCase.input;
    }
    for (const auto& [configuration, texts] : textsOf) {
        auto converter = PhraseConverter::forConfiguration(configuration, {true});
        ASSERT_TRUE(converter);
        expectSameInPieces(*converter, texts.first, configuration + " lines");
        expectSameInPieces(*converter, texts.second, configuration + " one line");
    }
}

TEST(PhrasePiecesTest, GoldenTextOnEveryConfiguration)
{
    const std::string text = test::readFile(test::goldenPath("us_constitution_zhs.txt"));
    std::string oneLine = text;
    std::erase(oneLine, '\n');
    // The loop backs up over continuation bytes (10xxxxxx) until the cut sits on a lead byte. For
    // example, if byte 6000 is the second byte of a three-byte character, the cut moves back one
    // byte to 5999, and resize keeps only whole characters.
    std::size_t cut = 6000;  // a long line, cut between characters
    while ((static_cast<unsigned char>(oneLine[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    oneLine.resize(cut);
    for (const ConfigurationInfo& info : configurations()) {
        auto converter = PhraseConverter::forConfiguration(info.name);
        ASSERT_TRUE(converter);
        expectSameInPieces(*converter, text, std::string(info.name));
        expectSameInPieces(*converter, oneLine, std::string(info.name) + " one line");
    }
}

TEST(PhrasePiecesTest, DescriptionSequencesAcrossPieces)
{
    // Keys of one and two characters, against nested, cut-short and very long operator runs and a
    // line break inside a sequence, test whether the sequence state survives piece boundaries.
    PhraseConverter converter = PhraseConverter::withDictionary({{"木", "X"}, {"木木", "Y"}});
    expectSameInPieces(converter, "木⿰木木木⿲木木⿰⿰⿰⿰⿰⿰⿰⿰木木木木木木木木木木⿰木\n⿰木", "sequences");
}

}  // namespace
}  // namespace harvela::phrase
