// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The drive settings of one vehicle, as its catalogue entry gives them and its drive component
// (`BikeControl`) uses them.
#include <glm/glm.hpp>

namespace skyway {

enum class DriveWheels { Rear = 0, Front = 1, All = 2 };

// Drive settings of one vehicle template.
struct BikeSetting {
    float bikePower = 40;      // engine: ×150 N at the wheels at the torque peak in first gear
    float brakePower = 6000;   // newtons over all four wheels at a full brake
    float maxSpeed = 150;      // top speed, in `speed` units
    int gears = 5;             // forward gears
    bool automaticGear = true;
    DriveWheels drive = DriveWheels::Rear;
    float steerAngle = 32;           // degrees of front-wheel lock at a standstill
    float highSpeedSteerAngle = 8;   // at top speed
    float nitroBoost = 1.8f;         // drive force multiplier while nitro burns
    float nitroTopSpeed = 1.3f;      // top speed multiplier while nitro burns
    float handBrakeGrip = 0.35f;     // back-wheel grip while the hand brake is held, as a fraction
    float downForce = 1.2f;          // newtons per (m/s)² pressing the wheels on while grounded
    float airStability = 1.5f;       // how fast pitch and roll spin settle in the air, per second
    // A landing after a jump takes the blow like a stunt car's long-travel suspension: at the step
    // the wheels touch down after `landingAirTime` seconds or more in the air, the speed into the
    // road under them is cut to at most `landingSpeed` m/s (the speed along the road is kept), so a
    // big drop lands on the wheels instead of slamming the body into the deck.
    float landingSpeed = 5;
    float landingAirTime = 0.3f;
    glm::vec3 accelCenter{0, -0.45f, -0.15f};  // centre of mass while accelerating (object space)
    glm::vec3 brakeCenter{0, -0.45f, 0.1f};    // otherwise
    float brakeLightGlow = 4;        // the brake lights' glow while braking, times their glow at rest
    float idleRpm = 900;
    float maxRpm = 7000;
};

}  // namespace skyway
