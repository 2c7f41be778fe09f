// SPDX-License-Identifier: Apache-2.0
#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "cli/signal_cleanup.h"

namespace harvela::cli {

namespace {

// Bytes gathered before one write() call.
constexpr std::size_t kFlushSize = 1u << 18;
// A piece this large goes out in a write() call of its own when nothing is
// gathered: copying it first would cost more than the call.
constexpr std::size_t kDirectWriteSize = 1u << 16;
// Symbolic links followed before giving up, as the kernel does.
constexpr int kMostLinksFollowed = 40;

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The open descriptor a path names (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, /proc/thread-self/fd/N, /proc/PID/fd/N with the program's
// own PID), if it names one that is open. Opening such a path would
// open the file anew, without the descriptor's append mode, and renaming over
// it would replace the file the shell opened.
std::optional<int> namedDescriptor(const std::string& path)
{
    std::optional<int> descriptor;
    if (path == "/dev/stdout") {
        descriptor = STDOUT_FILENO;
    } else if (path == "/dev/stderr") {
        descriptor = STDERR_FILENO;
    } else {
        const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd/";
        for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                              std::string_view("/proc/thread-self/fd/"), std::string_view(ownFolder)}) {
            if (path.starts_with(prefix) && path.size() > prefix.size()) {
                int number = -1;
                const char* end = path.data() + path.size();
                const auto [stop, error] = std::from_chars(path.data() + prefix.size(), end, number);
                if (error == std::errc() && stop == end) {
                    descriptor = number;
                }
            }
        }
    }
    if (!descriptor || ::fcntl(*descriptor, F_GETFD) == -1) {
        return std::nullopt;
    }
    return descriptor;
}

// The path with the symbolic links at its end followed, as open() with
// O_CREAT would: a link to a missing file gives that file, to be created.
std::optional<std::string> followLinks(std::string path)
{
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path;  // opening it gives the reason
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : folderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// The permissions a new file gets.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A short name that is not there yet, to link the finished file in under;
// never longer than the folder allows, whatever the length of the target's name.
std::string temporaryNameIn(const std::string& folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string name = folder + "/.harvela-";
    for (int i = 0; i < 6; ++i) {
        name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    }
    return name;
}

// An unnamed file in folder, or, where its file system has none, a file
// with a short name of its own, which is then left in name.
int openTemporaryFile(const std::string& folder, int access, mode_t mode, std::string& name)
{
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | access | O_CLOEXEC, mode);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return descriptor;
    }
    name = folder + "/.harvela-XXXXXX";
    const int named = ::mkstemp(name.data());
    if (named < 0) {
        name.clear();
    }
    return named;
}

// An unnamed file for output that is held back; it disappears with the process.
int openHoldingFile(std::string& problem)
{
    const char* variable = std::getenv("TMPDIR");
    const std::string folder = variable && *variable ? variable : "/tmp";
    std::string name;
    const int descriptor = openTemporaryFile(folder, O_RDWR, 0600, name);
    if (descriptor < 0) {
        problem = "cannot hold the output back in the temporary folder " + folder + " (TMPDIR): "
                  + std::strerror(errno);
    } else if (!name.empty()) {
        ::unlink(name.c_str());
    }
    return descriptor;
}

bool syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;  // some file systems cannot
    ::close(descriptor);
    return synced;
}

}  // namespace

OutputFile::OutputFile(Delivery delivery) : name_("(standard output)")
{
    openStream(STDOUT_FILENO, false, delivery);
}

OutputFile::OutputFile(const std::string& path, Delivery delivery, bool breakLinks) : name_(path)
{
    if (const std::optional<int> descriptor = namedDescriptor(path)) {
        const int duplicate = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0);
        if (duplicate < 0) {
            fail(std::strerror(errno));
            return;
        }
        openStream(duplicate, true, delivery);
        return;
    }
    const std::optional<std::string> resolved = followLinks(path);
    if (!resolved) {
        fail(std::strerror(errno));
        return;
    }
    struct stat status {};
    if (::stat(resolved->c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            fail(std::strerror(EISDIR));
            return;
        }
        // A device, a terminal or a pipe is written to directly: renaming a
        // file over it would replace it.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0) {
            fail(std::strerror(errno));
            return;
        }
        openStream(descriptor, true, delivery);
        return;
    }
    openReplacement(*resolved, breakLinks);
}

void OutputFile::openStream(int descriptor, bool owned, Delivery delivery)
{
    stream_ = descriptor;
    ownsStream_ = owned;
    holding_ = delivery == Delivery::AllOrNothing;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        regularFile_ = FileIdentity{status.st_dev, status.st_ino};
    }
}

void OutputFile::openReplacement(const std::string& resolved, bool breakLinks)
{
    path_ = resolved;
    struct stat target {};
    const bool exists = ::stat(path_.c_str(), &target) == 0;
    if (exists) {
        regularFile_ = FileIdentity{target.st_dev, target.st_ino};
        if (target.st_nlink > 1 && !breakLinks) {
            fail("has " + std::to_string(target.st_nlink - 1)
                 + " other hard link(s), which would keep the old text; use --break-links to replace this name "
                   "alone");
            return;
        }
    }
    const std::string folder = folderOf(path_);
    temporary_ = openTemporaryFile(folder, O_WRONLY, 0666, temporaryName_);
    if (temporary_ >= 0 && !temporaryName_.empty()) {
        // No unnamed files here: a short named one, removed on every way out.
        setTemporaryFileToRemove(temporaryName_.c_str());
        ::fchmod(temporary_, newFileMode());
    }
    if (temporary_ < 0) {
        fail("cannot create a file in " + folder + ": " + std::strerror(errno));
        return;
    }
    if (exists) {
        // The owner and group stay where the process may set them (root may
        // set both, a member of the group the group); set-ID bits never do.
        if (::fchown(temporary_, target.st_uid, target.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(temporary_, static_cast<uid_t>(-1), target.st_gid);
        }
        ::fchmod(temporary_, target.st_mode & 01777);
    }
}

OutputFile::~OutputFile()
{
    if (temporary_ >= 0) {
        ::close(temporary_);
    }
    if (!temporaryName_.empty()) {
        ::unlink(temporaryName_.c_str());
        setTemporaryFileToRemove(nullptr);
    }
    if (ownsStream_) {
        ::close(stream_);
    }
}

bool OutputFile::fail(const std::string& what)
{
    if (error_.empty()) {
        error_ = name_ + ": " + what;
    }
    return false;
}

bool OutputFile::writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputFile::write(std::string_view bytes)
{
    if (!error_.empty()) {
        return false;
    }
    if (pending_.empty() && bytes.size() >= kDirectWriteSize && !holding_) {
        return writeAll(replacesFile() ? temporary_ : stream_, bytes);  // a large piece goes out without a copy
    }
    pending_.append(bytes);
    return pending_.size() < kFlushSize || flush();
}

bool OutputFile::sendGathered()
{
    return replacesFile() || holding_ || pending_.empty() || flush();
}

bool OutputFile::flush()
{
    if (!error_.empty()) {
        return false;
    }
    if (holding_ && temporary_ < 0) {
        std::string problem;
        temporary_ = openHoldingFile(problem);
        if (temporary_ < 0) {
            return fail(problem);
        }
    }
    const bool written = writeAll(holding_ || replacesFile() ? temporary_ : stream_, pending_);
    pending_.clear();
    return written;
}

bool OutputFile::copyHeldToStream()
{
    if (temporary_ < 0) {  // everything is still in memory
        const bool written = writeAll(stream_, pending_);
        pending_.clear();
        return written;
    }
    if (!flush()) {
        return false;
    }
    if (::lseek(temporary_, 0, SEEK_SET) < 0) {
        return fail(std::strerror(errno));
    }
    std::string buffer(kFlushSize, '\0');
    for (;;) {
        const ssize_t got = ::read(temporary_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(std::strerror(errno));
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(stream_, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            return false;
        }
    }
}

void OutputFile::expect(std::uint64_t bytes)
{
    if (!replacesFile() || temporary_ < 0 || !error_.empty() || bytes == 0) {
        return;
    }
    const off_t written = ::lseek(temporary_, 0, SEEK_CUR);
    if (written < 0) {
        return;
    }
    // Without it the file system reserves and later allocates each page as
    // it is written. A file system that cannot, or a disk without the room
    // (the output may well come out shorter), changes nothing; what a failed
    // attempt took is given back with the rest at commit().
    roomTaken_ = true;
    [[maybe_unused]] const int taken =
        ::fallocate(temporary_, 0, written + static_cast<off_t>(pending_.size()), static_cast<off_t>(bytes));
}

// Makes the new content durable, gives it the file's name and makes the name
// durable, so that a power cut leaves either the old file or the new one.
bool OutputFile::replaceFile()
{
    if (roomTaken_) {  // the room taken and not written goes
        const off_t written = ::lseek(temporary_, 0, SEEK_CUR);
        if (written < 0 || ::ftruncate(temporary_, written) != 0) {
            return fail(std::strerror(errno));
        }
    }
    if (::fsync(temporary_) != 0) {
        return fail(std::strerror(errno));
    }
    const std::string folder = folderOf(path_);
    if (temporaryName_.empty()) {
        // An unnamed file gets a name of its own first: linkat() cannot
        // replace a file, rename() can.
        const std::string self = "/proc/self/fd/" + std::to_string(temporary_);
        for (int attempt = 0; temporaryName_.empty(); ++attempt) {
            std::string name = temporaryNameIn(folder);
            int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT) {  // no /proc: the way that needs privileges
                linked = ::linkat(temporary_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            }
            if (linked == 0) {
                temporaryName_ = std::move(name);
                setTemporaryFileToRemove(temporaryName_.c_str());
            } else if (errno != EEXIST || attempt == 100) {
                return fail(std::string("cannot give the new content a name: ") + std::strerror(errno));
            }
        }
    }
    const int descriptor = temporary_;
    temporary_ = -1;
    if (::close(descriptor) != 0) {
        return fail(std::strerror(errno));
    }
    if (::rename(temporaryName_.c_str(), path_.c_str()) != 0) {
        return fail(std::strerror(errno));
    }
    setTemporaryFileToRemove(nullptr);
    temporaryName_.clear();
    committed_ = true;
    if (!syncFolder(folder)) {
        return fail(std::string("the new content may not survive a power cut: ") + std::strerror(errno));
    }
    return true;
}

bool OutputFile::commit()
{
    if (!error_.empty() || committed_) {
        return error_.empty();
    }
    if (holding_) {
        return copyHeldToStream();
    }
    if (!flush()) {
        return false;
    }
    return !replacesFile() || replaceFile();
}

bool OutputFile::finish(bool runSucceeded)
{
    if (runSucceeded) {
        return commit();
    }
    return replacesFile() || holding_ ? true : flush();
}

}  // namespace harvela::cli
