#pragma once
// The test track's level controller: one vehicle under keyboard, controller and on-screen controls
// with the follow camera and a speed and gear read-out (the track itself is built by its scene,
// src/scenes/test_track_scene.h). `skyway --scene testtrack --vehicle N`.
#include <vector>

#include "engine/scene/component.h"
#include "src/gameplay/driving_level.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace skyway {

class BikeControl;

class TestTrack : public engine::Component, public DrivingLevel {
public:
    static inline int startVehicle = 0;  // the command line's --vehicle

    std::vector<engine::GameObject*> bikeTemplates;
    std::vector<engine::GameObject*> tyreTemplates;
    engine::GameObject* spawnPoint = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* gearText = nullptr;
    int currentBike = 0;
    BikeControl* bikeScript = nullptr;

    // The on-screen controls' relays.
    void RaceInput(float amount);
    void BrakeInput(float amount);
    void SteerInput(float amount);
    void HandBrakeInput(bool HBrakeing);
    void NitroInput(bool Shifting);
    void ResetBike();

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
