// SPDX-License-Identifier: Apache-2.0
#include "cli/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace harvela::cli {

void occupyClosedStandardDescriptors()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one, as the lower ones are open.
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        }
    }
}

bool standardInputIsClosed()
{
    const int flags = ::fcntl(STDIN_FILENO, F_GETFL);
    return flags == -1 || (flags & O_ACCMODE) == O_WRONLY;
}

}  // namespace harvela::cli
