// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Menus without a pointer: the focus moved by keys and a controller through the real frame loop,
// pressing, panels opening and closing, Back, sliders, drop-downs and scroll areas.
#include <algorithm>
#include <map>

#include "engine/ui/navigation.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;
using skyway::test::UiTest;

namespace {

// Drives the menus by short input scripts and reads the result back as the focused object's name
// and a click count per button. Buttons made by button() are counted; other widgets are checked
// through their own values.
struct NavigationTest : UiTest {
    // Reading a name with [] adds it with a count of 0, so a test that checks clicks.empty() must
    // do so before it looks up any name.
    std::map<std::string, int> clicks;
    UiNavigation& nav() { return UiNavigation::of(game.engine()); }
    std::string focusedName() {
        Selectable* f = nav().focused();
        return f ? f->gameObject().name : "<none>";
    }
    // The position is the button's offset from its parent's centre, with y upwards. The listener
    // keeps its own copy of the name, because the reference may be to a temporary string.
    Button* button(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size = {160, 90}) {
        Button* b = ui::createButton(parent, name, name, ui::Place::center(size, at));
        b->onClick.addListener([this, name] { ++clicks[name]; });
        return b;
    }
    // The +n in a script counts frames from the start of that play() call, so each tap is a script
    // of its own that lands on its first frame.
    void key(const std::string& k) { play("+1 key_tap " + k); }
    void pad(const std::string& b) { play("+1 pad_tap " + b); }
};

TEST_F(NavigationTest, ArrowsMoveToTheNearestButtonOnScreenAndReturnPressesIt) {
    // The columns are centred at x -250, 0 and 250, the rows at y 100 and -40, and the wide button
    // at y -200.
    build([&](Transform& root) {
        // A1 B1 C1 / A2 B2 C2 / one wide button below.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                button(root, std::string(1, char('A' + col)) + std::to_string(row + 1), {-250.0f + 250 * col, 100.0f - 140 * row});
        // Spans -350 to 350, so it lies below all three columns and can be reached by Down from
        // any of them.
        button(root, "Wide", {0, -200}, {700, 90});
    });
    EXPECT_EQ(focusedName(), "A1") << "the first widget holds the focus from the start";
    EXPECT_FALSE(nav().ringShown());
    key("Right");
    EXPECT_TRUE(nav().ringShown());
    EXPECT_EQ(focusedName(), "A1") << "the first arrow only shows where the focus is";

    // Each step starts where the one before ended. Up from Wide shows that the choice goes by
    // position and not by history: the focus came from C2 but goes to B2, whose centre is at x 0
    // like that of Wide.
    const std::pair<const char*, const char*> steps[] = {
        {"Right", "B1"}, {"Right", "C1"}, {"Right", "C1"},  // no wrapping past the edge
        {"Down", "C2"},  {"Down", "Wide"}, {"Down", "Wide"},
        {"Up", "B2"},    // the one straight above the middle of the wide button
        {"Left", "A2"},  {"Up", "A1"},     {"Down", "A2"},
    };
    for (const auto& [k, expected] : steps) {
        key(k);
        EXPECT_EQ(focusedName(), expected) << "after " << k;
    }

    // The ring goes round the focused button, drawn last, over everything.
    const UiRect ring = nav().ringRect();
    const UiRect a2 = screenRectOf(*game.world().findByPath("Canvas/A2"));
    // The ring must stand outside the button on its edges, yet be less than 40 pixels wider in
    // all, so that it fits this button and not a larger one.
    EXPECT_LT(ring.min.x, a2.min.x);
    EXPECT_GT(ring.max.y, a2.max.y);
    EXPECT_LT(ring.width() - a2.width(), 40);
    const UiDrawList& list = ui().drawList();
    ASSERT_FALSE(list.commands.empty());
    // Shapes and glyphs of the widgets use the atlas texture; a last command without a texture is
    // therefore the ring.
    EXPECT_EQ(list.commands.back().texture, nullptr) << "plain colour";

    // Return and the controller's A press the same focused button, so its count goes from 1 to 2.
    key("Return");
    EXPECT_EQ(clicks["A2"], 1);
    pad("A");
    EXPECT_EQ(clicks["A2"], 2);

    // The mouse hides the ring and keeps the focus.
    tap(middle(*game.world().findByPath("Canvas/C1")));
    EXPECT_EQ(clicks["C1"], 1);
    EXPECT_FALSE(nav().ringShown());
    // A hidden ring reports an empty rectangle instead of its last place.
    EXPECT_EQ(nav().ringRect(), UiRect{});
    EXPECT_EQ(focusedName(), "A2");
}

TEST_F(NavigationTest, TabGoesThroughTheButtonsInOrderBothWays) {
    build([&](Transform& root) {
        // Tab follows the order in which the buttons are made, not their places: Three is below
        // the others and still comes after Two.
        button(root, "One", {-300, 0});
        button(root, "Two", {0, 0});
        Button* off = button(root, "Off", {300, 0});
        off->interactable = false;  // skipped
        button(root, "Three", {0, -200});
    });
    // Unlike the first arrow, the first Tab moves at once. From One the four taps give Two, Three,
    // One, Two, so Tab also wraps from the last button to the first.
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        key("Tab");
        seen.push_back(focusedName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Two", "Three", "One", "Two"}));
    // Shift goes down a frame before Tab and comes up a frame after it, so it is surely held when
    // Tab arrives. The focus steps back from Two to One.
    play("+1 key_down LeftShift\n+2 key_tap Tab\n+3 key_up LeftShift");
    EXPECT_EQ(focusedName(), "One");
}

TEST_F(NavigationTest, APanelOpensOnItsFirstButtonAndClosingGivesTheFocusBack) {
    GameObject* dialog = nullptr;
    int quitAsked = 0;
    build([&](Transform& root) {
        GameObject* main = ui::createRect(root, "Main", ui::Place::fill());
        auto* mainPanel = main->addComponent<UiPanel>();
        mainPanel->onBack.addListener([&] { ++quitAsked; });
        button(main->transform(), "Play", {0, 150});
        Button* settings = button(main->transform(), "Settings", {0, 0});
        button(main->transform(), "Store", {0, -150});

        // Made after Main under the same parent, so the dialog and its backdrop lie over the main
        // buttons.
        dialog = ui::createRect(root, "Dialog", ui::Place::fill());
        ui::createBackdrop(dialog->transform(), "Backdrop");
        Image* box = ui::createPanel(dialog->transform(), "Box", ui::Place::center({700, 300}));
        button(box->transform(), "Low", {-200, 0});
        Button* high = button(box->transform(), "High", {0, 0});
        button(box->transform(), "Close", {200, 0})->onClick.addListener([&] { dialog->setActive(false); });
        auto* panel = dialog->addComponent<UiPanel>();
        // High is the second button made, so opening on it shows that firstSelected wins over the
        // plain order, which would give Low.
        panel->firstSelected = high;
        panel->onBack.addListener([&] { dialog->setActive(false); });
        dialog->setActive(false);
        // The listeners reach dialog by reference, which holds because the variable lives until
        // the test ends.
        settings->onClick.addListener([&] { dialog->setActive(true); });
    });
    EXPECT_EQ(focusedName(), "Play");
    // The first Down only shows the ring; the second moves from Play to Settings.
    key("Down");
    key("Down");
    EXPECT_EQ(focusedName(), "Settings");
    key("Return");
    // The press opens the dialog, and one more frame runs before the focus is read, so that the
    // new panel can take it.
    game.frames(1);
    EXPECT_EQ(focusedName(), "High") << "the panel's own first";
    // Behind the backdrop nothing can be reached.
    for (const char* k : {"Up", "Up", "Left", "Left", "Down"}) key(k);
    // High is in the middle with Low to its left. Up and Down find nothing in the row, the second
    // Left finds no further button, and Play and Store above and below stay out of reach.
    EXPECT_EQ(focusedName(), "Low");

    key("Escape");
    EXPECT_FALSE(dialog->activeSelf()) << "Escape ran the dialog's Back";
    EXPECT_EQ(focusedName(), "Settings") << "back where it was";
    // One Escape goes to the topmost panel only; if it went on to Main this would already be 1.
    EXPECT_EQ(quitAsked, 0);

    // Opened again it starts on its first again; a controller's B backs out too.
    key("Return");
    game.frames(1);
    // Low was focused when the dialog closed, but a panel doesn't remember that: it opens on
    // firstSelected each time.
    EXPECT_EQ(focusedName(), "High");
    pad("B");
    EXPECT_FALSE(dialog->activeSelf());
    // With the dialog closed, Escape and the controller's Back each reach the main panel, one
    // request apiece.
    key("Escape");
    pad("Back");
    EXPECT_EQ(quitAsked, 2) << "the main panel's Back";
}

TEST_F(NavigationTest, PanelsWhoseKeysDriveOrTypeKeepThemButStillGoBack) {
    GameObject* hud = nullptr;
    UiPanel* panel = nullptr;
    int backs = 0;
    build([&](Transform& root) {
        hud = ui::createRect(root, "Hud", ui::Place::fill());
        button(hud->transform(), "Pause", {-300, 0});
        button(hud->transform(), "Nitro", {300, 0});
        panel = hud->addComponent<UiPanel>();
        // Such a panel still gets a focused button, but arrows, Return and the D-pad leave it
        // alone and no ring shows. Back is separate and still works.
        panel->navigable = false;
        panel->onBack.addListener([&] { ++backs; });
    });
    EXPECT_EQ(focusedName(), "Pause");
    for (const char* k : {"Right", "Right", "Return"}) key(k);
    pad("DPadRight");
    EXPECT_EQ(focusedName(), "Pause") << "arrows drive here";
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(nav().ringRect(), UiRect{});
    key("Escape");
    EXPECT_EQ(backs, 1);

    // A key pad that types: the keyboard is its own; a controller still moves and backs out.
    panel->navigable = true;
    // Typing takes more from the keyboard than navigable = false did: Escape is kept too, so backs
    // stays at 1 below.
    panel->keyboardTyping = true;
    for (const char* k : {"Right", "Right", "Return", "Escape"}) key(k);
    EXPECT_EQ(focusedName(), "Pause");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(backs, 1);
    // The first push only shows the ring, as the keys before it did nothing; the second moves from
    // Pause to Nitro.
    pad("DPadRight");
    pad("DPadRight");
    pad("A");
    pad("B");
    EXPECT_EQ(focusedName(), "Nitro");
    EXPECT_EQ(clicks["Nitro"], 1);
    EXPECT_EQ(backs, 2);
}

TEST_F(NavigationTest, SlidersMoveByATenthAlongTheirTrackAndDropDownsPickByKeys) {
    Slider* volume = nullptr;
    Dropdown* language = nullptr;
    build([&](Transform& root) {
        // The range is 0 to 1, so one key press moves the value by 0.1.
        volume = ui::createSlider(root, "Volume", ui::Place::center({600, 60}, {0, 200}), 0, 1, 0.5f);
        language = ui::createDropdown(root, "Language", ui::Place::center({400, 90}, {0, 50}),
                                      {"English", "Français", "Español", "Italiano", "Deutsch"}, 1);
        button(root, "Back", {0, -250});
    });
    EXPECT_EQ(focusedName(), "Volume");
    key("Right");  // shows the ring
    key("Right");
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5f);
    // Left and Right belong to a focused slider and don't move the focus. Six steps of 0.1 from
    // 0.6 reach the left end.
    for (int i = 0; i < 6; ++i) key("Left");
    EXPECT_FLOAT_EQ(volume->value(), 0) << "clamped at the end";

    key("Down");
    EXPECT_EQ(focusedName(), "Language");
    key("Return");
    game.frames(1);
    ASSERT_TRUE(language->isExpanded());
    // Options are numbered from 0, so Item 1 is the second one, Français, which was chosen at the
    // start.
    EXPECT_EQ(focusedName(), "Item 1") << "the chosen option";
    key("Down");
    key("Down");
    EXPECT_EQ(focusedName(), "Item 3");
    key("Down");
    key("Down");
    key("Down");
    // Three presses from Item 3 stop at Item 4, the last of five. The Back button further down the
    // screen isn't reached while the list is open.
    EXPECT_EQ(focusedName(), "Item 4") << "the list's end; nothing outside the open list";
    key("Return");
    game.frames(1);
    EXPECT_EQ(language->value(), 4);
    EXPECT_FALSE(language->isExpanded());
    EXPECT_EQ(focusedName(), "Language") << "back on the drop-down";

    // Escape closes an open list and changes nothing.
    key("Return");
    game.frames(1);
    // Moves the focus to another option first, so that the unchanged value below shows that only
    // Return chooses.
    key("Up");
    key("Escape");
    game.frames(1);
    EXPECT_FALSE(language->isExpanded());
    EXPECT_EQ(language->value(), 4);
    EXPECT_EQ(focusedName(), "Language");
}

TEST_F(NavigationTest, AHeldDirectionRepeatsAndScrollsARowIntoView) {
    ScrollRect* row = nullptr;
    build([&](Transform& root) {
        // Twelve cards, each 200 wide with a gap of 20, make 2640 of content behind a window of
        // 700. Measured from the content's centre, they run from -1210 for Card 1 to 1210 for Card
        // 12.
        row = ui::createScrollArea(root, "Row", ui::Place::center({700, 200}), {12 * 220.0f, 0});
        for (int i = 0; i < 12; ++i)
            button(row->content->transform(), "Card " + std::to_string(i + 1), {0, 0}, {200, 160})
                ->gameObject()
                .getComponent<RectTransform>()
                ->anchoredPosition = {-1320 + 110.0f + 220.0f * i, 0};
    });
    EXPECT_EQ(focusedName(), "Card 1");
    key("Right");  // the ring
    // Held for a second: one step, then repeats after a short delay.
    play("+1 key_down Right\n+61 key_up Right");
    // Skips the five characters of "Card " and reads the number after them.
    const int reached = std::stoi(focusedName().substr(5));
    // The hold lasts 60 frames from Card 1. Reaching Card 6 to 10 means 5 to 9 steps: the first
    // press and some repeats.
    EXPECT_GE(reached, 6) << "more than one step";
    EXPECT_LE(reached, 10) << "but not one a frame";
    // More presses than are needed from any card the hold can have reached; the spare ones stay on
    // the last card.
    for (int i = 0; i < 12; ++i) key("Right");
    EXPECT_EQ(focusedName(), "Card 12");
    // Scrolled so that the last card shows whole inside the row's window.
    const UiRect view = screenRectOf(row->gameObject());
    const UiRect card = screenRectOf(*game.world().findByPath("Canvas/Row/Content/Card 12"));
    EXPECT_GE(card.min.x, view.min.x - 0.5f);
    EXPECT_LE(card.max.x, view.max.x + 0.5f);
    // The ring is still shown, so each of the eleven presses must count to get from Card 12 back
    // to Card 1.
    for (int i = 0; i < 11; ++i) pad("DPadLeft");
    EXPECT_EQ(focusedName(), "Card 1");
    // The row's rectangle from before is still good, since scrolling moves the content and not the
    // row.
    EXPECT_GE(screenRectOf(*game.world().findByPath("Canvas/Row/Content/Card 1")).min.x, view.min.x - 0.5f);
}

TEST_F(NavigationTest, TheLeftStickNavigatesLikeTheDPad) {
    build([&](Transform& root) {
        button(root, "Left", {-300, 0});
        button(root, "Middle", {0, 0});
        button(root, "Right", {300, 0});
        button(root, "Below", {0, -200});
    });
    pad("DPadLeft");  // the ring
    // A push counts once when the stick goes out and must fall back before it can count again. The
    // dip to 0.1 makes the second 0.9 a new push: Left to Middle, then Middle to Right.
    play("+1 pad_axis LeftX 0.9\n+2 pad_axis LeftX 0.1\n+3 pad_axis LeftX 0.9\n+4 pad_axis LeftX 0");
    EXPECT_EQ(focusedName(), "Right") << "two pushes, two steps";
    play("+1 pad_axis LeftX 0.45\n+3 pad_axis LeftX 0");
    EXPECT_EQ(focusedName(), "Right") << "a small push does nothing";
    // Left goes to Middle first, because Below is straight under it. The stick's y grows downwards
    // while button positions grow upwards, so +0.8 leads to the button at y -200.
    play("+1 pad_axis LeftX -0.8\n+2 pad_axis LeftX 0\n+3 pad_axis LeftY 0.8\n+4 pad_axis LeftY 0");
    EXPECT_EQ(focusedName(), "Below") << "a stick pushed down (+y) goes down";
}

}  // namespace
