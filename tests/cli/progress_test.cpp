// SPDX-License-Identifier: Apache-2.0
// The progress line is drawn only on a terminal that the output is not
// written to: it would be drawn over the text.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "cli/progress.h"

namespace harvela::cli {
namespace {

// A terminal in place of standard error while it lives.
class TerminalAsStandardError {
public:
    TerminalAsStandardError()
    {
        controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (controller_ < 0 || ::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) {
            ADD_FAILURE() << "no terminal";
            return;
        }
        terminal_ = ::open(::ptsname(controller_), O_RDWR | O_NOCTTY);
        savedError_ = ::dup(STDERR_FILENO);
        ::dup2(terminal_, STDERR_FILENO);
    }
    ~TerminalAsStandardError()
    {
        ::dup2(savedError_, STDERR_FILENO);
        ::close(savedError_);
        ::close(terminal_);
        ::close(controller_);
    }
    TerminalAsStandardError(const TerminalAsStandardError&) = delete;
    TerminalAsStandardError& operator=(const TerminalAsStandardError&) = delete;

    // Another descriptor of the same terminal, as standard output would be.
    int terminal() const { return terminal_; }

    std::string drawn() const
    {
        std::string text;
        pollfd ready{controller_, POLLIN, 0};
        char buffer[4096];
        while (::poll(&ready, 1, 100) == 1) {
            const ssize_t got = ::read(controller_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int controller_ = -1;
    int terminal_ = -1;
    int savedError_ = -1;
};

TEST(Progress, IsDrawnOnlyOnATerminalTheOutputDoesNotGoTo)
{
    const TerminalAsStandardError terminal;
    const int otherFile = ::open("/dev/null", O_WRONLY);
    const struct {
        int outputDescriptor;
        bool drawn;
    } cases[] = {{-1, true}, {otherFile, true}, {terminal.terminal(), false}};
    for (const auto& c : cases) {
        {
            Progress progress(true, Progress::kMinimumSize, c.outputDescriptor);
            progress.update(Progress::kMinimumSize / 2);
        }
        const std::string drawn = terminal.drawn();
        EXPECT_EQ(drawn.find("50%") != std::string::npos, c.drawn) << c.outputDescriptor << ": " << drawn;
    }
    ::close(otherFile);
}

}  // namespace
}  // namespace harvela::cli
