// SPDX-License-Identifier: Apache-2.0
#include "cli/text_codec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>

#include "cli/character_boundary.h"
#include "cli/zero_free_stretches.h"
#include "text/gbk_codec.h"
#include "text/iconv_converter.h"

namespace harvela::cli {

namespace {

class Utf8Codec final : public TextCodec {
public:
    Utf8Codec() : TextCodec("UTF-8") {}

    DecodedPiece decode(std::string_view bytes, bool atEnd) override
    {
        DecodedPiece piece;
        piece.used = atEnd ? bytes.size() : utf8Boundary(bytes);
        const std::string_view whole = bytes.substr(0, piece.used);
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

// The name without case, "-" or "_", so that utf8, UTF-8 and Utf_8 match.
std::string canonicalName(const std::string& name)
{
    std::string canonical;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            canonical.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return canonical;
}

// UTF-16 and UTF-32 without a byte order in their name: each input says its
// byte order with a byte-order mark, or is big-endian without one. The
// output keeps the byte order of the first input, and its mark or the lack of
// one: the mark is read as the character U+FEFF and written back as it.
struct ByteOrderMarked {
    std::size_t unit;  // 2 or 4
    const char* bigEndian;
    const char* littleEndian;
};
std::optional<ByteOrderMarked> byteOrderMarked(const std::string& canonical)
{
    if (canonical == "UTF16") {
        return ByteOrderMarked{2, "UTF-16BE", "UTF-16LE"};
    }
    if (canonical == "UTF32") {
        return ByteOrderMarked{4, "UTF-32BE", "UTF-32LE"};
    }
    return std::nullopt;
}

bool startsLittleEndian(std::string_view bytes, std::size_t unit)
{
    return unit == 2 ? bytes.starts_with("\xFF\xFE") : bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4));
}

// Any other encoding: iconv to UTF-8 and back, around the UTF-8 codec.
class IconvCodec final : public TextCodec {
public:
    explicit IconvCodec(const std::string& name)
        : TextCodec(name), byteOrder_(byteOrderMarked(canonicalName(name)))
    {
        if (!byteOrder_) {
            decoder_ = std::make_unique<IconvConverter>("UTF-8", name.c_str());
            encoder_ = std::make_unique<IconvConverter>(name.c_str(), "UTF-8");
        }
    }

    bool isOpen() const { return byteOrder_ || (decoder_->isOpen() && encoder_->isOpen()); }

    void startInput() override
    {
        if (byteOrder_) {
            decoder_.reset();  // chosen by the next input's byte-order mark
        } else {
            decoder_->reset();
        }
    }

    DecodedPiece decode(std::string_view bytes, bool atEnd) override
    {
        DecodedPiece piece;
        if (!decoder_) {
            if (bytes.size() < byteOrder_->unit && !atEnd) {
                return piece;  // the mark, if any, is not all there yet
            }
            const char* order = startsLittleEndian(bytes, byteOrder_->unit) ? byteOrder_->littleEndian
                                                                           : byteOrder_->bigEndian;
            decoder_ = std::make_unique<IconvConverter>("UTF-8", order);
            if (!encoder_) {
                encoder_ = std::make_unique<IconvConverter>(order, "UTF-8");
            }
        }
        std::string utf8;
        const auto [used, stopped] = decoder_->convert(bytes, utf8);
        if (stopped == EILSEQ || (stopped == EINVAL && atEnd)) {
            piece.invalidOffset = used;
            return piece;
        }
        piece = utf8_.decode(utf8, true);
        if (piece.invalidOffset) {
            piece.invalidOffset = 0;  // not a byte of this input that iconv could name
        }
        piece.used = used;
        return piece;
    }

    bool encode(std::string_view gbk, std::string& out) override
    {
        if (!encoder_) {  // no input has chosen the byte order: the one without a mark
            encoder_ = std::make_unique<IconvConverter>(byteOrder_->bigEndian, "UTF-8");
        }
        std::string utf8;
        utf8_.encode(gbk, utf8);
        return encoder_->convert(utf8, out).second == 0;
    }

    void finishOutput(std::string& out) override
    {
        if (encoder_) {
            encoder_->finish(out);
        }
    }

private:
    std::optional<ByteOrderMarked> byteOrder_;
    std::unique_ptr<IconvConverter> decoder_;
    std::unique_ptr<IconvConverter> encoder_;
    Utf8Codec utf8_;
};

}  // namespace

std::unique_ptr<TextCodec> TextCodec::forEncoding(const std::string& name)
{
    const std::string canonical = canonicalName(name);
    if (canonical == "UTF8") {
        return std::make_unique<Utf8Codec>();
    }
    if (canonical == "GBK" || canonical == "GB18030" || canonical == "CP936") {
        return std::make_unique<Gb18030Codec>(name);
    }
    auto codec = std::make_unique<IconvCodec>(name);
    if (!codec->isOpen()) {
        return nullptr;
    }
    return codec;
}

}  // namespace harvela::cli
