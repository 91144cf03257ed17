// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The pressable widgets, scroll and drag areas and animator triggers, played with scripted input
// on the real frame loop.
#include <cmath>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using skyway::test::UiTest;

namespace {

// The point at fraction `t` along a widget's track, window pixels.
glm::vec2 alongTrack(const Slider& slider, float t) {
    // The track is the knob's parent, so the point comes from the laid-out rectangle and follows
    // layout and scale. On a track from x 400 to 800, `t` 0.25 gives 500. `t` isn't clamped.
    const UiRect r = screenRectOf(slider.handleRect->transform().parent()->gameObject());
    return {r.min.x + r.width() * t, r.center().y};
}

// The range is 0 to 100 with a start at 50, so a fraction of the track reads directly as a
// percentage. The listener records each reported change, which lets the test tell a moved value
// from a notified one.
TEST_F(UiTest, SliderFollowsThePressAndTheDragAndStaysInRange) {
    Slider* slider = nullptr;
    std::vector<float> changes;
    build([&](Transform& root) {
        slider = ui::createSlider(root, "Volume", ui::Place::center({600, 60}), 0, 100, 50);
        slider->onValueChanged.addListener([&](float v) { changes.push_back(v); });
    });
    // A press away from the knob makes the value jump: 0.25 of 0..100 is 25. The release at the
    // same point changes nothing, hence the single report.
    tap(alongTrack(*slider, 0.25f));
    EXPECT_NEAR(slider->value(), 25, 0.5);
    EXPECT_EQ(changes.size(), 1u);
    // The knob moved there with the next layout.
    EXPECT_NEAR(middle(*slider->handleRect).x, alongTrack(*slider, 0.25f).x, 1);

    // Dragged past the end, it stops at the maximum; a drag of the slider clicks nothing else.
    drag(alongTrack(*slider, 0.5f), alongTrack(*slider, 1.0f) + glm::vec2(300, 80));
    // The pointer ended 300 pixels past the track and 80 above its middle, outside the
    // 60-unit-high slider, so the drag keeps hold after the pointer leaves the widget.
    EXPECT_FLOAT_EQ(slider->value(), 100);
    drag(alongTrack(*slider, 0.9f), alongTrack(*slider, 0) - glm::vec2(300, 0));
    EXPECT_FLOAT_EQ(slider->value(), 0);

    slider->wholeNumbers = true;
    slider->setValue(33.6f);
    EXPECT_FLOAT_EQ(slider->value(), 34);
    // NaN compares false with every number, so a plain min/max clamp could let it through. The
    // slider has to end on a real value, here 0.
    slider->setValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    const size_t before = changes.size();
    // The silent setter still moves the value, as the 80 checked further down shows, but it must
    // not reach the listeners.
    slider->setValueWithoutNotify(80);
    EXPECT_EQ(changes.size(), before);

    slider->interactable = false;
    tap(alongTrack(*slider, 0.1f));
    EXPECT_FLOAT_EQ(slider->value(), 80) << "a slider that isn't pressable doesn't move";
}

// The mark has to agree with the state on every path: at creation, after a tap, after a click by
// id and after a silent set. Only the tap and the click by id may notify.
TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    Toggle* toggle = nullptr;
    std::vector<bool> changes;
    build([&](Transform& root) {
        toggle = ui::createToggle(root, "Shadows", "Shadows", ui::Place::center({400, 64}), false);
        toggle->onValueChanged.addListener([&](bool on) { changes.push_back(on); });
    });
    EXPECT_FALSE(toggle->checkmark->activeSelf());
    // Its label is part of the touch target.
    tap(middle(toggle->gameObject().transform().child(1)->gameObject()));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->checkmark->activeSelf());
    play("+1 click Canvas/Shadows");
    EXPECT_FALSE(toggle->isOn());
    // One entry per flip, in order. The initial off state is not reported.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->setIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->checkmark->activeSelf());
    EXPECT_EQ(changes.size(), 2u);
}

// A large button sits in the lower half and the dropdown above it, so the open list comes down
// over the button. `behind` counts the presses that get through to that button.
struct DropdownTest : UiTest {
    Dropdown* dropdown = nullptr;
    int behind = 0;
    std::vector<int> changes;
    void SetUp() override {
        build([&](Transform& root) {
            Button* under = ui::createButton(root, "Under", "Under", ui::Place::center({400, 400}, {0, -200}));
            under->onClick.addListener([&] { ++behind; });
            // The last argument is an index into the options, so 1 starts on "Medium". The
            // listener is added after that, so `changes` holds later choices only.
            dropdown = ui::createDropdown(root, "Quality", ui::Place::center({400, 72}, {0, 200}),
                                          {"Low", "Medium", "High"}, 1);
            dropdown->onValueChanged.addListener([&](int v) { changes.push_back(v); });
        });
    }
    std::string caption() { return dropdown->captionText->text; }
};

TEST_F(DropdownTest, ChoosingAnOptionSetsItAndCloses) {
    EXPECT_EQ(caption(), "Medium");
    tap(middle(*dropdown));
    ASSERT_TRUE(dropdown->isExpanded());
    // While open, only the list's items (and the caption, which closes it) can be pressed.
    EXPECT_EQ(ui().pressableWidgetIds(), (std::vector<std::string>{"Canvas/Quality", "Canvas/Quality/List/Content/Item 0",
                                                                    "Canvas/Quality/List/Content/Item 1",
                                                                    "Canvas/Quality/List/Content/Item 2"}));
    play("+1 click Canvas/Quality/List/Content/Item 2");
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption(), "High");
    EXPECT_EQ(changes, std::vector<int>{2});
    // The list object exists only while the dropdown is open. Item ids and pointers therefore have
    // to be looked up again after each opening, as is done for `low` below.
    EXPECT_EQ(game.world().findByPath("Canvas/Quality/List"), nullptr);

    // Opened and chosen with the mouse.
    tap(middle(*dropdown));
    GameObject* low = game.world().findByPath("Canvas/Quality/List/Content/Item 0");
    ASSERT_NE(low, nullptr);
    tap(middle(*low));
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(behind, 0) << "the list lies over the button; the choice must not reach it";
}

TEST_F(DropdownTest, APressBesideTheOpenListClosesItAndNothingElse) {
    tap(middle(*dropdown));
    ASSERT_TRUE(dropdown->isExpanded());
    tap({1200, 40});  // empty space
    EXPECT_FALSE(dropdown->isExpanded());
    tap(middle(*dropdown));
    GameObject* under = game.world().findByPath("Canvas/Under");
    // The list's rectangle has to be read while it is open, since the next tap closes it.
    const UiRect list = screenRectOf(*dropdown->listObject());
    const UiRect button = screenRectOf(*under);
    // A point on the button but clear of the list: 20 pixels below the lower of the list's bottom
    // and the button's top. With a button top at 360, a list ending at 300 gives y 280, and one
    // ending at 400 gives 340.
    const glm::vec2 besideList{button.center().x, std::min(list.min.y, button.max.y) - 20};
    tap(besideList);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(behind, 0) << "the press that closed the list does nothing else";
    // The same point again, now with the list closed. That it clicks the button proves the earlier
    // zero came from the open list and not from a point that missed.
    tap(besideList);
    EXPECT_EQ(behind, 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(caption(), "Medium");
}

// The content can travel 1000 - 400 = 600 units, so its offset runs from 0 at the start to -600 at
// the end. The numbers in the scroll tests rest on this.
struct ScrollTest : UiTest {
    ScrollRect* row = nullptr;
    std::vector<int> clicked;
    // A 400-unit window onto a 1000-unit row of buttons.
    void make(ScrollRect::MovementType movement) {
        // `movement` is captured by value because the registered scene keeps its copy of this
        // function after `make` returns.
        build([&, movement](Transform& root) {
            row = ui::createScrollArea(root, "Row", ui::Place::center({400, 150}), {1000, 0});
            row->movementType = movement;
            for (int i = 0; i < 8; ++i) {
                // Cards are 115 wide and 125 apart, leaving gaps of 10. The last one spans 885 to
                // 1000 and so ends flush with the content.
                Button* b = ui::createButton(row->content->transform(), "Card " + std::to_string(i), std::to_string(i),
                                             ui::Place::at({0, 0.5f}, {10 + i * 125.0f, 0}, {115, 115}));
                // `i` is copied so that each card reports its own index after the loop has ended.
                b->onClick.addListener([this, i] { clicked.push_back(i); });
            }
        });
    }
    float offset() const { return row->content->anchoredPosition.x; }
};

TEST_F(ScrollTest, ADragThatStartsOnACardScrollsInsteadOfClicking) {
    make(ScrollRect::MovementType::Clamped);
    auto* first = row->content->transform().child(0)->gameObject().getComponent<Button>();
    const glm::vec2 card = middle(*first);
    // The release is left out, so the checks below see the drag while the pointer is still down.
    play("+1 pointer_down " + xy(card) + "\n+2 pointer_move " + xy(card - glm::vec2(100, 0)) + "\n+3 pointer_move " +
         xy(card - glm::vec2(200, 0)));
    EXPECT_FALSE(first->pressed()) << "the press let go of the card when the drag began";
    // The full 200 pixels count, including the part that was needed to pass the drag threshold.
    EXPECT_NEAR(offset(), -200, 0.01) << "the row stays under the finger";
    play("+1 pointer_up " + xy(card - glm::vec2(200, 0)));
    EXPECT_TRUE(clicked.empty());
    game.frames(60);
    EXPECT_LT(offset(), -200) << "and glides on a little after the release";
    EXPECT_GE(offset(), -600);

    // A short wobble under the drag threshold is still a tap, on the card now under the pointer.
    const glm::vec2 at = middle(*row);
    drag(at, at + glm::vec2(4, 0), 2);
    ASSERT_EQ(clicked.size(), 1u);
    // How far the row glided isn't fixed here, so the expected card is asked of the interface
    // rather than written as an index.
    EXPECT_EQ(ui().pressTargetAt(at), row->content->transform().child(clicked[0])->gameObject().getComponent<Button>());
}

TEST_F(ScrollTest, ClampedContentStopsAtBothEnds) {
    make(ScrollRect::MovementType::Clamped);
    const glm::vec2 c = middle(*row);
    drag(c, c + glm::vec2(300, 0));
    EXPECT_NEAR(offset(), 0, 0.01) << "the start of the row can't leave the left edge";
    // Ten moves of 150 pixels each, far more than the 600 units of travel, so the clamp has to
    // hold during the drag as well as in the glide after it.
    drag(c, c - glm::vec2(1500, 0), 10);
    game.frames(60);  // inertia after the release
    EXPECT_NEAR(offset(), -600, 0.01) << "the end of the row can't leave the right edge";
    // The normalized position is the offset over the travel: -600 gives 1, and 0.5 set below gives
    // -300.
    EXPECT_NEAR(row->normalizedPosition().x, 1, 1e-4);

    row->setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(offset(), -300, 0.01);
    // The wheel scrolls too, within the same limits.
    play("+1 pointer_move " + xy(c) + "\n+2 scroll 0 -2");
    // A vertical wheel step moves this horizontal row, and a negative step goes towards its end.
    // The pointer has to be over the row first, hence the move one frame earlier.
    EXPECT_NEAR(offset(), -300 - 2 * row->scrollSensitivity, 0.01);
    play("+1 scroll 0 -20");
    EXPECT_NEAR(offset(), -600, 0.01);
    // Forty steps cover the 600 units back to the start only while `scrollSensitivity` is at least
    // 15.
    play("+1 scroll 0 40");
    EXPECT_NEAR(offset(), 0, 0.01);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAfterAnOverscroll) {
    make(ScrollRect::MovementType::Elastic);
    const glm::vec2 c = middle(*row);
    play("+1 pointer_down " + xy(c) + "\n+2 pointer_move " + xy(c + glm::vec2(100, 0)) + "\n+3 pointer_move " +
         xy(c + glm::vec2(300, 0)));
    EXPECT_GT(offset(), 0);
    EXPECT_LT(offset(), 300) << "past the edge the row follows the finger less and less";
    play("+1 pointer_up " + xy(c + glm::vec2(300, 0)));
    // The spring needs frames to bring the row home. The tolerance is wider than in the clamped
    // tests to allow for the last bit of settling.
    game.frames(90);
    EXPECT_NEAR(offset(), 0, 0.5);
}

TEST_F(UiTest, DragAreaReportsBeginMoveAndEnd) {
    DragArea* area = nullptr;
    std::vector<std::string> events;
    glm::vec2 moved{0};
    build([&](Transform& root) {
        area = ui::createDragArea(root, "Orbit", ui::Place::fill());
        area->onBeginDragEvent.addListener([&](const PointerEventData&) { events.push_back("begin"); });
        // Summing the deltas checks that no movement is lost: five moves of (60, -20) must add up
        // to (300, -100), the start of the drag included.
        area->onDragEvent.addListener([&](const PointerEventData& e) { moved += e.delta; });
        area->onEndDragEvent.addListener([&](const PointerEventData&) { events.push_back("end"); });
    });
    drag({400, 300}, {700, 200}, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_NEAR(moved.x, 300, 0.01);
    EXPECT_NEAR(moved.y, -100, 0.01);
    // A finger drags it the same way; a tap doesn't.
    events.clear();
    play("+1 touch_begin 3 100 100\n+2 touch_move 3 160 100\n+3 touch_end 3 160 100\n+5 touch_begin 4 10 10\n+6 touch_end 4 10 10");
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    // Hidden mid-drag, it ends the drag once, then and there.
    events.clear();
    // The finger stays down at the end of this script, so the area is hidden in the middle of a
    // drag.
    play("+1 touch_begin 5 100 100\n+2 touch_move 5 160 100");
    area->gameObject().setActive(false);
    // No frame runs between hiding and this check, so the end event has to come from the
    // deactivation itself. The finger's later move and release must then add nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    play("+1 touch_move 5 200 100\n+2 touch_end 5 200 100");
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(UiTest, CanvasScalesWithTheWindowAndPressesLandOnTheScaledWidgets) {
    Button* corner = nullptr;
    int clicks = 0;
    build([&](Transform& root) {
        // Pinned 20 units in from the top-right corner.
        corner = ui::createButton(root, "Corner", "X", ui::Place::at({1, 1}, {-20, -20}, {100, 100}));
        corner->onClick.addListener([&] { ++clicks; });
    });
    // `scale` is the smaller of width / 1280 and height / 720. For 720x1280 that is min(0.5625,
    // 1.78) = 0.5625.
    struct Case {
        glm::ivec2 window;
        float scale;
    };
    // The reference canvas fits inside the window: the smaller of the two ratios, so a wider window
    // keeps the scale of its height and a taller one that of its width.
    const Case cases[] = {{{1280, 720}, 1}, {{1920, 1080}, 1.5f}, {{640, 360}, 0.5f}, {{2560, 720}, 1},
                          {{720, 1280}, 0.5625f}, {{960, 720}, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        window().resize(c.window);
        // The layout follows the new size on the next frame, so the rectangle is read only after
        // one has run.
        game.frames(1);
        const UiRect r = screenRectOf(corner->gameObject());
        EXPECT_NEAR(r.width(), 100 * c.scale, 0.01);
        // The margin scales along with the button: at 640x360 the right edge lies 20 * 0.5 = 10
        // pixels in, at 630.
        EXPECT_NEAR(r.max.x, c.window.x - 20 * c.scale, 0.01);
        EXPECT_NEAR(r.max.y, c.window.y - 20 * c.scale, 0.01);
        const int before = clicks;
        tap(r.center());
        EXPECT_EQ(clicks, before + 1);
        // Two pixels outside the bottom-left corner must miss, which shows that the press area
        // shrinks and grows with the drawn one.
        tap(r.min - glm::vec2(2));
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(UiTest, AnimatorTriggersPopFadeAndSlideThenRest) {
    UiAnimator* anim = nullptr;
    RectTransform* rect = nullptr;
    build([&](Transform& root) {
        // The badge rests at x 50, not 0, so the slide below shows that its offsets are added to
        // the resting position.
        Image* badge = ui::createImage(root, "Badge", ui::Place::center({100, 100}, {50, 0}), {1, 1, 1, 1});
        rect = badge->gameObject().getComponent<RectTransform>();
        anim = badge->gameObject().addComponent<UiAnimator>();
        anim->addTrigger("pop", {UiTween::scalePop(1.5f, 0.5f)});
        anim->addTrigger("enter", {UiTween::fade(0, 1, 0.5f), UiTween::slide({-200, 0}, {0, 0}, 0.5f)});
    });
    anim->setTrigger("pop");
    game.seconds(0.25);
    EXPECT_NEAR(anim->transform().localScale().x, 1.5f, 0.02f) << "at its peak halfway";
    // The total is now 0.55 seconds, just past the 0.5 of the pop, and the scale must be back at
    // exactly 1 with no remainder.
    game.seconds(0.3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->transform().localScale(), glm::vec3(1));

    // Game time stopped (a pause menu): the interface still animates.
    game.engine().clock().setTimeScale(0);
    anim->setTrigger("enter");
    // Read before any frame runs: the trigger applies the starting pose at once, so the badge is
    // never drawn at full strength first. The position starts at 50 - 200 = -150.
    EXPECT_FLOAT_EQ(anim->gameObject().getComponent<CanvasGroup>()->alpha, 0);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -150);
    game.seconds(0.6);
    EXPECT_FLOAT_EQ(anim->gameObject().getComponent<CanvasGroup>()->alpha, 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);

    // Emptied so that the line count below covers the two unknown triggers alone.
    game.console().clear();
    anim->setTrigger("missing");
    anim->setTrigger("missing");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(game.console().lines().size(), 1u) << "one warning per unknown trigger";
}

}  // namespace

namespace {

// A clone's widgets must refer to the parts inside the clone. If they still pointed at the
// template, pressing the copy would move the template's mark or knob.
TEST_F(UiTest, ClonedWidgetsWorkTheirOwnParts) {
    GameObject* row = nullptr;
    int clicks = 0;
    build([&](Transform& root) {
        // A template row, as a level list clones one per level.
        row = ui::createRect(root, "Row", ui::Place::at({0.5f, 1}, {0, -100}, {800, 100}));
        // The toggle is child 0 and the slider child 1. The lookups below go by these indices, so
        // the order of creation matters.
        ui::createToggle(row->transform(), "Pick", "Pick", ui::Place::at({0, 0.5f}, {0, 0}, {300, 64}));
        Slider* s = ui::createSlider(row->transform(), "Amount", ui::Place::at({1, 0.5f}, {0, 0}, {400, 60}));
        s->onValueChanged.addListener([&](float) { ++clicks; });  // bound outside the template: kept
    });
    GameObject* copy = game.world().instantiate(*row, &canvas->transform());
    // The template spans 100 to 200 units below the top edge. The copy moves to 300 to 400, so a
    // tap can reach only one of them.
    copy->getComponent<RectTransform>()->anchoredPosition = {0, -300};
    game.frames(1);

    auto* pick = copy->transform().child(0)->gameObject().getComponent<Toggle>();
    auto* original = row->transform().child(0)->gameObject().getComponent<Toggle>();
    tap(middle(*pick));
    EXPECT_TRUE(pick->isOn());
    EXPECT_FALSE(original->isOn());
    EXPECT_TRUE(pick->checkmark->activeSelf());
    EXPECT_FALSE(original->checkmark->activeSelf()) << "the clone's mark is its own";
    EXPECT_TRUE(pick->checkmark->transform().isChildOf(copy->transform()));

    auto* amount = copy->transform().child(1)->gameObject().getComponent<Slider>();
    auto* originalAmount = row->transform().child(1)->gameObject().getComponent<Slider>();
    tap(alongTrack(*amount, 0.75f));
    // The slider was created without a range and runs from 0 to 1, so three quarters of the track
    // reads 0.75.
    EXPECT_NEAR(amount->value(), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(originalAmount->value(), 0);
    EXPECT_TRUE(amount->handleRect->transform().isChildOf(copy->transform()));
    EXPECT_NEAR(middle(*amount->handleRect).x, alongTrack(*amount, 0.75f).x, 1);
    // The copied slider still calls the listener added to the template, once for this tap. The
    // template's own slider never moved, so it adds nothing.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
