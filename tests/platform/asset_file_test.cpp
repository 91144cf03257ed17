// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Reading one piece of content whole: what comes back for a file, and the reason when nothing does.
#include "engine/platform/asset_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetProblem;
using skyway::test::TempFolder;

// Builds a few small files and a folder in a temporary place, then reads each path in a table
// through `readAsset` and compares the problem, the bytes and the wording of the reason. The table
// adds Linux device paths for cases that ordinary files can't give. The test therefore needs a
// system that has `/dev` and `/proc`.
TEST(AssetFile, ReadsAFileWholeOrSaysWhyNot) {
    TempFolder temp;
    // The stream is a temporary, so it is closed and its bytes written out by the end of the
    // statement, before anything reads the file.
    std::ofstream(temp / "ten.bin", std::ios::binary) << "0123456789";
    std::ofstream(temp / "empty.bin", std::ios::binary);
    fs::create_directory(temp / "folder");

    struct Case {
        const char* name;
        fs::path file;
        size_t limit;
        AssetProblem problem;
        std::string bytes;  // what a read that works gives
        const char* error;  // a part of the reason when it does not
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. `/dev/zero` never
    // ends, so the reader must stop by counting what it has read. `/proc/self/mem` can be opened,
    // but reading it from address 0 fails.
    const Case cases[] = {
        {"a file under its limit", temp / "ten.bin", 64, AssetProblem::None, "0123456789", ""},
        {"a file of exactly its limit", temp / "ten.bin", 10, AssetProblem::None, "0123456789", ""},
        {"an empty file", temp / "empty.bin", 10, AssetProblem::None, "", ""},
        {"a file one byte over its limit", temp / "ten.bin", 9, AssetProblem::TooLarge, "", "is larger than 9 bytes"},
        {"no such file", temp / "nothing.json", 10, AssetProblem::Missing, "", "is missing"},
        {"a path through a file", temp / "ten.bin" / "inside", 10, AssetProblem::Missing, "", "is missing"},
        {"a folder", temp / "folder", 10, AssetProblem::Folder, "", "is a folder, not a file"},
        {"a file that cannot be read", "/proc/self/mem", 10, AssetProblem::Unreadable, "", "cannot be read"},
        {"a stream with no end", "/dev/zero", 1 << 20, AssetProblem::TooLarge, "", "is larger than 1 MiB"},
        {"a stream that ends at once", "/dev/null", 10, AssetProblem::None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::AssetBytes read = engine::readAsset(c.file, c.limit);
        EXPECT_EQ(read.problem, c.problem) << read.error;
        EXPECT_EQ(static_cast<bool>(read), c.problem == AssetProblem::None);
        EXPECT_EQ(std::string(read.text()), c.bytes);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

}  // namespace
