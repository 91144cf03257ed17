// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Drives from the keyboard and a game controller's buttons, by the player's bindings: a bound key
// going down holds its drive button (throttle, brake, left, right, nitro, the hand brake), coming up
// lets go; the reset key or button sets the vehicle back on its wheels. It also hands the controls
// the controller inputs that drive. The bindings are read when the controls wake up.
#include "engine/scene/component.h"
#include "src/gameplay/drive_bindings.h"

namespace sdk {
class DriveButton;
class DriveControls;
}  // namespace sdk

namespace skyway {

class DriveRelays;

class KeyboardDriveButtons : public engine::Cloneable<KeyboardDriveButtons> {
public:
    sdk::DriveButton* raceButton = nullptr;       // W, Up arrow
    sdk::DriveButton* brakeButton = nullptr;      // S, Down arrow
    sdk::DriveButton* leftButton = nullptr;       // A, Left arrow
    sdk::DriveButton* rightButton = nullptr;      // D, Right arrow
    sdk::DriveButton* nitroButton = nullptr;      // F, Left Shift
    sdk::DriveButton* handBrakeButton = nullptr;  // Space
    sdk::DriveControls* controls = nullptr;       // given the controller's bindings
    DriveRelays* relays = nullptr;                // reset (R, Y)
    DriveBindings bindings = DriveBindings::defaults();

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "KeyboardDriveButtons"; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Held {
        sdk::DriveButton* button;
        DriveAction action;
    };
    std::array<Held, 6> buttons() const;
};

}  // namespace skyway
