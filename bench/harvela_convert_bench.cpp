// SPDX-License-Identifier: Apache-2.0
// harvela-convert as a user runs it, on files, against the programs a user
// would run instead, in the same run on the same file:
// - to-traditional on 256 MB of UTF-8 prose, file to file, against
//   `iconv -f UTF-8 -t GB18030 | iconv -f GB18030 -t UTF-8` (the floor of any
//   GBK-table approach) and against `opencc -c s2t.json` (timed on a 16 MB
//   slice and scaled), with the program's peak RSS;
// - the same on the text in GB18030, where no decoding is needed;
// - amount on 1 M lines, against the same conversions made in this process;
// - phrases s2t, s2twp and t2s, and to-traditional / to-simplified, on
//   OpenCC's zuozhuan.txt and on the modern prose, each against
//   `opencc -c X.json` on the same 16 MB file: CPU time ratio and MB/s (each
//   program started straight, without a shell), the program's peak RSS on the
//   text repeated to 128 MB, and a one-line conversion as a whole process.
// Each time is the best of a few runs, as the machine is shared; CPU times
// (all processes of a command) are less disturbed by other work than wall times.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/amount_line.h"
#include "convert/convert_characters.h"
#include "sample_texts.h"
#include "text/gbk_codec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kProseSize = 256u << 20;
constexpr std::size_t kOpenCcSliceSize = 16u << 20;
constexpr int kAmountLines = 1'000'000;
constexpr int kRuns = 3;
// Our commands take a tenth of a second or less on 16 MB: more runs cost little.
constexpr int kOwnRuns = 7;
constexpr double kMegabyte = 1024.0 * 1024.0;

struct Run {
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // user + system time of every process of the command
    long peakRssKilobytes = 0;
};

// Starts argv[0] (searched in PATH) with the file actions, waits for it and
// returns its wall time; exits, naming what was run, when it cannot start or fails.
// cpuSeconds, when given: the user and system time of the child and of all the
// processes it waited for, to the microsecond.
double timedRun(char* const argv[], const posix_spawn_file_actions_t* files, const std::string& shown,
                double* cpuSeconds = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], files, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start: %s\n", shown.c_str());
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (cpuSeconds != nullptr) {
        const auto inSeconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
        *cpuSeconds = inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", shown.c_str());
        std::exit(1);
    }
    return seconds;
}

// Runs the command through /bin/sh under GNU time and waits for it; exits on
// failure. The peak RSS is the one GNU time reports for the command alone: the
// rusage of a child started from this process would count this process's own
// memory until the child's exec. The CPU time is the rusage of the child and
// all it waited for: GNU time prints it only to the hundredth of a second, cut
// off, which is up to 4% of a quarter-second run. The two shells and GNU time
// add about a millisecond.
Run runCommand(const std::string& command, const fs::path& folder)
{
    const fs::path report = folder / "harvela-convert-bench-rss.txt";
    const std::string timed = "/usr/bin/time -f '%M' -o '" + report.string() + "' /bin/sh -c \"" + command + "\"";
    const char* argv[] = {"/bin/sh", "-c", timed.c_str(), nullptr};
    Run run{};
    run.seconds = timedRun(const_cast<char**>(argv), nullptr, command, &run.cpuSeconds);
    std::ifstream(report) >> run.peakRssKilobytes;
    return run;
}

// The best of a few runs: the least disturbed by other work on the machine.
Run bestRun(const std::string& command, const fs::path& folder)
{
    Run best = runCommand(command, folder);
    for (int i = 1; i < kRuns; ++i) {
        const Run run = runCommand(command, folder);
        best.seconds = std::min(best.seconds, run.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, run.cpuSeconds);
        best.peakRssKilobytes = std::max(best.peakRssKilobytes, run.peakRssKilobytes);
    }
    return best;
}

// A text repeated to size, cut at a line break; made once and kept in the build folder.
void writeRepeated(const fs::path& path, const std::string& prose, std::size_t size)
{
    if (fs::exists(path) && fs::file_size(path) <= size && fs::file_size(path) + prose.size() > size) {
        return;
    }
    std::ofstream file(path, std::ios::binary);
    std::size_t written = 0;
    while (written < size) {
        // Cut at the last line break that fits, so no character is split.
        std::size_t take = std::min(prose.size(), size - written);
        if (take < prose.size()) {
            take = prose.rfind('\n', take - 1) + 1;
            if (take == 0) {
                break;
            }
        }
        file.write(prose.data(), static_cast<std::streamsize>(take));
        written += take;
    }
    file.close();
    fs::resize_file(path, written);
}

// The benchmark's prose, repeated to size.
void writeProse(const fs::path& path, std::size_t size)
{
    writeRepeated(path, harvela::sampleTexts().utf8, size);
}

std::vector<std::string> amounts()
{
    std::vector<std::string> lines;
    lines.reserve(kAmountLines);
    std::uint32_t state = 2024;
    for (int i = 0; i < kAmountLines; ++i) {
        state = state * 1664525u + 1013904223u;
        std::string amount = std::to_string(state % 1000000000u);
        if (i % 2 == 0) {
            amount.push_back('.');
            amount.append(std::to_string(state % 100u));
        }
        lines.push_back(amount);
    }
    return lines;
}

// The seconds of the best of a few runs of f, in this process.
template <typename F>
double bestSeconds(F f)
{
    double best = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The three steps of to-traditional on UTF-8 text, each on the whole text at
// once in this process, without files or threads: what one core needs at
// least for the text, in seconds.
struct StepSeconds {
    double toGbk = 0;
    double convert = 0;
    double toUtf8 = 0;
};
StepSeconds stepSeconds(const std::string& utf8)
{
    StepSeconds steps;
    std::string gbk;
    steps.toGbk = bestSeconds([&] {
        gbk.clear();
        harvela::appendUtf8AsGbkStrict(utf8, gbk);
    });
    steps.convert = bestSeconds([&] { harvela::convertCharactersInPlace(gbk, harvela::simplifiedToTraditional); });
    std::string back;
    steps.toUtf8 = bestSeconds([&] {
        back.clear();
        harvela::appendGbkAsUtf8(gbk, back);
    });
    return steps;
}

std::string quoted(const fs::path& path)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// The best of a few runs of a program started straight from this process (no
// shell, so that only the program is counted), reading input (none when empty)
// and writing to /dev/null: its wall time, the time a user waits for a
// one-line conversion, and its CPU time. The peak RSS is left out (see
// runCommand).
Run bestProcessRun(const std::vector<std::string>& arguments, const fs::path& input, int runs)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Run best{};
    for (int run = 0; run < runs; ++run) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        double cpuSeconds = 0;
        const double seconds = timedRun(argv.data(), &files, argv[0], &cpuSeconds);
        posix_spawn_file_actions_destroy(&files);
        best.seconds = run == 0 ? seconds : std::min(best.seconds, seconds);
        best.cpuSeconds = run == 0 ? cpuSeconds : std::min(best.cpuSeconds, cpuSeconds);
    }
    return best;
}

std::string readWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One text of the phrase figures: 16 MB in its simplified and traditional
// forms, and each form repeated eight times to 128 MB.
struct BenchText {
    const char* name;
    fs::path simplified;
    fs::path traditional;  // made with opencc -c s2t.json
    fs::path simplifiedLarge;
    fs::path traditionalLarge;
};

BenchText prepareText(const char* name, const std::string& text, const std::string& stem, const fs::path& folder)
{
    BenchText prepared{name, folder / (stem + "-16mb.txt"), folder / (stem + "-16mb-traditional.txt"),
                       folder / (stem + "-128mb.txt"), folder / (stem + "-128mb-traditional.txt")};
    writeRepeated(prepared.simplified, text, kOpenCcSliceSize);
    runCommand("opencc -c s2t.json -i " + quoted(prepared.simplified) + " -o " + quoted(prepared.traditional), folder);
    for (const auto& [slice, large] : {std::pair{prepared.simplified, prepared.simplifiedLarge},
                                       std::pair{prepared.traditional, prepared.traditionalLarge}}) {
        runCommand("for i in 1 2 3 4 5 6 7 8; do cat " + quoted(slice) + "; done > " + quoted(large), folder);
    }
    return prepared;
}

// One line of the closing table: a measure, today's figure, the goal, met or not.
struct Figure {
    std::string measure;
    double value;
    const char* unit;  // "x" for a ratio, "MB" for memory
    double goal;
    bool atLeast;  // the goal is a least value (a speed-up), else a most value
};

void printFigures(const std::vector<Figure>& figures)
{
    std::printf("\n%-72s %10s %10s\n", "measure", "today", "goal");
    for (const Figure& figure : figures) {
        const bool met = figure.atLeast ? figure.value >= figure.goal : figure.value <= figure.goal;
        std::printf("%-72s %9.*f%s %s %6.*f%s%s\n", figure.measure.c_str(), figure.value < 10 ? 2 : 0, figure.value,
                    figure.unit, figure.atLeast ? ">=" : "<=", figure.goal < 1 ? 1 : 0, figure.goal, figure.unit,
                    met ? "" : "  (not met)");
    }
}

// phrases and the character commands against opencc, on each text.
std::vector<Figure> phraseFigures(const std::string& program, const fs::path& folder)
{
    const fs::path output = folder / "harvela-convert-phrases-output.txt";
    const BenchText texts[] = {
        prepareText("zuozhuan.txt", readWhole(HARVELA_ZUOZHUAN), "zuozhuan", folder),
        prepareText("modern prose", harvela::sampleTexts().utf8, "prose", folder),
    };
    struct Configuration {
        const char* name;
        double goal;
        const char* characterCommand;  // the window's conversion in the same direction, if any
    };
    const Configuration configurations[] = {{"s2t", 100, "to-traditional"}, {"s2twp", 50, nullptr},
                                            {"t2s", 100, "to-simplified"}};
    std::vector<Figure> figures;
    long peakRssKilobytes = 0;
    for (const BenchText& text : texts) {
        const double sliceMegabytes = static_cast<double>(fs::file_size(text.simplified)) / kMegabyte;
        for (const Configuration& configuration : configurations) {
            const bool fromTraditional = configuration.name[0] == 't';
            const fs::path& slice = fromTraditional ? text.traditional : text.simplified;
            const fs::path& large = fromTraditional ? text.traditionalLarge : text.simplifiedLarge;
            runCommand("cat " + quoted(large) + " > /dev/null", folder);  // into the page cache
            const Run openCc = bestProcessRun(
                {"opencc", "-c", std::string(configuration.name) + ".json", "-i", slice, "-o", output}, {}, kRuns);
            // Each command of ours: its CPU time on the same file as opencc, and its peak RSS on the 128 MB one.
            // command: its words after the program's name, none of which needs quoting; also its name here.
            const auto measure = [&](const std::string& command, double goal) {
                std::vector<std::string> arguments{HARVELA_CONVERT};
                std::istringstream split(command);
                for (std::string word; split >> word;) {
                    arguments.push_back(word);
                }
                arguments.insert(arguments.end(), {slice, "-o", output});
                const Run ours = bestProcessRun(arguments, {}, kOwnRuns);
                const std::string onLarge = program + " " + command + " " + quoted(large) + " -o " + quoted(output);
                peakRssKilobytes = std::max(peakRssKilobytes, runCommand(onLarge, folder).peakRssKilobytes);
                const double ratio = openCc.cpuSeconds / ours.cpuSeconds;
                std::printf("%s, %s: %.0f MB/s (%.3f s for %.0f MB, %.3f s CPU); opencc -c %s.json %.1f MB/s "
                            "(%.2f s, %.2f s CPU); %.0fx in CPU time (goal >= %.0fx)\n",
                            command.c_str(), text.name, sliceMegabytes / ours.seconds, ours.seconds, sliceMegabytes,
                            ours.cpuSeconds, configuration.name, sliceMegabytes / openCc.seconds, openCc.seconds,
                            openCc.cpuSeconds, ratio, goal);
                figures.push_back({command + " against opencc -c " + configuration.name + ".json, " + text.name
                                       + ", CPU time",
                                   ratio, "x", goal, true});
            };
            measure("phrases " + std::string(configuration.name), configuration.goal);
            if (configuration.characterCommand != nullptr) {
                measure(configuration.characterCommand, 100);
            }
        }
    }
    std::printf("peak RSS of harvela-convert on the 128 MB files: %.1f MB (goal <= 16 MB)\n",
                static_cast<double>(peakRssKilobytes) / 1024.0);
    figures.push_back({"peak RSS of phrases and the character commands, 128 MB", static_cast<double>(peakRssKilobytes) / 1024.0,
                       " MB", 16, false});

    // One line, as a whole process each: start-up is most of it.
    const fs::path line = folder / "harvela-convert-one-line.txt";
    std::ofstream(line, std::ios::binary) << "头发和面条，后台里面的数据库。\n";
    constexpr int kOneLineRuns = 20;
    // What starting any process costs on this machine: the least a whole-process figure can be.
    const double emptyProcess = bestProcessRun({"/bin/true"}, line, kOneLineRuns).seconds;
    for (const Configuration& configuration : configurations) {
        const double ours =
            bestProcessRun({HARVELA_CONVERT, "phrases", configuration.name}, line, kOneLineRuns).seconds;
        const double theirs = bestProcessRun(
            {"opencc", "-c", std::string(configuration.name) + ".json"}, line, kOneLineRuns).seconds;
        std::printf("one line, phrases %s: %.1f ms; opencc %.1f ms; %.2fx its time (goal <= 0.2x); "
                    "an empty process (/bin/true) %.1f ms, %.2fx\n",
                    configuration.name, ours * 1000, theirs * 1000, ours / theirs, emptyProcess * 1000,
                    emptyProcess / theirs);
        figures.push_back({"one line as a whole process, phrases " + std::string(configuration.name)
                               + " against opencc",
                           ours / theirs, "x", 0.2, false});
        if (configuration.characterCommand != nullptr) {
            const double characters =
                bestProcessRun({HARVELA_CONVERT, configuration.characterCommand}, line, kOneLineRuns).seconds;
            std::printf("one line, %s: %.1f ms; %.2fx the time of opencc -c %s.json\n", configuration.characterCommand,
                        characters * 1000, characters / theirs, configuration.name);
        }
    }
    fs::remove(output);
    return figures;
}

}  // namespace

int main()
{
    const fs::path folder = fs::path(HARVELA_BENCH_FOLDER);
    const std::string program = quoted(HARVELA_CONVERT);
    const fs::path prose = folder / "harvela-convert-prose.txt";
    const fs::path slice = folder / "harvela-convert-prose-16mb.txt";
    const fs::path output = folder / "harvela-convert-output.txt";
    writeProse(prose, kProseSize);
    writeProse(slice, kOpenCcSliceSize);
    const double proseMegabytes = static_cast<double>(fs::file_size(prose)) / kMegabyte;
    const double sliceMegabytes = static_cast<double>(fs::file_size(slice)) / kMegabyte;

    runCommand("cat " + quoted(prose) + " > /dev/null", folder);  // into the page cache
    const Run ours = bestRun(program + " to-traditional " + quoted(prose) + " -o " + quoted(output), folder);
    const Run iconvPipeline = bestRun("iconv -f UTF-8 -t GB18030 " + quoted(prose)
                                      + " | iconv -f GB18030 -t UTF-8 > " + quoted(output), folder);
    const Run openCc = bestRun("opencc -c s2t.json -i " + quoted(slice) + " -o " + quoted(output), folder);
    const double openCcSecondsScaled = openCc.seconds * proseMegabytes / sliceMegabytes;
    // The same text already in GB18030: no decoding, only the character tables.
    const fs::path proseGb18030 = folder / "harvela-convert-prose-gb18030.txt";
    runCommand("iconv -f UTF-8 -t GB18030 " + quoted(prose) + " > " + quoted(proseGb18030), folder);
    const Run oursGb18030 =
        bestRun(program + " to-traditional --encoding GB18030 " + quoted(proseGb18030) + " -o " + quoted(output),
                folder);

    std::printf("to-traditional, %.0f MB UTF-8 prose, file to file: %.2f s, %.0f MB/s\n", proseMegabytes,
                ours.seconds, proseMegabytes / ours.seconds);
    std::printf("  against iconv UTF-8 -> GB18030 | iconv GB18030 -> UTF-8: %.2f s; ratio %.2fx its time, "
                "%.2fx its CPU time (%.1f s against %.1f s)\n",
                iconvPipeline.seconds, ours.seconds / iconvPipeline.seconds,
                ours.cpuSeconds / iconvPipeline.cpuSeconds, ours.cpuSeconds, iconvPipeline.cpuSeconds);
    const double openCcCpuSecondsScaled = openCc.cpuSeconds * proseMegabytes / sliceMegabytes;
    std::printf("  against opencc -c s2t.json (16 MB slice, scaled): %.1f s; %.0fx faster, %.0fx in CPU time\n",
                openCcSecondsScaled, openCcSecondsScaled / ours.seconds, openCcCpuSecondsScaled / ours.cpuSeconds);
    std::printf("  peak RSS %.1f MB (goal < 64 MB)\n", static_cast<double>(ours.peakRssKilobytes) / 1024.0);
    {
        std::ifstream file(slice, std::ios::binary);
        const std::string sliceText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const StepSeconds steps = stepSeconds(sliceText);
        const double scale = proseMegabytes / sliceMegabytes;
        const double total = (steps.toGbk + steps.convert + steps.toUtf8) * scale;
        std::printf("  the steps alone in this process, scaled to the file: UTF-8 -> GB18030 %.0f MB/s, characters "
                    "%.0f MB/s, GB18030 -> UTF-8 %.0f MB/s; %.2f s on one core, %.0fx faster than opencc\n",
                    sliceMegabytes / steps.toGbk, sliceMegabytes / steps.convert, sliceMegabytes / steps.toUtf8,
                    total, openCcSecondsScaled / total);
    }
    std::printf("to-traditional --encoding GB18030, the same text: %.2f s; %.0fx faster than opencc on the UTF-8 "
                "text\n",
                oursGb18030.seconds, openCcSecondsScaled / oursGb18030.seconds);

    const std::vector<std::string> lines = amounts();
    const fs::path amountFile = folder / "harvela-convert-amounts.txt";
    {
        std::ofstream file(amountFile, std::ios::binary);
        for (const std::string& line : lines) {
            file << line << '\n';
        }
    }
    const Run amountRun = bestRun(program + " amount < " + quoted(amountFile) + " > /dev/null", folder);
    std::size_t wordBytes = 0;
    double inProcess = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        wordBytes = 0;
        for (const std::string& line : lines) {
            wordBytes += harvela::cli::amountInWords(line).words.bytes().size();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        inProcess = run == 0 ? seconds : std::min(inProcess, seconds);
    }
    std::printf("amount, %d lines: %.2f s, %.0f lines/s; %.2fx the time of the same conversions in one process "
                "(%zu bytes of words)\n",
                kAmountLines, amountRun.seconds, kAmountLines / amountRun.seconds, amountRun.seconds / inProcess,
                wordBytes);
    fs::remove(output);
    fs::remove(proseGb18030);

    std::printf("\n");
    printFigures(phraseFigures(program, folder));
    return 0;
}
