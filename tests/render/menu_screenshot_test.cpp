// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The menu as a player sees it on the real renderer: after the first run's two questions the main
// panel's buttons are on screen in their colours.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/render/gl_game.h"

using skyway::test::Picture;
using skyway::test::TempFolder;

namespace {

TEST(MenuScreenshot, TheMainPanelIsDrawnAfterTheFirstRunQuestions) {
    TempFolder data;
    const auto file = data.path() / "menu.png";
    const auto script = data.path() / "first-run.script";
    // The first visit of the menu also opens the daily reward's calendar: the player closes it.
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n@6 click Canvas/PolicyPanel/Panel/Accept\n"
                             "@9 click Canvas/DailyRewardsPanel/Dialog/Panel/Close\n";
    std::string output;
    const int code = skyway::test::runSkyway("--frames 30 --script " + script.string() + " --screenshot " + file.string() +
                                                 " --data-dir " + data.path().string(),
                                             output);
    Picture picture;
    if (!picture.load(file.string())) GTEST_SKIP() << "no window could be opened here: " << output;
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(output.find("error: Script"), std::string::npos) << output;
    ASSERT_EQ(picture.width, 1280);
    // Rows of the picture run top to bottom: Play's blue in the middle, Store's green and Quit's red
    // in the bottom row, the gold title above.
    auto near = [](glm::ivec4 pixel, glm::ivec3 rgb) {
        return std::abs(pixel.r - rgb.r) < 24 && std::abs(pixel.g - rgb.g) < 24 && std::abs(pixel.b - rgb.b) < 24;
    };
    EXPECT_TRUE(near(picture.at(500, 350), {41, 143, 255})) << "Play";
    EXPECT_TRUE(near(picture.at(70, 600), {51, 189, 102})) << "Store";
    EXPECT_TRUE(near(picture.at(1220, 600), {240, 82, 82})) << "Quit";
    const glm::vec3 title = picture.meanColor(560, 70, 580, 80);
    EXPECT_GT(title.r, 200) << "gold title";
    EXPECT_GT(title.g, 150);
}

}  // namespace
