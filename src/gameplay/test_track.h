#pragma once
// The test track: flat ground, bumps, a ramp up to a plateau, a table-top jump, trigger zones across
// the road and marker posts along it, with one vehicle under keyboard, controller and on-screen
// controls, the follow camera and a speed and gear read-out. `skyway --scene testtrack --vehicle N`.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "src/gameplay/driving_level.h"

namespace engine {
class GameObject;
class Scene;
class SceneManager;
class Text;
}  // namespace engine

namespace skyway {

class BikeControl;

// Where the track's pieces are, for tests and tools.
struct TestTrackLayout {
    static constexpr float roadWidth = 14;
    static constexpr float zoneZ = 40;         // a trigger zone across the road
    static constexpr float bumpsZ = 70;        // first of the bumps
    static constexpr float rampZ = 130;        // foot of the ramp up to the plateau
    static constexpr float plateauHeight = 4;
    static constexpr float plateauStartZ = rampZ + 4 / 0.2126f;  // the ramp climbs at 12°
    static constexpr float plateauLength = 40;
    static constexpr float jumpZ = 290;        // foot of the jump's kicker
    static constexpr float jumpHeight = 2.2f;
    static constexpr float jumpEndZ = jumpZ + 2.2f / 0.2493f + 20 + 2.2f / 0.0875f;  // kicker 14°, table, landing 5°
    static constexpr float roadEndZ = 700;
    static constexpr int posts = 300;          // marker posts, half on each side
};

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

// The "testtrack" scene.
void buildTestTrackScene(engine::Scene& scene);
// The track's static pieces alone (ground, bumps, ramps, jump, zones, posts), for benches and tests.
void buildTestTrackGround(engine::Scene& scene);

}  // namespace skyway
