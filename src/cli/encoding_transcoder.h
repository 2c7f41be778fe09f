// SPDX-License-Identifier: Apache-2.0
#pragma once

// The bytes of an encoding named with --encoding, to UTF-8 and back, through
// iconv, for every filter that works on text in another encoding.
//
// UTF-16 and UTF-32 without a byte order in their name: each input says its
// byte order with a byte-order mark, or is big-endian without one. The
// output keeps the byte order of the first input, and its mark or the lack of
// one: the mark is read as the character U+FEFF and written back as it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/iconv_converter.h"

namespace harvela::cli {

// The name without case, "-" or "_", so that utf8, UTF-8 and Utf_8 match.
std::string canonicalEncodingName(const std::string& name);

class EncodingTranscoder {
public:
    explicit EncodingTranscoder(const std::string& name);

    // False when iconv does not know the name.
    bool isOpen() const;
    // Forgets what the previous input left behind: its shift state, its byte order.
    void startInput();
    struct Decoded {
        std::size_t used = 0;                      // input bytes of the whole characters decoded
        std::optional<std::size_t> invalidOffset;  // the first byte that is not a character
    };
    // Appends to utf8 the whole characters at the start of bytes; an
    // unfinished character at the end waits for more, unless atEnd.
    Decoded decode(std::string_view bytes, bool atEnd, std::string& utf8);
    // Appends utf8 in the encoding. Returns the bytes of utf8 used and the
    // errno that stopped iconv (0 when all were used).
    std::pair<std::size_t, int> encode(std::string_view utf8, std::string& out);
    // Appends what returns a stateful encoding (UTF-7, ISO-2022-*) to its
    // initial state, at the end of the whole output.
    void finishOutput(std::string& out);

private:
    struct ByteOrderMarked {
        std::size_t unit;  // 2 or 4
        const char* bigEndian;
        const char* littleEndian;
    };
    static std::optional<ByteOrderMarked> byteOrderMarked(const std::string& canonical);

    std::optional<ByteOrderMarked> byteOrder_;
    std::unique_ptr<IconvConverter> decoder_;  // for a marked encoding, made by each input's mark
    std::unique_ptr<IconvConverter> encoder_;  // for a marked encoding, made by the first input's mark
};

}  // namespace harvela::cli
