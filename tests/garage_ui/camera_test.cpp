// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The garage's orbit camera and its focus pull on the real menu scene, through the frame loop.
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/post_effects.h"
#include "src/garage/camera_rotate.h"
#include "src/garage/lerp_dof.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

struct CameraTest : GarageTest {
    CameraRotate& orbit() { return *CameraRotate::instance; }
    engine::GameObject& cameraObject() { return orbit().gameObject(); }
    glm::vec2 windowCenter() { return glm::vec2(game.engine().window().size()) * 0.5f; }
    static std::string xy(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    // The camera's own blend of two rotations: normalised linear, along the shorter way.
    static glm::quat nlerp(glm::quat a, glm::quat b, float t) {
        if (glm::dot(a, b) < 0) b = -b;
        return glm::normalize(a * (1 - t) + b * t);
    }
    static float angleBetween(glm::quat a, glm::quat b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }
};

TEST(CameraRotateClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {{-400, -360, 360, -40}, {725, -360, 360, 360}, {100, -80, 80, 80},
                          {-800, -360, 360, -360}, {30, -80, 80, 30}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle << " in " << c.min << ".." << c.max;
}

// Ten steps, one per frame from the start, each from where the last left off: the goal is
// approached to within 0.9 x 0.8 x ... x 0.1 of the way, never reached.
TEST_F(CameraTest, SetPosTakesTenFramesAndStopsJustShortOfItsGoal) {
    openSelection(0);
    orbit().xDeg = 45;
    engine::SequenceHandle move = orbit().startSequence(orbit().SetPos(15, 10, 6));
    EXPECT_FLOAT_EQ(orbit().xDeg, 45) << "the first step has t = 0";
    game.frames(9);
    EXPECT_TRUE(move.running()) << "the frame after the step with t = 0.9 ends it";
    EXPECT_NEAR(orbit().xDeg, 15.0109f, 5e-5f);
    EXPECT_NE(orbit().xDeg, 15.0f);
    const float last = orbit().xDeg;
    game.frames(1);
    EXPECT_FALSE(move.running());
    EXPECT_EQ(orbit().xDeg, last);

    // A near distance is reached within that residue; one beyond the largest is held to it.
    orbit().startSequence(orbit().SetPos(15, 10, 4.5f));
    game.frames(12);
    EXPECT_NEAR(orbit().desiredDistance, 4.5f, 1.5f * 0.00037f);
    game.frames(120);
    EXPECT_NEAR(orbit().currentDistanceNow(), orbit().desiredDistance, 1e-3f);
    ASSERT_EQ(orbit().maxDistance, 20);
    orbit().startSequence(orbit().SetPos(15, 10, 30));
    game.frames(12);
    EXPECT_EQ(orbit().desiredDistance, 20) << "clamped by the late step";
    game.frames(200);
    EXPECT_NEAR(orbit().currentDistanceNow(), 20, 1e-2f);
    const glm::vec3 target = orbit().targetObject->transform().position();
    const engine::Transform& camera = cameraObject().transform();
    EXPECT_NEAR(glm::length(target - orbit().targetOffset - camera.position()), 20, 1e-2f);
    EXPECT_EQ(errors(), 0) << errorLines();
}

// Each garage panel eases the camera to its own view, from which the vehicle is in sight.
TEST_F(CameraTest, EachPanelMovesTheCameraToItsViewOfTheVehicle) {
    openSelection(0);
    struct Step {
        const char* click;
        glm::vec3 view;  // yaw, pitch, distance
    };
    const std::string s = kPanel;
    const Step steps[] = {{"Canvas/VehicleSelectionPanel/Upgrades", {20, 5, 5.5f}},
                          {"Canvas/UpgradesPanel/Back", {15, 10, 6}},
                          {"Canvas/VehicleSelectionPanel/Customize", {15, 10, 6}},
                          {"Canvas/MainCustomizationPanel/Rims", {45, 10, 4.5f}},
                          {"Canvas/RimsPanel/Back", {15, 10, 6}},
                          {"Canvas/MainCustomizationPanel/Paint", {-70, 15, 4.5f}},
                          {"Canvas/BodyPaintPanel/Back", {15, 10, 6}},
                          {"Canvas/MainCustomizationPanel/Back", {15, 10, 6}}};
    const glm::vec3 car = garage().vehiclesInfo[0]->transform().position() + glm::vec3(0, 0.8f, 0);
    const glm::vec2 size = glm::vec2(game.engine().window().size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        ASSERT_TRUE(click(step.click));
        game.frames(12);
        // Within the residue of the ten steps (under 0.04 % of the largest turn, 85 degrees).
        EXPECT_NEAR(orbit().xDeg, step.view.x, 0.04f);
        EXPECT_NEAR(orbit().yDeg, step.view.y, 0.04f);
        EXPECT_NEAR(orbit().desiredDistance, step.view.z, 0.01f);
        game.frames(60);
        const glm::quat expected = CameraRotate::Euler(step.view.y, step.view.x);
        EXPECT_LT(angleBetween(cameraObject().transform().rotation(), expected), 0.2f);
        // The vehicle in front of the camera and on the screen, away from its edges.
        const glm::vec3 onScreen = cameraObject().getComponent<engine::Camera>()->worldToScreenPoint(car);
        EXPECT_GT(onScreen.z, 3);
        EXPECT_GT(onScreen.x, size.x * 0.25f);
        EXPECT_LT(onScreen.x, size.x * 0.75f);
        EXPECT_GT(onScreen.y, size.y * 0.25f);
        EXPECT_LT(onScreen.y, size.y * 0.75f);
    }
    EXPECT_EQ(errors(), 0) << errorLines();
}

// While dragged the camera eases toward its goal by 0.1 a frame, let go by 0.2; a drag to the
// right turns it to the right, mouse or finger alike; hiding the drag area ends the drag.
TEST_F(CameraTest, DragsTurnTheCameraAndItSettlesTwiceAsFastWhenLetGo) {
    openSelection(0);
    ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
    game.frames(30);
    const glm::vec2 c = windowCenter();
    const float yaw = orbit().xDeg;
    play("+1 pointer_down " + xy(c) + "\n+2 pointer_move " + xy(c + glm::vec2(30, 0)) + "\n+3 pointer_move " +
         xy(c + glm::vec2(120, 40)));
    ASSERT_TRUE(orbit().dragging());
    EXPECT_GT(orbit().xDeg, yaw + 5) << "dragged right";
    EXPECT_LT(orbit().yDeg, 10) << "dragged up: the camera comes down";

    auto blendFactorOfNextFrame = [&](float t) {
        const glm::quat before = cameraObject().transform().rotation();
        game.frames(1);
        const glm::quat goal = CameraRotate::Euler(orbit().yDeg, orbit().xDeg);
        ASSERT_GT(angleBetween(before, goal), 1) << "still catching up";
        EXPECT_LT(angleBetween(cameraObject().transform().rotation(), nlerp(before, goal, t)), 1e-3f);
    };
    blendFactorOfNextFrame(0.1f);
    play("+1 pointer_up " + xy(c + glm::vec2(120, 40)));
    EXPECT_FALSE(orbit().dragging());
    orbit().xDeg += 40;  // a goal far enough to measure against
    blendFactorOfNextFrame(0.2f);

    const float before = orbit().xDeg;
    play("+1 touch_begin 2 " + xy(c) + "\n+2 touch_move 2 " + xy(c - glm::vec2(40, 0)) + "\n+3 touch_move 2 " +
         xy(c - glm::vec2(100, 0)));
    ASSERT_TRUE(orbit().dragging());
    EXPECT_LT(orbit().xDeg, before - 5) << "a finger dragged left";
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Back"));
    EXPECT_FALSE(orbit().dragging()) << "the drag area went away mid-drag";
    play("+1 touch_move 2 " + xy(c + glm::vec2(200, 0)) + "\n+2 touch_end 2 " + xy(c + glm::vec2(200, 0)));
    game.frames(10);
    EXPECT_NEAR(orbit().xDeg, 15, 0.05f) << "back at the main view, no longer turned by the finger";
}

TEST_F(CameraTest, TheFocusPullsOntoTheVehicleAndSwitchesOffInsideItsTolerance) {
    openSelection(0);
    auto* pull = cameraObject().getComponent<lerpDOF>();
    auto* dof = cameraObject().getComponent<engine::DepthOfField>();
    ASSERT_TRUE(pull && dof);
    EXPECT_EQ(pull->startFL, 14) << "taken from the effect";
    // Runs until it switches itself off; the frame before, it was still outside the window.
    auto runUntilOff = [&](float goal) {
        float previous = dof->focalDistance;
        ASSERT_TRUE(game.runUntil([&] {
            if (!pull->enabled()) return true;
            previous = dof->focalDistance;
            return false;
        }, 3000));
        EXPECT_GT(dof->focalDistance, goal - pull->Optimizer);
        EXPECT_LT(dof->focalDistance, goal + pull->Optimizer);
        EXPECT_FALSE(previous > goal - pull->Optimizer && previous < goal + pull->Optimizer);
    };
    runUntilOff(5.5f);  // the scene's pull onto the vehicle
    const float settled = dof->focalDistance;
    game.frames(30);
    EXPECT_EQ(dof->focalDistance, settled) << "off for good";

    pull->lerpTo = 8;
    pull->damping = 0.25f;
    pull->setEnabled(true);
    runUntilOff(8);

    // Back and forth: on arrival the ends swap and it carries on.
    pull->PingPong = true;
    pull->startFL = 3;
    pull->lerpTo = 5;
    pull->damping = 2;
    pull->setEnabled(true);
    ASSERT_TRUE(game.runUntil([&] { return pull->lerpTo == 3; }, 3000));
    EXPECT_EQ(pull->startFL, 5);
    EXPECT_NEAR(dof->focalDistance, 5, 0.25f);
    EXPECT_TRUE(pull->enabled());
    game.frames(30);
    EXPECT_LT(dof->focalDistance, 4.9f) << "heading back to 3";
}

}  // namespace
}  // namespace skyway::test
