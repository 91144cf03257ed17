// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Holds the five on-screen drive buttons from the keyboard, for desktop play and tests: a key going
// down presses its button, a key coming up releases it.
#include <array>

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace sdk {
class DriveButton;
}

namespace skyway {

class KeyboardDriveButtons : public engine::Cloneable<KeyboardDriveButtons> {
public:
    sdk::DriveButton* raceButton = nullptr;   // W, Up arrow
    sdk::DriveButton* brakeButton = nullptr;  // S, Down arrow
    sdk::DriveButton* leftButton = nullptr;   // A, Left arrow
    sdk::DriveButton* rightButton = nullptr;  // D, Right arrow
    sdk::DriveButton* nitroButton = nullptr;  // F, Left Shift

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "KeyboardDriveButtons"; }

protected:
    void onEnable() override;
    void update() override;

private:
    struct Binding {
        sdk::DriveButton* button;
        engine::Key first, second;
    };
    std::array<Binding, 5> bindings() const;
};

}  // namespace skyway
