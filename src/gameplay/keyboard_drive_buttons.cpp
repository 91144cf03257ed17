// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/keyboard_drive_buttons.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "src/gameplay/drive_relays.h"

namespace skyway {

// The pointers copied from the source still name its buttons and controls, so each goes through
// the clone map; a button field added to this class needs a line here too.
void KeyboardDriveButtons::onCloned(const engine::CloneMap& map) {
    raceButton = map.map(raceButton);
    brakeButton = map.map(brakeButton);
    leftButton = map.map(leftButton);
    rightButton = map.map(rightButton);
    nitroButton = map.map(nitroButton);
    handBrakeButton = map.map(handBrakeButton);
    controls = map.map(controls);
}

// Built afresh on each call from the current fields, so it follows the remapping in onCloned;
// entries may be null, and callers check for that.
std::array<KeyboardDriveButtons::Held, 6> KeyboardDriveButtons::buttons() const {
    return {{{raceButton, DriveAction::Throttle},
             {brakeButton, DriveAction::Brake},
             {leftButton, DriveAction::SteerLeft},
             {rightButton, DriveAction::SteerRight},
             {nitroButton, DriveAction::Nitro},
             {handBrakeButton, DriveAction::HandBrake}}};
}

void KeyboardDriveButtons::awake() {
    bindings = DriveBindings::load(engine::Engine::current().preferences());
    // The bindings are loaded before this check because the key handling below needs them even
    // when there are no controls to give the pad bindings to.
    if (!controls) return;
    controls->pad.throttle = bindings.pad(DriveAction::Throttle);
    controls->pad.brake = bindings.pad(DriveAction::Brake);
    controls->pad.left = bindings.pad(DriveAction::SteerLeft);
    controls->pad.right = bindings.pad(DriveAction::SteerRight);
    controls->pad.handBrake = bindings.pad(DriveAction::HandBrake);
    controls->pad.nitro = bindings.pad(DriveAction::Nitro);
}

void KeyboardDriveButtons::onEnable() {
    // The drive buttons come on at "GO": a key held through the countdown already holds its button.
    const engine::Input& input = engine::Engine::current().input();
    // update() acts on key changes, so a key that went down earlier has to be picked up here by
    // its held state.
    for (const Held& h : buttons())
        if (h.button && bindings.keyHeld(h.action, input)) h.button->pressed = true;
}

void KeyboardDriveButtons::update() {
    const engine::Input& input = engine::Engine::current().input();
    // Without a key change `pressed` is left alone, so an idle keyboard doesn't release a button
    // held by other means.
    for (const Held& h : buttons()) {
        if (!h.button) continue;
        // A press wins over a release in the same frame: the button stays held until the next release.
        if (bindings.keyDown(h.action, input)) h.button->pressed = true;
        else if (bindings.keyUp(h.action, input)) h.button->pressed = false;
    }
    // Reset has no button to hold; it calls the relay directly.
    if (relays && bindings.pressed(DriveAction::Reset, input)) relays->ResetBike();
}

}  // namespace skyway
