// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The drive component of every vehicle: four wheels on two axles, an engine with a torque curve
// through the gears, brakes, a hand brake that lets the back slide, nitro, steering that tightens
// at speed and calms the body in the air. On top of driving it applies the garage build when the
// vehicle is created, sets the vehicle upright when it lies still on its side or roof, offers the
// manual reset with its cool-down, and a developer key that cycles the rims.
//
// The vehicle's forward is its object's +Z. `speed` is the body's speed × 2.7, the unit of the
// speed read-out and of every speed threshold of the game.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "src/gameplay/drive_bindings.h"
#include "src/gameplay/drive_input.h"
#include "src/garage/player_data.h"
#include "src/vehicles/bike_setting.h"

namespace engine {
class AudioSource;
class GameObject;
class RaycastVehicle;
class Rigidbody;
}  // namespace engine

namespace skyway {

// The two axle points. A rim model mounted on an axle point shows on both wheels of that axle.
struct BikeWheels {
    engine::GameObject* wheelFront = nullptr;
    engine::GameObject* wheelBack = nullptr;
};

class BikeControl : public engine::Cloneable<BikeControl> {
public:
    // Scene editor.
    std::string fileName;                 // the vehicle's build-record file
    BikeWheels bikeWheels;
    BikeSetting bikeSetting;
    int controlMode = 2;                  // 1 simple (keyboard axes), 2 touch (`input`, from the relays)
    bool activeControl = true;            // under player control; otherwise no input at all
    engine::GameObject* engineSounds = nullptr;  // carries the engine's sound sources
    engine::GameObject* rider = nullptr;         // the driver figure, with its RiderAnimation
    std::vector<engine::GameObject*> tyres;      // one per wheel, in the wheels' order, placed on them

    // What the driver asks for, set by the level controller's input relays (and the page keys'
    // gear changes); read once at every physics step, which also takes its one-step requests (gear
    // changes, reset). In simple mode the keyboard axes stand in for its pedals, steering, hand
    // brake and nitro.
    DriveInput input;
    // Set while a recorded run drives the vehicle: each physics step takes its value from here, and
    // the controls (`input`, the keyboard axes) are not read.
    DriveInputSource* inputSource = nullptr;

    // Read-outs.
    float speed = 0;
    int currentGear = 1;     // 0 is reverse
    bool NeutralGear = false;  // manual gears only: between reverse and first

    // Build and recovery.
    std::optional<PlayerData> playerData;
    int i = 0;                 // next rim model for the developer key
    float resetTime = 0;       // cool-down left before ResetBike acts again
    float autoResetTimer = 0;  // how long the vehicle has lain still on its side or roof

    BikeControl() = default;
    BikeControl(const BikeControl& other);

    void ResetBike();
    void DisableSounds();
    // Gear changes (manual gears from the page keys; automatic gears by themselves). False when the
    // change is not accepted now.
    bool ShiftUp();
    bool ShiftDown();

    // The rider reports a crash (the roll freeze is lifted, the centre of mass goes to the origin)
    // and being seated again.
    void RiderCrashed(bool crashed);
    bool crashed() const { return crashed_; }

    // What the last physics step drove with (the value a run is recorded and replayed by).
    const DriveInput& stepInput() const { return stepInput_; }

    // The drive model's state, for read-outs, sounds and tests.
    float throttle() const { return throttle_; }
    float steering() const { return steer_; }
    bool handBrake() const { return handBrake_; }
    bool nitro() const { return nitro_; }
    float revs() const { return revs_; }  // 0 idle .. 1 red line
    float engineRpm() const { return bikeSetting.idleRpm + revs_ * (bikeSetting.maxRpm - bikeSetting.idleRpm); }
    float forwardSpeed() const;           // along the nose, in `speed` units; negative rolling back
    int groundedWheels() const;
    engine::Rigidbody* body() const { return body_; }
    engine::RaycastVehicle* wheels() const { return wheels_; }

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "BikeControl"; }

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    DriveBindings bindings_ = DriveBindings::defaults();  // the player's gear keys, read at start
    void applyBuild();
    void mountRim(int index);
    DriveInput inputForStep();
    void readInputs(const DriveInput& step);
    void shiftAutomatically(float forwardMetres);
    void driveWheels(float forwardMetres, bool grounded);
    void steadyInTheAir();
    void cushionLanding();
    bool onLoop() const;  // a wheel rides a loop's deck
    void levelOnTheRoad();
    std::optional<glm::vec3> roadUnderWheels() const;
    void autoRecover(float dt);
    engine::Sequence AfterEachStep();
    void standUpright();
    void placeAxles();
    void showBrakeLights();
    float gearTopSpeed(int gear) const;
    float levelTime() const;  // seconds of physics steps since the vehicle woke

    engine::Rigidbody* body_ = nullptr;
    engine::RaycastVehicle* wheels_ = nullptr;
    engine::AudioSource* engineSound_ = nullptr;
    engine::AudioSource* effectsSound_ = nullptr;
    std::vector<float> grip_;  // configured grip of each wheel
    DriveInput stepInput_;
    float throttle_ = 0, steer_ = 0, revs_ = 0;
    bool handBrake_ = false, nitro_ = false, nitroWasOn_ = false;
    bool crashed_ = false;
    bool braking_ = false;              // the last step braked (the brake lights glow)
    bool brakeLightsLooked_ = false;    // the model's brake-light material is looked up once
    engine::MaterialRef brakeLights_;   // this vehicle's own copy of it
    glm::vec4 brakeLightsDim_{0};       // its glow at rest
    long long awokeAtStep_ = 0;  // the engine's physics step count when the vehicle woke (its level's start)
    double nextShiftAt_ = 0;    // level time before which no gear change is accepted
    float airTime_ = 0;         // seconds of physics steps since a wheel last touched
};

}  // namespace skyway
