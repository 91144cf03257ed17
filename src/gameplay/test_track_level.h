// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The test track's level controller: one vehicle under keyboard, controller and on-screen controls
// with the follow camera and a speed and gear read-out (the track itself is built by its scene,
// src/scenes/test_track_scene.h). `skyway --scene testtrack --vehicle N`.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "src/gameplay/drive_relays.h"
#include "src/gameplay/driving_level.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace skyway {

// The controls drive through the relays of `DriveRelays` (the driven vehicle is its `bikeScript`);
// R resets the vehicle and Space holds the hand brake.
class TestTrack : public engine::Component, public DrivingLevel, public DriveRelays {
public:
    static inline int startVehicle = 0;  // the command line's --vehicle

    std::vector<engine::GameObject*> bikeTemplates;  // index = vehicle index; null until built
    // Makes vehicle n's template when the track starts with it (null when all are made up front).
    std::function<engine::GameObject*(int vehicle)> buildBikeTemplate;
    std::vector<engine::GameObject*> tyreTemplates;
    engine::GameObject* spawnPoint = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* gearText = nullptr;
    int currentBike = 0;

    const std::vector<engine::GameObject*>& rimModels() const override { return tyreTemplates; }
    bool levelOver() const override { return false; }
    const char* typeName() const override { return "TestTrack"; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace skyway
