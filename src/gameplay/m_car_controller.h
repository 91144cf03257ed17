// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game's own rules on every vehicle: a stabiliser that pushes the vehicle back towards level,
// the reactions to the level's markers (coins, checkpoints, falls, jumps, bumpers, props, hurdles
// and the finish), and the respawn on the last checkpoint passed.
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Rigidbody;
}

namespace skyway {

class M_CarController : public engine::Cloneable<M_CarController> {
public:
    engine::Ref<engine::GameObject> lastSavedPos;  // the spawn point, then the checkpoint entered last
    engine::Rigidbody* rb = nullptr;
    int checkPointCounter = 0;  // next checkpoint for the developer key N
    float force = -500;         // strength and sign of the anti-flip torque
    float pinBallTimer = 0;     // game time of the last bumper reaction
    bool isCrashed = false;     // a wreck has started and no respawn has happened since

    static constexpr float maxPitchSpin = 2;        // radians per second, positive direction only
    static constexpr float jumpTimeScale = 0.35f;
    static constexpr float bumperSpacing = 2;       // seconds of game time between bumper reactions
    static constexpr float shakeOnImpact = 0.75f;

    // Puts the vehicle on its respawn point, at rest (its spin is kept).
    void ResetVehicle();

    M_CarController() = default;
    M_CarController(const M_CarController& other);
    const char* typeName() const override { return "M_CarController"; }

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void stabilise();
    void jumpToNextCheckpoint();
    void impact();
    // These run on the level controller, so that switching the vehicle off while paused freezes
    // them instead of ending them.
    engine::Sequence WreckSequence();
    engine::Sequence JumpSequence();
};

}  // namespace skyway
