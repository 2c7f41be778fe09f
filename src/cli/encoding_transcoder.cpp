// SPDX-License-Identifier: Apache-2.0
#include "cli/encoding_transcoder.h"

#include <cctype>
#include <cerrno>

namespace harvela::cli {

namespace {

// Compares the start of bytes with the little-endian byte-order mark for a unit of 2 or 4 bytes;
// anything else, including no mark at all, counts as big-endian.
bool startsLittleEndian(std::string_view bytes, std::size_t unit)
{
    // The four-byte mark is built with an explicit length because it holds zero bytes: a
    // string_view made from the bare literal would stop at the first zero and be two bytes long,
    // so it would also match a UTF-16 mark.
    return unit == 2 ? bytes.starts_with("\xFF\xFE") : bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4));
}

}  // namespace

// Drops every '-' and '_' and upper-cases the rest byte by byte through unsigned char, so toupper
// never sees a negative value; "utf-16" and "Utf_16" both give "UTF16".
std::string canonicalEncodingName(const std::string& name)
{
    std::string canonical;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            canonical.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return canonical;
}

// Only the two names whose byte order is not fixed get a ByteOrderMarked; "UTF16LE" and every
// other name go to iconv as given.
std::optional<EncodingTranscoder::ByteOrderMarked> EncodingTranscoder::byteOrderMarked(const std::string& canonical)
{
    if (canonical == "UTF16") {
        return ByteOrderMarked{2, "UTF-16BE", "UTF-16LE"};
    }
    if (canonical == "UTF32") {
        return ByteOrderMarked{4, "UTF-32BE", "UTF-32LE"};
    }
    return std::nullopt;
}

// A marked encoding opens no converter here: the byte order is not known until an input's mark is
// read, so decode or encode makes them later.
EncodingTranscoder::EncodingTranscoder(const std::string& name)
    : byteOrder_(byteOrderMarked(canonicalEncodingName(name)))
{
    if (!byteOrder_) {
        decoder_ = std::make_unique<IconvConverter>("UTF-8", name.c_str());
        encoder_ = std::make_unique<IconvConverter>(name.c_str(), "UTF-8");
    }
}

// A marked encoding has no converters yet, so it counts as open without a check.
bool EncodingTranscoder::isOpen() const
{
    return byteOrder_ || (decoder_->isOpen() && encoder_->isOpen());
}

void EncodingTranscoder::startInput()
{
    if (byteOrder_) {
        decoder_.reset();  // chosen by the next input's byte-order mark
    } else {
        // Only the shift state is reset; the same two converters serve every input.
        decoder_->reset();
    }
}

EncodingTranscoder::Decoded EncodingTranscoder::decode(std::string_view bytes, bool atEnd, std::string& utf8)
{
    // The first decode after startInput picks the byte order from the first unit of bytes and
    // keeps that converter for the rest of this input.
    if (!decoder_) {
        if (bytes.size() < byteOrder_->unit && !atEnd) {
            return {};  // the mark, if any, is not all there yet
        }
        const char* order = startsLittleEndian(bytes, byteOrder_->unit) ? byteOrder_->littleEndian
                                                                       : byteOrder_->bigEndian;
        decoder_ = std::make_unique<IconvConverter>("UTF-8", order);
        // Only the first input that picks a byte order makes the encoder, so a later input with
        // the other mark is still written in the first one's order.
        if (!encoder_) {
            encoder_ = std::make_unique<IconvConverter>(order, "UTF-8");
        }
    }
    const auto [used, stopped] = decoder_->convert(bytes, utf8);
    // EILSEQ is an invalid sequence; EINVAL an unfinished one, which counts as invalid only when
    // no more input will come. Either way the bad byte follows the used ones: 6 bytes used gives
    // invalidOffset 6.
    if (stopped == EILSEQ || (stopped == EINVAL && atEnd)) {
        return {used, used};
    }
    return {used, std::nullopt};
}

std::pair<std::size_t, int> EncodingTranscoder::encode(std::string_view utf8, std::string& out)
{
    if (!encoder_) {  // no input has chosen the byte order: the one without a mark
        encoder_ = std::make_unique<IconvConverter>(byteOrder_->bigEndian, "UTF-8");
    }
    return encoder_->convert(utf8, out);
}

void EncodingTranscoder::finishOutput(std::string& out)
{
    // With no encoder nothing was encoded, so there is no state to close.
    if (encoder_) {
        encoder_->finish(out);
    }
}

}  // namespace harvela::cli
