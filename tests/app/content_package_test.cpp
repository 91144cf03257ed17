// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The game on content that is nowhere on disk, as on a phone where it is inside the app package:
// the content folder names a place that does not exist and every piece of content is served from
// memory through readAsset's source. A read that goes round readAsset (a stream, a size or existence
// check on the file itself) finds nothing there and shows up as a console error or warning.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/asset_file.h"
#include "engine/ui/ui_system.h"
#include "src/gameplay/autopilot.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;
using skyway::test::HeadlessGame;
using skyway::test::TempFolder;

// The shipped content, read on request (and remembered) from the source tree, under a made-up root.
class MemoryPackage {
public:
    explicit MemoryPackage(fs::path root) : root_(std::move(root)) {}

    std::optional<std::vector<std::uint8_t>> read(const fs::path& file) {
        const fs::path relative = file.lexically_normal().lexically_relative(root_);
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        std::lock_guard lock(mutex_);
        asked_.insert(relative.generic_string());
        const fs::path source = fs::path(SKYWAY_ASSETS_DIR) / relative;
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) return std::nullopt;
        std::ifstream in(source, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The first folder of every piece of content asked for ("fonts", "levels", ...).
    std::set<std::string> foldersAsked() {
        std::lock_guard lock(mutex_);
        std::set<std::string> folders;
        for (const std::string& path : asked_) folders.insert(path.substr(0, path.find('/')));
        return folders;
    }

private:
    fs::path root_;
    std::mutex mutex_;
    std::set<std::string> asked_;
};

TEST(ContentPackage, TheGameDrivesALevelAndShowsItsMenuWithContentReachedOnlyThroughReadAsset) {
    TempFolder temp;
    const fs::path root = temp / "package-not-on-disk";
    ASSERT_FALSE(fs::exists(root));
    MemoryPackage package(root);
    engine::setAssetSource([&package](const fs::path& file) { return package.read(file); });
    struct Restore {
        ~Restore() { engine::setAssetSource(nullptr); }
    } restore;

    {
        HeadlessGame game({}, root);
        skyway::registerGameScenes(game.engine().scenes());
        skyway::startLevelAfterBoot({0, 0, 0});
        skyway::startAutopilot(game.engine());
        skyway::Autopilot::result.reset();
        game.engine().scenes().loadScene("boot");
        ASSERT_TRUE(game.runUntil([] { return skyway::Autopilot::result.has_value(); }, 60 * 180));
        EXPECT_TRUE(skyway::Autopilot::result->complete) << skyway::Autopilot::result->reason;

        game.engine().scenes().loadScene("home");
        game.frames(120);
        EXPECT_EQ(game.engine().scenes().activeSceneName(), "home");
        // A headless run draws no text; a window would draw the menu in the default font.
        EXPECT_NE(engine::UiSystem::of(game.engine()).font(""), nullptr);

        std::vector<std::string> problems;
        for (const auto& line : game.console().lines())
            if (line.level != engine::LogLevel::Info) problems.push_back(line.text);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    const std::set<std::string> asked = package.foldersAsked();
    for (const char* folder : {"settings", "fonts", "ui", "scenes", "levels", "vehicles", "sounds", "models"})
        EXPECT_TRUE(asked.count(folder)) << "nothing was read from " << folder << "/ ("
                                         << ::testing::PrintToString(asked) << ")";
}

// The same source answers for what is not there, and holds to each reader's size limit.
TEST(ContentPackage, ASourceSaysMissingAndTooLargeAsTheFilesDo) {
    engine::setAssetSource([](const fs::path& file) -> std::optional<std::vector<std::uint8_t>> {
        if (file == "/pkg/ten.bin") return std::vector<std::uint8_t>(10, 'x');
        return std::nullopt;
    });
    EXPECT_TRUE(engine::assetExists("/pkg/ten.bin"));
    EXPECT_FALSE(engine::assetExists("/pkg/other.bin"));
    EXPECT_EQ(engine::readAsset("/pkg/ten.bin", 10).bytes.size(), 10u);
    EXPECT_EQ(engine::readAsset("/pkg/ten.bin", 9).problem, engine::AssetProblem::TooLarge);
    EXPECT_EQ(engine::readAsset("/pkg/other.bin", 9).problem, engine::AssetProblem::Missing);
    engine::setAssetSource(nullptr);
    EXPECT_FALSE(engine::assetExists("/pkg/ten.bin")) << "the files again";
}

}  // namespace
