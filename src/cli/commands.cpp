// SPDX-License-Identifier: Apache-2.0
#include "cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/amount_line.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "cli/phrase_filter.h"
#include "cli/progress.h"
#include "cli/text_codec.h"
#include "text/gbk_codec.h"

namespace harvela::cli {

namespace {

void report(const std::string& problem)
{
    std::fprintf(stderr, "harvela-convert: %s\n", problem.c_str());
}

// Ends the run on output. A failure of the output that the run has already
// reported is not reported again.
int finish(OutputFile& output, bool succeeded, bool outputFailureReported)
{
    const bool failedBefore = !output.error().empty();
    if (!output.finish(succeeded)) {
        if (!(failedBefore && outputFailureReported)) {
            report(output.error());
        }
        return kExitFailed;
    }
    if (!succeeded && output.replacesFile()) {
        report(output.name() + ": not written, because of the errors above; it is as it was");
    }
    return succeeded ? kExitSuccess : kExitFailed;
}

std::vector<std::string> inputsOf(const RunOptions& options)
{
    std::vector<std::string> inputs = options.inputs;
    inputs.insert(inputs.end(), options.afterSeparator.begin(), options.afterSeparator.end());
    return inputs.empty() ? std::vector<std::string>{"-"} : inputs;
}

// The output must not be a regular file that is also read: it would be
// replaced while read, or grow without end. Returns the exit status of the
// refusal, or nothing.
std::optional<int> refuseOutputThatIsAnInput(const OutputFile& output, const RunOptions& options,
                                             const std::vector<std::string>& inputs)
{
    const std::optional<FileIdentity> written = output.regularFile();
    if (!written) {
        return std::nullopt;
    }
    for (const std::string& input : inputs) {
        if (identityOf(input) != written) {
            continue;
        }
        if (output.replacesFile()) {
            report("-o " + options.outputPath + ": is also an input; the output must go to another file");
            return kExitUsage;
        }
        report((input == "-" ? std::string("(standard input)") : input) + ": input file is output file");
        return kExitFailed;
    }
    return std::nullopt;
}

// The output, or nothing (and the reason reported, with the exit status in
// status) when it cannot be opened or is also one of inputs. This is all
// checked before any input is read.
std::unique_ptr<OutputFile> openOutput(const RunOptions& options, OutputFile::Delivery delivery,
                                       const std::vector<std::string>& inputs, int& status)
{
    auto output = options.outputPath.empty()
                      ? std::make_unique<OutputFile>(delivery)
                      : std::make_unique<OutputFile>(options.outputPath, delivery, options.breakLinks);
    if (const std::optional<int> refused = refuseOutputThatIsAnInput(*output, options, inputs)) {
        status = *refused;
        return nullptr;
    }
    if (!output->error().empty()) {
        report(output->error());
        status = kExitFailed;
        return nullptr;
    }
    return output;
}

// Runs steps over every input in turn, like cat; an input that fails is
// reported and the others are still converted, but then nothing is delivered
// to -o.
int runInChunks(const ChunkSteps& steps, const RunOptions& options, OutputFile::Delivery delivery)
{
    const std::vector<std::string> inputs = inputsOf(options);
    int status = kExitSuccess;
    const std::unique_ptr<OutputFile> output = openOutput(options, delivery, inputs, status);
    if (!output) {
        return status;
    }
    bool failed = false;
    bool outputFailureReported = false;
    for (const std::string& path : inputs) {
        InputFile input(path);
        std::string problem;
        const std::optional<std::uint64_t> size = input.regularFileSize();
        if (size) {
            output->expect(*size);  // most conversions keep the size, or near it
        }
        {
            Progress progress(!options.quiet, size, output->streamDescriptor());
            problem = convertInChunks(input, *output, steps, options.chunkSize, progress);
        }
        if (!problem.empty()) {
            report(problem);
            failed = true;
            if (!output->error().empty()) {
                outputFailureReported = true;
                break;  // nothing more can be written
            }
        }
    }
    if (!failed) {
        if (const std::string problem = finishConversion(*output, steps); !problem.empty()) {
            report(problem);
            failed = outputFailureReported = true;
        }
    }
    return finish(*output, !failed, outputFailureReported);
}

// No amount is this long; of a longer line only this much is kept, so that a
// file without line breaks is read with bounded memory.
constexpr std::size_t kLongestLineKept = 256;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Reads lines from input, without their "\n" or "\r\n".
template <typename F>
std::string forEachLine(InputFile& input, std::size_t chunkSize, F f)
{
    std::string buffer;
    std::size_t lineStart = 0;
    bool cutting = false;  // the line being read is longer than kept; its rest is dropped
    for (;;) {
        buffer.erase(0, lineStart);
        lineStart = 0;
        const std::size_t got = input.readInto(buffer, chunkSize);
        if (!input.error().empty()) {
            return input.failure();
        }
        if (cutting) {
            const std::size_t end = buffer.find('\n', kLongestLineKept);
            buffer.erase(kLongestLineKept, end == std::string::npos ? std::string::npos : end - kLongestLineKept);
            cutting = end == std::string::npos;
        }
        for (std::size_t end; (end = buffer.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
            std::string_view line(buffer.data() + lineStart, end - lineStart);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            f(line);
        }
        if (got == 0) {
            if (lineStart < buffer.size()) {
                f(std::string_view(buffer).substr(lineStart));  // a last line without "\n"
            }
            return {};
        }
        if (buffer.size() - lineStart > kLongestLineKept) {
            buffer.resize(lineStart + kLongestLineKept);
            cutting = true;
        }
    }
}

}  // namespace

int runTextFilter(TextConversion conversion, const RunOptions& options)
{
    const std::unique_ptr<TextCodec> codec = TextCodec::forEncoding(options.encoding);
    if (!codec) {
        report("--encoding " + options.encoding + ": unknown encoding");
        return kExitUsage;
    }
    return runInChunks(textFilterSteps(*codec, conversion), options, OutputFile::Delivery::AsItComes);
}

int runPhrases(const std::string& configuration, bool includeTofuRiskDictionaries, const RunOptions& options)
{
    std::optional<phrase::PhraseConverter> converter =
        phrase::PhraseConverter::forConfiguration(configuration, {.includeTofuRiskDictionaries = includeTofuRiskDictionaries});
    if (!converter) {
        report("phrases: unknown configuration \"" + configuration + "\"; one of " + configurationNames());
        return kExitUsage;
    }
    const std::optional<ChunkSteps> steps = phraseSteps(std::move(*converter), options.encoding);
    if (!steps) {
        report("--encoding " + options.encoding + ": unknown encoding");
        return kExitUsage;
    }
    return runInChunks(*steps, options, OutputFile::Delivery::AsItComes);
}

int runPhraseList()
{
    for (const phrase::ConfigurationInfo& configuration : phrase::configurations()) {
        std::printf("%-6.*s %.*s / %.*s\n", static_cast<int>(configuration.name.size()), configuration.name.data(),
                    static_cast<int>(configuration.chinese.size()), configuration.chinese.data(),
                    static_cast<int>(configuration.english.size()), configuration.english.data());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        report(std::string("standard output: ") + std::strerror(errno));
        return kExitFailed;
    }
    return kExitSuccess;
}

int runReencoding(Reencoding reencoding, const RunOptions& options)
{
    return runInChunks(reencodingSteps(reencoding), options, OutputFile::Delivery::AllOrNothing);
}

int runAmount(const std::vector<std::string>& amountArguments, const RunOptions& options)
{
    std::vector<std::string> amounts = amountArguments;
    amounts.insert(amounts.end(), options.afterSeparator.begin(), options.afterSeparator.end());
    int status = kExitSuccess;
    const std::unique_ptr<OutputFile> output = openOutput(options, OutputFile::Delivery::AsItComes,
                                                          amounts.empty() ? std::vector<std::string>{"-"}
                                                                          : std::vector<std::string>{},
                                                          status);
    if (!output) {
        return status;
    }
    bool failed = false;
    // A failed amount leaves its line empty, so that output lines stay in step with the amounts.
    const auto convert = [&](std::string_view amount, const std::string& where) {
        const AmountOutcome outcome = amount.find('\0') == std::string_view::npos
                                          ? amountInWords(amount)
                                          : AmountOutcome{{}, "contains a zero byte"};
        if (!outcome.problem.empty()) {
            std::string shown(amount);
            std::replace(shown.begin(), shown.end(), '\0', ' ');
            report(where + "\"" + shown + "\": " + outcome.problem);
            failed = true;
        }
        output->write(gbkToUtf8(outcome.words.bytes()) + "\n");
    };
    if (!amounts.empty()) {
        for (const std::string& amount : amounts) {
            convert(amount, "");
        }
    } else {
        InputFile input("-");
        const bool interactive = !input.regularFileSize();
        std::size_t lineNumber = 0;
        const std::string problem = forEachLine(input, options.chunkSize, [&](std::string_view line) {
            if (++lineNumber == 1 && line.starts_with(kUtf8ByteOrderMark)) {
                line.remove_prefix(kUtf8ByteOrderMark.size());
            }
            if (line.empty()) {
                output->write("\n");  // a blank line stays blank, in step with the input
            } else {
                convert(line, input.name() + ":" + std::to_string(lineNumber) + ": ");
            }
            if (interactive) {
                output->sendGathered();  // someone may be waiting for this answer
            }
        });
        if (!problem.empty()) {
            report(problem);
            failed = true;
        }
    }
    return finish(*output, !failed, false);
}

}  // namespace harvela::cli
