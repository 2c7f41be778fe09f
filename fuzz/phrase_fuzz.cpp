// SPDX-License-Identifier: Apache-2.0
// Phrase conversion in pieces of varying size gives the same bytes, or the
// same fault offset, as the whole text at once, on every configuration.
//
// The fault offset is also the one a plain reading, a character at a time,
// gives.
//
// Input: byte 0 picks the configuration (and whether the tofu-risk
// dictionaries are in); byte 1 seeds the piece sizes; byte 2 chooses how the
// rest is read. 0: the bytes as they are (mostly not UTF-8). 1: each byte
// picks a character from a small set where keys, description sequences, line
// breaks and characters outside the BMP are frequent. 2: the same, but bytes
// from F0 on put in a broken byte, so that faults lie deep in long valid runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "phrase/phrase_converter.h"
#include "text/utf8_scan.h"

using namespace harvela;
using namespace harvela::fuzz;

namespace {

constexpr std::array<std::string_view, 32> characters = {
    "头", "发", "后", "复", "制", "标", "准", "日", "志", "缓", "冲", "干", "面", "了", "里", "台",
    "⿰", "⿲", "⿾", "\n", " ", "a", "𣨼", "殢", "\xEF\xA4\x80", std::string_view("\0", 1), "\r", "著", "於", "計", "程", "車"};

// Bytes that break UTF-8 where they stand, or start a character that may be broken by what follows.
constexpr std::array<char, 8> brokenBytes = {'\x80', '\xBF', '\xC3', '\xE0', '\xED', '\xF0', '\xF4', '\xFF'};

// The first byte where reading the text a character at a time goes wrong.
std::optional<std::uint64_t> firstBadByte(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Character character = utf8::readCharacter(text.substr(at));
        if (!character.valid) {
            return at;
        }
        at += character.length;
    }
    return std::nullopt;
}

struct Result {
    std::string output;
    std::optional<std::uint64_t> fault;
    bool operator==(const Result&) const = default;
};

Result convertInPieces(phrase::PhraseConverter& converter, std::string_view text, std::uint32_t seed)
{
    converter.reset();
    Result result;
    std::size_t at = 0;
    while (at < text.size() && !result.fault) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t size = seed >> 16 & 1 ? 1 + (seed >> 20) % 7 : 1 + (seed >> 20) % 70;
        result.fault = converter.feed(text.substr(at, size), result.output);
        at += size;
    }
    if (!result.fault) {
        result.fault = converter.finish(result.output);
    }
    if (result.fault) {
        result.output.clear();
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const auto& configurations = phrase::configurations();
    const phrase::ConfigurationInfo& info = configurations[data[0] % configurations.size()];
    auto converter = phrase::PhraseConverter::forConfiguration(info.name, {(data[0] / 16 & 1) != 0});
    check(converter.has_value(), "every listed configuration exists");

    const std::string_view rest = asBytes(data + 3, size - 3);
    std::string text;
    const int mode = data[2] % 3;
    if (mode == 0) {
        text = rest;
    } else {
        for (const char byte : rest) {
            const auto value = static_cast<unsigned char>(byte);
            if (mode == 2 && value >= 0xF0) {
                text += brokenBytes[value % brokenBytes.size()];
            } else {
                text += characters[value % characters.size()];
            }
        }
    }
    const Result atOnce = [&] {
        converter->reset();
        Result result;
        result.fault = converter->feed(text, result.output);
        if (!result.fault) {
            result.fault = converter->finish(result.output);
        }
        if (result.fault) {
            result.output.clear();
        }
        return result;
    }();
    check(convertInPieces(*converter, text, data[1] + 1u) == atOnce, "pieces give what the whole text gives");
    check(atOnce.fault == firstBadByte(text), "the fault is where a plain reading finds it");
    return 0;
}
