// SPDX-License-Identifier: Apache-2.0
#pragma once

// One input of a run: a named file, or standard input for "-".

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace harvela::cli {

class InputFile {
public:
    // Opens the file; "-" is standard input. Check error() before reading.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The name used in messages: the path, or "(standard input)".
    const std::string& name() const { return name_; }
    // Why the file cannot be read, or empty.
    const std::string& error() const { return error_; }
    // The message for error(), naming the input.
    std::string failure() const;
    // The size of a regular file, for the progress line.
    std::optional<std::uint64_t> regularFileSize() const { return size_; }

    // Appends up to maxBytes to buffer; 0 at the end. On a read error it
    // sets error() and returns 0.
    std::size_t readInto(std::string& buffer, std::size_t maxBytes);
    // Reads up to maxBytes into the memory at into, as readInto does.
    std::size_t read(char* into, std::size_t maxBytes);

private:
    std::string name_;
    std::string error_;
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    bool closed_ = false;  // standard input, which the program was started without
    std::optional<std::uint64_t> size_;
    // Where read() puts the bytes before they are appended: growing the
    // caller's string by maxBytes first would zero, and so touch, every page
    // of it, even for a one-line input.
    std::unique_ptr<char[]> readArea_;
    std::size_t readAreaSize_ = 0;
};

// The device and inode of a path ("-": standard input), if it is a regular
// file: only a regular file read and written at once loses text; a terminal
// or /dev/null may well be both.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> identityOf(const std::string& path);

}  // namespace harvela::cli
