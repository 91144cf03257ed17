// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The on-screen drive buttons held from the keyboard, fingers and a game controller, the three
// mobile control modes, the relays to the level controller, and the follow camera with its fly-bys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/gameplay/keyboard_drive_buttons.h"
#include "tests/gameplay/drive_fixture.h"

using namespace engine;
using sdk::DriveButton;
using sdk::DriveControls;
using sdk::MobileControlMode;

namespace {

// Checks how keys, fingers, phone tilt, a steering wheel and a game controller turn into throttle,
// brake and steering, and how the follow camera and its fly-bys place themselves round a car. The
// first fixture gives the drive controls and the keyboard component the same five buttons, so
// keyboard and touch meet in each button's pressed flag, and the relay callbacks write what goes
// out to one list. Tests script input for coming frames, or set state directly, then run frames
// and look at the result. The second fixture puts both camera components on one object in the
// driving fixture's world.
class DriveControlsTest : public ::testing::Test {
public:
    skyway::test::HeadlessGame game;
    DriveButton *race{}, *brake{}, *left{}, *right{}, *nitro{};
    DriveControls* controls = nullptr;
    std::vector<std::string> relayed;

    void SetUp() override {
        DriveControls::mobileControlMode = MobileControlMode::TouchScreen;
        auto* panel = game.world().createObject("Controls");
        // The rect is x, y, width and height in canvas points: Race covers x 1100 to 1240 and y 40
        // to 180, so a touch at (1150, 100) lands on it.
        auto button = [&](const char* name, glm::vec4 rect) {
            auto* b = game.world().createObject(name, &panel->transform())->addComponent<DriveButton>();
            b->rect = rect;
            return b;
        };
        left = button("Left", {40, 40, 140, 140});
        right = button("Right", {200, 40, 140, 140});
        brake = button("Brake", {940, 40, 140, 140});
        race = button("Race", {1100, 40, 140, 140});
        nitro = button("Nitro", {1100, 220, 140, 140});
        controls = panel->addComponent<DriveControls>();
        controls->raceButton = race;
        controls->brakeButton = brake;
        controls->leftButton = left;
        controls->rightButton = right;
        controls->nitroButton = nitro;
        // Values are recorded through std::to_string, which writes six decimals, hence texts such
        // as "race 1.000000". All five relays append to the same list, so comparing it checks
        // order and count as well as values.
        controls->race = [&](float v) { relayed.push_back("race " + std::to_string(v)); };
        controls->brakeInput = [&](float v) { relayed.push_back("brake " + std::to_string(v)); };
        controls->steer = [&](float v) { relayed.push_back("steer " + std::to_string(v)); };
        controls->handBrake = [&](bool v) { relayed.push_back(std::string("handbrake ") + (v ? "on" : "off")); };
        controls->nitro = [&](bool v) { relayed.push_back(std::string("nitro ") + (v ? "on" : "off")); };
        auto* keyboard = panel->addComponent<skyway::KeyboardDriveButtons>();
        keyboard->raceButton = race;
        keyboard->brakeButton = brake;
        keyboard->leftButton = left;
        keyboard->rightButton = right;
        keyboard->nitroButton = nitro;
    }
    // The mode is static and outlives the fixture, so a test that picks Gyro or SteeringWheel
    // would otherwise pass it on to whatever runs next in the process.
    void TearDown() override { DriveControls::mobileControlMode = MobileControlMode::TouchScreen; }

    void script(const std::string& text) {
        std::string error;
        auto s = InputScript::parse(text, error);
        // A failed assertion here returns from this helper only; the calling test goes on without
        // the new script.
        ASSERT_TRUE(s) << error;
        game.engine().setInputScript(std::move(*s));
    }
    long frame() { return static_cast<long>(game.engine().clock().frameCount()); }
    // Builds the frame prefix of a script line, counted from the frame count at the time of the
    // call. With 12 frames done, at(1) gives "@13 ", which the next game.frames(1) plays.
    std::string at(long offset) { return "@" + std::to_string(frame() + offset) + " "; }
};

TEST_F(DriveControlsTest, EachKeyPairHoldsItsButton) {
    struct Case {
        const char* key;
        // Names a field of the fixture rather than a button; the loop looks it up on the running
        // test's own object.
        DriveButton* DriveControlsTest::*button;
    };
    const Case cases[] = {{"W", &DriveControlsTest::race},  {"Up", &DriveControlsTest::race},
                          {"S", &DriveControlsTest::brake}, {"Down", &DriveControlsTest::brake},
                          {"A", &DriveControlsTest::left},  {"Left", &DriveControlsTest::left},
                          {"D", &DriveControlsTest::right}, {"Right", &DriveControlsTest::right},
                          {"F", &DriveControlsTest::nitro}, {"LeftShift", &DriveControlsTest::nitro}};
    for (const Case& c : cases) {
        DriveButton* b = this->*c.button;
        // Down in the first frame and up in the third, so the three single frames below see the
        // press, the hold and the release. The offsets are worked out anew for each key, because
        // the frame count has moved on by three.
        script(at(1) + "key_down " + c.key + "\n" + at(3) + "key_up " + c.key);
        game.frames(1);
        EXPECT_TRUE(b->pressed) << c.key;
        game.frames(1);
        EXPECT_TRUE(b->pressed) << c.key << " held";
        game.frames(1);
        EXPECT_FALSE(b->pressed) << c.key << " released";
    }
    EXPECT_FALSE(race->pressed || brake->pressed || left->pressed || right->pressed || nitro->pressed);
}

TEST_F(DriveControlsTest, ATapInOneFrameHoldsUntilTheNextReleaseAndEitherKeyReleases) {
    script(at(1) + "key_down W\n" + at(1) + "key_up W");
    game.frames(3);
    EXPECT_TRUE(race->pressed) << "down and up in one frame: the press wins";
    // Race is still held from the tap above. Up goes down in the second frame and never comes up
    // in this script, so the change in the fourth frame can only come from W's release.
    script(at(1) + "key_down W\n" + at(2) + "key_down Up\n" + at(4) + "key_up W");
    game.frames(3);
    EXPECT_TRUE(race->pressed);
    game.frames(1);
    EXPECT_FALSE(race->pressed) << "releasing W clears it although Up is still held";
}

TEST_F(DriveControlsTest, RelaysGoOutWhenValuesChangeAndNitroGivesTheThrottleBack) {
    // One frame runs first so that whatever the controls send at the start is cleared away before
    // the exact comparisons.
    game.frames(1);
    relayed.clear();
    race->pressed = true;
    game.frames(3);
    EXPECT_EQ(relayed, std::vector<std::string>{"race 1.000000"}) << "once, not every frame";
    relayed.clear();
    // Race stays pressed throughout, yet its value is expected again after "nitro off": the
    // throttle has to be sent anew when nitro ends, even though the button did not change.
    nitro->pressed = true;
    game.frames(1);
    nitro->pressed = false;
    game.frames(1);
    EXPECT_EQ(relayed, (std::vector<std::string>{"nitro on", "nitro off", "race 1.000000"}));
    relayed.clear();
    // Right is set before brake, but the brake relay is expected first, so the order is that of
    // the controls and not of the presses. Braking goes out as a negative value, and the unchanged
    // throttle is not repeated.
    right->pressed = true;
    brake->pressed = true;
    game.frames(1);
    EXPECT_EQ(relayed, (std::vector<std::string>{"brake -1.000000", "steer 1.000000"}));
}

TEST_F(DriveControlsTest, FingersPressButtonsWithoutUndoingTheKeyboard) {
    // The headless window is 1280×720, the canvas size: pixels are canvas points.
    script(at(1) + "touch_begin 1 1150 100\n" + at(3) + "touch_end 1 1150 100");
    game.frames(1);
    EXPECT_TRUE(race->pressed);
    game.frames(2);
    EXPECT_FALSE(race->pressed);
    // Set directly, with no touch script left to play, so a touch pass that cleared every button
    // without a finger on it would show up here.
    left->pressed = true;  // held from the keyboard
    game.frames(5);
    EXPECT_TRUE(left->pressed) << "no finger came or went on it";
}

TEST_F(DriveControlsTest, TiltSteersTheWayThePhoneIsTurnedInEitherLandscape) {
    DriveControls::mobileControlMode = MobileControlMode::Gyro;
    // The cast is unchecked and holds only because the headless game runs on a NullWindow; it
    // gives access to the orientation and size setters.
    auto& window = static_cast<engine::NullWindow&>(game.engine().window());
    using O = engine::ScreenOrientation;
    // Gravity in the phone's own (portrait) axes while it is held landscape and turned like a wheel:
    // its top edge dipping a fifth of a g. Which way that steers depends on which edge is up.
    const struct {
        O orientation;
        // Only y differs between a right and a left turn, and its meaning flips with the
        // orientation: -0.2 steers right in Landscape and left in LandscapeFlipped.
        glm::vec3 gravity;
        // Positive is right, with 1 as full lock. A dip of 0.2 giving 0.5 means a factor of 2.5,
        // so the dip of 0.9 would come to 2.25 and is held at 1.
        float steer;
    } cases[] = {
        {O::Landscape, {-0.98f, -0.2f, 0}, 0.5f},          // right edge up, top to the left: turned right
        {O::Landscape, {-0.98f, 0.2f, 0}, -0.5f},
        {O::LandscapeFlipped, {0.98f, 0.2f, 0}, 0.5f},     // left edge up, top to the right: turned right
        {O::LandscapeFlipped, {0.98f, -0.2f, 0}, -0.5f},
        {O::Unknown, {-0.98f, -0.2f, 0}, 0.5f},            // a desktop: the game's own landscape
        {O::Landscape, {-0.5f, -0.9f, 0}, 1},              // full lock, no further
        {O::Landscape, {-0.98f, 0.0f, 0.2f}, 0},           // tipped towards the player: no steering
    };
    for (const auto& c : cases) {
        window.setOrientation(c.orientation);
        game.engine().input().setAcceleration(c.gravity);
        // One frame must be enough to go from one case to the next, for instance from 0.5 to -0.5,
        // so smoothing the tilt would break these checks.
        game.frames(1);
        EXPECT_NEAR(controls->steering(), c.steer, 1e-4f) << static_cast<int>(c.orientation) << " " << c.gravity.y;
    }
    // The player's sensitivity.
    DriveControls::tiltSensitivity = 1.25f;
    // The same dip as in the first case, now scaled by 1.25: 0.2 × 1.25 = 0.25.
    game.engine().input().setAcceleration(glm::vec3(-0.98f, -0.2f, 0));
    game.frames(1);
    EXPECT_NEAR(controls->steering(), 0.25f, 1e-4f);
    // The sensitivity is static too, and TearDown puts back only the control mode, so it has to be
    // restored here.
    DriveControls::tiltSensitivity = DriveControls::kDefaultTiltSensitivity;
    game.engine().input().setAcceleration(std::nullopt);
    game.frames(1);
    EXPECT_EQ(controls->steering(), 0) << "no sensor, no tilt";
}

TEST_F(DriveControlsTest, OnAWiderScreenThePedalsKeepToTheRightEdgeWhereTheyAreDrawn) {
    auto& window = static_cast<engine::NullWindow&>(game.engine().window());
    race->pinnedRight = true;
    window.resize({1560, 720});  // 19.5:9: the canvas is 1560 wide at scale 1
    // A button pinned right moves with the extra width: 1560 - 1280 = 280, so Race now covers x
    // 1380 to 1520 and the finger at 1430 is inside.
    script(at(1) + "touch_begin 1 1430 100\n" + at(3) + "touch_end 1 1430 100");
    game.frames(1);
    EXPECT_TRUE(race->pressed) << "280 to the right of its 1280-canvas place, at the screen's edge";
    // Two more frames reach the touch_end at offset 3, so the finger is up before the next script
    // starts.
    game.frames(2);
    script(at(1) + "touch_begin 2 1150 100\n" + at(3) + "touch_end 2 1150 100");
    game.frames(1);
    EXPECT_FALSE(race->pressed) << "where it would be on a 16:9 screen there is nothing";
    game.frames(2);
    // A 4:3 screen: the canvas keeps its width (scale 0.75); the left pads stay where they are.
    window.resize({960, 720});
    // At scale 0.75 the pixel (80, 50) is about (107, 67) on the canvas, inside Left's 40 to 180
    // on both axes.
    script(at(1) + "touch_begin 3 80 50\n" + at(3) + "touch_end 3 80 50");
    game.frames(1);
    EXPECT_TRUE(left->pressed);
    window.resize({1280, 720});
}

TEST_F(DriveControlsTest, TheSteeringWheelModeSteers) {
    DriveControls::mobileControlMode = MobileControlMode::SteeringWheel;
    controls->steeringWheelRect = {60, 40, 300, 300};  // centre (210, 190)
    // Seen from the wheel's centre the finger goes from (0, 100) to (75, 75) to (100, 0), with y
    // growing upwards. That is 0, 45 and 90 degrees clockwise, and steering is the angle over 90:
    // 0, 0.5 and 1.
    script(at(1) + "touch_begin 2 210 290\n" + at(2) + "touch_move 2 285 265\n" + at(3) + "touch_move 2 310 190\n" +
           at(4) + "touch_end 2 310 190");
    game.frames(1);
    EXPECT_NEAR(controls->steering(), 0, 1e-4f) << "straight up";
    game.frames(1);
    EXPECT_NEAR(controls->steering(), 0.5f, 1e-3f) << "an eighth of a turn";
    game.frames(1);
    EXPECT_NEAR(controls->steering(), 1, 1e-4f) << "a quarter turn is full lock";
    game.frames(1);
    EXPECT_EQ(controls->steering(), 0) << "let go";
}

TEST_F(DriveControlsTest, AGameControllerDrives) {
    Input& in = game.engine().input();
    in.setControllerConnected(true);
    in.setControllerAxis(ControllerAxis::TriggerRight, 0.7f);
    in.setControllerAxis(ControllerAxis::LeftX, -0.6f);
    in.setControllerButton(ControllerButton::X, true);
    in.setControllerButton(ControllerButton::RightShoulder, true);  // nitro (B is Back)
    game.frames(1);
    EXPECT_FLOAT_EQ(controls->throttle(), 0.7f);
    // The stick's value comes through unchanged outside the dead zone; it is not rescaled to start
    // from the zone's edge.
    EXPECT_FLOAT_EQ(controls->steering(), -0.6f);
    EXPECT_TRUE(controls->handBraking());
    EXPECT_TRUE(controls->nitroHeld());
    in.setControllerAxis(ControllerAxis::TriggerRight, 0);
    in.setControllerAxis(ControllerAxis::TriggerLeft, 1);
    in.setControllerAxis(ControllerAxis::LeftX, 0.1f);  // inside the dead zone
    game.frames(1);
    EXPECT_EQ(controls->throttle(), 0);
    EXPECT_EQ(controls->brakeAmount(), -1);
    EXPECT_EQ(controls->steering(), 0);
}

// ---- the follow camera ---------------------------------------------------------------------------

class FollowCameraTest : public skyway::test::DriveFixture {
protected:
    sdk::FollowCamera* chase = nullptr;
    sdk::FlyByAnimator* flyBy = nullptr;
    void SetUp() override {
        // Must come first: it loads the catalogue and builds the templates that spawn() copies,
        // and lays the ground.
        DriveFixture::SetUp();
        auto* rig = game.world().createObject("FollowCamera");
        rig->tag = "MainCamera";
        rig->addComponent<Camera>();
        chase = rig->addComponent<sdk::FollowCamera>();
        // Shares the object, and so the transform, with the follow camera. That is why the fly-by
        // test can read the camera's place through chase.
        flyBy = rig->addComponent<sdk::FlyByAnimator>();
    }
    // Distance along the car's own forward axis, positive when the camera is behind; height and
    // sideways offset across that axis do not count. For a car at z -300 facing +Z and a camera at
    // z -306 it gives 6.
    float behind(const skyway::BikeControl& bike) const {
        const glm::vec3 d = chase->transform().position() - bike.transform().position();
        return -glm::dot(d, bike.transform().forward());
    }
};

TEST_F(FollowCameraTest, ChasesBehindTheCarAndRidesOutAJumpAboveIt) {
    // The ground reaches 500 each way from the origin, so starting at z -300 and facing +Z leaves
    // 800 ahead for the full-throttle run.
    skyway::BikeControl* bike = spawn(8, {0, 0, -300});
    chase->target = bike;
    game.frames(2);
    EXPECT_NEAR(behind(*bike), chase->distance, 0.5f);
    EXPECT_EQ(chase->camera()->fieldOfView, 60);
    // hold() leaves its throttle in the vehicle's input, so the car is still being driven during
    // the jump and after the camera is switched off.
    hold(*bike, 4, 1);
    EXPECT_GT(behind(*bike), chase->distance * 0.8f) << "still behind at speed";
    EXPECT_LT(behind(*bike), chase->distance + 8);
    const glm::vec3 look = chase->transform().forward();
    // A dot product above 0.8 allows about 37 degrees between the two directions, which leaves
    // room for the camera looking down at the car.
    EXPECT_GT(glm::dot(look, bike->transform().forward()), 0.8f) << "looking the way the car goes";

    // Thrown 6 m up: the camera lags below the new height but never under the car.
    bike->body()->setVelocity(bike->body()->velocity() + glm::vec3(0, 10, 0));
    float lowest = 1e9f;
    // 120 frames of 0.02 s cover 2.4 s. The smallest height difference of all frames is kept, so a
    // dip in a single frame is enough to fail.
    for (int f = 0; f < 120; ++f) {
        game.frames(1);
        lowest = std::min(lowest, chase->transform().position().y - bike->transform().position().y);
    }
    EXPECT_GE(lowest, 0.5f - 1e-3f);

    chase->setOn(false);
    // Taken after switching off and before any further frame, so an exact comparison is right:
    // nothing may write to the transform at all.
    const glm::vec3 parked = chase->transform().position();
    game.frames(20);
    EXPECT_EQ(chase->transform().position(), parked) << "switched off, it stays put";
}

TEST_F(FollowCameraTest, FlyByTakesShowTheCarFromThreeDifferentPlaces) {
    skyway::BikeControl* bike = spawn(2);
    // The car is given to the follow camera only, even though that is switched off next so that it
    // does not move the shared transform during the takes.
    chase->target = bike;
    chase->setOn(false);
    std::vector<glm::vec3> ends;
    for (int take = 1; take <= 3; ++take) {
        flyBy->setInteger("take", take);
        EXPECT_EQ(flyBy->getInteger("take"), take);
        game.seconds(2.5);
        const glm::vec3 p = chase->transform().position();
        const glm::vec3 toCar = glm::normalize(bike->transform().position() - p);
        // 0.98 is the cosine of about 11 degrees, so the car has to be close to the middle of the
        // view when the take is sampled after 2.5 s.
        EXPECT_GT(glm::dot(chase->transform().forward(), toCar), 0.98f) << "take " << take << " looks at the car";
        // Each take is compared with all earlier ones, none for the first and two for the third,
        // so every pair of end points must be more than 3 apart.
        for (const auto& other : ends) EXPECT_GT(glm::length(p - other), 3) << "take " << take;
        ends.push_back(p);
    }
}

}  // namespace
