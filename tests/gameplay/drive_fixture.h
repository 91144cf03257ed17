// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A headless game with the vehicle catalogue's templates and rims, a flat ground, and a level that
// offers the rims, for driving vehicles through the real frame loop (one 0.02 s frame per physics step).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/driving_level.h"
#include "src/scenes/driven_vehicle.h"
#include "tests/support/test_game.h"

namespace skyway::test {

// Runs frames until the vehicle's recovery sets it upright (once it has been over), keeping the time
// it lay still on its side or roof the way the player sees the rule: frames below speed 5 at a roll
// between 60° and 300° add their time, a frame at any other roll starts it over (a fast slide adds
// nothing and keeps it). Returns the time it had lain before the frame that set it upright, or -1
// when that never came.
inline float lyingTimeWhenSetUpright(HeadlessGame& game, const BikeControl& bike, float frame, int maxFrames) {
    float lying = 0;
    bool over = false;
    for (int i = 0; i < maxFrames; ++i) {
        game.frames(1);
        const float roll = bike.transform().eulerAngles().z;
        over = over || (roll > 30 && roll < 330);
        if (over && (roll < 1 || roll > 359)) return lying;
        if (bike.speed >= 5) continue;
        if (roll > 60.01f && roll < 299.99f) lying += frame;
        else lying = 0;
    }
    return -1;
}

class RimLevel : public DrivingLevel {
public:
    std::vector<engine::GameObject*> rims;
    bool over = false;
    const std::vector<engine::GameObject*>& rimModels() const override { return rims; }
    bool levelOver() const override { return over; }
};

inline HeadlessOptions physicsFrames() {
    HeadlessOptions o;
    o.frameTime = 0.02f;
    return o;
}

class DriveFixture : public ::testing::Test {
protected:
    HeadlessGame game{physicsFrames()};
    VehicleCatalogue catalogue;
    std::vector<engine::GameObject*> templates;
    RimLevel level;

    void SetUp() override {
        auto loaded = loadVehicleCatalogue(game.engine().assetsFolder() / kVehicleCatalogueFile);
        ASSERT_TRUE(loaded);
        catalogue = *loaded;
        engine::Scene& scene = game.world().activeScene();
        for (const auto& v : catalogue.vehicles) templates.push_back(buildVehicleTemplate(scene, v));
        for (const auto& r : catalogue.rims) level.rims.push_back(buildRimTemplate(scene, r));
        DrivingLevel::current = &level;
        auto* ground = game.world().createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->size = {1000, 1, 1000};
    }
    void TearDown() override { DrivingLevel::current = nullptr; }

    // A vehicle from template `index`, standing at `position` facing +Z, settled on its wheels
    // unless `settle` is false. `edit` changes it after it woke and before it starts (the build is
    // applied when it starts).
    BikeControl* spawn(int index, glm::vec3 position = {0, 0, 0},
                       const std::function<void(BikeControl&)>& edit = nullptr, bool settle = true) {
        const float lift = 0.5f * catalogue.vehicles.at(static_cast<size_t>(index)).height + 1.0f;
        engine::GameObject* car = game.world().instantiate(*templates.at(static_cast<size_t>(index)),
                                                           position + glm::vec3(0, lift, 0), glm::quat(1, 0, 0, 0));
        BikeControl* bike = car->getComponent<BikeControl>();
        if (edit) edit(*bike);
        if (settle) game.frames(60);
        return bike;
    }

    // Full throttle (or any inputs) for `seconds` of game time.
    void hold(BikeControl& bike, float seconds, float throttle, float steer = 0, bool handBrake = false,
              bool nitro = false) {
        bike.input.throttle = throttle > 0 ? throttle : 0;
        bike.input.brake = throttle < 0 ? -throttle : 0;
        bike.input.steer = steer;
        bike.input.handBrake = handBrake;
        bike.input.nitro = nitro;
        game.seconds(seconds);
    }

    // Keys going down or up in the next frame.
    void keys(std::vector<std::pair<engine::InputScript::Op, engine::Key>> events) {
        engine::InputScript script;
        for (auto [op, key] : events) {
            engine::InputScript::Event e;
            e.frame = static_cast<long>(game.engine().clock().frameCount()) + 1;
            e.op = op;
            e.key = key;
            script.add(e);
        }
        game.engine().setInputScript(std::move(script));
    }
    void tap(engine::Key key) { keys({{engine::InputScript::Op::KeyTap, key}}); }
};

}  // namespace skyway::test
