// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/drive_bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/console.h"
#include "engine/platform/preferences.h"
#include "src/core/stored_keys.h"

namespace skyway {

namespace {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::Key;

// Indexed by the value of `DriveAction`, so the order must follow the enum. The names also go into
// the preference keys, so renaming one leaves bindings stored under the old name unread.
constexpr const char* kActionNames[] = {"Throttle", "Brake", "SteerLeft", "SteerRight", "Nitro",
                                        "HandBrake", "Reset", "GearUp", "GearDown", "Pause"};
// Stops the build when an action is added without a name here; it checks the number of names, not
// their order.
static_assert(std::size(kActionNames) == kDriveActionCount);

// Puts an underscore before each capital but a leading one: "SteerLeft" becomes "steer_left". The
// casts to unsigned char are needed because the cctype functions are undefined for negative char
// values.
std::string snakeCase(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c) {
        if (std::isupper(static_cast<unsigned char>(*c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return out;
}

}  // namespace

// ---- DriveBindings -------------------------------------------------------------------------------

DriveBindings DriveBindings::defaults() {
    DriveBindings b;
    // Writes the slots directly, without the swap of `bindKey`, so the table below must not give
    // one key to two actions. `Key::Unknown` marks an empty slot.
    const auto set = [&](DriveAction a, Key first, Key second, PadInput pad) {
        b.keys_[index(a)] = {first, second};
        b.pads_[index(a)] = pad;
    };
    set(DriveAction::Throttle, Key::W, Key::Up, PadInput::ofAxis(ControllerAxis::TriggerRight));
    set(DriveAction::Brake, Key::S, Key::Down, PadInput::ofAxis(ControllerAxis::TriggerLeft));
    set(DriveAction::SteerLeft, Key::A, Key::Left, PadInput::ofButton(ControllerButton::DPadLeft));
    set(DriveAction::SteerRight, Key::D, Key::Right, PadInput::ofButton(ControllerButton::DPadRight));
    set(DriveAction::Nitro, Key::F, Key::LeftShift, PadInput::ofButton(ControllerButton::RightShoulder));
    set(DriveAction::HandBrake, Key::Space, Key::Unknown, PadInput::ofButton(ControllerButton::X));
    set(DriveAction::Reset, Key::R, Key::Unknown, PadInput::ofButton(ControllerButton::Y));
    set(DriveAction::GearUp, Key::PageUp, Key::E, PadInput::ofButton(ControllerButton::RightStick));
    set(DriveAction::GearDown, Key::PageDown, Key::Q, PadInput::ofButton(ControllerButton::LeftStick));
    set(DriveAction::Pause, Key::P, Key::Unknown, PadInput::ofButton(ControllerButton::Start));
    return b;
}

// Starts from the defaults and lays each valid stored entry over them, so a partly stored set
// still gives complete bindings. Duplicate keys are settled only afterwards, when stored and
// default keys are all in place.
DriveBindings DriveBindings::load(const engine::Preferences& prefs) {
    DriveBindings b = defaults();
    const DriveBindings fallback = b;
    for (int a = 0; a < kDriveActionCount; ++a) {
        const auto action = static_cast<DriveAction>(a);
        for (int slot = 0; slot < kKeySlots; ++slot) {
            const std::string key = keys::bindingKey(kActionNames[a], slot);
            if (!prefs.hasKey(key)) continue;
            const std::string stored = prefs.getString(key);
            // An empty entry is a slot without a key and is kept so; a missing entry was skipped
            // above and keeps its default. Only a non-empty name that gives no key is an error.
            const Key k = stored.empty() ? Key::Unknown : engine::keyFromName(stored);
            if (!stored.empty() && k == Key::Unknown) {
                engine::Console::error("Preferences: \"" + key + "\" holds \"" + stored + "\", not a key; the default is used");
                continue;
            }
            b.keys_[index(action)][static_cast<size_t>(slot)] = k;
        }
        const std::string key = keys::bindingPad(kActionNames[a]);
        if (!prefs.hasKey(key)) continue;
        const std::string stored = prefs.getString(key);
        if (auto pad = PadInput::fromName(stored)) b.pads_[index(action)] = *pad;
        else engine::Console::error("Preferences: \"" + key + "\" holds \"" + stored + "\", not a controller button; the default is used");
    }
    // A save edited by hand may bind one key twice: the later action gives it up.
    for (int a = 0; a < kDriveActionCount; ++a)
        for (int slot = 0; slot < kKeySlots; ++slot) {
            // Each slot is compared with those before it, by action and then by slot. If only
            // Brake's first slot is stored, as W, it meets Throttle's default W and is emptied. A
            // default can lose too: with Throttle stored as S, Brake's default S goes.
            const Key k = b.keys_[static_cast<size_t>(a)][static_cast<size_t>(slot)];
            // Empty slots share the value `Unknown` without clashing.
            if (k == Key::Unknown) continue;
            for (int c = 0; c <= a; ++c)
                for (int t = 0; t < kKeySlots; ++t)
                    if ((c < a || t < slot) && b.keys_[static_cast<size_t>(c)][static_cast<size_t>(t)] == k)
                        b.keys_[static_cast<size_t>(a)][static_cast<size_t>(slot)] = Key::Unknown;
        }
    return b;
}

// Writes every slot, empty ones included. Leaving an empty slot out would make `load` put the
// default key back in it.
void DriveBindings::save(engine::Preferences& prefs) const {
    for (int a = 0; a < kDriveActionCount; ++a) {
        for (int slot = 0; slot < kKeySlots; ++slot) {
            const Key k = keys_[static_cast<size_t>(a)][static_cast<size_t>(slot)];
            prefs.setString(keys::bindingKey(kActionNames[a], slot), k == Key::Unknown ? "" : engine::keyName(k));
        }
        prefs.setString(keys::bindingPad(kActionNames[a]), pads_[static_cast<size_t>(a)].name());
    }
}

// Works by removing the entries, so that the next `load` finds none and keeps the defaults. A
// `DriveBindings` already in memory does not change.
void DriveBindings::resetStored(engine::Preferences& prefs) {
    for (int a = 0; a < kDriveActionCount; ++a) {
        for (int slot = 0; slot < kKeySlots; ++slot) prefs.deleteKey(keys::bindingKey(kActionNames[a], slot));
        prefs.deleteKey(keys::bindingPad(kActionNames[a]));
    }
}

void DriveBindings::bindKey(DriveAction action, int slot, Key key) {
    // A slot outside 0..1 is ignored and leaves the bindings as they are.
    if (slot < 0 || slot >= kKeySlots) return;
    Key& mine = keys_[index(action)][static_cast<size_t>(slot)];
    // Clearing a slot must skip the swap: `Unknown` would match every other empty slot, and each
    // would receive the key being cleared. With a real key, giving Throttle's W slot the S of
    // Brake leaves W on Brake.
    if (key != Key::Unknown)
        for (auto& other : keys_)
            for (Key& k : other)
                if (k == key && &k != &mine) k = mine;  // the swap
    // Set after the loop, which still needs the old key to hand over.
    mine = key;
}

void DriveBindings::bindPad(DriveAction action, PadInput input) {
    PadInput& mine = pads_[index(action)];
    // As with keys, unbinding must not swap, or every action without a controller input would take
    // over the old one.
    if (input.kind != PadInput::Kind::None)
        for (PadInput& other : pads_)
            if (other == input && &other != &mine) other = mine;
    mine = input;
}

bool DriveBindings::keyHeld(DriveAction action, const engine::Input& input) const {
    for (Key k : keys_[index(action)])
        if (k != Key::Unknown && input.getKey(k)) return true;
    return false;
}

bool DriveBindings::keyDown(DriveAction action, const engine::Input& input) const {
    for (Key k : keys_[index(action)])
        if (k != Key::Unknown && input.getKeyDown(k)) return true;
    return false;
}

// True when either key goes up, even while the action's other key is still held; a caller that
// wants the action to have ended must check `keyHeld` too.
bool DriveBindings::keyUp(DriveAction action, const engine::Input& input) const {
    for (Key k : keys_[index(action)])
        if (k != Key::Unknown && input.getKeyUp(k)) return true;
    return false;
}

bool DriveBindings::held(DriveAction action, const engine::Input& input) const {
    // Uses the same threshold as `pressed`, so a trigger that has just counted as pressed also
    // counts as held in that frame.
    return keyHeld(action, input) || pads_[index(action)].amount(input) >= kTriggerPressed;
}

bool DriveBindings::pressed(DriveAction action, const engine::Input& input) const {
    if (keyDown(action, input)) return true;
    const PadInput& pad = pads_[index(action)];
    switch (pad.kind) {
        case PadInput::Kind::Button: return input.controllerButtonDown(pad.button);
        case PadInput::Kind::Axis:
            // Only the crossing counts: 0.4 before and 0.6 now is a press, while 0.6 followed by
            // 0.7 is not a second one.
            return input.controllerAxis(pad.axis) >= kTriggerPressed && input.controllerAxisBefore(pad.axis) < kTriggerPressed;
        case PadInput::Kind::None: break;
    }
    return false;
}

const char* DriveBindings::actionName(DriveAction action) { return kActionNames[index(action)]; }

// SteerLeft gives "controls.steer_left", so the label table's keys depend on the spelling in
// `kActionNames`.
std::string DriveBindings::labelKey(DriveAction action) { return "controls." + snakeCase(kActionNames[index(action)]); }

}  // namespace skyway
