// SPDX-License-Identifier: Apache-2.0
#include "cli/progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "cli/signal_cleanup.h"

namespace harvela::cli {

namespace {

// At most five redraws a second: update draws only when 200 ms have passed since the last drawing.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr double kMegabyte = 1024.0 * 1024.0;

// Standard error is a terminal, and not the one the output is written to:
// the line would be drawn over the text.
bool terminalOfItsOwn(int outputDescriptor)
{
    if (::isatty(STDERR_FILENO) != 1) {
        return false;
    }
    struct stat error {};
    struct stat output {};
    // Two terminals with the same device number are taken to be the same one; with no output
    // descriptor, or output that is not a terminal, the line may be shown.
    return outputDescriptor < 0 || ::isatty(outputDescriptor) != 1 || ::fstat(STDERR_FILENO, &error) != 0
           || ::fstat(outputDescriptor, &output) != 0 || error.st_rdev != output.st_rdev;
}

}  // namespace

Progress::Progress(bool wanted, std::optional<std::uint64_t> inputSize, int outputDescriptor)
    : total_(inputSize.value_or(0)),
      shown_(wanted && inputSize && *inputSize >= kMinimumSize && terminalOfItsOwn(outputDescriptor)),
      start_(Clock::now()),
      lastDrawn_(start_ - kRedrawInterval)  // the first update draws
{
}

Progress::~Progress()
{
    if (drawn_) {
        std::fputs("\r\033[K", stderr);  // clear the line
        std::fflush(stderr);
        setProgressLineShown(false);
    }
}

void Progress::update(std::uint64_t bytesDone)
{
    const auto now = Clock::now();
    // When not shown, drawn_ stays false, so the destructor neither clears a line nor touches the
    // signal flag.
    if (!shown_ || now - lastDrawn_ < kRedrawInterval) {
        return;
    }
    lastDrawn_ = now;
    drawn_ = true;
    setProgressLineShown(true);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytes = static_cast<double>(bytesDone) / kMegabyte;
    // total_ is nonzero here, as shown_ needs an input of kMinimumSize or more; 96 MiB done of 128
    // MiB prints 75%.
    std::fprintf(stderr, "\r\033[K%3d%%  %.0f MB  %.0f MB/s", static_cast<int>(bytesDone * 100 / total_), megabytes,
                 seconds > 0 ? megabytes / seconds : 0.0);
    std::fflush(stderr);
}

}  // namespace harvela::cli
