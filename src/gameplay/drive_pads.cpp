// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/drive_pads.h"

namespace skyway {

namespace {
// A full lock turns the wheel a quarter turn, as the finger on it does.
constexpr float kWheelLockDegrees = 90;
}  // namespace

void DrivePadsForScheme::onEnable() { showScheme(sdk::DriveControls::mobileControlMode); }

void DrivePadsForScheme::update() {
    // The scheme is chosen in the menu's settings; it is followed here in case it changes mid-level.
    if (sdk::DriveControls::mobileControlMode != shown_) showScheme(sdk::DriveControls::mobileControlMode);
    if (steeringWheelRim && controls && shown_ == sdk::MobileControlMode::SteeringWheel)
        steeringWheelRim->transform().setLocalEulerAngles({0, 0, -controls->steering() * kWheelLockDegrees});
}

void DrivePadsForScheme::showScheme(sdk::MobileControlMode mode) {
    shown_ = mode;
    for (auto* pad : touchSteeringPads)
        if (pad) pad->setActive(mode == sdk::MobileControlMode::TouchScreen);
    if (steeringWheel) steeringWheel->setActive(mode == sdk::MobileControlMode::SteeringWheel);
    if (tiltHint) tiltHint->setActive(mode == sdk::MobileControlMode::Gyro);
}

}  // namespace skyway
