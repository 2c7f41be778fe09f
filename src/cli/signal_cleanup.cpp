// SPDX-License-Identifier: Apache-2.0
#include "cli/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace harvela::cli {

namespace {

// A signal handler can reach nothing but what is static; these are the only
// things it needs, and it only reads them.
char temporaryPath[PATH_MAX];
std::atomic<bool> temporaryPathSet{false};
std::atomic<bool> progressLineShown{false};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signalNumber)
{
    if (temporaryPathSet.load()) {
        ::unlink(temporaryPath);
    }
    if (progressLineShown.load()) {
        constexpr char kClearLine[] = "\r\033[K";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

void cleanUpOnSignals()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    ::sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals) {
        ::sigaddset(&action.sa_mask, signalNumber);  // one cleanup at a time
    }
    for (const int signalNumber : kSignals) {
        struct sigaction previous {};
        ::sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {  // nohup and the like keep their way
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
}

void setTemporaryFileToRemove(const char* path)
{
    temporaryPathSet.store(false);
    if (path != nullptr && std::strlen(path) < sizeof temporaryPath) {
        std::strcpy(temporaryPath, path);
        temporaryPathSet.store(true);
    }
}

void setProgressLineShown(bool shown)
{
    progressLineShown.store(shown);
}

}  // namespace harvela::cli
