// SPDX-License-Identifier: Apache-2.0
// Phrase conversion throughput on OpenCC's benchmark text (zuozhuan.txt,
// classical Chinese) repeated to 16 MB, for s2t, t2s and s2twp, against two
// baselines run in the same process: memcpy of the same buffer (the floor)
// and OpenCC's own library (Debian's 1.1.6) with the same configuration on
// one copy of the text. Every benchmark counts the bytes of its input. Also
// the one-dictionary case of the character commands: a dictionary of single
// characters made at run time (here STCharacters, read from data/opencc).

#include <benchmark/benchmark.h>
#include <opencc/SimpleConverter.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "phrase/phrase_converter.h"

namespace harvela::phrase {
namespace {

const std::string& zuozhuan()
{
    static const std::string text = [] {
        std::ifstream file(HARVELA_ZUOZHUAN, std::ios::binary);
        if (!file) {
            throw std::runtime_error("cannot read " HARVELA_ZUOZHUAN);
        }
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }();
    return text;
}

const std::string& sixteenMegabytes()
{
    static const std::string text = [] {
        std::string repeated;
        while (repeated.size() < (16u << 20)) {
            repeated += zuozhuan();
        }
        return repeated;
    }();
    return text;
}

void countBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void memcpyFloor(benchmark::State& state)
{
    const std::string& text = sixteenMegabytes();
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    countBytes(state, text);
}

// The sixteen megabytes in pieces of 64 KiB, as a command-line filter feeds them.
void convertInPieces(benchmark::State& state, PhraseConverter& converter)
{
    const std::string& text = sixteenMegabytes();
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (auto _ : state) {
        converter.reset();
        out.clear();
        for (std::size_t at = 0; at < text.size(); at += 1u << 16) {
            converter.feed(std::string_view(text).substr(at, 1u << 16), out);
        }
        converter.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    countBytes(state, text);
}

void phrases(benchmark::State& state, const char* configuration)
{
    auto converter = PhraseConverter::forConfiguration(configuration);
    convertInPieces(state, *converter);
}

void characterDictionary(benchmark::State& state)
{
    std::ifstream file(HARVELA_ST_CHARACTERS);
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string line; std::getline(file, line);) {
        const std::size_t tab = line.find('\t');
        const std::size_t end = line.find(' ', tab);
        entries.emplace_back(line.substr(0, tab), line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1));
    }
    if (entries.empty()) {
        throw std::runtime_error("cannot read " HARVELA_ST_CHARACTERS);
    }
    PhraseConverter converter = PhraseConverter::withDictionary(entries);
    convertInPieces(state, converter);
}

void opencc(benchmark::State& state, const char* configuration)
{
    const std::string& text = zuozhuan();
    const ::opencc::SimpleConverter converter(std::string(HARVELA_OPENCC_CONFIGURATIONS) + "/" + configuration + ".json");
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.Convert(text));
    }
    countBytes(state, text);
}

BENCHMARK(memcpyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(phrases, s2t, "s2t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(phrases, t2s, "t2s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(phrases, s2twp, "s2twp")->Unit(benchmark::kMillisecond);
BENCHMARK(characterDictionary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(opencc, s2t, "s2t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(opencc, t2s, "t2s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(opencc, s2twp, "s2twp")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace harvela::phrase
