// SPDX-License-Identifier: Apache-2.0
#pragma once

// On SIGINT, SIGTERM or SIGHUP the program removes the temporary file it has
// given a name to and clears its progress line, then ends by the same signal,
// so that the shell sees how it ended.

namespace harvela::cli {

void cleanUpOnSignals();

// The temporary file a signal must remove, or nullptr for none.
void setTemporaryFileToRemove(const char* path);
// Whether a progress line is on standard error, to be cleared.
void setProgressLineShown(bool shown);

}  // namespace harvela::cli
