// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/vehicle_physics/drive_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace sdk {

MobileControlMode DriveControls::mobileControlMode = MobileControlMode::TouchScreen;
float DriveControls::tiltSensitivity = DriveControls::kDefaultTiltSensitivity;

float DriveControls::tiltAcross(glm::vec3 g, engine::ScreenOrientation orientation) {
    using O = engine::ScreenOrientation;
    switch (orientation) {
        case O::Portrait: return g.x;
        case O::PortraitFlipped: return -g.x;
        case O::LandscapeFlipped: return g.y;   // left edge up: the screen's right is the device's top
        case O::Landscape:
        case O::Unknown: break;                 // the game's own way up
    }
    return -g.y;  // right edge up: the screen's right is the device's bottom
}

namespace {

constexpr glm::vec2 kCanvas{1280, 720};
constexpr float kStickDeadZone = 0.15f;

bool inside(const glm::vec4& r, glm::vec2 p) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }

// Window pixels to the game's canvas: the reference canvas fitted inside the window (the smaller
// of the two ratios), as the interface is drawn; a window of another shape has canvas to spare.
float canvasScale() {
    const glm::vec2 window(engine::Engine::current().window().size());
    if (window.x <= 0 || window.y <= 0) return 1;
    return std::min(window.x / kCanvas.x, window.y / kCanvas.y);
}
glm::vec2 toCanvas(glm::vec2 pixels) { return pixels / canvasScale(); }
float canvasWidth() { return float(engine::Engine::current().window().size().x) / canvasScale(); }

bool live(const engine::Touch& t) { return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled; }

}  // namespace

bool DriveButton::contains(glm::vec2 canvasPoint) const {
    // Kept to its edge of the screen: pinned to the right, it moves with the canvas's right edge.
    glm::vec4 r = rect;
    if (pinnedRight) r.x += canvasWidth() - kCanvas.x;
    return inside(r, canvasPoint);
}

void DriveControls::onCloned(const engine::CloneMap& map) {
    raceButton = map.map(raceButton);
    brakeButton = map.map(brakeButton);
    leftButton = map.map(leftButton);
    rightButton = map.map(rightButton);
    nitroButton = map.map(nitroButton);
    handBrakeButton = map.map(handBrakeButton);
}

void DriveControls::lateUpdate() {
    followTouches();
    auto held = [](const DriveButton* b) { return b && b->pressed; };
    throttle_ = held(raceButton) ? 1.0f : 0.0f;
    brake_ = held(brakeButton) ? -1.0f : 0.0f;
    nitro_ = held(nitroButton);
    handBrake_ = held(handBrakeButton);

    const engine::Input& input = engine::Engine::current().input();
    switch (mobileControlMode) {
        case MobileControlMode::TouchScreen:
            steer_ = (held(rightButton) ? 1.0f : 0.0f) - (held(leftButton) ? 1.0f : 0.0f);
            break;
        case MobileControlMode::Gyro: {
            const auto tilt = input.acceleration();
            const auto turned = engine::Engine::current().window().orientation();
            steer_ = tilt ? std::clamp(tiltAcross(*tilt, turned) * tiltSensitivity, -1.0f, 1.0f) : 0.0f;
            break;
        }
        case MobileControlMode::SteeringWheel: {
            // A finger on the wheel turns it: its angle from straight up, a quarter turn for full lock.
            steer_ = 0;
            const glm::vec2 centre{steeringWheelRect.x + steeringWheelRect.z / 2, steeringWheelRect.y + steeringWheelRect.w / 2};
            for (const auto& t : input.touches()) {
                const glm::vec2 p = toCanvas(t.position);
                if (!live(t) || !inside(steeringWheelRect, p)) continue;
                const glm::vec2 d = p - centre;
                if (glm::length(d) < 10) continue;
                steer_ = std::clamp(std::atan2(d.x, d.y) / 1.5707964f, -1.0f, 1.0f);
                break;
            }
            break;
        }
    }
    readController();
    relay();
}

void DriveControls::followTouches() {
    // A button follows the fingers only when they change, so a keyboard stand-in can hold it too.
    const engine::Input& input = engine::Engine::current().input();
    for (DriveButton* b : {raceButton, brakeButton, leftButton, rightButton, nitroButton}) {
        if (!b) continue;
        bool touched = false;
        for (const auto& t : input.touches())
            if (live(t) && b->contains(toCanvas(t.position))) touched = true;
        if (touched != b->touched_) b->pressed = touched;
        b->touched_ = touched;
    }
}

void DriveControls::readController() {
    const engine::Input& input = engine::Engine::current().input();
    if (!input.controllerConnected()) return;
    const float gas = pad.throttle.amount(input);
    const float brake = pad.brake.amount(input);
    const float stick = input.controllerAxis(engine::ControllerAxis::LeftX);
    if (gas > 0.05f) throttle_ = std::max(throttle_, std::min(gas, 1.0f));
    if (brake > 0.05f) brake_ = std::min(brake_, -std::min(brake, 1.0f));
    if (std::abs(stick) > kStickDeadZone) steer_ = std::clamp(stick, -1.0f, 1.0f);
    if (pad.left.amount(input) >= 0.5f) steer_ = -1;
    if (pad.right.amount(input) >= 0.5f) steer_ = 1;
    handBrake_ = handBrake_ || pad.handBrake.amount(input) >= 0.5f;
    nitro_ = nitro_ || pad.nitro.amount(input) >= 0.5f;
}

void DriveControls::relay() {
    const int nitroNow = nitro_ ? 1 : 0;
    const bool nitroChanged = nitroNow != sentNitro_;
    if (nitroChanged && nitro) nitro(nitro_);
    sentNitro_ = nitroNow;
    // Nitro sets the throttle itself; the race pedal is sent again after it changes.
    if ((throttle_ != sentThrottle_ || nitroChanged) && race && !nitro_) race(throttle_);
    sentThrottle_ = throttle_;
    if (brake_ != sentBrake_ && brakeInput) brakeInput(brake_);
    sentBrake_ = brake_;
    if (steer_ != sentSteer_ && steer) steer(steer_);
    sentSteer_ = steer_;
    const int handBrakeNow = handBrake_ ? 1 : 0;
    if (handBrakeNow != sentHandBrake_ && handBrake) handBrake(handBrake_);
    sentHandBrake_ = handBrakeNow;
}

}  // namespace sdk
