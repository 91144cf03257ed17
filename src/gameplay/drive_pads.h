// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Shows the steering pieces of the driving interface that the chosen control scheme uses: the left
// and right pads for touch buttons, the wheel (turning with the steering) for the steering wheel,
// and the tilt hint for tilt. The pedals and nitro are the same in every scheme.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "sdk/vehicle_physics/drive_controls.h"

namespace skyway {

// Lights a drive pad while its button is held (by a finger or a key), so the player feels the press.
class DrivePadGlow : public engine::Component {
public:
    sdk::DriveButton* button = nullptr;
    engine::Image* pad = nullptr;
    glm::vec4 idleColor{0}, heldColor{0};

    const char* typeName() const override { return "DrivePadGlow"; }

protected:
    void update() override {
        if (button && pad) pad->color = button->pressed ? heldColor : idleColor;
    }
};

class DrivePadsForScheme : public engine::Component {
public:
    sdk::DriveControls* controls = nullptr;
    std::vector<engine::GameObject*> touchSteeringPads;
    engine::GameObject* steeringWheel = nullptr;
    engine::GameObject* steeringWheelRim = nullptr;  // turned with the steering; a child of the wheel
    engine::GameObject* tiltHint = nullptr;

    const char* typeName() const override { return "DrivePadsForScheme"; }

protected:
    void onEnable() override;
    void update() override;

private:
    void showScheme(sdk::MobileControlMode mode);
    sdk::MobileControlMode shown_ = sdk::MobileControlMode::TouchScreen;
};

}  // namespace skyway
