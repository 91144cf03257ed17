// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The camera shake, the slow-motion orbit camera, spinning coins and the level markers' authoring
// commands, on the real frame loop (the screenshot key is tried on the real renderer, in the render
// suite).
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtx/vector_angle.hpp>

#include "src/gameplay/coins.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/perlin_noise.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/gameplay/stress_receiver.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::HeadlessGame;

namespace {

// The build callback runs during the two frames below, not when it is registered. Tests capture
// their object pointers by reference and can use them as soon as this returns, with the components
// already started.
engine::Scene& loadScene(HeadlessGame& game, std::function<void(engine::Scene&)> build) {
    game.engine().scenes().registerScene("test", std::move(build));
    game.engine().scenes().loadScene("test");
    game.frames(2);  // loaded at the end of the first frame, started in the second
    return game.world().activeScene();
}

// The camera's own logic: a rig that drives forward and turns; the shake sits on its child.
class DrivingRig : public engine::Component {
protected:
    // Movement is scaled by the frame time: 3 units and 20 degrees a second, along and about the
    // rig's own axes. Two rigs updated in the same frames therefore stay in step, which lets one
    // serve as a reference for the other.
    void update() override {
        transform().translate({0, 0, 3 * engine::Time::deltaTime()});
        transform().rotate({0, 20 * engine::Time::deltaTime(), 0});
    }
};

TEST(PerlinNoise, StaysInRangeIsSmoothAndCentredOnTheLattice) {
    // The extremes start at the wrong ends, so the first sample replaces both and the loop then
    // widens them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 4000; ++i) {
        // The uneven steps land on ever different places between lattice points, and x runs from
        // -300 to about 392, so negative coordinates are covered as well.
        const float x = i * 0.173f - 300, y = i * 0.291f + 7;
        const float n = perlinNoise(x, y);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        EXPECT_NEAR(perlinNoise(x + 0.001f, y), n, 0.01f) << "smooth in x";
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.25f) << "the noise uses its range";
    EXPECT_GT(highest, 0.75f);
    // Gradient noise is zero at whole-number points, which is the middle of a 0 to 1 range. The
    // negative coordinate checks that the lattice goes on below zero.
    EXPECT_FLOAT_EQ(perlinNoise(3, -5), 0.5f);
    EXPECT_NE(perlinNoise(0, 0.37f), perlinNoise(1, 0.37f)) << "rows are independent";
}

TEST(StressReceiver, ShakesAroundTheCameraLogicAndLeavesNoTrace) {
    HeadlessGame game;
    engine::GameObject* rig = nullptr;
    engine::GameObject* camera = nullptr;
    // The twin has the same parent movement and the same local pose, so whatever separates the two
    // cameras is the shake.
    engine::GameObject* twin = nullptr;  // the same rig without a shake
    loadScene(game, [&](engine::Scene& s) {
        rig = s.createObject("Rig");
        rig->addComponent<DrivingRig>();
        camera = s.createObject("Camera", &rig->transform());
        camera->transform().setLocalPosition({0, 2, -6});
        camera->transform().setLocalEulerAngles({12, 0, 0});
        camera->addComponent<StressReceiver>();
        auto* twinRig = s.createObject("TwinRig");
        twinRig->addComponent<DrivingRig>();
        twin = s.createObject("Twin", &twinRig->transform());
        twin->transform().setLocalPosition({0, 2, -6});
        twin->transform().setLocalEulerAngles({12, 0, 0});
    });
    auto* shake = camera->getComponent<StressReceiver>();
    ASSERT_EQ(StressReceiver::instance, shake);

    // Two calls of 0.75 would add up to 1.5, so the second one has to meet the upper limit of 1.
    shake->InduceStress(0.75f);
    shake->InduceStress(0.75f);
    EXPECT_FLOAT_EQ(shake->_trauma, 1.0f) << "clamped, not 1.5";

    float largest = 0;
    int frames = 0;
    // The frame limit ends the loop if the trauma never fades. The count is then 200 and the check
    // after the loop fails instead of the test hanging.
    while (shake->_trauma > 0 && frames < 200) {
        game.frames(1);
        ++frames;
        // Local positions leave out the driving and turning of the rigs, so the difference is the
        // shake offset of this frame alone.
        const glm::vec3 offset = camera->transform().localPosition() - twin->transform().localPosition();
        largest = std::max(largest, glm::length(offset));
        EXPECT_LE(std::abs(offset.x), 0.75f + 1e-4f);
    }
    EXPECT_NEAR(frames, 60, 1) << "full trauma fades in one second";
    EXPECT_GT(largest, 0.05f) << "the camera visibly shook";

    // The last shaken frame may leave an offset on the camera. One more frame takes it back, and
    // the stored offsets must then be exactly zero.
    game.frames(1);
    EXPECT_EQ(shake->_lastPosition, glm::vec3(0));
    EXPECT_EQ(shake->_lastRotation, glm::vec3(0));
    const glm::vec3 d = camera->transform().localPosition() - twin->transform().localPosition();
    EXPECT_LT(glm::length(d), 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(camera->transform().localRotation(), twin->transform().localRotation())), 0.99999f);
    const glm::vec3 rest = camera->transform().localPosition();
    game.frames(5);
    EXPECT_EQ(camera->transform().localPosition(), rest) << "no trauma, nothing more is done";
}

TEST(SlowMoCamera, CirclesTheTargetAndLooksAtIt) {
    HeadlessGame game;
    engine::GameObject* target = nullptr;
    engine::GameObject* camera = nullptr;
    loadScene(game, [&](engine::Scene& s) {
        target = s.createObject("Car");
        target->transform().setPosition({5, 1, 5});
        camera = s.createObject("Camera");
        // The camera starts 10 units to the side of the target and 3 above it. A correct orbit
        // keeps both the distance of 10 and the height of 4.
        camera->transform().setPosition({15, 4, 5});
        auto* orbit = camera->addComponent<SlowMoCamera>();
        orbit->target = target;
        // At 90 degrees a second, the one second run below makes exactly a quarter turn.
        orbit->speed = 90;
    });
    game.frames(59);  // one second of turning, with the frame the scene started in
    const glm::vec3 p = camera->transform().position();
    EXPECT_NEAR(p.y, 4, 1e-3);
    EXPECT_NEAR(glm::length(glm::vec2(p.x - 5, p.z - 5)), 10, 1e-2);
    EXPECT_NEAR(p.x, 5, 0.05);
    // The quarter turn moves the whole offset from x to z. The absolute value accepts either
    // direction of turning.
    EXPECT_NEAR(std::abs(p.z - 5), 10, 0.05) << "a quarter turn about the up axis";
    const glm::vec3 toTarget = glm::normalize(target->transform().position() - p);
    EXPECT_GT(glm::dot(camera->transform().forward(), toTarget), 0.9999f);
}

TEST(CoinsRotator, SpinsEveryCoinItStartedWithAboutItsOwnAxis) {
    HeadlessGame game;
    engine::GameObject* coins = nullptr;
    loadScene(game, [&](engine::Scene& s) {
        coins = s.createObject("Coins");
        coins->addComponent<CoinsRotator>();
        for (int i = 0; i < 3; ++i) {
            auto* coin = s.createObject("Coin" + std::to_string(i), &coins->transform());
            coin->transform().setLocalEulerAngles({0, 40.0f * i, 0});
        }
    });
    auto* taken = &coins->transform().child(1)->gameObject();
    // A collected coin is switched off after the scene has started. It stays in the list and must
    // go on turning, so the loop below checks it like the others.
    taken->setActive(false);
    // Added after the start, this coin is missing from the list gathered then and must keep the
    // rotation it was created with.
    auto* late = game.world().activeScene().createObject("Late", &coins->transform());
    std::vector<glm::quat> before;
    for (auto* c : coins->transform().children()) before.push_back(c->localRotation());

    // 150 degrees in half a second is a spin of 300 degrees a second.
    game.frames(30);  // 0.5 s: 150 degrees
    for (int i = 0; i < 3; ++i) {
        // Multiplying on the right turns the coin about its own x axis. On the left it would turn
        // about the parent's axis, which differs for the coins created at 40 and 80 degrees.
        const glm::quat expected = before[i] * glm::angleAxis(glm::radians(150.0f), glm::vec3(1, 0, 0));
        EXPECT_GT(std::abs(glm::dot(coins->transform().child(i)->localRotation(), expected)), 0.9999f) << i;
    }
    EXPECT_EQ(late->transform().localRotation(), before[3]) << "only the coins there at the start spin";
    EXPECT_EQ(coins->getComponent<CoinsRotator>()->coins.size(), 3u) << "a collected coin stays in the list";
}

TEST(LevelInfo, AuthoringCommandsPlaceMarkersAndFreeMovingPieces) {
    HeadlessGame game;
    engine::GameObject* level = nullptr;
    loadScene(game, [&](engine::Scene& s) {
        level = s.createObject("Level");
        auto* info = level->addComponent<LevelInfo>();
        info->spawnPoint = s.createObject("Spawn", &level->transform());
        info->startPointPos = s.createObject("Start", &level->transform());
        // Both markers start out of place, so the values checked after DoSomething can't be left
        // over from creation.
        info->spawnPoint->transform().setLocalEulerAngles({0, 45, 0});
        info->startPointPos->transform().setLocalPosition({3, 3, 3});
        for (const char* group : {"Static", "NonStatic", "Coins"}) {
            auto* g = s.createObject(group, &level->transform());
            auto* piece = s.createObject("Piece", &g->transform());
            piece->addComponent<LevelPiece>();
            // A second piece sits below the first, so a command that looked at the direct children
            // of a group alone would miss it.
            s.createObject("Deeper", &piece->transform())->addComponent<LevelPiece>();
        }
    });
    auto* info = level->getComponent<LevelInfo>();
    info->DoSomething();
    EXPECT_EQ(info->spawnPoint->transform().localPosition(), glm::vec3(0, -2, -2));
    // The quaternion is written with w first, so this is no rotation, and the 45 degree turn must
    // be gone.
    EXPECT_EQ(info->spawnPoint->transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(info->startPointPos->transform().localPosition(), glm::vec3(0));

    info->AssignCheckPoints();
    for (auto* group : level->transform().children()) {
        // Pieces under NonStatic and Coins must be free to move, those under Static fixed. The two
        // marker objects are children of the level too, but they hold no pieces, so the inner loop
        // has nothing to check for them.
        const bool movable = group->gameObject().name == "NonStatic" || group->gameObject().name == "Coins";
        for (auto* piece : group->gameObject().getComponentsInChildren<LevelPiece>(true))
            EXPECT_EQ(piece->isStatic, !movable) << group->gameObject().name;
    }
}

}  // namespace
