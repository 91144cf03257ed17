// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The showcase's widget panel end to end: a script clicks by id and the panel shows it, the
// command line lists the ids to click, and the real renderer draws the panel's type.
#include <filesystem>
#include <cstdlib>
#include <fstream>

#include <stb_image.h>

#include "src/scenes/showcase_panel.h"
#include "src/scenes/showcase_scene.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;
using skyway::test::runSkyway;
using skyway::test::TempFolder;

namespace {

struct ShowcaseTest : skyway::test::UiTest {
    skyway::ShowcasePanel* panel = nullptr;
    void SetUp() override {
        skyway::registerShowcaseScene(game.engine().scenes());
        game.engine().scenes().loadScene("showcase");
        game.frames(2);
        GameObject* object = game.world().findByPath("Canvas/Panel");
        ASSERT_NE(object, nullptr);
        panel = object->getComponent<skyway::ShowcasePanel>();
        ASSERT_NE(panel, nullptr);
    }
    std::string status() { return panel->status->text; }
};

TEST_F(ShowcaseTest, ScriptedClicksByIdReachTheParkAndThePanel) {
    play("+1 click Canvas/Panel/Play\n+3 click Canvas/Panel/Play");
    EXPECT_EQ(panel->plays, 2);
    EXPECT_EQ(status(), "Play pressed 2 times");

    play("+1 click Canvas/Panel/Shadows");
    EXPECT_FALSE(panel->sun->shadows);
    EXPECT_EQ(status(), "Shadows off");

    play("+1 click Canvas/Panel/Quality\n+3 click Canvas/Panel/Quality/List/Content/Item 0");
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 0);
    EXPECT_EQ(status(), "Quality Low");

    // The volume slider, dragged by a finger to its left end.
    auto* slider = game.world().findByPath("Canvas/Panel/Volume")->getComponent<Slider>();
    const glm::vec2 knob = middle(*slider->handleRect);
    play("+1 touch_begin 0 " + xy(knob) + "\n+2 touch_move 0 " + xy(knob - glm::vec2(500, 0)) + "\n+3 touch_end 0 " +
         xy(knob - glm::vec2(500, 0)));
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(game.engine().masterVolume(), 0);
    EXPECT_EQ(panel->volumeLabel->text, "Volume 0");

    // Cars off to the right come into reach by dragging the row.
    EXPECT_FALSE(ui().click("Canvas/Panel/Cars/Content/Car 8"));
    auto* row = game.world().findByPath("Canvas/Panel/Cars")->getComponent<ScrollRect>();
    row->setHorizontalNormalizedPosition(1);
    game.frames(1);
    play("+1 click Canvas/Panel/Cars/Content/Car 8");
    EXPECT_EQ(status(), "Car 8 chosen");
    EXPECT_EQ(errors(), 0);
}

TEST(ShowcaseCommandLine, ListWidgetsPrintsTheIdsAScriptCanClick) {
    TempFolder data;
    std::string out;
    ASSERT_EQ(runSkyway("--headless --scene showcase --list-widgets 3 --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("pressable widgets at frame 3: 7\n"), std::string::npos) << out;
    for (const char* id : {"\nCanvas/Panel/Play\n", "\nCanvas/Panel/Shadows\n", "\nCanvas/Panel/Quality\n",
                           "\nCanvas/Panel/Cars/Content/Car 1\n"})
        EXPECT_NE(out.find(id), std::string::npos) << id << out;
    EXPECT_NE(out.find("headless run: 3 frames"), std::string::npos) << "the run ends at the listed frame";

    // Listed ids drive a scripted run; one that isn't there is an error that doesn't stop it.
    const auto script = data.path() / "menu.script";
    std::ofstream(script) << "@3 click Canvas/Panel/Quality\n@5 click Canvas/Panel/Quality/List/Content/Item 2\n"
                             "@6 click Canvas/Panel/Nowhere\n";
    ASSERT_EQ(runSkyway("--headless --scene showcase --frames 10 --list-widgets 4 --script " + script.string() +
                            " --data-dir " + data.path().string(),
                        out),
              0)
        << out;
    EXPECT_NE(out.find("\nCanvas/Panel/Quality/List/Content/Item 2\n"), std::string::npos) << "the open list at frame 4\n" << out;
    EXPECT_NE(out.find("no pressable widget 'Canvas/Panel/Nowhere'"), std::string::npos) << out;
    EXPECT_NE(out.find("1 errors"), std::string::npos) << out;

    EXPECT_EQ(runSkyway("--headless --frames 5 --list-widgets 9", out), 2);
    EXPECT_EQ(runSkyway("--headless --list-widgets none", out), 2);
}

// Counts pixels of a picture region close to a colour.
int pixelsNear(const unsigned char* rgba, int width, int x0, int y0, int x1, int y1, glm::vec3 color, float tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = rgba + (size_t(y) * width + x) * 4;
            if (glm::distance(glm::vec3(p[0], p[1], p[2]) / 255.0f, color) < tolerance) ++n;
        }
    return n;
}

TEST(ShowcaseScreenshot, ThePanelAndItsTypeReachThePixels) {
    // Mesa's software driver leaves a few bytes behind at exit that a sanitizer build would report
    // as the game's leak; only these windowed runs go without leak detection.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    TempFolder data;
    const auto file = data.path() / "shot.png";
    std::string out;
    const int code = runSkyway("--scene showcase --frames 10 --screenshot " + file.string() + " --data-dir " + data.path().string(), out);
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!rgba) GTEST_SKIP() << "no window could be opened here: " << out;
    EXPECT_EQ(code, 0) << out;
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    const ui::Style& style = ui::Style::standard();
    // Rows from the top. The title band (panel x 32..512, 24..88 down from the top): light glyph
    // pixels on the dark panel, with anti-aliased edges between.
    const glm::vec3 panelOver = glm::vec3(style.panel);  // nearly opaque: close to its own colour
    const int ink = pixelsNear(rgba, w, 56, 30, 488, 84, glm::vec3(style.text), 0.12f);
    const int ground = pixelsNear(rgba, w, 56, 30, 488, 84, panelOver, 0.12f);
    const int total = (488 - 56) * (84 - 30);
    EXPECT_GT(ink, total / 20) << "glyph pixels in the title";
    EXPECT_GT(ground, total / 4) << "panel between the letters";
    EXPECT_GT(total - ink - ground, total / 50) << "smoothed glyph edges";
    // The Play button: accent blue with its white label.
    EXPECT_GT(pixelsNear(rgba, w, 60, 180, 370, 268, glm::vec3(style.accent), 0.1f), 10000);
    EXPECT_GT(pixelsNear(rgba, w, 150, 200, 290, 250, glm::vec3(1), 0.1f), 300);
    // The shadows toggle starts checked: its box is filled with the accent colour.
    const auto checkedBox = [&](const unsigned char* picture) {
        return pixelsNear(picture, w, 62, 400, 106, 444, glm::vec3(style.accent), 0.1f);
    };
    EXPECT_GT(checkedBox(rgba), 800);
    stbi_image_free(rgba);

    // A real window's run, the mouse tapping the box (window pixels from the bottom-left): unchecked.
    const auto script = data.path() / "tap.script";
    std::ofstream(script) << "@4 pointer_down 84 298\n@5 pointer_up 84 298\n";
    ASSERT_EQ(runSkyway("--scene showcase --frames 10 --script " + script.string() + " --screenshot " + file.string() +
                            " --data-dir " + data.path().string(),
                        out),
              0)
        << out;
    rgba = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_LT(checkedBox(rgba), 50);
    stbi_image_free(rgba);
}

}  // namespace
