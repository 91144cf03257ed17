// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The developers' screenshot key on the real renderer: each shot is a picture on disk under the
// next number, the number carries over between runs, and the button form skips one.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "src/gameplay/screenshot_taker.h"
#include "tests/render/gl_game.h"

using skyway::ScreenShotTaker;
using skyway::test::Picture;

namespace {

// Runs a scene with just a camera and the screenshot component, driven once by scripted key taps
// and once by a direct call. The frame loop carries the taps to the component, which writes its
// pictures into the engine's data folder and keeps its number in the preferences. The test then
// reads both places back, so the stored number has to be set before the scene loads.
TEST(ScreenShotTaker, NumbersPicturesOnDiskAcrossRunsAndTheButtonSkipsOne) {
    SKYWAY_GL_GAME(game);
    game.engine().preferences().setInt("ssNo", 4);
    ScreenShotTaker* taker = nullptr;
    game.engine().scenes().registerScene("shots", [&](engine::Scene& s) {
        auto* camera = s.createObject("Camera");
        camera->addComponent<engine::Camera>()->clearColor = {0.9f, 0.2f, 0.1f, 1};
        taker = s.createObject("Shots")->addComponent<ScreenShotTaker>();
    });
    game.engine().scenes().loadScene("shots");
    game.frames(2);
    const long now = static_cast<long>(game.engine().clock().frameCount());
    std::string error;
    // Both taps fall inside the six frames run below, and the frames between them make them two
    // presses instead of one held key.
    auto script = engine::InputScript::parse("@" + std::to_string(now + 1) + " key_tap L\n@" + std::to_string(now + 4) +
                                                 " key_tap L\n",
                                             error);
    ASSERT_TRUE(script) << error;
    game.engine().setInputScript(std::move(*script));
    game.frames(6);
    const auto folder = game.engine().dataFolder();
    auto file = [&](int n) { return (folder / (std::to_string(n) + ".png")).string(); };
    for (int n : {4, 5}) {
        Picture shot;
        ASSERT_TRUE(shot.load(file(n))) << n << ".png was not written";
        EXPECT_EQ(shot.width, game.window().size().x) << "at screen resolution";
        // The clear colour's red of 0.9 is about 230 of 255, so a black or unwritten picture
        // cannot pass 180.
        EXPECT_GT(shot.at(shot.width / 2, shot.height / 2).r, 180) << "what the camera drew";
    }
    EXPECT_EQ(game.engine().preferences().getInt("ssNo"), 6);

    // The number is 6 after the two taps; this call stores 7 and writes 7.png before it returns,
    // with no frame run in between.
    taker->TakeScreenShot();
    Picture button;
    EXPECT_TRUE(button.load(file(7))) << "7.png was not written";
    EXPECT_FALSE(std::filesystem::exists(folder / "6.png")) << "the button takes the stored number plus one";
    EXPECT_EQ(game.engine().preferences().getInt("ssNo"), 7);
}

}  // namespace
