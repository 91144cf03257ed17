// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The orbit camera host: its orbit behaviour (fly-in, drags, wheel, idle turn, switching off and
// on), taps that pick what it orbits, the obstacle fade, and the turntable, on the real frame loop
// with real physics rays.
#include <cmath>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/cam_rotate.h"
#include "src/gameplay/my_camera.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::HeadlessGame;

namespace {

engine::Scene& loadScene(HeadlessGame& game, std::function<void(engine::Scene&)> build) {
    game.engine().scenes().registerScene("test", std::move(build));
    game.engine().scenes().loadScene("test");
    game.frames(2);  // loaded at the end of the first frame, started in the second
    return game.world().activeScene();
}

std::string xy(glm::vec2 p) {
    std::ostringstream out;
    out << p.x << " " << p.y;
    return out.str();
}

// A box that rays hit, with a material of its own.
engine::GameObject* box(engine::Scene& s, const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
    engine::GameObject* object = s.createObject(name);
    object->transform().setPosition(at);
    object->addComponent<engine::BoxCollider>()->size = size;
    object->addComponent<engine::MeshRenderer>(engine::Mesh::box(size), std::make_shared<engine::Material>());
    return object;
}

// A camera at (0, 0.5, -10) looking along +Z at a target box at the origin.
struct OrbitScene {
    HeadlessGame game;
    engine::GameObject* camera = nullptr;
    engine::GameObject* target = nullptr;
    MyCamera* host = nullptr;

    void load(std::function<void(MyCamera&)> setUp = {}, std::function<void(engine::Scene&)> more = {}) {
        loadScene(game, [&](engine::Scene& s) {
            target = box(s, "Target", {0, 0, 0}, {2, 2, 2});
            target->tag = "Player";
            target->layer = 8;
            camera = s.createObject("Camera");
            camera->tag = "MainCamera";
            camera->addComponent<engine::Camera>();
            camera->transform().setPosition({0, 0.5f, -10});
            host = camera->addComponent<MyCamera>();
            host->Rotation.targetObject = target;
            if (setUp) setUp(*host);
            if (more) more(s);
        });
    }
    CamRotation& orbit() { return host->Rotation; }
    float yaw() { return orbit().RoationMinMax.x; }
    glm::vec2 onScreen(engine::GameObject& o) {
        return glm::vec2(camera->getComponent<engine::Camera>()->worldToScreenPoint(o.transform().position()));
    }
    // A mouse press that lands in the very next frame, and only that frame.
    void pressNow(glm::vec2 at) {
        std::string error;
        const long frame = static_cast<long>(game.engine().clock().frameCount()) + 1;
        auto script = engine::InputScript::parse("@" + std::to_string(frame) + " pointer_down " + xy(at), error);
        ASSERT_TRUE(script) << error;
        game.engine().setInputScript(*script);
        game.frames(1);
    }
    // Runs until the fly-in has ended.
    void flyIn() {
        ASSERT_TRUE(game.runUntil([&] { return !orbit().Arrange; }, 2000)) << "the fly-in never arrived";
    }
};

TEST(CamRotation, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {{-400, -360, 360, -40}, {725, -360, 360, 360}, {100, -80, 80, 80}, {12, -3, 25, 12}, {-10, -3, 25, -3}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CamRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle << " in " << c.min << ".." << c.max;
}

TEST(CamRotation, StartTakesItsAnglesFromTheCameraAndFliesInToTheOrbit) {
    OrbitScene scene;
    scene.load([](MyCamera& host) {
        // Turned 30 degrees to the right and tipped 20 degrees down before it starts.
        host.transform().setRotation(CamRotation::Euler(20, 30));
    });
    EXPECT_NEAR(scene.yaw(), 30, 1e-3) << "the angle between the world's and the camera's right";
    EXPECT_NEAR(scene.orbit().RoationMinMax.y, 20, 1e-3);
    EXPECT_TRUE(scene.orbit().Arrange);
    const glm::vec3 before = scene.camera->transform().position();
    scene.game.frames(1);
    const glm::vec3 afterOne = scene.camera->transform().position();
    EXPECT_GT(glm::distance(before, afterOne), 0) << "it moves towards the orbit";
    EXPECT_LT(glm::distance(before, afterOne), glm::distance(before, scene.orbit().positionNow()) * 0.5f)
        << "a fly-in eases, it does not jump";
    scene.flyIn();
    // Arrived: within the tolerance of the orbit position, at the default distance 8.
    const glm::vec3 gap = glm::abs(scene.camera->transform().position() - scene.orbit().positionNow());
    EXPECT_LT(std::max({gap.x, gap.y, gap.z}), scene.orbit().Optimizer);
    EXPECT_NEAR(scene.orbit().currentDistanceNow(), 8, 1e-3);
}

// Drags turn the orbit and reset the idle wait; the wheel zooms within the distance limits; with
// input off neither does anything, but the idle turn still starts after idleWait.
TEST(CamRotation, DragsAndTheWheelFollowInputOnlyWhileInputIsOn) {
    for (bool input : {true, false}) {
        SCOPED_TRACE(input ? "input on" : "input off");
        OrbitScene scene;
        scene.load([input](MyCamera& host) {
            host.Rotation.useCurrentLoc = false;
            host.Rotation.RoationMinMax = {0, 10};
            host.Rotation.GetInput = input;
        });
        scene.flyIn();
        const float yaw0 = scene.yaw();
        // A drag of 300 pixels to the right over ten frames.
        std::ostringstream drag;
        drag << "+1 pointer_down 400 300\n";
        for (int i = 1; i <= 10; ++i) drag << "+" << 1 + i << " pointer_move " << 400 + 30 * i << " 300\n";
        drag << "+12 pointer_up 700 300";
        scene.game.play(drag.str());
        if (input) {
            // 3 units of "Mouse X" a frame, x 200 x 0.02 per step, in the steps that fell on a move.
            EXPECT_GT(scene.yaw() - yaw0, 50);
            EXPECT_LT(scene.orbit().idleTimerNow(), 0.2f) << "a drag resets the idle wait";
        } else {
            EXPECT_NEAR(scene.yaw(), yaw0, 1e-4) << "no turn by input, and the idle turn has not started yet";
        }
        // Left alone: the idle turn starts once idleWait (1 s, 50 steps) has passed, and speeds up.
        const float still = scene.yaw();
        scene.game.seconds(0.6);
        EXPECT_NEAR(scene.yaw(), still, 1e-4) << "still waiting";
        scene.game.seconds(1.5);
        const float early = scene.yaw() - still;
        EXPECT_GT(early, 0);
        const float before = scene.yaw();
        scene.game.seconds(1.5);
        EXPECT_GT(scene.yaw() - before, early) << "the idle turn accelerates";
        EXPECT_GT(scene.orbit().idleSmoothNow(), 0);
        const float distance = scene.orbit().desiredDistanceNow();
        scene.game.play("+1 scroll 0 1");  // one wheel step up: nearer
        if (input) {
            EXPECT_LT(scene.orbit().desiredDistanceNow(), distance);
            for (int i = 0; i < 10; ++i) scene.game.play("+1 scroll 0 -3");
            EXPECT_FLOAT_EQ(scene.orbit().desiredDistanceNow(), 12) << "held to the largest distance";
        } else {
            EXPECT_FLOAT_EQ(scene.orbit().desiredDistanceNow(), distance);
        }
    }
}

TEST(CamRotation, SwitchedOffItStandsStillAndFliesInAgainWhenSwitchedOn) {
    OrbitScene scene;
    scene.load();
    scene.flyIn();
    scene.orbit().SetEnable(false);
    scene.game.frames(2);
    EXPECT_TRUE(scene.orbit().Arrange) << "re-armed";
    // Someone else moves the camera meanwhile; it stays wherever it is put.
    scene.camera->transform().setPosition({5, 6, -3});
    scene.game.frames(30);
    EXPECT_EQ(scene.camera->transform().position(), glm::vec3(5, 6, -3));
    scene.orbit().ToggleEnable();
    scene.game.frames(1);
    const glm::vec3 now = scene.camera->transform().position();
    EXPECT_NE(now, glm::vec3(5, 6, -3));
    EXPECT_LT(glm::distance(now, {5, 6, -3}), glm::distance(now, scene.orbit().positionNow())) << "it flies from where it stood";
    scene.flyIn();
}

// Which tapped objects become the orbit target.
TEST(Rays, ATapOnAMatchingObjectMakesItTheTargetOnce) {
    struct Case {
        int layer;
        std::string tag;
        int objectLayer;
        std::string objectTag;
        bool matches;
    };
    const Case cases[] = {
        {8, "Player", 8, "Player", true},   {8, "Player", 0, "Player", false}, {8, "Player", 8, "Untagged", false},
        {0, "Player", 3, "Player", true},   {8, "", 8, "Untagged", true},      {8, "", 9, "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " tag '" + c.tag + "', object on " +
                     std::to_string(c.objectLayer) + " tagged " + c.objectTag);
        OrbitScene scene;
        engine::GameObject* other = nullptr;
        scene.load(
            [&](MyCamera& host) {
                host.RaysCaster.layer = c.layer;
                host.RaysCaster.Tag = c.tag;
                host.RaysCaster.Frame = everyFrameOptions::PerFrame;
                // The straight-ahead checks share the ray caster's last hit: only the one at 1 s.
                host.RaysCaster.refreshrate = 1000;
                host.Rotation.idleRotation = false;  // the camera stays where the fly-in leaves it
            },
            [&](engine::Scene& s) {
                other = box(s, "Other", {3, 1, 0});
                other->layer = c.objectLayer;
                other->tag = c.objectTag;
            });
        scene.flyIn();
        glm::vec2 at = scene.onScreen(*other);
        scene.game.play("+1 pointer_down " + xy(at) + "\n+2 pointer_up " + xy(at));
        EXPECT_EQ(scene.host->RaysCaster.hitted.get(), other) << "the tap hit it, matching or not";
        EXPECT_EQ(scene.orbit().targetObject.get() == other, c.matches);
        EXPECT_EQ(scene.orbit().Arrange, c.matches);
        if (!c.matches) continue;
        scene.flyIn();
        scene.game.frames(600);  // the orbit settles round its new target
        at = scene.onScreen(*other);
        // The pointer comes there first (a press that moved it would turn the camera as it lands);
        // Arrange is read in the frame of the press, since a fly-in to where the camera already is
        // ends in its next step.
        scene.game.play("+1 pointer_move " + xy(at));
        scene.pressNow(at);
        EXPECT_EQ(scene.host->RaysCaster.hitted.get(), other) << "the second tap hit it too";
        EXPECT_FALSE(scene.orbit().Arrange) << "already the target: no second fly-in";
        scene.game.play("+1 pointer_up " + xy(at));
    }
}

// A finger held down is tested at every physics step (the default loop), a mouse press only in the
// frame it goes down; a tap on nothing clears the last hit.
TEST(Rays, AHeldFingerIsTestedEveryStepAndATapOnNothingClearsTheHit) {
    OrbitScene scene;
    engine::GameObject* other = nullptr;
    scene.load([](MyCamera& host) { host.Rotation.Enable = false; },
               [&](engine::Scene& s) {
                   other = box(s, "Other", {3, 1, 0});
                   other->tag = "Player";
                   other->layer = 8;
               });
    const glm::vec2 at = scene.onScreen(*other);
    scene.game.play("+1 touch_begin 0 " + xy(at));
    EXPECT_EQ(scene.orbit().targetObject.get(), other);
    // While the finger stays, taking the target away shows the test running again.
    scene.orbit().targetObject = scene.target;
    scene.game.frames(3);
    EXPECT_EQ(scene.orbit().targetObject.get(), other);
    scene.game.play("+1 touch_end 0 " + xy(at));
    scene.game.play("+1 pointer_down 5 700\n+2 pointer_up 5 700");  // the sky
    EXPECT_EQ(scene.host->RaysCaster.hitted.get(), nullptr);
    EXPECT_EQ(scene.orbit().targetObject.get(), other) << "a tap on nothing keeps the target";
}

// The straight-ahead check runs after 1 s and then every refreshrate; an obstacle in the way fades
// its own material towards 0 and comes back towards 1 once the view is clear.
TEST(MyCamera, FadesAnObstacleInTheWayAndBringsItBack) {
    OrbitScene scene;
    engine::GameObject* wall = nullptr;
    engine::GameObject* twin = nullptr;  // shares the wall's material
    scene.load(
        [](MyCamera& host) {
            host.Rotation.Enable = false;
            host.RaysCaster.refreshrate = 0.5f;
        },
        [&](engine::Scene& s) {
            auto shared = std::make_shared<engine::Material>();
            shared->setFloat("_Transparency", 1);
            wall = s.createObject("Wall");
            wall->tag = "obstacle";
            wall->transform().setPosition({0, 1, -5});
            wall->addComponent<engine::BoxCollider>()->size = {4, 4, 0.5f};
            wall->addComponent<engine::MeshRenderer>(engine::Mesh::box({4, 4, 0.5f}), shared);
            twin = s.createObject("Twin");
            twin->transform().setPosition({20, 0, 0});
            twin->addComponent<engine::MeshRenderer>(engine::Mesh::box({1, 1, 1}), shared);
        });
    auto transparency = [&] { return wall->getComponent<engine::MeshRenderer>()->sharedMaterial()->getFloat("_Transparency"); };
    EXPECT_FALSE(scene.host->hit) << "nothing checked before the first second";
    ASSERT_TRUE(scene.game.runUntil([&] { return scene.host->obstacle.get() == wall; }, 70));
    EXPECT_EQ(scene.host->hit.get(), wall);
    // The check runs before the frame's last work, the fade: by a fraction of 2 x frame time.
    EXPECT_NEAR(transparency(), 1 - 2.0f / 60, 1e-5);
    scene.game.frames(1);
    EXPECT_NEAR(transparency(), (1 - 2.0f / 60) * (1 - 2.0f / 60), 1e-5);
    scene.game.seconds(3);
    EXPECT_LT(transparency(), 0.01f);
    EXPECT_FLOAT_EQ(twin->getComponent<engine::MeshRenderer>()->sharedMaterial()->getFloat("_Transparency"), 1)
        << "the wall faded its own copy";

    // The wall moves aside: the next check sees the target and the wall fades back in.
    wall->transform().setPosition({10, 1, -5});
    ASSERT_TRUE(scene.game.runUntil([&] { return scene.host->hit.get() == scene.target; }, 40)) << "checked every 0.5 s";
    EXPECT_EQ(scene.host->obstacle.get(), wall) << "still recorded";
    scene.game.seconds(3);
    EXPECT_GT(transparency(), 0.99f);
}

// The turntable: a drag spins the target by a fifth of the pointer's movement in degrees, no drag
// spins it at `speed`, and the camera rig eases to its orientation.
TEST(CamRotate, DragSpinsTheTargetIdleSpinsItAndTheRigFollows) {
    HeadlessGame game;
    engine::GameObject* rig = nullptr;
    engine::GameObject* table = nullptr;
    CamRotate* spin = nullptr;
    loadScene(game, [&](engine::Scene& s) {
        table = s.createObject("Turntable");
        rig = s.createObject("Rig");
        spin = s.createObject("Spinner")->addComponent<CamRotate>();
        spin->target = table;
        spin->camObj = rig;
        spin->speed = 30;
    });
    auto yaw = [](engine::GameObject* o) {
        const glm::vec3 f = o->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    // Idle: 30 degrees a second.
    const float idle0 = yaw(table);
    game.frames(30);
    EXPECT_NEAR(yaw(table) - idle0, 15, 0.01f);
    EXPECT_GT(yaw(rig), 5) << "the rig swings round after it";
    EXPECT_LT(yaw(rig), yaw(table));

    // The press itself only records the pointer; each held frame spins by the movement / 5.
    spin->speed = 0;
    game.play("+1 pointer_move 100 300");
    const float before = yaw(table);
    game.play("+1 pointer_down 100 300");
    EXPECT_NEAR(yaw(table), before, 1e-3);
    game.play("+1 pointer_move 150 300\n+2 pointer_move 200 300\n+3 pointer_up 200 300");
    EXPECT_NEAR(yaw(table) - before, 20, 1e-3) << "50 + 50 pixels";
    game.frames(120);
    EXPECT_NEAR(yaw(rig), yaw(table), 0.01f) << "the rig has caught up";
}

}  // namespace
