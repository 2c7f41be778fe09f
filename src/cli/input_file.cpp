// SPDX-License-Identifier: Apache-2.0
#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/start_up.h"

namespace harvela::cli {

// name_ and descriptor_ are set before any check so that failure() can name the input even when
// opening fails; error_ stays empty on success.
InputFile::InputFile(const std::string& path)
{
    if (path == "-") {
        name_ = "(standard input)";
        descriptor_ = STDIN_FILENO;
        // closed_ makes failure() give this message without a name in front of it.
        if (standardInputIsClosed()) {
            error_ = "standard input is closed";
            closed_ = true;
            return;
        }
    } else {
        name_ = path;
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        // Only a descriptor opened here is closed by the destructor; standard input is left open.
        ownsDescriptor_ = true;
    }
    struct stat status {};
    // A failed fstat sets no error and leaves size_ empty, so the input is treated as one of
    // unknown size.
    if (::fstat(descriptor_, &status) == 0) {
        // Opening a directory read-only succeeds, so it is refused here with EISDIR before any
        // read.
        if (S_ISDIR(status.st_mode)) {
            error_ = std::strerror(EISDIR);
        } else if (S_ISREG(status.st_mode)) {
            size_ = static_cast<std::uint64_t>(status.st_size);
        }
    }
}

InputFile::~InputFile()
{
    if (ownsDescriptor_) {
        ::close(descriptor_);
    }
}

std::size_t InputFile::readInto(std::string& buffer, std::size_t maxBytes)
{
    // The area only grows: a later call with the same or a smaller maxBytes reuses it, so a run
    // with one chunk size allocates once.
    if (readAreaSize_ < maxBytes) {
        readArea_ = std::make_unique_for_overwrite<char[]>(maxBytes);
        readAreaSize_ = maxBytes;
    }
    const std::size_t got = read(readArea_.get(), maxBytes);
    buffer.append(readArea_.get(), got);
    return got;
}

std::size_t InputFile::read(char* into, std::size_t maxBytes)
{
    // Once an error is set, every later read returns 0 like the end of input; callers tell the two
    // apart through error().
    if (!error_.empty()) {
        return 0;
    }
    ssize_t got = 0;
    // A read interrupted by a signal is retried instead of being reported as a failure.
    do {
        got = ::read(descriptor_, into, maxBytes);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        error_ = std::strerror(errno);
        return 0;
    }
    return static_cast<std::size_t>(got);
}

std::string InputFile::failure() const
{
    return closed_ ? error_ : name_ + ": " + error_;
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat status {};
    // "-" is checked through its open descriptor, as there is no path to stat; anything that is
    // not a regular file gets no identity, so it never matches an output.
    const int result = path == "-" ? ::fstat(STDIN_FILENO, &status) : ::stat(path.c_str(), &status);
    if (result != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace harvela::cli
