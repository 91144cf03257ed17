// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The ad SDK stand-in's video overlay on the real window and GL renderer: what the player sees.
#include <filesystem>

#include <gtest/gtest.h>

#include "sdk/ads/ad_video_overlay.h"
#include "tests/render/gl_game.h"

using sdk::AdVideoOverlay;
using skyway::test::Picture;

namespace {

bool near(glm::ivec4 pixel, glm::vec4 color, int tolerance = 8) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - static_cast<int>(color[i] * 255 + 0.5f)) > tolerance) return false;
    return true;
}

TEST(AdVideoOverlayOnScreen, AVideoCoversTheGameWithItsCountdownAndCloseButton) {
    SKYWAY_GL_GAME(game);
    sdk::AdMediation::shared().reset();
    auto* overlay = game.world().createObject("AdVideoOverlay")->addComponent<AdVideoOverlay>();
    // The game's interface: a green bar across the top, under where the close button goes.
    engine::UiDrawList gameInterface;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    gameInterface.addRect({0, 0, 0, 0}, {0, h * 0.8f}, {w, h}, {0, 1, 0, 1});
    game.renderer().setUiDrawList(&gameInterface);
    overlay->showVideo("rewarded-unit", 1);
    game.frames(30);  // half the video
    ASSERT_EQ(overlay->state(), AdVideoOverlay::State::Playing);

    const auto file = std::filesystem::temp_directory_path() / "skyway-ad-overlay.png";
    ASSERT_TRUE(game.renderer().saveScreenshot(file));
    Picture picture;
    ASSERT_TRUE(picture.load(file.string()));
    std::filesystem::remove(file);
    // Picture rows run top to bottom; the close button sits in the top-right corner.
    auto at = [&](float canvasX, float canvasY) {
        return picture.at(static_cast<int>(canvasX / 1280 * picture.width),
                          static_cast<int>((1 - canvasY / 720) * picture.height));
    };
    EXPECT_TRUE(near(at(1170, 690), AdVideoOverlay::kCloseButton)) << "close button";
    EXPECT_TRUE(near(at(20, 700), AdVideoOverlay::kBackground)) << "the game's interface is covered";
    EXPECT_TRUE(near(at(300, 37), AdVideoOverlay::kProgress)) << "progress bar, watched part";
    EXPECT_FALSE(near(at(1000, 37), AdVideoOverlay::kProgress)) << "progress bar, part still to come";
    EXPECT_GT(picture.distinctColors(picture.width / 4, picture.height / 2 - 40, picture.width * 3 / 4,
                                     picture.height / 2 + 40),
              1)
        << "the countdown's text";

    overlay->Close();
    game.frames(1);
    EXPECT_EQ(game.renderer().uiDrawList(), &gameInterface);
    game.renderer().setUiDrawList(nullptr);
    sdk::AdMediation::shared().reset();
}

}  // namespace
