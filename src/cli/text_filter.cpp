// SPDX-License-Identifier: Apache-2.0
#include "cli/text_filter.h"

#include <memory>

#include "cli/text_codec.h"
#include "cli/utf8_character_filter.h"
#include "cli/zero_free_stretches.h"
#include "convert/convert_characters.h"
#include "convert/martian_text.h"

namespace harvela::cli {

namespace {

ConversionKind characterKind(TextConversion conversion)
{
    return conversion == TextConversion::toTraditional ? simplifiedToTraditional : traditionalToSimplified;
}

Text convertMartian(const Text& text, TextConversion conversion)
{
    return convertMartianText(text, conversion == TextConversion::toMartian);
}

// The length of the GBK (GB18030) character at the start of gbk.
std::size_t characterLength(std::string_view gbk)
{
    if (static_cast<unsigned char>(gbk[0]) < 0x80 || gbk.size() < 2) {
        return 1;
    }
    return gbk[1] >= '0' && gbk[1] <= '9' && gbk.size() >= 4 ? 4 : 2;
}

// The GBK offset of the character with the given index.
std::size_t offsetOfCharacter(std::string_view gbk, std::size_t index)
{
    std::size_t offset = 0;
    for (; index > 0 && offset < gbk.size(); --index) {
        offset += characterLength(gbk.substr(offset));
    }
    return offset;
}

// Where the first character of converted that encoding has no form for
// came from in the input, and which character it is. Runs only after a
// failure, with codecs of its own, so that the run's codec keeps its state.
// The conversions turn one character into one, so the character keeps its
// place among the characters of the piece.
std::string unencodable(const std::string& encoding, std::string_view converted, std::string_view input,
                        std::uint64_t inputOffset)
{
    const std::unique_ptr<TextCodec> codec = TextCodec::forEncoding(encoding);
    std::size_t index = 0;
    std::size_t offset = 0;
    std::string character;
    for (std::string ignored; offset < converted.size(); ++index) {
        character = converted.substr(offset, characterLength(converted.substr(offset)));
        if (!codec->encode(character, ignored)) {
            break;
        }
        offset += character.size();
    }
    // The smallest start of the input that decodes to the characters before it.
    const std::size_t decodedBefore = offsetOfCharacter(TextCodec::forEncoding(encoding)->decode(input, true).bytes,
                                                        index);
    std::size_t low = 0;
    std::size_t high = input.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (TextCodec::forEncoding(encoding)->decode(input.substr(0, middle), false).bytes.size() >= decodedBefore) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    std::string shown;
    TextCodec::forEncoding("UTF-8")->encode(character, shown);
    return "byte " + std::to_string(inputOffset + low) + ": \"" + shown + "\" has no form in " + encoding;
}

}  // namespace

void convertGbkText(std::string& gbk, TextConversion conversion)
{
    if (conversion == TextConversion::toTraditional || conversion == TextConversion::toSimplified) {
        convertCharactersInPlace(gbk, characterKind(conversion));  // same length, zero bytes kept
        return;
    }
    std::string converted;
    converted.reserve(gbk.size());
    forEachZeroFreeStretch(gbk, [&](std::string_view stretch, bool afterZero) {
        if (afterZero) {
            converted.push_back('\0');
        }
        if (!stretch.empty()) {
            converted.append(convertMartian(Text(stretch), conversion).bytes());
        }
        return true;
    });
    gbk = std::move(converted);
}

ChunkSteps textFilterSteps(TextCodec& codec, TextConversion conversion)
{
    // UTF-8 in and out: the character tables straight over UTF-8, without
    // the step through GBK and back.
    const bool characters = conversion == TextConversion::toTraditional || conversion == TextConversion::toSimplified;
    if (characters && codec.name() == "UTF-8") {
        return utf8CharacterSteps(characterKind(conversion));
    }
    // The reading thread decodes and converts, the writing thread encodes:
    // the two halves of the work take about the same time.
    return ChunkSteps{
        .decode =
            [&codec, conversion](std::string_view input, bool atEnd) {
                DecodedPiece piece = codec.decode(input, atEnd);
                convertGbkText(piece.bytes, conversion);
                return piece;
            },
        .convert =
            [&codec](std::string_view piece, std::string_view input, std::uint64_t inputOffset, std::string& output) {
                if (codec.encode(piece, output)) {
                    return std::string();
                }
                return unencodable(codec.name(), piece, input, inputOffset);
            },
        .startInput = [&codec] { codec.startInput(); },
        .finishOutput = [&codec](std::string& output) { codec.finishOutput(output); },
        .invalidInput = "not valid " + codec.name(),
    };
}

}  // namespace harvela::cli
