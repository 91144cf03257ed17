// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The garage's drag camera on a small scene through the real frame loop: its presets glide, its
// springs never overshoot, and drags and the wheel move only its goals.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "src/garage/camera_drag.h"
#include "tests/support/test_game.h"

namespace skyway::test {
namespace {

struct DragCameraTest : ::testing::Test {
    HeadlessGame game;
    engine::GameObject* target = nullptr;
    engine::GameObject* camera = nullptr;
    CameraDrag* drag = nullptr;

    void load(std::function<void(CameraDrag&)> setUp = {}, bool withTarget = true) {
        game.engine().scenes().registerScene("test", [&, setUp, withTarget](engine::Scene& s) {
            target = s.createObject("Target");
            target->transform().setPosition({70, 0, 6});
            camera = s.createObject("Camera");
            camera->transform().setPosition({70, 3, -2});
            drag = camera->addComponent<CameraDrag>();
            if (withTarget) drag->TargetLookAt = target;
            drag->Distance = 6;
            drag->DistanceMin = 3;
            drag->DistanceMax = 12;
            if (setUp) setUp(*drag);
            // The garage's drag area over the whole window delivers the drags.
            engine::GameObject* canvas = engine::ui::createCanvas(s);
            auto* area = engine::ui::createDragArea(canvas->transform(), "DragArea", engine::ui::Place::fill());
            area->onDragEvent.addListener([this](const engine::PointerEventData&) { drag->OnDrag(); });
        });
        game.engine().scenes().loadScene("test");
        game.frames(2);
    }
    glm::vec3 goal(float yaw, float pitch, float distance) {
        glm::vec3 p = drag->CalculatePosition(pitch, yaw, distance);
        if (p.y < 0.4f) p.y = 0.4f;
        return p;
    }
    // How far the camera's forward is from pointing at the target, degrees.
    float lookError() {
        const glm::vec3 to = glm::normalize(target->transform().position() - camera->transform().position());
        return glm::degrees(std::acos(std::min(1.0f, glm::dot(to, camera->transform().forward()))));
    }
};

TEST(CameraDragClampAngle, WrapsAsOftenAsNeededThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {{725, -360, 360, 5}, {-800, -40, 80, -40}, {-1100, -360, 360, -20}, {100, -40, 80, 80}, {360, -360, 360, 360}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraDrag::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle << " in " << c.min << ".." << c.max;
}

TEST(CameraDragSpring, ReachesTheGoalWithoutPassingIt) {
    // From 0 toward 10 with smooth time 0.05: never above 10; a step that would pass it lands on it.
    float v = 0, x = 0;
    float previous = 0;
    for (int i = 0; i < 60; ++i) {
        x = CameraDrag::SmoothDamp(x, 10, v, 0.05f, 1.0f / 60);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10, 1e-3);
    // Moving fast towards a goal just ahead: clamped onto it with the velocity dropped.
    v = 500;
    x = CameraDrag::SmoothDamp(9.9f, 10, v, 0.05f, 1.0f / 60);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(v, 0);
}

// Every preset, from the main view: the distance glides down to the preset's without passing it,
// the camera ends on the preset's point of the sphere and looks at the target every frame.
TEST_F(DragCameraTest, EachPresetSettlesOnItsViewWithoutOvershoot) {
    struct Preset {
        const char* name;
        std::function<void(CameraDrag&)> set;
        float distance, yaw, pitch;
    };
    const Preset presets[] = {
        {"hood", [](CameraDrag& d) { d.SetHoodPos(); }, 4.6f, 340, 10},     {"roof", [](CameraDrag& d) { d.SetRoofPos(); }, 4, 20, 35},
        {"body", [](CameraDrag& d) { d.SetBodyPos(); }, 5, 35, 15},         {"window", [](CameraDrag& d) { d.SetWindowPos(); }, 4, 10, 20},
        {"rims", [](CameraDrag& d) { d.SetRimPos(); }, 4, 30, -15},         {"stance", [](CameraDrag& d) { d.SetTuningStancePos(); }, 4, 260, 12},
        {"lights", [](CameraDrag& d) { d.SetLEDPos(); }, 5, 15, 15},        {"vinyls", [](CameraDrag& d) { d.SetVinylsPos(); }, 5, 10, 15},
    };
    load();
    game.frames(240);
    ASSERT_NEAR(glm::distance(camera->transform().position(), goal(0, 10, 6)), 0, 1e-3) << "the main view";
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        drag->SetMianPos();
        game.frames(240);
        p.set(*drag);
        EXPECT_EQ(drag->desiredDistance, p.distance);
        EXPECT_EQ(drag->mouseX, p.yaw);
        EXPECT_EQ(drag->mouseY, p.pitch);
        float lowest = drag->Distance;
        float worstLook = 0;
        for (int i = 0; i < 240; ++i) {
            game.frames(1);
            lowest = std::min(lowest, drag->Distance);
            worstLook = std::max(worstLook, lookError());
        }
        EXPECT_GE(lowest, p.distance) << "the distance never passes the preset's";
        EXPECT_NEAR(drag->Distance, p.distance, 1e-4);
        EXPECT_LT(glm::distance(camera->transform().position(), goal(p.yaw, p.pitch, p.distance)), 1e-3);
        EXPECT_LT(worstLook, 0.05f) << "looking at the target throughout";
    }
}

// From the tuning stance (yaw 260) to the hood (340) the goal swings at once; the camera glides
// along positions near the sphere, never jumping.
TEST_F(DragCameraTest, ASwingBetweenPresetsGlides) {
    load();
    drag->SetTuningStancePos();
    game.frames(240);
    drag->SetHoodPos();
    EXPECT_EQ(drag->mouseX, 340);
    glm::vec3 last = camera->transform().position();
    float longestStep = 0;
    for (int i = 0; i < 240; ++i) {
        game.frames(1);
        const glm::vec3 now = camera->transform().position();
        longestStep = std::max(longestStep, glm::distance(now, last));
        last = now;
    }
    const float chord = glm::distance(goal(260, 12, 4), goal(340, 10, 4.6f));
    EXPECT_LT(longestStep, chord * 0.25f) << "spread over many frames";
    EXPECT_LT(glm::distance(last, goal(340, 10, 4.6f)), 1e-3);
}

// Rims: pitch -15 around a target on the floor would put the goal under the floor; it is held at
// 0.4 while keepAboveWater is on, and not without it.
TEST_F(DragCameraTest, TheGoalStaysAboveTheWaterLine) {
    load();
    drag->SetRimPos();
    game.frames(240);
    const float free = drag->CalculatePosition(-15, 30, 4).y;
    ASSERT_LT(free, 0.4f);
    EXPECT_FLOAT_EQ(drag->desiredPosition.y, 0.4f);
    EXPECT_NEAR(camera->transform().position().y, 0.4f, 1e-3);
    drag->keepAboveWater = false;
    game.frames(240);
    EXPECT_FLOAT_EQ(drag->desiredPosition.y, free);
    EXPECT_NEAR(camera->transform().position().y, free, 1e-3);
}

// A drag turns the goals by the pointer's movement; the wheel sets a new distance from the current
// one, clamped; a movement within 0.02 is ignored; a preset nearer than the wheel's range holds
// until the wheel moves.
TEST_F(DragCameraTest, DragsAndTheWheelMoveOnlyTheGoals) {
    load([](CameraDrag& d) {
        d.DistanceMin = 10;
        d.DistanceMax = 50;
        d.Distance = 25;
    });
    EXPECT_EQ(drag->startingDistanceNow(), 25);
    drag->SetRoofPos();
    game.frames(240);
    EXPECT_NEAR(drag->Distance, 4, 1e-4) << "presets are not clamped";

    // 20 pixels right and 10 down in one frame: "Mouse X" 2 and "Mouse Y" -1, times 5; a wheel
    // movement of 0.01 with it is ignored.
    game.play("+1 pointer_down 400 300\n+2 pointer_move 420 290\n+2 scroll 0 0.1");
    EXPECT_FLOAT_EQ(drag->mouseX, 20 + 10);
    EXPECT_FLOAT_EQ(drag->mouseY, 35 + 5);
    EXPECT_FLOAT_EQ(drag->desiredDistance, 4);
    // 0.1 brings the distance into the wheel's range.
    game.play("+1 pointer_move 420 291\n+1 scroll 0 1");
    EXPECT_FLOAT_EQ(drag->desiredDistance, 10);
    // Pitch is held to its limits.
    game.play("+1 pointer_move 420 90\n+2 pointer_up 420 90");
    EXPECT_FLOAT_EQ(drag->mouseY, 80);

    // Reset jumps the distance back at once; the position still glides.
    const glm::vec3 before = camera->transform().position();
    drag->Reset();
    EXPECT_EQ(drag->Distance, 25);
    EXPECT_EQ(drag->mouseX, 0);
    EXPECT_EQ(drag->mouseY, 10);
    game.frames(1);
    EXPECT_LT(glm::distance(camera->transform().position(), before), 5) << "a glide, not a cut";
}

TEST_F(DragCameraTest, WithoutATargetItNeverMoves) {
    load({}, false);
    drag->SetHoodPos();
    game.frames(120);
    EXPECT_EQ(camera->transform().position(), glm::vec3(70, 3, -2));
    EXPECT_EQ(camera->transform().rotation(), glm::quat(1, 0, 0, 0));
}

// The first frames glide from where the camera stands, not through the world's origin.
TEST_F(DragCameraTest, ItStartsFromWhereTheCameraStands) {
    load();
    game.frames(1);
    // (70, 3, -2) is 2.2 m from the first goal; the origin is 70 m away.
    EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(70, 3, -2)), 3);
}

}  // namespace
}  // namespace skyway::test
