// SPDX-License-Identifier: Apache-2.0
#pragma once

// A folder of a test's own for the files it writes: made under the system's
// temporary folder (TMPDIR) with a unique name, and removed with everything
// in it when the value goes, so that runs side by side never meet.

#include <filesystem>
#include <string>

namespace harvela {

class ScratchFolder {
public:
    // Throws std::system_error when no folder can be made.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the folder, as a string for the APIs that take one.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace harvela
