// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the vehicle-physics package's on-screen driving: five drive buttons with pressed
// flags, the package-wide mobile control mode (touch buttons, tilt, steering wheel), and game
// controller driving. The controls hand their values to relays that the scene wires to the level
// controller's input operations; each relay is called when its value changes.
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace sdk {

// Shared by the whole package, as the phone build's setting is.
enum class MobileControlMode { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

// An on-screen button: pressed while a finger is on it (or while a keyboard stand-in holds it).
class DriveButton : public engine::Cloneable<DriveButton> {
public:
    glm::vec4 rect{0, 0, 120, 120};  // x, y, width, height on the 1280×720 canvas, origin bottom-left
    bool pressed = false;

    bool contains(glm::vec2 canvasPoint) const;
    const char* typeName() const override { return "DriveButton"; }

private:
    friend class DriveControls;
    bool touched_ = false;  // a finger was on it last frame
};

class DriveControls : public engine::Cloneable<DriveControls> {
public:
    static MobileControlMode mobileControlMode;

    DriveButton* raceButton = nullptr;
    DriveButton* brakeButton = nullptr;
    DriveButton* leftButton = nullptr;
    DriveButton* rightButton = nullptr;
    DriveButton* nitroButton = nullptr;
    glm::vec4 steeringWheelRect{60, 40, 300, 300};  // the wheel's area in steering-wheel mode
    float tiltSensitivity = 2.5f;                    // steering per g of sideways tilt

    // The relays (the level controller's RaceInput, BrakeInput, SteerInput, HandBrakeInput, NitroInput).
    std::function<void(float)> race, brakeInput, steer;
    std::function<void(bool)> handBrake, nitro;

    // What the controls ask for now.
    float throttle() const { return throttle_; }
    float brakeAmount() const { return brake_; }   // a negative amount, as the brake relay takes it
    float steering() const { return steer_; }
    bool handBraking() const { return handBrake_; }
    bool nitroHeld() const { return nitro_; }

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "DriveControls"; }

protected:
    // After every update, so keyboard stand-ins have set their flags this frame.
    void lateUpdate() override;

private:
    void followTouches();
    void readController();
    void relay();

    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool handBrake_ = false, nitro_ = false;
    // What was last relayed; the first relay always goes out.
    float sentThrottle_ = -2, sentBrake_ = -2, sentSteer_ = -2;
    int sentHandBrake_ = -1, sentNitro_ = -1;
    bool touchesHeld_ = false;
};

}  // namespace sdk
