// SPDX-License-Identifier: Apache-2.0
// Phrase conversion in pieces of varying size gives the same bytes, or the
// same fault offset, as the whole text at once, on every configuration.
//
// Input: byte 0 picks the configuration (and whether the tofu-risk
// dictionaries are in); byte 1 seeds the piece sizes; byte 2 chooses how the
// rest is read. Even: the bytes as they are (mostly not UTF-8). Odd: each byte
// picks a character from a small set where keys, description sequences, line
// breaks and characters outside the BMP are frequent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "phrase/phrase_converter.h"

using namespace harvela;
using namespace harvela::fuzz;

namespace {

constexpr std::array<std::string_view, 32> characters = {
    "头", "发", "后", "复", "制", "标", "准", "日", "志", "缓", "冲", "干", "面", "了", "里", "台",
    "⿰", "⿲", "⿾", "\n", " ", "a", "𣨼", "殢", "\xEF\xA4\x80", std::string_view("\0", 1), "\r", "著", "於", "計", "程", "車"};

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
    if ((data[2] & 1) != 0) {
        for (const char byte : rest) {
            text += characters[static_cast<unsigned char>(byte) % characters.size()];
        }
    } else {
        text = rest;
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
    check(!atOnce.fault || *atOnce.fault < text.size(), "a fault lies inside the input");
    return 0;
}
