// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the vehicle-physics package's on-screen driving: five drive buttons with pressed
// flags, the package-wide mobile control mode (touch buttons, tilt, steering wheel), and game
// controller driving. The controls hand their values to relays that the scene wires to the level
// controller's input operations; each relay is called when its value changes.
#include <functional>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/scene/component.h"

namespace sdk {

// Shared by the whole package, as the phone build's setting is.
enum class MobileControlMode { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

// An on-screen button: pressed while a finger is on it (or while a keyboard stand-in holds it).
class DriveButton : public engine::Cloneable<DriveButton> {
public:
    glm::vec4 rect{0, 0, 120, 120};  // x, y, width, height on the 1280×720 canvas, origin bottom-left
    // Kept at the screen's right edge on a wider screen (its x counted as on the 1280 canvas).
    bool pinnedRight = false;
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
    // Held only by a key stand-in (there is no hand-brake pad on screen).
    DriveButton* handBrakeButton = nullptr;
    // Which controller inputs drive; the left stick always steers too.
    struct PadMap {
        engine::ControllerInput throttle = engine::ControllerInput::ofAxis(engine::ControllerAxis::TriggerRight);
        engine::ControllerInput brake = engine::ControllerInput::ofAxis(engine::ControllerAxis::TriggerLeft);
        engine::ControllerInput left = engine::ControllerInput::ofButton(engine::ControllerButton::DPadLeft);
        engine::ControllerInput right = engine::ControllerInput::ofButton(engine::ControllerButton::DPadRight);
        engine::ControllerInput handBrake = engine::ControllerInput::ofButton(engine::ControllerButton::X);
        engine::ControllerInput nitro = engine::ControllerInput::ofButton(engine::ControllerButton::RightShoulder);
    };
    PadMap pad;
    glm::vec4 steeringWheelRect{60, 40, 300, 300};  // the wheel's area in steering-wheel mode
    // Steering per g of tilt across the screen, package-wide as the control mode (the player's
    // setting).
    static float tiltSensitivity;
    static constexpr float kDefaultTiltSensitivity = 2.5f;

    // The relays (the level controller's RaceInput, BrakeInput, SteerInput, HandBrakeInput, NitroInput).
    std::function<void(float)> race, brakeInput, steer;
    std::function<void(bool)> handBrake, nitro;

    // What the controls ask for now.
    // Tilt steering: the part of gravity across the screen towards its right edge (device axes are
    // those of portrait; the game is played in either landscape, following the screen's turn).
    static float tiltAcross(glm::vec3 gravity, engine::ScreenOrientation orientation);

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
