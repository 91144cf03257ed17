// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The menu on phone and tablet window shapes: the main panel, the settings and the achievements
// shrink to fit a narrow window and keep their own size on a wide one.
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "tests/menu/menu_fixture.h"

namespace skyway::test {
namespace {

struct ScreenFitTest : MenuTest {
    engine::NullWindow& window() { return static_cast<engine::NullWindow&>(game.engine().window()); }
    engine::UiRect bounds(const std::string& path) { return engine::screenRectOf(*find(path)); }
    float scale(const std::string& path) { return find(path)->transform().localScale().x; }
};

TEST_F(ScreenFitTest, PanelsShrinkToNarrowWindowsAndKeepTheirSizeOnWideOnes) {
    answeredBefore();
    boot();
    ASSERT_EQ(scene(), "home");
    struct Case {
        glm::ivec2 size;
        bool narrow;  // too narrow for the 1280-unit layout at its own size
    };
    const Case cases[] = {{{1080, 1080}, true}, {{1024, 768}, true}, {{2340, 1080}, false}, {{1280, 720}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        window().resize(c.size);
        game.frames(120);  // settles, then holds still
        const float w = static_cast<float>(c.size.x);
        EXPECT_GE(bounds("Canvas/MainPanel/Store").min.x, 0);
        EXPECT_LE(bounds("Canvas/MainPanel/Quit").max.x, w);
        // On a narrow window the canvas itself fits the layout in, so the panel need not shrink
        // further; the bounds above are what the player sees.
        if (c.narrow) EXPECT_LE(scale("Canvas/MainPanel"), 1.011f) << "never bigger than its own size";
        else EXPECT_NEAR(scale("Canvas/MainPanel"), 1, 0.011f) << "never bigger than its own size";
        const float settled = scale("Canvas/MainPanel");
        game.frames(10);
        EXPECT_EQ(scale("Canvas/MainPanel"), settled) << "it holds still once settled";

        for (const char* dialog : {"Settings", "Achievements"}) {
            ASSERT_TRUE(click(std::string("Canvas/MainPanel/") + dialog));
            game.frames(120);
            const std::string panel = std::string("Canvas/") + dialog + "Panel/Panel";
            EXPECT_GE(bounds(panel).min.x, 0) << dialog;
            EXPECT_LE(bounds(panel).max.x, w) << dialog;
            ASSERT_TRUE(click(std::string("Canvas/") + dialog + "Panel/Panel/" + (dialog == std::string("Settings") ? "Back" : "Close")));
        }
    }
}

}  // namespace
}  // namespace skyway::test
