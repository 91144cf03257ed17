// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Game controllers, the phone's back button and focus, on the real SDL window: controllers made
// with SDL's virtual joysticks (no hardware), events pushed as the system would send them.
#include <atomic>
#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/sdl_window.h"
#include "sdk/haptics/haptics.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::TempFolder;

namespace {

// Feeds made-up controllers and pushed SDL events into a real engine window, then reads what the
// game's input, focus and audio report. A virtual pad only changes a joystick's state; the game
// sees it once the fixture runs a frame, so each check follows at least one frame, except for the
// rumble, which goes straight out to the pads through a callback that counts here. The fixture
// starts SDL's joystick layer before the engine, so pads can exist before the window opens, and
// shuts it down after the engine is gone.
std::atomic<int> rumbles{0};
// SDL calls this for a pad that was attached with it; returning 0 reports success.
int rumble(void*, Uint16, Uint16) {
    ++rumbles;
    return 0;
}

// A joystick SDL believes is plugged in. A "gamepad" one has SDL's standard layout (button n is
// SDL_GameControllerButton n) and maps itself; a plain one is a controller only once mapped.
class VirtualPad {
public:
    // If attaching or opening fails the handle stays null, so tests ask ok() before they use the
    // pad.
    explicit VirtualPad(bool gamepad = true, bool rumbles = false, const char* name = "Virtual Pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        // The parameter hides the global counter of the same name. Without a callback SDL treats
        // the pad as one that cannot rumble.
        if (rumbles) desc.Rumble = rumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        // The device index can shift when another pad goes, so the instance id is kept to find
        // this one again.
        instance_ = SDL_JoystickGetDeviceInstanceID(index);
        guid_ = SDL_JoystickGetDeviceGUID(index);
        joystick_ = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return joystick_ != nullptr; }
    void press(SDL_GameControllerButton b, bool down = true) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void pressRaw(int button, bool down = true) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
    // Takes -1 to 1 and scales it to SDL's signed 16-bit range: -0.8 becomes -26213.
    void axis(SDL_GameControllerAxis a, float v) { SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(v * 32767)); }
    // As mapping files name it: without the name's checksum (the third and fourth bytes).
    std::string guid() const {
        char text[64];
        SDL_JoystickGetGUIDString(guid_, text, sizeof text);
        std::string out = text;
        // Two hex digits make a byte, so the third and fourth bytes are characters 4 to 7.
        out.replace(4, 4, "0000");
        return out;
    }
    // Can be called twice: a test may unplug the pad early and the destructor calls this again,
    // which then finds no handle and returns.
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Detaching needs the current device index, so it is looked up by instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
    SDL_JoystickGUID guid_{};
};

// The game on an SDL window (silent, nothing drawn), with the joystick layer up before it opens so
// that pads can be plugged in first.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
        // Set only after a successful start, because TearDown also runs after a skip and must not
        // shut down a layer that never came up.
        joystickUp_ = true;
    }
    void TearDown() override {
        // The engine owns the window and goes first, while the joystick layer it uses is still up.
        engine_.reset();
        if (joystickUp_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Returns false when no window can be opened, leaving the engine null; the caller must then
    // skip before running frames. Time advances by a fixed 1/60 s a frame, whatever the machine's
    // speed.
    bool open(SdlWindowOptions options = {}) {
        auto window = SdlWindow::open(options);
        if (!window) return false;
        Backends backends;
        backends.window = std::move(window);
        EngineOptions engineOptions;
        engineOptions.fixedFrameTime = 1.0f / 60;
        engineOptions.dataFolder = data_.path();
        engine_ = std::make_unique<Engine>(engineOptions, std::move(backends));
        return true;
    }
    void close() { engine_.reset(); }
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i) engine_->runFrame();
    }
    Input& input() { return engine_->input(); }
    // The cast holds because open() always hands the engine an SdlWindow.
    SdlWindow& window() { return static_cast<SdlWindow&>(engine_->window()); }

    TempFolder data_;
    ConsoleCapture console_;
    std::unique_ptr<Engine> engine_;
    bool joystickUp_ = false;
};

// A macro because GTEST_SKIP returns from the function it stands in, and a helper would let the
// test run on. The variadic argument lets braced options with commas through.
#define OPEN_OR_SKIP(...) \
    if (!open(__VA_ARGS__)) GTEST_SKIP() << "no window: " << SDL_GetError()

TEST_F(ControllerTest, EveryConnectedControllerDrivesAndTheyComeAndGoWhileTheGameRuns) {
    OPEN_OR_SKIP();
    frames();
    EXPECT_FALSE(input().controllerConnected());

    VirtualPad first;
    ASSERT_TRUE(first.ok()) << SDL_GetError();
    frames();
    EXPECT_EQ(input().controllerCount(), 1) << "plugged in while the game runs";
    VirtualPad second;
    frames();
    EXPECT_EQ(input().controllerCount(), 2);

    // Either one presses; each axis follows the stick pushed furthest.
    second.press(SDL_CONTROLLER_BUTTON_A);
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
    second.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.3f);
    second.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    // One frame only: a button counts as newly down just in the frame that first sees it.
    frames(1);
    EXPECT_TRUE(input().controllerButtonDown(ControllerButton::A));
    EXPECT_NEAR(input().controllerAxis(ControllerAxis::LeftX), -0.8f, 0.01f);
    EXPECT_NEAR(input().controllerAxis(ControllerAxis::TriggerRight), 1, 0.01f);
    first.press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    EXPECT_TRUE(input().controllerButton(ControllerButton::A));
    EXPECT_FALSE(input().controllerButtonDown(ControllerButton::A)) << "already held on the other pad";
    second.press(SDL_CONTROLLER_BUTTON_A, false);
    frames(1);
    EXPECT_TRUE(input().controllerButton(ControllerButton::A)) << "still held on the first";

    // The first unplugged mid-press: what it held lets go, the second still steers.
    first.unplug();
    frames();
    EXPECT_EQ(input().controllerCount(), 1);
    EXPECT_FALSE(input().controllerButton(ControllerButton::A));
    EXPECT_NEAR(input().controllerAxis(ControllerAxis::LeftX), 0.3f, 0.01f);
    second.unplug();
    frames();
    EXPECT_FALSE(input().controllerConnected());
    // The second pad still had its trigger fully pulled when it was unplugged, so the axis must
    // fall back to rest.
    EXPECT_FLOAT_EQ(input().controllerAxis(ControllerAxis::TriggerRight), 0);

    // And back again.
    VirtualPad third;
    frames();
    third.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    frames(1);
    EXPECT_TRUE(input().controllerButtonDown(ControllerButton::DPadLeft));

    // A game in the background hears no controller.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_FALSE(input().controllerButton(ControllerButton::DPadLeft)) << "let go with the focus";
    third.press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    EXPECT_FALSE(input().controllerButton(ControllerButton::A));
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    // Released before the next press, so that the button goes down anew with the game in focus.
    third.press(SDL_CONTROLLER_BUTTON_A, false);
    frames(1);
    third.press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    EXPECT_TRUE(input().controllerButtonDown(ControllerButton::A));
}

TEST_F(ControllerTest, AMappingsFileInTheDataFolderMakesAnUnknownJoystickAController) {
    // Not declared as a gamepad, so without a mapping it would not count as a controller.
    VirtualPad stick(false, false, "Virtual Arcade Stick");
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    const auto file = data_.path() / "gamecontrollerdb.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // window reads it. The checks on the console below count its lines from 1.
    std::ofstream(file) << "# arcade sticks\n"
                        << "nonsense without commas\n"
                        << stick.guid() << ",Virtual Arcade Stick,a:b5,platform:Windows,\n"  // not this platform
                        << stick.guid() << ",Virtual Arcade Stick,a:b1,b:b0,dpleft:b2,platform:Linux,\n";
    OPEN_OR_SKIP({.controllerMappings = file});
    frames();
    EXPECT_EQ(window().controllerCount(), 1) << "mapped by the file";
    // Raw button 1 is A only by the Linux line; the Windows line would have put A on button 5.
    stick.pressRaw(1);
    frames(1);
    EXPECT_TRUE(input().controllerButtonDown(ControllerButton::A));
    EXPECT_TRUE(console_.contains("gamecontrollerdb.txt line 2: not a controller mapping")) << "the bad line, named";
    EXPECT_FALSE(console_.contains("line 3")) << "another platform's line is no mistake";
    EXPECT_FALSE(console_.contains("line 4"));
    // An oversized file is refused whole, with an error.
    std::ofstream(file) << std::string(1100000, '#');
    EXPECT_EQ(addControllerMappings(file), 0);
    EXPECT_TRUE(console_.contains("are larger than 1 MiB"));
    EXPECT_EQ(addControllerMappings(data_.path() / "absent.txt"), 0);
}

TEST_F(ControllerTest, SdlGameControllerConfigWinsOverTheMappingsFile) {
    std::string guid;
    {
        // Lives only long enough to learn the GUID; the later stick has the same type and name and
        // so matches it.
        VirtualPad probe(false, false, "Virtual Arcade Stick");
        ASSERT_TRUE(probe.ok()) << SDL_GetError();
        guid = probe.guid();
    }
    const auto file = data_.path() / "gamecontrollerdb.txt";
    std::ofstream(file) << guid << ",Virtual Arcade Stick,a:b1,platform:Linux,\n";
    // SDL reads the variable when its joystick layer starts, as the game's does at launch.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    setenv("SDL_GAMECONTROLLERCONFIG", (guid + ",Virtual Arcade Stick,a:b3,platform:Linux,").c_str(), 1);
    // Started again to read the variable, and to balance the shutdown in TearDown.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    VirtualPad stick(false, false, "Virtual Arcade Stick");
    const bool opened = open({.controllerMappings = file});
    // Cleared before the possible skip, so the mapping cannot leak into later tests.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    if (!opened) GTEST_SKIP() << "no window: " << SDL_GetError();
    frames();
    ASSERT_EQ(window().controllerCount(), 1);
    // Button 1 is A in the file and button 3 is A in the variable, so only button 3 may work.
    stick.pressRaw(1);
    frames(1);
    EXPECT_FALSE(input().controllerButton(ControllerButton::A));
    stick.pressRaw(3);
    frames(1);
    EXPECT_TRUE(input().controllerButtonDown(ControllerButton::A));
}

TEST_F(ControllerTest, AHeavyImpactRumblesEveryControllerThatCan) {
    VirtualPad plain;
    VirtualPad shaker(true, true);
    VirtualPad another(true, true);
    OPEN_OR_SKIP();
    frames();
    ASSERT_EQ(input().controllerCount(), 3);
    // The counters run on across tests, so only the difference counts.
    const int before = rumbles;
    const int pulses = sdk::Haptics::pulseCount();
    sdk::Haptics::HeavyImpact();
    // Two of the three pads have a callback. No frame runs in between, so the rumble must go out
    // within the call itself.
    EXPECT_EQ(rumbles - before, 2);
    // One impact is one pulse, however many pads shake.
    EXPECT_EQ(sdk::Haptics::pulseCount(), pulses + 1);
}

TEST_F(ControllerTest, ThePhonesBackButtonIsEscapeAndLosingFocusPausesTheGameAndItsSound) {
    OPEN_OR_SKIP();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1") << "the system must not close the game";
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&back);
    frames(1);
    EXPECT_TRUE(input().getKeyDown(Key::Escape));

    std::vector<bool> heard;
    engine_->addFocusHook([&](bool focused) { heard.push_back(focused); });
    auto& audio = static_cast<RecordingAudio&>(engine_->audio());
    // Runs a frame after each push, so every event is handled by itself and cannot merge with the
    // next.
    auto send = [&](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        frames(1);
    };
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine_->focused());
    EXPECT_TRUE(audio.paused());
    // Five running frames would add 5/60 s, so an unchanged time shows that the clock stopped.
    const double clock = engine_->clock().unscaledTime();
    frames(5);
    EXPECT_EQ(engine_->clock().unscaledTime(), clock) << "the game stands still";
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(engine_->focused());
    EXPECT_FALSE(audio.paused());
    send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(audio.paused());
    send(SDL_APP_DIDENTERFOREGROUND);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    // Three ways of leaving and returning, each heard once: focus, the app's background events and
    // minimising.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true, false, true}));
}

}  // namespace
