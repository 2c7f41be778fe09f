// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the program sets up before it reads its command line.

namespace harvela::cli {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that the program was
// started without, so that no file it opens later takes their place and is
// read or written as if it were standard input or output. The placeholder is
// opened the other way round (write-only for 0, read-only for 1 and 2), so
// that using it fails instead of reading nothing or swallowing output.
void occupyClosedStandardDescriptors();

// True when standard input is such a placeholder: the program was started
// with standard input closed.
bool standardInputIsClosed();

}  // namespace harvela::cli
