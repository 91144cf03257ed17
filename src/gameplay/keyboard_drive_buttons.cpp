// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/keyboard_drive_buttons.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "sdk/vehicle_physics/drive_controls.h"

namespace skyway {

void KeyboardDriveButtons::onCloned(const engine::CloneMap& map) {
    raceButton = map.map(raceButton);
    brakeButton = map.map(brakeButton);
    leftButton = map.map(leftButton);
    rightButton = map.map(rightButton);
    nitroButton = map.map(nitroButton);
}

std::array<KeyboardDriveButtons::Binding, 5> KeyboardDriveButtons::bindings() const {
    using engine::Key;
    return {{{raceButton, Key::W, Key::Up},
             {brakeButton, Key::S, Key::Down},
             {leftButton, Key::A, Key::Left},
             {rightButton, Key::D, Key::Right},
             {nitroButton, Key::F, Key::LeftShift}}};
}

void KeyboardDriveButtons::onEnable() {
    // The drive buttons come on at "GO": a key held through the countdown already holds its button.
    const engine::Input& input = engine::Engine::current().input();
    for (const Binding& b : bindings())
        if (b.button && (input.getKey(b.first) || input.getKey(b.second))) b.button->pressed = true;
}

void KeyboardDriveButtons::update() {
    const engine::Input& input = engine::Engine::current().input();
    for (const Binding& b : bindings()) {
        if (!b.button) continue;
        // A press wins over a release in the same frame: the button stays held until the next release.
        if (input.getKeyDown(b.first) || input.getKeyDown(b.second)) b.button->pressed = true;
        else if (input.getKeyUp(b.first) || input.getKeyUp(b.second)) b.button->pressed = false;
    }
}

}  // namespace skyway
