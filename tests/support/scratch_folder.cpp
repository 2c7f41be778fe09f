// SPDX-License-Identifier: Apache-2.0
#include "scratch_folder.h"

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <system_error>
#include <vector>

namespace harvela {

ScratchFolder::ScratchFolder()
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "harvela-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp picks the name and makes the folder in one step, so no other run can take it.
    if (mkdtemp(name.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
    }
    path_ = name.data();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace harvela
