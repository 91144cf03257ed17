// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Pointer and touch routing on the real frame loop: who takes a press, when a release is a click,
// presses that turn into drags, several fingers, script clicks by id, and the widget list.
#include "tests/ui/ui_fixture.h"

using namespace engine;
using skyway::test::UiTest;

namespace {

struct RoutingTest : UiTest {
    Button* start = nullptr;
    Button* locked = nullptr;
    Image* cover = nullptr;
    int plays = 0, lockedClicks = 0, behind = 0;

    void SetUp() override {
        build([this](Transform& root) {
            // A button behind the panel: presses on the panel must never reach it.
            Button* under = ui::createButton(root, "Under", "Under", ui::Place::center({300, 100}));
            under->onClick.addListener([this] { ++behind; });
            Image* panel = ui::createPanel(root, "Panel", ui::Place::center({900, 600}));
            start = ui::createButton(panel->transform(), "Play", "Play", ui::Place::center({300, 100}, {0, 150}));
            start->onClick.addListener([this] { ++plays; });
            locked = ui::createButton(panel->transform(), "Locked", "Locked", ui::Place::center({300, 100}, {0, 0}));
            locked->interactable = false;
            locked->onClick.addListener([this] { ++lockedClicks; });
            ui::createButton(panel->transform(), "Hidden", "Hidden", ui::Place::center({300, 100}, {300, -150}));
            cover = ui::createImage(panel->transform(), "Cover", ui::Place::center({200, 200}, {300, -150}), {1, 0, 0, 0.5f});
        });
    }
};

TEST_F(RoutingTest, AReleaseOverThePressedButtonClicksOnce) {
    tap(middle(*start));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(behind, 0);

    // Pressed on the button, released beside it: no click, and the press look goes away.
    const glm::vec2 on = middle(*start);
    play("+1 pointer_down " + xy(on) + "\n+3 pointer_move " + xy(on + glm::vec2(400, 0)));
    EXPECT_TRUE(start->pressed());
    play("+1 pointer_up " + xy(on + glm::vec2(400, 0)));
    EXPECT_FALSE(start->pressed());
    EXPECT_EQ(plays, 1);

    // Pressed beside it, released over it: no click either.
    play("+1 pointer_down " + xy(on + glm::vec2(400, 0)) + "\n+2 pointer_up " + xy(on));
    EXPECT_EQ(plays, 1);
}

TEST_F(RoutingTest, ButtonsLookHoveredPressedAndLocked) {
    Graphic* look = start->gameObject().getComponent<Image>();
    play("+1 pointer_move " + xy(middle(*start)));
    game.frames(20);
    EXPECT_TRUE(start->hovered());
    EXPECT_EQ(look->stateTint, start->highlightedColor);
    play("+1 pointer_down " + xy(middle(*start)));
    game.frames(20);
    EXPECT_EQ(look->stateTint, start->pressedColor);
    play("+1 pointer_up " + xy(middle(*start)) + "\n+2 pointer_move 5 5");
    game.frames(20);
    EXPECT_FALSE(start->hovered());
    EXPECT_EQ(look->stateTint, start->normalColor);
    game.frames(20);
    EXPECT_EQ(locked->gameObject().getComponent<Image>()->stateTint, locked->disabledColor);
}

TEST_F(RoutingTest, TheTopmostThingUnderThePointerDecides) {
    // The locked button takes the press (it is the topmost) but does nothing, nor does what's below.
    tap(middle(*locked));
    EXPECT_EQ(lockedClicks, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(ui().pressTargetAt(middle(*locked)), nullptr);

    // An image that catches the pointer covers the button under it...
    GameObject* hidden = game.world().findByPath("Canvas/Panel/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(ui().pressTargetAt(middle(*hidden)), nullptr);
    // ...until it lets the pointer through.
    cover->raycastTarget = false;
    game.frames(1);
    EXPECT_EQ(ui().pressTargetAt(middle(*hidden)), hidden->getComponent<Button>());

    // A hidden panel takes nothing; the button behind it is reachable again.
    game.world().findByPath("Canvas/Panel")->setActive(false);
    tap({640, 360});
    EXPECT_EQ(behind, 1);
}

TEST_F(RoutingTest, ScriptClicksByIdAndTheListOfPressableWidgets) {
    EXPECT_EQ(ui().pressableWidgetIds(), (std::vector<std::string>{"Canvas/Panel/Play"}))
        << "Under is behind the panel, Locked not pressable, Hidden covered";
    play("+1 click Canvas/Panel/Play");
    EXPECT_EQ(plays, 1);

    // Clicks on what a player couldn't press fail with a console error and change nothing.
    game.console().clear();
    play("+1 click Canvas/Panel/Locked\n+2 click Canvas/Panel/Hidden\n+3 click Canvas/Nothing");
    EXPECT_EQ(lockedClicks, 0);
    EXPECT_EQ(errors(), 3);

    locked->interactable = true;
    game.frames(1);
    EXPECT_EQ(ui().pressableWidgetIds(), (std::vector<std::string>{"Canvas/Panel/Play", "Canvas/Panel/Locked"}));
    EXPECT_TRUE(ui().click("Canvas/Panel/Locked"));
    EXPECT_EQ(lockedClicks, 1);
}

TEST_F(RoutingTest, NothingIsPressedWhileSomethingElseCoversTheInterface) {
    // A full-screen advert hands the renderer its own list while it plays.
    UiDrawList advert;
    Renderer& renderer = game.engine().renderer();
    play("+1 pointer_down " + xy(middle(*start)));
    ASSERT_TRUE(start->pressed());
    renderer.setUiDrawList(&advert);
    play("+1 pointer_up " + xy(middle(*start)) + "\n+3 pointer_down " + xy(middle(*start)) + "\n+4 pointer_up " +
         xy(middle(*start)));
    EXPECT_FALSE(start->pressed());
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(ui().pressableWidgetIds().empty());
    EXPECT_FALSE(ui().click("Canvas/Panel/Play"));
    renderer.setUiDrawList(&ui().drawList());
    tap(middle(*start));
    EXPECT_EQ(plays, 1);
}

TEST_F(RoutingTest, FingersArePointersOfTheirOwnAndHoldButtonsTogether) {
    int downs = 0, ups = 0;
    locked->interactable = true;
    for (Button* b : {start, locked}) {
        b->onPointerDownEvent.addListener([&] { ++downs; });
        b->onPointerUpEvent.addListener([&] { ++ups; });
    }
    play("+1 touch_begin 0 " + xy(middle(*start)) + "\n+2 touch_begin 1 " + xy(middle(*locked)));
    EXPECT_TRUE(start->pressed());
    EXPECT_TRUE(locked->pressed());
    EXPECT_EQ(downs, 2);
    play("+1 touch_end 0 " + xy(middle(*start)));
    EXPECT_FALSE(start->pressed());
    EXPECT_TRUE(locked->pressed()) << "the other finger still holds its button";
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(lockedClicks, 0);
    // The held button is switched off under the finger: its hold ends, and no click follows.
    locked->gameObject().setActive(false);
    game.frames(1);
    EXPECT_EQ(ups, 2);
    locked->gameObject().setActive(true);
    play("+1 touch_end 1 " + xy(middle(*locked)));
    EXPECT_EQ(lockedClicks, 0);

    // A tap that begins and ends within one frame still clicks.
    play("+1 touch_begin 2 " + xy(middle(*start)) + "\n+1 touch_end 2 " + xy(middle(*start)));
    EXPECT_EQ(plays, 2);
}

}  // namespace
