// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/m_car_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "sdk/haptics/haptics.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/core/sound_manager.h"
#include "src/core/static_objects.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/rider_animation.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/gameplay/stress_receiver.h"

namespace skyway {

namespace {


// Reacts for one vehicle through three routes: a stabiliser on each physics step, collision and
// trigger callbacks that sort the other object by tag, and two sequences for the wreck and the
// slow-motion jump. The routes meet in GameManager::instance, which receives the outcomes and runs
// both sequences. Because a sequence spans many frames, it holds references and looks components
// up again after waiting. levelRunning counts a paused level as running and decides whether a
// finish counts and whether a sequence may restore the rider or the follow camera.
bool levelRunning() {
    auto* level = GameManager::instance;
    return level && (level->gameState == GameState::Start || level->gameState == GameState::Paused);
}

// Exclusive on both ends. Angles read back from an orientation carry float noise (80° reads
// 79.99999°), so they are compared to a thousandth of a degree.
bool inBand(float angle, float low, float high) {
    const float a = std::round(angle * 1000) / 1000;
    return a > low && a < high;
}

}  // namespace

// Only `force` is carried over. A clone starts uncrashed, with its checkpoint counter at 0 and no
// body or respawn point until its own start runs, so a new setting that clones should inherit must
// be added here.
M_CarController::M_CarController(const M_CarController& other)
    : Cloneable(other), force(other.force) {}

void M_CarController::start() {
    // Until a checkpoint is entered, the vehicle respawns on the spawn point.
    if (auto* level = GameManager::instance; level && level->levelInfo) lastSavedPos = level->levelInfo->spawnPoint;
    // Null when the vehicle has no body; stabilise and ResetVehicle both test for that.
    rb = gameObject().getComponent<engine::Rigidbody>();
}

void M_CarController::update() {
    auto* level = GameManager::instance;
    if (level && level->watched()) return;
    if (engine::Engine::current().input().getKeyDown(engine::Key::N)) {
        // Marks the level as assisted before the developer jump moves the vehicle.
        if (level) level->assisted = true;
        jumpToNextCheckpoint();
    }
}

// The push works on the physics: once per step, whatever the frame rate.
void M_CarController::fixedUpdate() { stabilise(); }

// Pushes back towards level when the nose or a side is up or down by 10° to 80°, and caps the
// nose-up spin so a ramp cannot flip the vehicle over backwards.
void M_CarController::stabilise() {
    if (!rb) return;
    const glm::vec3 angles = transform().eulerAngles();
    // The second band is the same tilt the other way, since -20° reads as 340°. Below 10° and
    // above 80° no torque is applied, so small leans are left alone.
    if (inBand(angles.x, 10, 80)) rb->addTorque({-force, 0, 0});
    else if (inBand(angles.x, 280, 350)) rb->addTorque({force, 0, 0});

    glm::vec3 spin = rb->angularVelocity();
    // 2 radians per second is about 115° per second. A spin of 3.5 is cut to 2, while the other
    // two axes and negative pitch spin keep their values.
    if (spin.x > maxPitchSpin) {
        spin.x = maxPitchSpin;
        rb->setAngularVelocity(spin);
    }

    if (inBand(angles.z, 10, 80)) rb->addTorque({0, 0, force});
    else if (inBand(angles.z, 280, 350)) rb->addTorque({0, 0, -force});
}

void M_CarController::jumpToNextCheckpoint() {
    auto* level = GameManager::instance;
    if (!level || !level->levelInfo || !level->levelInfo->checkpoints) return;
    auto& markers = level->levelInfo->checkpoints->transform();
    const int count = static_cast<int>(markers.childCount());
    if (count == 0) return;
    // The counter may be beyond the end if the current level has fewer checkpoints than the one it
    // was counted on.
    if (checkPointCounter >= count) checkPointCounter = 0;
    const auto* marker = markers.child(checkPointCounter);
    transform().setPosition(marker->position());
    transform().setRotation(marker->rotation());
    // Wraps round: with three checkpoints the key visits 0, 1, 2, then 0 again. Checkpoints
    // entered by driving do not move this counter.
    checkPointCounter = (checkPointCounter + 1) % count;
}

void M_CarController::ResetVehicle() {
    // Without a saved point the vehicle stays where it is, but is still stopped and cleared of its
    // crash.
    if (lastSavedPos) {
        transform().setPosition(lastSavedPos->transform().position());
        transform().setRotation(lastSavedPos->transform().rotation());
    }
    if (rb) rb->setVelocity(glm::vec3(0));
    // Lets the next hurdle start a wreck again.
    isCrashed = false;
}

void M_CarController::impact() {
    sdk::Haptics::HeavyImpact();
    if (StressReceiver::instance) StressReceiver::instance->InduceStress(shakeOnImpact);
}

void M_CarController::onCollisionEnter(const engine::Collision& collision) {
    const auto& other = collision.gameObject();
    if (other.compareTag(StaticObjects::HurdleTag)) {
        // One wreck at a time: further hurdle contacts are ignored until ResetVehicle clears the
        // flag.
        if (isCrashed) return;
        isCrashed = true;
        if (auto* level = GameManager::instance) level->startSequence(WreckSequence());
    } else if (other.compareTag(StaticObjects::PinBallTag)) {
        const float now = static_cast<float>(engine::Time::time());
        // The spacing itself is excluded: after a reaction at 10 s, a touch at 12 s is ignored and
        // one at 12.1 s counts. An ignored touch does not restart the wait.
        if (now - pinBallTimer <= bumperSpacing) return;
        pinBallTimer = now;
        impact();
        playOneShot(&SoundManager::pinBallClip);
    }
}

void M_CarController::onTriggerEnter(engine::Collider& collider) {
    auto* level = GameManager::instance;
    if (!level) return;
    auto& other = collider.gameObject();
    if (other.compareTag(StaticObjects::EndPointTag)) {
        // Entering the finish once the level has ended does nothing.
        if (levelRunning()) level->LevelComplete();
    } else if (other.compareTag(StaticObjects::CoinTag)) {
        // Switched off so that the same coin is not counted twice.
        other.setActive(false);
        level->CoinPicked();
    } else if (other.compareTag(StaticObjects::FallTriggerTag)) {
        level->FallDown();
    } else if (other.compareTag(StaticObjects::StartFixCameraUpTag) || other.compareTag(StaticObjects::EndFixCameraUpTag)) {
        // Camera markers: nothing happens on entering them.
    } else if (other.compareTag(StaticObjects::PropTag)) {
        impact();
    } else if (other.compareTag(StaticObjects::SlowMoTag)) {
        level->startSequence(JumpSequence());
    } else if (other.compareTag(StaticObjects::CheckPointTag)) {
        // The checkpoint is kept as the respawn point although it is switched off below:
        // ResetVehicle still reads its transform, so the object must go on existing.
        lastSavedPos = &other;
        level->CheckpointReached(other);
        other.setActive(false);
        level->playCheckpointEffect();
        playOneShot(&SoundManager::checkPointClip);
    }
}

engine::Sequence M_CarController::WreckSequence() {
    // The vehicle may be gone after a wait, so the lambda goes through this reference and finds
    // the rider afresh on each call.
    engine::Ref<M_CarController> self = this;
    auto rider = [&]() -> RiderAnimation* {
        auto* bike = self ? self->gameObject().getComponent<BikeControl>() : nullptr;
        return bike && bike->rider ? bike->rider->getComponent<RiderAnimation>() : nullptr;
    };
    if (auto* animation = rider()) animation->PlyerDead();
    playOneShot(&SoundManager::explosionClip);
    // FallDown comes after three steps; the rider is restored one step later, and only if the
    // level is still running.
    for (int i = 0; i < 3; ++i) co_await StaticObjects::stepOneSecond;
    if (auto* level = GameManager::instance) level->FallDown();
    co_await StaticObjects::stepOneSecond;
    if (levelRunning())
        if (auto* animation = rider()) animation->EnablePlayer();
}

// Slow motion over a jump, with the camera circling the vehicle.
engine::Sequence M_CarController::JumpSequence() {
    engine::Ref<engine::GameObject> vehicle = &gameObject();
    // Not tested for null, because onTriggerEnter, the only caller, returns early when there is no
    // level.
    auto* level = GameManager::instance;
    sdk::FollowCamera* follow = level->followCamera;
    // `follow` is used only before the first wait. Later steps go through this reference, which
    // can be tested, and fetch the component again.
    engine::Ref<engine::GameObject> camera = follow ? &follow->gameObject() : nullptr;
    auto orbit = [&]() { return camera ? camera->getComponent<SlowMoCamera>() : nullptr; };

    if (follow) follow->setEnabled(false);
    if (auto* o = orbit()) o->setEnabled(true);
    if (camera && vehicle) camera->transform().setParent(&vehicle->transform(), true);
    // At 0.35, one second of game time takes about 2.9 real seconds.
    engine::Time::setTimeScale(jumpTimeScale);

    co_await StaticObjects::stepOneSecond;
    playOneShot(&SoundManager::brilliantClip);
    co_await StaticObjects::stepOneSecond;

    // Restored outside the camera test, so normal speed returns even when the camera is gone.
    engine::Time::setTimeScale(1);
    if (camera) {
        // A level that ended meanwhile keeps its own view (the finish rig, or the frozen fail view).
        if (levelRunning())
            if (auto* f = camera->getComponent<sdk::FollowCamera>()) f->setEnabled(true);
        if (auto* o = orbit()) o->setEnabled(false);
        // Still on the vehicle (the finish show may have taken it to its rig meanwhile).
        if (vehicle && camera->transform().parent() == &vehicle->transform()) camera->transform().setParent(nullptr, true);
    }
}

}  // namespace skyway
