// SPDX-License-Identifier: Apache-2.0
// Converting in pieces gives the bytes of converting the whole input at once,
// wherever the pieces are cut, and to-traditional gives what the window's
// 简→繁 button gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "cli/chunked_pipeline.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "cli/phrase_filter.h"
#include "cli/progress.h"
#include "cli/reencode.h"
#include "cli/text_codec.h"
#include "cli/text_filter.h"
#include "every_character.h"
#include "memory_box.h"
#include "scratch_folder.h"
#include "text/gbk_codec.h"
#include "ui/button_actions.h"

namespace harvela::cli {
namespace {

using namespace std::string_literals;

// Simplified text with line endings of both kinds, a byte-order mark, quotation
// marks the tables turn into corner brackets, two- and four-byte UTF-8 outside
// GBK (é is in GBK, 🎉 and 𠀀 are not), a zero byte and Martian table characters.
const std::string kMixedUtf8 =
    "\xEF\xBB\xBF头发和面条\r\n“你好”‘世界’ 后台 里面 é 🎉 𠀀\n"s + '\0' + "大家都爱国, 干净的衣服.\n里";

struct Converted {
    std::string output;
    std::string problem;
};

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Input, output and the output's unfinished copy beside it all live in a
// folder of this call's own, gone when it returns.
Converted convertFile(const ChunkSteps& steps, const std::string& input, std::size_t chunkSize)
{
    const ScratchFolder folder;
    const std::string inputPath = folder.file("input");
    const std::string outputPath = folder.file("output");
    std::ofstream(inputPath, std::ios::binary) << input;
    InputFile in(inputPath);
    Converted converted;
    bool committed = false;
    {
        OutputFile out(outputPath, OutputFile::Delivery::AsItComes);
        Progress progress(false, std::nullopt);
        converted.problem = convertInChunks(in, out, steps, chunkSize, progress);
        if (converted.problem.empty()) {
            converted.problem = finishConversion(out, steps);
        }
        committed = converted.problem.empty() && out.commit();
        if (committed) {
            converted.output = readFile(outputPath);
        }
    }
    // Nothing but the input and the output is left: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
              committed ? 2 : 1);
    return converted;
}

constexpr std::size_t kWhole = 1u << 20;
constexpr std::size_t kSmallChunkSizes[] = {1, 2, 3, 4, 5, 6, 7, 11, 64};

// Cutting the input into small pieces changes nothing: each size gives what the whole input gave.
template <typename ConvertInPieces>
void expectEverySmallChunkSizeGives(const Converted& whole, const ConvertInPieces& convertInPieces)
{
    for (const std::size_t chunkSize : kSmallChunkSizes) {
        const Converted pieces = convertInPieces(chunkSize);
        EXPECT_EQ(pieces.problem, "") << "chunk size " << chunkSize;
        EXPECT_EQ(pieces.output, whole.output) << "chunk size " << chunkSize;
    }
}

struct FilterCase {
    const char* encoding;
    TextConversion conversion;
};

std::string inEncoding(const std::string& utf8, const char* encoding)
{
    const std::unique_ptr<TextCodec> utf8Codec = TextCodec::forEncoding("UTF-8");
    const std::unique_ptr<TextCodec> target = TextCodec::forEncoding(encoding);
    std::string encoded;
    EXPECT_TRUE(target->encode(utf8Codec->decode(utf8, true).bytes, encoded));
    target->finishOutput(encoded);
    return encoded;
}

class TextFilterChunks : public testing::TestWithParam<FilterCase> {};

TEST_P(TextFilterChunks, SmallPiecesGiveTheBytesOfTheWholeInput)
{
    const FilterCase& param = GetParam();
    const std::string input = inEncoding(kMixedUtf8, param.encoding);
    // A codec per run, as in the program: an encoder may write a byte-order mark once per output.
    const auto convertInPieces = [&](std::size_t chunkSize) {
        const std::unique_ptr<TextCodec> codec = TextCodec::forEncoding(param.encoding);
        return convertFile(textFilterSteps(*codec, param.conversion), input, chunkSize);
    };

    const Converted whole = convertInPieces(kWhole);
    ASSERT_EQ(whole.problem, "");
    ASSERT_FALSE(whole.output.empty());
    expectEverySmallChunkSizeGives(whole, convertInPieces);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, TextFilterChunks,
    testing::Values(FilterCase{"UTF-8", TextConversion::toTraditional}, FilterCase{"UTF-8", TextConversion::toSimplified},
                    FilterCase{"UTF-8", TextConversion::toMartian}, FilterCase{"UTF-8", TextConversion::fromMartian},
                    FilterCase{"GB18030", TextConversion::toTraditional}, FilterCase{"GBK", TextConversion::toMartian},
                    FilterCase{"UTF-16", TextConversion::toTraditional},
                    FilterCase{"UTF-16LE", TextConversion::toSimplified},
                    // Stateful: the output ends in the initial state however it was cut.
                    FilterCase{"UTF-7", TextConversion::toTraditional},
                    FilterCase{"UTF-7", TextConversion::fromMartian}));

// Phrases cut anywhere: a long line is held back where a key may continue it,
// a line break ends what any key can match. Each configuration and encoding,
// with text whose phrases change the result (头发 → 頭髮, not 頭發).
struct PhraseCase {
    const char* configuration;
    const char* encoding;
};

class PhraseChunks : public testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseChunks, SmallPiecesGiveTheBytesOfTheWholeInput)
{
    const PhraseCase& param = GetParam();
    const std::string utf8 = kMixedUtf8 + "太后的头发很干燥。賽後復盤 覆盤難照，鼠标里面的硅二极管坏了\n"
                             + "无换行的长句：以太网路由器的默认设置与调制解调器一起发现了新的理论";
    const std::string input = inEncoding(utf8, param.encoding);
    const auto convertInPieces = [&](std::size_t chunkSize) {
        std::optional<phrase::PhraseConverter> converter = phrase::PhraseConverter::forConfiguration(param.configuration);
        EXPECT_TRUE(converter);
        return convertFile(*phraseSteps(std::move(*converter), param.encoding), input, chunkSize);
    };

    const Converted whole = convertInPieces(kWhole);
    ASSERT_EQ(whole.problem, "");
    ASSERT_NE(whole.output, input);
    expectEverySmallChunkSizeGives(whole, convertInPieces);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, PhraseChunks,
    testing::Values(PhraseCase{"s2t", "UTF-8"}, PhraseCase{"t2s", "UTF-8"}, PhraseCase{"s2twp", "UTF-8"},
                    PhraseCase{"tw2sp", "UTF-8"}, PhraseCase{"s2hk", "UTF-8"}, PhraseCase{"t2jp", "UTF-8"},
                    PhraseCase{"s2t", "GB18030"}, PhraseCase{"t2s", "UTF-16LE"}, PhraseCase{"s2twp", "UTF-16"}));

// No services: the character page's buttons need none.
class NoServices : public PlatformServices {
public:
    bool setClipboardText(const Text&) override { return false; }
    void showMessageBox(const Text&, const Text&) override {}
    void openAddress(const Text&) override {}
};

// The window's 简→繁 (or 繁→简): the box holds the text as the codec made it
// from what the user pasted; the result box is shown through the codec again.
std::string windowConverts(const std::string& utf8, TextConversion conversion = TextConversion::toTraditional)
{
    MemoryBox boxes[7];
    NoServices services;
    ButtonActions actions({boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], boxes[6]}, services);
    boxes[2].write(utf8ToGbk(utf8));  // 编辑框4
    if (conversion == TextConversion::toTraditional) {
        actions.convertToTraditional();
    } else {
        actions.convertToSimplified();
    }
    return gbkToUtf8(readBoxText(boxes[1]).bytes());  // 编辑框3
}

TEST(ToTraditional, GivesTheCharactersOfTheWindowsButton)
{
    // The box cannot hold a zero byte; everything else of the text goes in.
    std::string text = kMixedUtf8;
    std::erase(text, '\0');
    const std::string expected = windowConverts(text);
    ASSERT_NE(expected, text);

    const std::unique_ptr<TextCodec> codec = TextCodec::forEncoding("UTF-8");
    for (const std::size_t chunkSize : {kWhole, std::size_t{3}}) {
        EXPECT_EQ(convertFile(textFilterSteps(*codec, TextConversion::toTraditional), text, chunkSize).output,
                  expected);
    }
    EXPECT_NE(expected.find("頭發和面條\r\n『你好』「世界」 後臺 裡面 é 🎉 𠀀"), std::string::npos);
}

// The UTF-8 commands convert straight over UTF-8; for every character a user
// can paste they must still give what the window's button gives, in one
// piece and cut anywhere.
TEST(CharacterCommands, GiveTheWindowsButtonForEveryCharacter)
{
    const std::string every = everyCharacterUtf8();
    const std::unique_ptr<TextCodec> codec = TextCodec::forEncoding("UTF-8");
    for (const TextConversion conversion : {TextConversion::toTraditional, TextConversion::toSimplified}) {
        const std::string expected = windowConverts(every, conversion);
        ASSERT_NE(expected, every);
        for (const std::size_t chunkSize : {std::size_t{8} << 20, std::size_t{4099}}) {  // cut at every offset within a character
            const Converted converted = convertFile(textFilterSteps(*codec, conversion), every, chunkSize);
            EXPECT_EQ(converted.problem, "");
            EXPECT_EQ(firstDifference(expected, converted.output), "") << "chunk size " << chunkSize;
        }
    }
}

TEST(TextFilter, NamesTheOffsetOfTheFirstInvalidByteWhereverThePiecesAreCut)
{
    const std::unique_ptr<TextCodec> utf8 = TextCodec::forEncoding("UTF-8");
    const std::unique_ptr<TextCodec> gbk = TextCodec::forEncoding("GBK");
    const struct {
        TextCodec& codec;
        std::string input;
        const char* problem;
    } cases[] = {
        {*utf8, "头发\xE4\xBD", "byte 6: not valid UTF-8"},        // cut off at the end
        {*utf8, "ab头\xFF发", "byte 5: not valid UTF-8"},          // a byte no UTF-8 has
        {*utf8, "头发\xE4\xBD" "a", "byte 6: not valid UTF-8"},    // a sequence broken off
        {*utf8, "a\xED\xA0\x80", "byte 1: not valid UTF-8"},       // a surrogate
        {*utf8, "ab\xC0\xAF", "byte 2: not valid UTF-8"},          // an overlong form
        {*utf8, "abc\xF4\x90\x80\x80", "byte 3: not valid UTF-8"},  // above U+10FFFF
        {*gbk, "ab\xB0\xAE\x80", "byte 4: not valid GBK"},          // 0x80 starts no character
        {*gbk, "\xB0\xAE\xB0", "byte 2: not valid GBK"},            // a lead byte at the end
        {*gbk, "\x81\x30\x81", "byte 0: not valid GBK"},            // a four-byte code cut off
    };
    for (const auto& c : cases) {
        const ChunkSteps steps = textFilterSteps(c.codec, TextConversion::toTraditional);
        for (const std::size_t chunkSize : {kWhole, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            const Converted converted = convertFile(steps, c.input, chunkSize);
            EXPECT_NE(converted.problem.find(c.problem), std::string::npos)
                << converted.problem << " / chunk size " << chunkSize;
        }
    }
}

TEST(Phrases, NameTheOffsetOfTheFirstInvalidByteWhereverThePiecesAreCut)
{
    const struct {
        const char* encoding;
        std::string input;
        const char* problem;
    } cases[] = {
        {"UTF-8", "头发\xE4\xBD", "byte 6: not valid UTF-8"},             // cut off at the end
        {"UTF-8", "ab头\xFF发", "byte 5: not valid UTF-8"},               // a byte no UTF-8 has
        {"UTF-8", "头发\xE4\xBD" "a", "byte 6: not valid UTF-8"},         // a sequence broken off
        {"UTF-8", "a\xED\xA0\x80", "byte 1: not valid UTF-8"},            // a surrogate
        {"UTF-8", "ab\xC0\xAF", "byte 2: not valid UTF-8"},               // an overlong form
        {"UTF-8", "abc\xF4\x90\x80\x80", "byte 3: not valid UTF-8"},      // above U+10FFFF
        {"GBK", "ab\xB0\xAE\xFF", "byte 4: not valid GBK"},               // 0xFF starts no character
        {"GBK", "\xB0\xAE\xB0", "byte 2: not valid GBK"},                 // a lead byte at the end
        {"UTF-16LE", "a\0\0\xD8"s, "byte 2: not valid UTF-16LE"},          // a surrogate without its partner
    };
    for (const auto& c : cases) {
        for (const std::size_t chunkSize : {kWhole, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            const std::optional<ChunkSteps> steps =
                phraseSteps(*phrase::PhraseConverter::forConfiguration("s2t"), c.encoding);
            const Converted converted = convertFile(*steps, c.input, chunkSize);
            EXPECT_NE(converted.problem.find(c.problem), std::string::npos)
                << converted.problem << " / " << c.encoding << " / chunk size " << chunkSize;
        }
    }
}

TEST(Reencoding, SmallPiecesGiveTheBytesOfTheWholeInput)
{
    const std::string utf8 = "编码 abc 你好\n"s + '\0' + "中文\r\n";
    const std::string gb2312 = "\xB1\xE0\xC2\xEB abc \xC4\xE3\xBA\xC3\n"s + '\0' + "\xD6\xD0\xCE\xC4\r\n";
    for (const std::size_t chunkSize : {kWhole, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}}) {
        EXPECT_EQ(convertFile(reencodingSteps(Reencoding::utf8ToGb2312), utf8, chunkSize).output, gb2312);
        EXPECT_EQ(convertFile(reencodingSteps(Reencoding::gb2312ToUtf8), gb2312, chunkSize).output, utf8);
    }
}

TEST(Reencoding, NamesTheOffsetOfTheFirstByteThatDoesNotConvert)
{
    const struct {
        Reencoding reencoding;
        std::string input;
        const char* problem;
    } cases[] = {
        {Reencoding::utf8ToGb2312, "ab你好愛", "byte 8: cannot be converted from UTF-8 to GB2312"},  // not in GB2312
        {Reencoding::utf8ToGb2312, "ab\xC4\xE3", "byte 2: cannot be converted"},                     // not UTF-8
        {Reencoding::utf8ToGb2312, "ab\xE4\xBD", "byte 2: cannot be converted"},                     // cut off
        {Reencoding::gb2312ToUtf8, "\xC4\xE3\x90\xDB", "byte 2: cannot be converted from GB2312 to UTF-8"},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunkSize : {kWhole, std::size_t{1}, std::size_t{3}}) {
            const Converted converted = convertFile(reencodingSteps(c.reencoding), c.input, chunkSize);
            EXPECT_NE(converted.problem.find(c.problem), std::string::npos)
                << converted.problem << " / chunk size " << chunkSize;
        }
    }
}

}  // namespace
}  // namespace harvela::cli
