// SPDX-License-Identifier: Apache-2.0
#include "cli/phrase_filter.h"

#include <memory>

#include "cli/character_boundary.h"
#include "cli/encoding_transcoder.h"

namespace harvela::cli {

namespace {

// What the steps share. The reading thread converts and decodes, the
// writing thread encodes.
struct PhraseRun {
    explicit PhraseRun(phrase::PhraseConverter c) : converter(std::move(c)) {}

    phrase::PhraseConverter converter;
    std::uint64_t fed = 0;  // UTF-8 bytes fed since the input started
    std::unique_ptr<EncodingTranscoder> transcoder;  // none for UTF-8
};

// The converter's offsets count from the start of the input; a piece's count
// from where the piece began.
std::optional<std::size_t> offsetInPiece(std::optional<std::uint64_t> offset, std::uint64_t pieceStart)
{
    if (!offset) {
        return std::nullopt;
    }
    return *offset >= pieceStart ? static_cast<std::size_t>(*offset - pieceStart) : 0;
}

// Feeds the whole UTF-8 characters utf8 (and ends the text when atEnd);
// returns the offset within utf8 of the first invalid byte.
std::optional<std::size_t> convert(PhraseRun& run, std::string_view utf8, bool atEnd, std::string& out)
{
    const std::uint64_t start = run.fed;
    std::optional<std::uint64_t> invalid = run.converter.feed(utf8, out);
    run.fed += utf8.size();
    if (!invalid && atEnd) {
        invalid = run.converter.finish(out);
    }
    return offsetInPiece(invalid, start);
}

DecodedPiece decodeUtf8(PhraseRun& run, std::string_view input, bool atEnd)
{
    DecodedPiece piece;
    piece.used = atEnd ? input.size() : utf8Boundary(input);
    piece.bytes.reserve(piece.used + piece.used / 8);
    piece.invalidOffset = convert(run, input.substr(0, piece.used), atEnd, piece.bytes);
    return piece;
}

DecodedPiece decodeOther(PhraseRun& run, std::string_view input, bool atEnd)
{
    std::string utf8;
    const EncodingTranscoder::Decoded decoded = run.transcoder->decode(input, atEnd, utf8);
    if (decoded.invalidOffset) {
        return DecodedPiece{.bytes = {}, .used = 0, .invalidOffset = decoded.invalidOffset};
    }
    DecodedPiece piece;
    piece.used = decoded.used;
    if (convert(run, utf8, atEnd, piece.bytes)) {
        piece.invalidOffset = 0;  // iconv wrote what is not UTF-8: no byte of this input to name
    }
    return piece;
}

}  // namespace

std::optional<ChunkSteps> phraseSteps(phrase::PhraseConverter converter, const std::string& encoding)
{
    auto run = std::make_shared<PhraseRun>(std::move(converter));
    const bool utf8 = canonicalEncodingName(encoding) == "UTF8";
    if (!utf8) {
        run->transcoder = std::make_unique<EncodingTranscoder>(encoding);
        if (!run->transcoder->isOpen()) {
            return std::nullopt;
        }
    }
    // The reading thread converts, the writing thread encodes (UTF-8 is written
    // as it is): the phrase walk is most of the work.
    ChunkSteps::ConvertStep encode;
    if (!utf8) {
        encode = [run, encoding](std::string_view piece, std::string_view, std::uint64_t inputOffset,
                                 std::string& output) {
            const auto [used, stopped] = run->transcoder->encode(piece, output);
            if (stopped == 0) {
                return std::string();
            }
            // A phrase may turn several characters into other ones, so the
            // character is named with the piece of input it came from.
            std::size_t end = used + 1;
            while (end < piece.size() && (static_cast<unsigned char>(piece[end]) & 0xC0) == 0x80) {
                ++end;
            }
            const std::string_view character = piece.substr(used, end - used);
            return "a character after byte " + std::to_string(inputOffset) + ", \"" + std::string(character)
                   + "\", has no form in " + encoding;
        };
    }
    return ChunkSteps{
        .decode =
            [run, utf8](std::string_view input, bool atEnd) {
                return utf8 ? decodeUtf8(*run, input, atEnd) : decodeOther(*run, input, atEnd);
            },
        .convert = std::move(encode),
        .startInput =
            [run] {
                run->converter.reset();
                run->fed = 0;
                if (run->transcoder) {
                    run->transcoder->startInput();
                }
            },
        .finishOutput =
            [run](std::string& output) {
                if (run->transcoder) {
                    run->transcoder->finishOutput(output);
                }
            },
        .invalidInput = "not valid " + (utf8 ? std::string("UTF-8") : encoding),
    };
}

std::string configurationNames()
{
    std::string names;
    for (const phrase::ConfigurationInfo& configuration : phrase::configurations()) {
        names += (names.empty() ? "" : ", ") + std::string(configuration.name);
    }
    return names;
}

}  // namespace harvela::cli
