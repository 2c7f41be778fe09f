// SPDX-License-Identifier: Apache-2.0
#include "cli/text_codec.h"

#include <optional>
#include <string>

#include "cli/character_boundary.h"
#include "cli/encoding_transcoder.h"
#include "cli/zero_free_stretches.h"
#include "text/gbk_codec.h"

namespace harvela::cli {

namespace {

// Turns UTF-8 into the program's GBK text stretch by stretch between zero bytes, putting each zero
// back, and GBK back into UTF-8 the same way.
class Utf8Codec final : public TextCodec {
public:
    Utf8Codec() : TextCodec("UTF-8") {}

    DecodedPiece decode(std::string_view bytes, bool atEnd) override
    {
        DecodedPiece piece;
        piece.used = atEnd ? bytes.size() : utf8Boundary(bytes);
        const std::string_view whole = bytes.substr(0, piece.used);
        // The offset of the current stretch in whole; the +1 counts the zero byte after a stretch,
        // so after "ab" and a zero the next stretch starts at 3.
        std::size_t stretchStart = 0;
        forEachZeroFreeStretch(whole, [&](std::string_view stretch, bool afterZero) {
            if (afterZero) {
                piece.bytes.push_back('\0');
            }
            if (stretch.empty()) {
                stretchStart += 1;
                return true;
            }
            if (const std::optional<std::size_t> invalid = appendUtf8AsGbkStrict(stretch, piece.bytes)) {
                piece.invalidOffset = stretchStart + *invalid;
                // Stops the walk: piece.bytes keeps the text converted before the invalid byte.
                return false;
            }
            stretchStart += stretch.size() + 1;
            return true;
        });
        return piece;
    }

    bool encode(std::string_view gbk, std::string& out) override
    {
        forEachZeroFreeStretch(gbk, [&](std::string_view stretch, bool afterZero) {
            if (afterZero) {
                out.push_back('\0');
            }
            appendGbkAsUtf8(stretch, out);
            return true;
        });
        // No character is reported as unencodable here.
        return true;
    }
};

// GBK and GB18030 input is already the program's text; it is only checked.
class Gb18030Codec final : public TextCodec {
public:
    explicit Gb18030Codec(std::string name) : TextCodec(std::move(name)) {}

    DecodedPiece decode(std::string_view bytes, bool atEnd) override
    {
        const Gb18030Walk walk = walkGb18030(bytes, atEnd);
        DecodedPiece piece;
        piece.invalidOffset = walk.invalidOffset;
        // On invalid input used stays 0 and no bytes are kept, only the offset.
        if (!walk.invalidOffset) {
            piece.used = walk.boundary;
            piece.bytes.assign(bytes.substr(0, walk.boundary));
        }
        return piece;
    }

    bool encode(std::string_view gbk, std::string& out) override
    {
        out.append(gbk);
        return true;
    }
};

// Any other encoding: iconv to UTF-8 and back, around the UTF-8 codec.
class IconvCodec final : public TextCodec {
public:
    explicit IconvCodec(const std::string& name) : TextCodec(name), transcoder_(name) {}

    bool isOpen() const { return transcoder_.isOpen(); }

    void startInput() override { transcoder_.startInput(); }

    DecodedPiece decode(std::string_view bytes, bool atEnd) override
    {
        std::string utf8;
        const EncodingTranscoder::Decoded decoded = transcoder_.decode(bytes, atEnd, utf8);
        if (decoded.invalidOffset) {
            return DecodedPiece{.bytes = {}, .used = 0, .invalidOffset = decoded.invalidOffset};
        }
        // The transcoder's UTF-8 is read as complete text; an offset in it is not an offset in
        // this input, hence zero below.
        DecodedPiece piece = utf8_.decode(utf8, true);
        if (piece.invalidOffset) {
            piece.invalidOffset = 0;  // not a byte of this input that iconv could name
        }
        // used counts bytes of this input, as the transcoder consumed them, not of the UTF-8.
        piece.used = decoded.used;
        return piece;
    }

    bool encode(std::string_view gbk, std::string& out) override
    {
        std::string utf8;
        utf8_.encode(gbk, utf8);
        // Success only when the transcoder's second result is zero.
        return transcoder_.encode(utf8, out).second == 0;
    }

    // Only this codec has closing bytes to write; the other two keep the empty default.
    void finishOutput(std::string& out) override { transcoder_.finishOutput(out); }

private:
    EncodingTranscoder transcoder_;
    Utf8Codec utf8_;
};

}  // namespace

std::unique_ptr<TextCodec> TextCodec::forEncoding(const std::string& name)
{
    const std::string canonical = canonicalEncodingName(name);
    if (canonical == "UTF8") {
        return std::make_unique<Utf8Codec>();
    }
    // These three share the pass-through codec, which keeps the name as given for messages.
    if (canonical == "GBK" || canonical == "GB18030" || canonical == "CP936") {
        return std::make_unique<Gb18030Codec>(name);
    }
    auto codec = std::make_unique<IconvCodec>(name);
    // An encoding iconv cannot open gives null, not a codec.
    if (!codec->isOpen()) {
        return nullptr;
    }
    return codec;
}

}  // namespace harvela::cli
