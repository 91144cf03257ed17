// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Input as the game reads it, fed by scripts the way `--script` feeds a run.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;

namespace {

// Script text is parsed into an InputScript, handed to a headless engine and played back while the
// tests step frames and read the engine's Input. Events that start with @ are placed by frame
// number, the others by seconds. Because edges such as getKeyDown last a single frame, the checks
// are tied to an exact count of frames run so far. The last test needs no engine: it feeds an
// Input directly between beginFrame and endFrame and reads the axes afterwards.
TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
    // The whole message is compared, so its wording is part of the contract. The first case has a
    // valid line before the bad one, which shows that lines are counted from 1 and that parsing
    // goes on past good lines.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1.0 key_down Space\nx key_up Space", "line 2: bad time 'x'"},
        {"1.0 jump", "line 1: unknown event 'jump'"},
        {"1.0 key_down Hyperspace", "line 1: unknown key 'Hyperspace'"},
        {"1.0 pointer_down 10", "line 1: pointer_down needs x and y"},
        {"@-3 quit", "line 1: bad frame number '@-3'"},
        {"1.0 click", "line 1: click needs a widget id"},
        {"1.0 quit now", "line 1: unexpected 'now'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(InputScript::parse("# comment only\n\n  0.5 key_tap a # trailing", error)) << error;
}

TEST(InputScriptTest, EventsArriveOnTheirFrameWithEdgesForOneFrame) {
    HeadlessGame game;
    std::string error;
    auto script = InputScript::parse(
        "@3 key_down Space\n@5 key_up Space\n@6 key_tap Return\n@7 touch_begin 0 10 20\n@8 touch_move 0 15 20\n"
        "@9 touch_end 0 15 20\n@10 click Menu/Play\n@11 pointer_down 100 50\n",
        error);
    // Must stop the test on failure, since the script is dereferenced next.
    ASSERT_TRUE(script) << error;
    game.engine().setInputScript(std::move(*script));
    std::vector<std::string> clicks;
    // Records the ids that click events pass on, so no real menu has to exist.
    game.engine().setWidgetClicker([&](const std::string& id) {
        clicks.push_back(id);
        return true;
    });
    Input& in = game.engine().input();
    // Three frames in, the state is that of @3. From here each frames(1) moves on by one script
    // frame, so adding a step shifts all later checks.
    game.frames(3);
    EXPECT_TRUE(in.getKeyDown(Key::Space) && in.getKey(Key::Space) && in.getButton("Jump"));
    game.frames(1);
    EXPECT_FALSE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKey(Key::Space));
    game.frames(1);
    EXPECT_TRUE(in.getKeyUp(Key::Space));
    game.frames(1);
    EXPECT_TRUE(in.getKeyDown(Key::Return));
    game.frames(1);
    // A key_tap is pressed on its own frame, 6, and released on the next, so the up edge shares
    // frame 7 with the start of the touch.
    EXPECT_TRUE(in.getKeyUp(Key::Return));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(in.getMouseButton(0)) << "touches are not mouse presses";
    game.frames(1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(5, 0));
    game.frames(1);
    // An ended touch stays listed for the frame in which it ends and is gone one frame later.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    game.frames(1);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(clicks, std::vector<std::string>{"Menu/Play"});
    game.frames(1);
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(100, 50));
}

TEST(InputAxesTest, KeyboardAxesRampAndSnapBackThroughZero) {
    HeadlessGame game;
    Input& in = game.engine().input();
    std::string error;
    auto script = InputScript::parse("0 key_down Right\n1 key_up Right\n1 key_down Left", error);
    game.engine().setInputScript(std::move(*script));
    game.frames(1);
    EXPECT_GT(in.getAxis("Horizontal"), 0);
    EXPECT_LT(in.getAxis("Horizontal"), 0.1f);
    game.seconds(0.5);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1);
    // About 1.1 s in, Left has been held for only some 0.1 s, yet the axis has already gone from 1
    // to below zero.
    game.seconds(0.6);
    EXPECT_LT(in.getAxis("Horizontal"), 0) << "a reversed key snaps through zero";
}

// "Mouse X" / "Mouse Y" are a tenth of the pointer's pixels this frame: the mouse's, or the first
// finger's while one touches (a phone also moves the mouse, jumping to each new finger).
TEST(InputAxesTest, PointerAxesFollowTheMouseOrTheFirstFinger) {
    Input in;
    // This first frame only gives the mouse a known place. The next one moves it by (30, -20),
    // which reads as 3 and -2.
    in.beginFrame();
    in.setMousePosition({100, 100});
    in.endFrame(1 / 60.0f);
    in.beginFrame();
    in.setMousePosition({130, 80});
    in.endFrame(1 / 60.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -2);

    in.beginFrame();
    in.touchBegin(0, {500, 500});
    in.setMousePosition({500, 500});  // the phone's mouse jumps to the finger
    in.endFrame(1 / 60.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0) << "a new finger has not moved yet";
    // The first finger moves by (20, 40), giving 2 and 4. The second moves 80 pixels across in the
    // same frame and must add nothing.
    in.beginFrame();
    in.touchMove(0, {520, 540});
    in.touchBegin(1, {10, 10});
    in.touchMove(1, {90, 10});
    in.endFrame(1 / 60.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 4);
}

}  // namespace
