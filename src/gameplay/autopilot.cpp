// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/ai_path.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/level_info.h"

namespace skyway {

namespace {

constexpr float kSpeedUnit = 2.7f;        // speed read-out units per m/s
constexpr float kUprightToSteer = 0.7f;  // the car's up, upwards at least this much, to steer
constexpr float kLoopApproach = 30;     // metres before a loop's entry from where it holds straight
constexpr float kLoopReach = 12;        // and ahead of it (the loop, its exit and a little more)
constexpr float kCruiseSpeed = 100;       // read-out units on a straight with nothing ahead
constexpr float kBrakingDecel = 7;        // m/s² the autopilot plans its braking with
constexpr float kLookAheadDistance = 120; // metres of path looked at for turns
constexpr float kWheelBase = 2.6f;        // metres, for the steering geometry
constexpr float kNodeReached = 4;         // metres
constexpr float kTeleportDistance = 10;   // a jump this far in one frame is a respawn or a reset
constexpr float kStuckSpeed = 3;          // read-out units
constexpr float kStuckSeconds = 2;
constexpr float kReverseSeconds = 1.5f;
constexpr float kCorneringGrip = 8;        // m/s² of sideways pull the autopilot trusts the tyres with
constexpr double kStartupLimit = 120;      // game seconds for boot to bring up the level
constexpr double kOvertime = 20;           // past the level's time, should its timer not end it

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// Highest speed (read-out units) through a node where the path bends by `degrees`.
float cornerSpeed(float degrees) {
    if (degrees < 8) return kCruiseSpeed;
    return std::clamp(kCruiseSpeed - (degrees - 8) * 0.9f, 28.0f, kCruiseSpeed);
}

float bendAt(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const glm::vec2 d1 = b - a, d2 = c - b;
    if (glm::length(d1) < 1e-3f || glm::length(d2) < 1e-3f) return 0;
    const float cosine = std::clamp(glm::dot(glm::normalize(d1), glm::normalize(d2)), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

int coinsPicked(const GameManager& gm) {
    if (!gm.levelInfo) return 0;
    engine::Transform* coins = gm.levelInfo->transform().find("Coins");
    if (!coins) return 0;
    int picked = 0;
    for (engine::Transform* coin : coins->children())
        if (!coin->gameObject().activeSelf()) ++picked;
    return picked;
}

}  // namespace

bool Autopilot::readPath(GameManager& gm) {
    if (!gm.levelInfo) return false;
    auto* path = gm.levelInfo->gameObject().getComponentInChildren<AIPath>();
    if (!path) return false;
    for (engine::GameObject* node : path->nodes()) {
        auto* info = node->getComponent<AIPathNode>();
        nodes_.push_back({node->transform().position(), info ? info->speed : 0.0f});
    }
    return nodes_.size() >= 2;
}

int Autopilot::nearestSegment(glm::vec3 position) const {
    const glm::vec2 p = flat(position);
    int best = 1;
    float bestDistance = 1e30f;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const glm::vec2 a = flat(nodes_[i - 1].position), b = flat(nodes_[i].position);
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = glm::length(a + ab * t - p) + std::abs(position.y - (nodes_[i - 1].position.y + (nodes_[i].position.y - nodes_[i - 1].position.y) * t));
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return best;
}

// What to drive at now: the slowest of what every bend and paced node ahead allows, given the
// distance left to brake for it, and the pace of the stretch being driven.
float Autopilot::targetSpeed(glm::vec3 position, float) const {
    const Node& from = nodes_[next_ - 1];
    if (from.speed > 0) return from.speed;
    float allowed = kCruiseSpeed;
    float distance = glm::length(flat(nodes_[next_].position) - flat(position));
    for (size_t k = next_; k < nodes_.size() && distance < kLookAheadDistance; ++k) {
        float limit = kCruiseSpeed;
        if (k + 1 < nodes_.size()) {
            const glm::vec2 a = flat(nodes_[k - 1].position), b = flat(nodes_[k].position), c = flat(nodes_[k + 1].position);
            const float bend = bendAt(a, b, c);
            limit = cornerSpeed(bend);
            // A bend of many small turns: the radius they trace, from the shorter stretch.
            if (bend > 1) {
                const float radius = std::min(glm::length(b - a), glm::length(c - b)) / glm::radians(bend);
                limit = std::min(limit, std::sqrt(kCorneringGrip * radius) * kSpeedUnit);
            }
        }
        if (nodes_[k].speed > 0) limit = std::min(limit, nodes_[k].speed);
        const float v = limit / kSpeedUnit;
        allowed = std::min(allowed, std::sqrt(v * v + 2 * kBrakingDecel * distance) * kSpeedUnit);
        if (k + 1 < nodes_.size()) distance += glm::length(flat(nodes_[k + 1].position) - flat(nodes_[k].position));
    }
    return allowed;
}

void Autopilot::finish(GameManager& gm, bool complete, std::string reason) {
    AutopilotResult r;
    r.complete = complete;
    // The race time in physics steps when the level ended at one (as its recording counts it).
    if (gm.endStep >= 0 && gm.raceStartStep >= 0)
        r.time = (gm.endStep - gm.raceStartStep) * static_cast<double>(engine::Time::fixedDeltaTime());
    else
        r.time = raceStartedAt_ < 0 ? 0 : engine::Time::time() - raceStartedAt_;
    r.coins = coinsPicked(gm);
    r.falls = falls_;
    r.reason = std::move(reason);
    result = r;
    gm.RaceInput(0);
    gm.SteerInput(0);
    gm.BrakeInput(0);
    engine::Engine::current().quit();
}

void Autopilot::update() {
    if (result) return;
    auto* gm = GameManager::instance;
    if (!gm || &gm->gameObject() != &gameObject()) return;
    const double now = engine::Time::time();
    if (waitingSince_ < 0) waitingSince_ = now;
    if (!gm->levelReady()) {
        if (now - waitingSince_ > 2) finish(*gm, false, "level-not-built");
        return;
    }
    if (nodes_.empty() && !readPath(*gm)) {
        finish(*gm, false, "no-ai-path");
        return;
    }
    if (gm->gameState == GameState::Complete) return finish(*gm, true, "");
    if (gm->gameState == GameState::Failed) {
        const char* why = gm->timeLeft <= 0 ? "time-up" : gm->lives <= 0 ? "out-of-lives" : "wrecked";
        return finish(*gm, false, why);
    }
    if (raceStartedAt_ < 0) {
        // The countdown sets the timer when it ends; the vehicle waits until then.
        if (gm->timeLeft <= 0) {
            if (now - waitingSince_ > kStartupLimit) finish(*gm, false, "countdown-never-ended");
            return;
        }
        raceStartedAt_ = now;
        lastPosition_ = gm->bikeObj ? gm->bikeObj->transform().position() : glm::vec3(0);
    }
    if (gm->levelInfo && now - raceStartedAt_ > gm->levelInfo->levelTime + kOvertime) return finish(*gm, false, "timeout");
    if (gm->isInFallDown && !wasFalling_) ++falls_;
    wasFalling_ = gm->isInFallDown;
    if (gm->isInFallDown || gm->gameState != GameState::Start) {
        gm->RaceInput(0);
        gm->SteerInput(0);
        return;
    }
    drive(*gm);
}

bool Autopilot::inLoop(glm::vec3 position) {
    if (!loopsRead_) {
        loopsRead_ = true;
        for (LevelPiece* piece : engine::Engine::current().world().findAllOfType<LevelPiece>())
            if (piece->kind == "loop") loops_.push_back(&piece->transform());
    }
    for (engine::Transform* loop : loops_) {
        // The loop's own axes: its entry at the origin, running along +z, its exit out to +x.
        const glm::vec3 local = loop->inverseTransformPoint(position);
        if (local.z > -kLoopApproach && local.z < kLoopReach && local.x > -6 && local.x < 16) return true;
    }
    return false;
}

void Autopilot::drive(GameManager& gm) {
    BikeControl* bike = gm.bikeScript;
    if (!bike || !gm.bikeObj) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& car = gm.bikeObj->transform();
    const glm::vec3 position = car.position();
    if (glm::length(position - lastPosition_) > kTeleportDistance) next_ = nearestSegment(position);
    lastPosition_ = position;

    // Past a node once it is near, or once the car is beyond it along the stretch it ends.
    const glm::vec2 p = flat(position);
    while (next_ < static_cast<int>(nodes_.size())) {
        const glm::vec2 a = flat(nodes_[next_ - 1].position), b = flat(nodes_[next_].position);
        if (glm::length(b - p) > kNodeReached && glm::dot(p - b, b - a) <= 0) break;
        ++next_;
    }
    if (next_ >= static_cast<int>(nodes_.size())) next_ = static_cast<int>(nodes_.size()) - 1;

    // Pure pursuit: aim at the point a speed-dependent distance ahead along the path.
    const float speed = bike->forwardSpeed();
    const float metresPerSecond = std::abs(speed) / kSpeedUnit;
    const float lookAhead = std::clamp(6 + metresPerSecond * 0.7f, 8.0f, 30.0f);
    glm::vec2 a = flat(nodes_[next_ - 1].position), b = flat(nodes_[next_].position);
    glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    glm::vec2 aim = a + ab * t;
    float left = lookAhead;
    for (int k = next_;; ++k) {
        const glm::vec2 end = flat(nodes_[k].position);
        const float d = glm::length(end - aim);
        if (d >= left) {
            aim += (end - aim) / d * left;
            break;
        }
        left -= d;
        aim = end;
        if (k + 1 >= static_cast<int>(nodes_.size())) {
            // Beyond the last node: straight on along the last stretch.
            const glm::vec2 dir = end - flat(nodes_[k - 1].position);
            if (glm::length(dir) > 1e-3f) aim += glm::normalize(dir) * left;
            break;
        }
    }
    const glm::vec3 local = car.inverseTransformDirection(glm::vec3(aim.x, position.y, aim.y) - position);
    const float alpha = std::atan2(local.x, local.z);
    const float wheelAngle = glm::degrees(std::atan(2 * kWheelBase * std::sin(alpha) / lookAhead));
    const BikeSetting& s = bike->bikeSetting;
    const float lock = s.steerAngle + (s.highSpeedSteerAngle - s.steerAngle) * std::clamp(std::abs(speed) / s.maxSpeed, 0.0f, 1.0f);
    float steer = std::clamp(wheelAngle / std::max(lock, 1.0f), -1.0f, 1.0f);
    const bool grounded = bike->groundedWheels() > 0;
    // In the air, and up the wall of a loop (where the map of the path says nothing), hold straight.
    if (!grounded || car.transformDirection(glm::vec3(0, 1, 0)).y < kUprightToSteer) steer = 0;
    // Into a loop, round it and out: straight on with the throttle down (its deck drifts the car
    // across to the exit by itself).
    if (inLoop(position)) {
        if (std::getenv("SKYWAY_AUTOPILOT_TRACE"))
            std::fprintf(stderr, "frame=%ld in a loop: pos=(%.1f %.1f %.1f) speed=%.0f g=%d\n",
                         static_cast<long>(engine::Time::frameCount()), position.x, position.y, position.z, speed,
                         bike->groundedWheels());
        gm.NitroInput(nitroOn_ = false);
        gm.BrakeInput(0);
        gm.RaceInput(1);
        gm.SteerInput(0);
        return;
    }

    // Stuck against something: back out once, then ask for a reset.
    float throttle = 0, brake = 0;
    const float target = targetSpeed(position, 0);
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        gm.NitroInput(nitroOn_ = false);
        gm.RaceInput(0);
        gm.BrakeInput(-1);
        gm.SteerInput(-steer);
        return;
    }
    if (std::abs(speed) < kStuckSpeed) slowFor_ += dt;
    else if (std::abs(speed) > 3 * kStuckSpeed) slowFor_ = 0, unstickTries_ = 0;
    if (slowFor_ > kStuckSeconds) {
        slowFor_ = 0;
        if (unstickTries_++ % 2 == 0) reverseFor_ = kReverseSeconds;
        else gm.ResetBike();
        return;
    }

    if (speed < target - 3) throttle = 1;
    else if (speed > target + 6) brake = -1;
    else if (speed < target) throttle = 0.5f;
    if (!grounded) brake = 0;
    // Nitro on a clear run well below the pace it allows.
    const bool wantNitro = grounded && target >= kCruiseSpeed - 1 && speed < target * 0.75f && std::abs(steer) < 0.2f &&
                           nodes_[next_ - 1].speed <= 0;
    if (wantNitro != nitroOn_) gm.NitroInput(nitroOn_ = wantNitro);
    // SKYWAY_AUTOPILOT_TRACE=1 prints what it sees and does four times a second, for tuning a level.
    if (std::getenv("SKYWAY_AUTOPILOT_TRACE") && engine::Time::frameCount() % (std::getenv("SKYWAY_AUTOPILOT_TRACE")[0] == '2' ? 1 : 15) == 0)
        std::fprintf(stderr, "frame=%ld t=%.2f pos=(%.1f %.1f %.1f) next=%d speed=%.0f target=%.0f steer=%.2f thr=%.1f brk=%.0f g=%d\n",
                     static_cast<long>(engine::Time::frameCount()), engine::Time::time() - raceStartedAt_, position.x, position.y, position.z, next_, speed, target, steer,
                     throttle, brake, bike->groundedWheels());
    gm.RaceInput(nitroOn_ ? 1 : throttle);
    gm.BrakeInput(brake);
    gm.SteerInput(steer);
}

void startAutopilot(engine::Engine& engine) {
    // A throw-away run: the first-run consent question is taken as answered.
    if (engine.preferences().getInt(keys::kIsConsentSetted) == 0) engine.preferences().setInt(keys::kIsConsentSetted, 1);
    Autopilot::result.reset();
    // Only the outcome counts: a headless run need not draw the interface nobody sees.
    engine::UiSystem::of(engine).setDrawsWhenHeadless(false);
    engine.addFrameStartHook([&engine] {
        if (Autopilot::result) return;
        if (auto* gm = GameManager::instance) {
            if (!gm->gameObject().getComponent<Autopilot>()) gm->gameObject().addComponent<Autopilot>();
            return;
        }
        if (engine.clock().time() > kStartupLimit) {
            Autopilot::result = AutopilotResult{false, 0, 0, 0, "level-not-started"};
            engine.quit();
        }
    });
}

std::string autopilotResultLine(const AutopilotResult& r, int mode, int level) {
    char line[256];
    if (r.complete)
        std::snprintf(line, sizeof line, "result: complete mode=%d level=%d time=%.2f coins=%d falls=%d", mode, level,
                      r.time, r.coins, r.falls);
    else
        std::snprintf(line, sizeof line, "result: failed mode=%d level=%d reason=%s", mode, level, r.reason.c_str());
    return line;
}

}  // namespace skyway
