// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where a run's output goes.
//
// A regular file named with -o is written as an unnamed temporary file in the
// same folder, made durable and renamed over the file only when the whole run
// has succeeded: a failed or interrupted run leaves the named file as it was.
// The new content keeps the file's owner, group and permissions (never its
// set-user-ID or set-group-ID bits); a file with other hard links is refused
// unless breaking them was asked for, as the other names would keep the old
// text.
//
// Everything else is a stream written through a descriptor: standard output,
// a path that names an open descriptor (/dev/stdout, /dev/fd/N, ...), which is
// written through that descriptor and so keeps its append mode, and a device,
// terminal or named pipe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/input_file.h"

namespace harvela::cli {

class OutputFile {
public:
    enum class Delivery {
        AsItComes,   // a stream gets each piece as soon as it is written
        AllOrNothing  // a stream gets everything at commit(), or nothing
    };

    // Standard output.
    explicit OutputFile(Delivery delivery);
    // The file at path. Check error() before writing.
    OutputFile(const std::string& path, Delivery delivery, bool breakLinks = false);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Why the output failed (opening, writing, renaming), or empty.
    const std::string& error() const { return error_; }
    // The name used in messages.
    const std::string& name() const { return name_; }

    // The regular file this output writes into or replaces, if any: it must
    // not also be read.
    std::optional<FileIdentity> regularFile() const { return regularFile_; }
    // True when a file is replaced at commit(); false for a stream.
    bool replacesFile() const { return !path_.empty(); }
    // The descriptor of a stream, or -1 when a file is replaced.
    int streamDescriptor() const { return stream_; }

    // Tells that about bytes more are coming, so that a replacement file can
    // have its room on disk taken at once rather than page by page; a hint
    // only, which changes nothing of what is written.
    void expect(std::uint64_t bytes);
    // False once anything has failed; later writes do nothing.
    bool write(std::string_view bytes);
    // Sends what has been gathered to a stream that gets its output as it
    // comes, for output that someone may be waiting for.
    bool sendGathered();
    // Delivers the output: flushes, and renames the temporary file over the
    // named one or copies the held output to the stream. False on failure.
    bool commit();
    // Ends a run: commits after success; after a failure only output that
    // goes out as it comes is flushed, and a replaced file stays as it was.
    bool finish(bool runSucceeded);

private:
    void openStream(int descriptor, bool owned, Delivery delivery);
    void openReplacement(const std::string& resolved, bool breakLinks);
    bool flush();
    bool writeAll(int descriptor, std::string_view bytes);
    bool fail(const std::string& what);
    bool copyHeldToStream();
    bool replaceFile();

    std::string name_;           // for messages
    std::string path_;           // the regular file replaced at commit(), or empty
    int stream_ = -1;            // a stream's descriptor
    bool ownsStream_ = false;
    bool holding_ = false;       // a stream's output held back until commit()
    int temporary_ = -1;         // the replacement of path_, or a stream's held output
    std::string temporaryName_;  // a named temporary file beside path_, while it exists
    bool committed_ = false;
    bool roomTaken_ = false;     // the replacement may end in room taken and not written
    std::optional<FileIdentity> regularFile_;
    std::string pending_;
    std::string error_;
};

}  // namespace harvela::cli
