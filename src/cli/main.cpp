// SPDX-License-Identifier: Apache-2.0
// harvela-convert: the conversions of the Harvela window, for files and pipes.

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/commands.h"
#include "cli/phrase_filter.h"
#include "cli/signal_cleanup.h"
#include "cli/start_up.h"

namespace {

using namespace harvela::cli;

// Shown at the top of --help in Chinese and English; the exit statuses it lists must agree with
// kExitSuccess, kExitFailed and kExitUsage.
constexpr const char* kProgramHelp =
    "Harvela 的四种转换，用于文件和管道：人民币金额大写、简繁转换、火星文、UTF-8 与 GB2312 互转；"
    "另有按词的简繁转换（phrases，结果与 OpenCC 相同）。\n"
    "读取所给文件（依次，如 cat），没有文件或文件为 - 时读取标准输入；写到标准输出或 -o 文件。\n"
    "退出状态：0 成功，1 转换失败，2 用法错误。\n\n"
    "The four conversions of Harvela for files and pipes: amounts in Chinese capitals, simplified <-> "
    "traditional, Martian text, UTF-8 <-> GB2312; and simplified <-> traditional by phrases (phrases, with "
    "OpenCC's output).\n"
    "Reads the named files in order (like cat), or standard input when there are none or a file is -; "
    "writes to standard output or to -o FILE.\n"
    "Exit status: 0 success, 1 a failed conversion, 2 a usage error.";

// Shown below the program's help, pointing to each command's own help.
constexpr const char* kFooter =
    "每个命令的说明见 / Help on a command: harvela-convert COMMAND --help";

// A command and the conversion it runs.
template <typename Conversion>
struct Command {
    // The word given on the command line, as registered with CLI11.
    const char* name;
    const char* help;
    // Captured by value into the command's callback.
    Conversion conversion;
};

// An empty value names nothing: it is not taken to mean the default.
const CLI::Validator kNotEmpty(
    [](const std::string& value) { return value.empty() ? std::string("must not be empty") : std::string(); }, "");

// Every command's options write into the one RunOptions; require_subcommand(1) lets only one
// command be parsed, so no two commands ever fill it at once.
void addOutputOptions(CLI::App& command, RunOptions& options)
{
    // kNotEmpty refuses -o "" instead of letting it mean standard output, which an empty
    // outputPath means elsewhere.
    command.add_option("-o,--output", options.outputPath,
                       "写到此文件（成功后才替换它；有其他硬链接时拒绝）\n"
                       "Write to FILE (replaced only on success; refused when it has other hard links)")
        ->type_name("FILE")
        ->check(kNotEmpty);
    command.add_flag("--break-links", options.breakLinks,
                     "允许 -o 替换有其他硬链接的文件，其他链接保留旧内容\n"
                     "Let -o replace a file that has other hard links; they keep the old text");
    command.add_flag("-q,--quiet", options.quiet, "不显示进度行\nShow no progress line");
    // The empty group hides it from help; the range keeps a piece between one byte and 1 << 30
    // bytes.
    command.add_option("--chunk-size", options.chunkSize, "bytes read at a time")
        ->group("")  // for tests: small pieces show that cutting changes nothing
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30));
}

void addInputFiles(CLI::App& command, RunOptions& options)
{
    command.add_option("FILE", options.inputs, "输入文件，- 为标准输入\nInput files; - is standard input");
}

// Options that take a value, so that a "--" after them is that value.
bool takesValue(std::string_view argument)
{
    // Must list every option of every command that takes a value: one missing here would let "-o
    // --" be cut at the "--", leaving -o without its value.
    return argument == "-o" || argument == "--output" || argument == "--encoding" || argument == "--chunk-size";
}

// "--" ends the options wherever it stands, as in POSIX utilities: every
// argument after it is an operand. Takes them off the command line.
std::vector<std::string> takeOperandsAfterSeparator(int& argc, char** argv)
{
    // Starts at 2 so that argv[i - 1] is always a real argument. For "to-simplified -o -- -- a"
    // the "--" at 3 follows -o and stays as its value; the one at 4 ends the options, giving the
    // operand "a" and argc 4.
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--" && !takesValue(argv[i - 1])) {
            std::vector<std::string> operands(argv + i + 1, argv + argc);
            // Cutting argc hides the separator and the operands from CLI11; the commands get them
            // through afterSeparator.
            argc = i;
            return operands;
        }
    }
    return {};
}

int usageError(const std::string& problem)
{
    std::fprintf(stderr, "harvela-convert: %s\nRun with --help for more information.\n", problem.c_str());
    return kExitUsage;
}

// The arguments no option took, in the order given.
std::string unexpectedArguments(const CLI::App& app)
{
    // The subcommands' leftovers come first, then the program's own, joined with single spaces.
    std::string arguments;
    for (const CLI::App* command : app.get_subcommands()) {
        for (const std::string& argument : command->remaining()) {
            arguments += (arguments.empty() ? "" : " ") + argument;
        }
    }
    for (const std::string& argument : app.remaining()) {
        arguments += (arguments.empty() ? "" : " ") + argument;
    }
    return arguments;
}

// Help and version text: a failed write is a failure like any other.
int writeToStandardOutput(const std::string& text)
{
    // Loops because write may take only part of the text; a write interrupted by a signal is tried
    // again.
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            std::fprintf(stderr, "harvela-convert: (standard output): %s\n", std::strerror(errno));
            return kExitFailed;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return kExitSuccess;
}

// The command that the first argument names: the first argument unless it
// is an option. Only that command is set up then: setting up every command's
// options costs a one-line conversion more than converting the line. Once a
// command is given, the parser takes no other, so the others cannot change the
// outcome; a first argument that names no command is refused before parsing.
// Without one (help, an option first) all are set up, for help lists them all.
std::string_view namedCommand(int argc, char** argv)
{
    // An empty view means no command was named, so wanted() is true for every name and all
    // commands are set up.
    if (argc < 2 || std::string_view(argv[1]).starts_with('-')) {
        return {};
    }
    return argv[1];
}

bool isCommand(const CLI::App& app, const std::string& name)
{
    // get_subcommand throws for an unknown name; the exception is turned into false.
    try {
        app.get_subcommand(name);
        return true;
    } catch (const CLI::OptionNotFound&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Both run before the command line is read, so they are in place for every command and for
    // help.
    occupyClosedStandardDescriptors();
    cleanUpOnSignals();

    CLI::App app(kProgramHelp, "harvela-convert");
    app.set_version_flag("--version", std::string("harvela-convert ") + HARVELA_VERSION,
                         "显示版本 / Show the version");
    app.set_help_flag("-h,--help", "显示帮助 / Show this help");
    app.footer(kFooter);
    // CLI11 then refuses a run with no command or with more than one.
    app.require_subcommand(1);

    RunOptions options;
    // Runs before namedCommand and parsing, so neither sees the operands after "--".
    options.afterSeparator = takeOperandsAfterSeparator(argc, argv);
    int status = kExitSuccess;
    const std::string_view named = namedCommand(argc, argv);
    const auto wanted = [named](std::string_view name) { return named.empty() || named == name; };

    // Declared outside the block because the callback, which runs during app.parse, keeps a
    // reference to it; the same holds for configuration, byPhrases and includeTofuRisk.
    std::vector<std::string> amounts;
    if (wanted("amount")) {
        CLI::App* amount = app.add_subcommand(
            "amount",
            "把金额转为人民币大写，与金额页所显示的完全相同；每个参数（无参数时每行输入）得一行。\n"
            "Writes each amount in Chinese financial capitals, exactly as the amount page shows it: one line per "
            "argument, or per line of standard input when there is none.");
        amount->add_option("AMOUNT", amounts, "金额，如 12.5 或 -3\nAmounts such as 12.5 or -3");
        addOutputOptions(*amount, options);
        // The callback runs only for the command that was parsed and leaves its exit status in
        // status, which main returns.
        amount->callback([&] { status = runAmount(amounts, options); });
    }

    const Command<TextConversion> textCommands[] = {
        {"to-traditional",
         "简体转繁体（与 简→繁 按钮相同）。引号按窗口的表转换：“”→『』，‘’→「」；"
         "有几个繁体的简体字总得同一个（沉→沈，才→纔）。\n"
         "Simplified to traditional (as the 简→繁 button). Quotation marks follow the window's table: "
         "“”→『』, ‘’→「」; a character with several traditional forms always gets the same one (沉→沈, 才→纔).",
         TextConversion::toTraditional},
        {"to-simplified", "繁体转简体（与 繁→简 按钮相同）；『』「」→“”‘’\n"
                          "Traditional to simplified (as the 繁→简 button); 『』「」→“”‘’",
         TextConversion::toSimplified},
        {"to-martian",
         "简体转火星文。35 个火星字各代表两个字，所以转过去再转回来可能改变文字。\n"
         "Ordinary text to Martian text. 35 look-alikes serve two characters each, so a round trip can change "
         "text.",
         TextConversion::toMartian},
        {"from-martian",
         "火星文转简体；其他文字中的相似字母（西里尔字母 ф、片假名 ハ）也会转回汉字。\n"
         "Martian text back to ordinary text; look-alikes in other scripts (Cyrillic ф, katakana ハ) are turned "
         "back into characters too.",
         TextConversion::fromMartian},
    };
    for (const auto& entry : textCommands) {
        if (!wanted(entry.name)) {
            continue;
        }
        // The same options object is bound for each text command; only the parsed one's values
        // take effect.
        CLI::App* command = app.add_subcommand(entry.name, entry.help);
        command->add_option("--encoding", options.encoding,
                            "输入与输出的编码：UTF-8（默认）、GBK、GB18030 或 iconv 认识的任何名称\n"
                            "Encoding of input and output: UTF-8 (default), GBK, GB18030 or any name iconv knows")
            ->type_name("ENC")
            ->check(kNotEmpty);
        addOutputOptions(*command, options);
        addInputFiles(*command, options);
        // The conversion is captured by value; options and status by reference, since they are
        // filled in by parsing and read after it.
        const TextConversion conversion = entry.conversion;
        command->callback([&options, &status, conversion] { status = runTextFilter(conversion, options); });
    }

    // to-traditional --phrases and to-simplified --phrases: phrases s2t and t2s.
    bool byPhrases = false;
    // Shared by the two --phrases flags and by phrases; only one command runs, so they never
    // disagree.
    bool includeTofuRisk = false;
    const auto tofuRiskHelp = "也用可能显示为豆腐块（□）的字典\nAlso use the dictionaries whose characters common fonts may lack";
    // Adds --phrases to the two text commands made in the loop above; wanted(name) is the same
    // test as there, so get_subcommand always finds them.
    for (const auto& [name, configuration, conversion] :
         {std::tuple{"to-traditional", "s2t", TextConversion::toTraditional},
          std::tuple{"to-simplified", "t2s", TextConversion::toSimplified}}) {
        if (!wanted(name)) {
            continue;
        }
        CLI::App* command = app.get_subcommand(name);
        command->add_flag("--phrases", byPhrases,
                          std::string("按词转换，同 phrases ") + configuration + "\nConvert by phrases, as phrases "
                              + configuration);
        // needs makes CLI11 refuse --include-tofu-risk-dictionaries without --phrases.
        command->add_flag("--include-tofu-risk-dictionaries", includeTofuRisk, tofuRiskHelp)->needs("--phrases");
        // Captured by name: clang before 16 cannot capture structured bindings.
        command->callback([&options, &status, &byPhrases, &includeTofuRisk, phrasesName = configuration,
                           characters = conversion] {
            // This callback replaces the one the text loop set, so the choice between phrases and
            // characters is made after every flag has been parsed.
            status = byPhrases ? runPhrases(phrasesName, includeTofuRisk, options) : runTextFilter(characters, options);
        });
    }

    std::string configuration;
    bool listConfigurations = false;
    if (wanted("phrases")) {
        CLI::App* phrases = app.add_subcommand(
            "phrases",
            "按词转换，用 OpenCC 的某一配置（CONFIG，如 s2t、s2twp、t2s），结果与 OpenCC 相同；供人阅读的文本用此命令。\n"
            "Converts by phrases with one of OpenCC's configurations (CONFIG, such as s2t, s2twp, t2s), with OpenCC's "
            "output; for text that people will read.");
        phrases->add_flag("--list", listConfigurations, "列出各配置及其说明\nList the configurations and what they do");
        phrases->add_option("CONFIG", configuration,
                            "配置名称（可带 .json），见 --list\nConfiguration name (.json may follow); see --list");
        phrases->add_option("--encoding", options.encoding,
                            "输入与输出的编码：UTF-8（默认）或 iconv 认识的任何名称\n"
                            "Encoding of input and output: UTF-8 (default) or any name iconv knows")
            ->type_name("ENC")
            ->check(kNotEmpty);
        phrases->add_flag("--include-tofu-risk-dictionaries", includeTofuRisk, tofuRiskHelp);
        addOutputOptions(*phrases, options);
        addInputFiles(*phrases, options);
        phrases->callback([&] {
            // Only when no CONFIG was parsed: a "--" right after phrases sends the configuration
            // to afterSeparator. With "phrases -- s2t a.txt" configuration becomes "s2t" and the
            // only input left is "a.txt".
            if (configuration.empty() && !listConfigurations && !options.afterSeparator.empty()) {
                // "phrases -- s2t FILE": the first operand is still the configuration.
                configuration = options.afterSeparator.front();
                options.afterSeparator.erase(options.afterSeparator.begin());
            }
            // --list wins: a configuration given with it is ignored.
            if (listConfigurations) {
                status = runPhraseList();
            } else if (configuration.empty()) {
                std::fprintf(stderr, "harvela-convert: phrases: CONFIG is required, one of %s\n",
                             configurationNames().c_str());
                status = kExitUsage;
            } else {
                status = runPhrases(configuration, includeTofuRisk, options);
            }
        });
    }

    const Command<Reencoding> reencodings[] = {
        {"utf8-to-gb2312",
         "把字节从 UTF-8 转为 GB2312；全部成功才写出，否则报告出错的字节位置\n"
         "Re-encodes bytes from UTF-8 to GB2312; all or nothing, a failure names the byte offset",
         Reencoding::utf8ToGb2312},
        {"gb2312-to-utf8",
         "把字节从 GB2312 转为 UTF-8；全部成功才写出，否则报告出错的字节位置\n"
         "Re-encodes bytes from GB2312 to UTF-8; all or nothing, a failure names the byte offset",
         Reencoding::gb2312ToUtf8},
    };
    for (const auto& entry : reencodings) {
        if (!wanted(entry.name)) {
            continue;
        }
        CLI::App* command = app.add_subcommand(entry.name, entry.help);
        addOutputOptions(*command, options);
        addInputFiles(*command, options);
        const Reencoding reencoding = entry.conversion;
        // Re-encodings deliver all or nothing through runReencoding, unlike the text commands.
        command->callback([&options, &status, reencoding] { status = runReencoding(reencoding, options); });
    }

    // Checked before parsing because only the named command was set up, so CLI11 would meet an
    // unknown word with no commands to offer. Help and version pass, as they need no command; any
    // other option before the command is refused.
    if (argc > 1 && !isCommand(app, argv[1])) {
        const std::string_view first = argv[1];
        if (!first.starts_with('-')) {
            return usageError("unknown command \"" + std::string(first) + "\"");
        }
        if (first != "-h" && first != "--help" && first != "--version") {
            return usageError("unknown option \"" + std::string(first) + "\"");
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help is written with write() so that a failure to write it changes the exit status.
        return writeToStandardOutput(app.help());
    } catch (const CLI::CallForAllHelp&) {
        return writeToStandardOutput(app.help("", CLI::AppFormatMode::All));
    } catch (const CLI::CallForVersion& e) {
        return writeToStandardOutput(std::string(e.what()) + "\n");
    } catch (const CLI::ExtrasError&) {
        // A space in the joined text means several arguments were left over, so the message is
        // made plural.
        const std::string arguments = unexpectedArguments(app);
        return usageError((arguments.find(' ') == std::string::npos ? "unexpected argument: "
                                                                     : "unexpected arguments: ")
                          + arguments);
    } catch (const CLI::ParseError& e) {
        // Any other parse error, such as a missing value or one out of range, is a usage error
        // with CLI11's message.
        return usageError(e.what());
    }
    // status was set by the parsed command's callback during app.parse.
    return status;
}
