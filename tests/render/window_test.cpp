// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The SDL window turns the system's events into the game's input, and a game in the background
// stands still.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/time/clock.h"
#include "tests/render/gl_game.h"

using namespace engine;
using skyway::test::GlGame;

namespace {

// Puts hand-made SDL events on the system queue, runs frames of the real game and reads what its
// input and clock made of them. The helpers fill zeroed events with only the fields a test needs,
// and nothing reaches the game until the next frame, so the order is push, run frames, check. A
// failed assertion here leaves only this helper: the test is marked failed but goes on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// The state follows the type, as in SDL's own events. The scan code stays zero, so the game has to
// know the key by its key code.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}

// The position is SDL's, counted from the top left corner of the window.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST(Window, KeysArriveAsDownHeldAndUp) {
    SKYWAY_GL_GAME(game);
    Input& input = game.engine().input();
    push(key(SDL_KEYDOWN, SDLK_SPACE));
    game.frames(1);
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Space));
    // With no new event, the press is over after its one frame while the key stays held.
    game.frames(1);
    EXPECT_FALSE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Space));
    push(key(SDL_KEYUP, SDLK_SPACE));
    game.frames(1);
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_FALSE(input.getKey(Key::Space));
}

TEST(Window, MousePressesUseABottomLeftOriginAndAreNotTouches) {
    SKYWAY_GL_GAME(game);
    Input& input = game.engine().input();
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 20));
    game.frames(1);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_NEAR(input.mousePosition().x, 30.0f, 1.0f);
    // SDL's 20 from the top becomes the height less 20 from the bottom.
    EXPECT_NEAR(input.mousePosition().y, Screen::height() - 20.0f, 1.0f);
    push(mouseButton(SDL_MOUSEBUTTONUP, 30, 20));
    game.frames(1);
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST(Window, FingersAreTouches) {
    SKYWAY_GL_GAME(game);
    Input& input = game.engine().input();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, from the top: 0.75 down is 0.25 up,
    // which is the height expected below.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    push(e);
    game.frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(input.getTouch(0).position.x, 0.25f * Screen::width(), 1.0f);
    EXPECT_NEAR(input.getTouch(0).position.y, 0.25f * Screen::height(), 1.0f);
    // The same event is sent again with only its type changed, so its ids still name the finger
    // that went down.
    e.type = SDL_FINGERUP;
    push(e);
    // Two frames leave room for a touch that is still listed in the frame it ends.
    game.frames(2);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Window, LosingFocusReleasesKeysAndStopsGameTime) {
    SKYWAY_GL_GAME(game);
    Input& input = game.engine().input();
    // No key-up is ever sent for W, so only the loss of focus can release it.
    push(key(SDL_KEYDOWN, SDLK_w));
    game.frames(3);
    ASSERT_TRUE(input.getKey(Key::W));

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    game.frames(1);
    EXPECT_FALSE(input.getKey(Key::W));
    // Read after the frame that handled the loss, so that frame's own time does not count; from
    // here the clock must not move at all.
    const double before = Time::time();
    game.frames(10);
    EXPECT_DOUBLE_EQ(Time::time(), before);

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    game.frames(10);
    EXPECT_GT(Time::time(), before);
}
