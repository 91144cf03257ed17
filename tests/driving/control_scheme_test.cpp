// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The driving interface follows the control scheme chosen in settings: the left and right pads for
// touch buttons, the wheel for the steering wheel, the tilt hint for tilt; and each steers the
// vehicle only in its own scheme.
#include "tests/driving/driving_fixture.h"

#include "sdk/vehicle_physics/drive_controls.h"
#include "src/ui/settings.h"

using namespace skyway;
using namespace skyway::test;

namespace {

class ControlSchemeTest : public DrivingTest {
protected:
    void TearDown() override {
        applyControlScheme(0);
        DrivingTest::TearDown();
    }
    // The scheme stored by the settings panel, restored as the game starts, then the level.
    void startWith(int scheme) {
        start({.prefs = [scheme](DatabaseManager& db) {
            db.isTesting = true;  // straight to driving, no countdown
            db.SetGenericInt("Controls", scheme);
            restoreControlScheme();
        }});
        until(1.1);
        ASSERT_TRUE(shown(gm()->gameplayPanel));
    }
    bool hudShows(const std::string& name) { return shown(game->world().findByPath("Canvas/GameplayPanel/" + name)); }
    // A finger on the right-hand edge of the wheel (a quarter turn), which is also the right pad's
    // top edge; held for a few frames.
    void fingerOnTheRight() {
        const long next = static_cast<long>(game->engine().clock().frameCount()) + 1;
        std::string error;
        auto script = engine::InputScript::parse("@" + std::to_string(next) + " touch_begin 4 310 190\n", error);
        ASSERT_TRUE(script) << error;
        game->engine().setInputScript(std::move(*script));
        game->frames(4);
    }
};

TEST_F(ControlSchemeTest, EachSchemeShowsItsSteeringAndSteersWithIt) {
    const struct {
        int scheme;
        bool pads, wheel, tilt;
        float fingerSteer;  // what a finger at the wheel's right edge steers
    } cases[] = {
        {0, true, false, false, 1.0f},
        {1, false, false, true, 0.0f},
        {2, false, true, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        startWith(c.scheme);
        EXPECT_EQ(static_cast<int>(sdk::DriveControls::mobileControlMode), c.scheme);
        EXPECT_EQ(hudShows("LeftButtonPad"), c.pads);
        EXPECT_EQ(hudShows("RightButtonPad"), c.pads);
        EXPECT_EQ(hudShows("SteeringWheel"), c.wheel);
        EXPECT_EQ(hudShows("TiltHint"), c.tilt);
        for (const char* pedal : {"RaceButtonPad", "BrakeButtonPad", "NitroButtonPad"}) EXPECT_TRUE(hudShows(pedal));

        fingerOnTheRight();
        EXPECT_NEAR(gm()->bikeScript->input.steer, c.fingerSteer, 1e-3f);
        if (c.wheel) {
            const glm::vec3 turned = game->world()
                                         .findByPath("Canvas/GameplayPanel/SteeringWheel/Rim")
                                         ->transform()
                                         .localEulerAngles();
            EXPECT_NEAR(turned.z, 270, 0.5f) << "a quarter turn clockwise";
        }
        if (c.tilt) {
            game->engine().input().setAcceleration(glm::vec3(-0.98f, -0.2f, 0));  // landscape, turned right
            game->frames(2);
            EXPECT_NEAR(gm()->bikeScript->input.steer, 0.5f, 1e-3f) << "tilting steers";
            game->engine().input().setAcceleration(std::nullopt);
        }
        game.reset();
        for (auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    }
}

TEST_F(ControlSchemeTest, ASchemeChangedDuringTheLevelSwapsTheSteeringPieces) {
    startWith(0);
    applyControlScheme(2);
    game->frames(1);
    EXPECT_FALSE(hudShows("LeftButtonPad"));
    EXPECT_TRUE(hudShows("SteeringWheel"));
    applyControlScheme(1);
    game->frames(1);
    EXPECT_FALSE(hudShows("SteeringWheel"));
    EXPECT_TRUE(hudShows("TiltHint"));
}

}  // namespace
