// SPDX-License-Identifier: Apache-2.0
// Each scratch folder is a new one of its own, and nothing of it is left
// after it goes, files and folders inside included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scratch_folder.h"

namespace harvela {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, IsANewFolderOfItsOwnGoneWithEverythingInIt)
{
    fs::path first;
    fs::path second;
    {
        const ScratchFolder one;
        const ScratchFolder two;
        first = one.path();
        second = two.path();
        EXPECT_NE(first, second);
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        EXPECT_TRUE(fs::equivalent(first.parent_path(), fs::temp_directory_path()));

        std::ofstream(one.file("written")) << "bytes";
        fs::create_directory(first / "inner");
        std::ofstream((first / "inner" / ".hidden").string()) << "bytes";
        EXPECT_TRUE(fs::exists(one.file("written")));
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace harvela
