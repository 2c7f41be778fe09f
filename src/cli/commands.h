// SPDX-License-Identifier: Apache-2.0
#pragma once

// The commands of harvela-convert, once the command line has been read.
// Each returns the exit status: 0 success, 1 a failed conversion, 2 a usage
// error. Problems are reported on standard error.

#include <cstddef>
#include <string>
#include <vector>

#include "cli/chunked_pipeline.h"
#include "cli/reencode.h"
#include "cli/text_filter.h"

namespace harvela::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct RunOptions {
    std::vector<std::string> inputs;  // files, "-" for standard input; none: standard input
    std::vector<std::string> afterSeparator;  // the operands after "--": inputs, or amounts
    std::string outputPath;           // empty: standard output
    bool breakLinks = false;          // -o may replace a file that has other hard links
    std::string encoding = "UTF-8";   // for the text filters
    bool quiet = false;
    std::size_t chunkSize = kDefaultChunkSize;
};

int runTextFilter(TextConversion conversion, const RunOptions& options);
// phrases CONFIG: configuration is one of OpenCC's names ("s2t", "s2t.json"),
// reported as a usage error when it is not.
int runPhrases(const std::string& configuration, bool includeTofuRiskDictionaries, const RunOptions& options);
// phrases --list: each configuration with what it does, in Chinese and English.
int runPhraseList();
int runReencoding(Reencoding reencoding, const RunOptions& options);
// Converts each of amounts, or each line of standard input when there are none.
int runAmount(const std::vector<std::string>& amounts, const RunOptions& options);

}  // namespace harvela::cli
