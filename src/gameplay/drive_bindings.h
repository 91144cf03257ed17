// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Which keys and controller inputs drive: two keys and one controller input for each driving
// action, as the player set them on the settings' controls page (stored in the preferences, the
// defaults where nothing is stored). Binding a key or input that another action has swaps the two,
// so no key ever does two things and none is lost.
//
// The steering stick and Escape (a panel's Back) are fixed; everything here can be changed.
#include <array>
#include <optional>
#include <string>

#include "engine/input/input.h"

namespace engine {
class Preferences;
}

namespace skyway {

enum class DriveAction { Throttle, Brake, SteerLeft, SteerRight, Nitro, HandBrake, Reset, GearUp, GearDown, Pause, Count };
inline constexpr int kDriveActionCount = static_cast<int>(DriveAction::Count);

using PadInput = engine::ControllerInput;

class DriveBindings {
public:
    static constexpr int kKeySlots = 2;
    // Past this a trigger counts as pressed (binding it, and driving a button action with it).
    static constexpr float kTriggerPressed = 0.5f;

    static DriveBindings defaults();
    // The player's bindings; a stored entry that names no key or input is a console error and its
    // default is used.
    static DriveBindings load(const engine::Preferences& prefs);
    void save(engine::Preferences& prefs) const;
    // Forgets the player's bindings: the defaults from now on.
    static void resetStored(engine::Preferences& prefs);

    engine::Key key(DriveAction action, int slot) const { return keys_[index(action)][static_cast<size_t>(slot)]; }
    PadInput pad(DriveAction action) const { return pads_[index(action)]; }
    // Bind; what had the key (or input) before takes this slot's old one.
    void bindKey(DriveAction action, int slot, engine::Key key);
    void bindPad(DriveAction action, PadInput input);

    bool held(DriveAction action, const engine::Input& input) const;
    // Went down this frame (a key or button; a trigger crossing half way).
    bool pressed(DriveAction action, const engine::Input& input) const;
    bool keyHeld(DriveAction action, const engine::Input& input) const;
    bool keyDown(DriveAction action, const engine::Input& input) const;
    bool keyUp(DriveAction action, const engine::Input& input) const;

    // The stored name of an action ("Throttle") and its label's table key ("controls.throttle").
    static const char* actionName(DriveAction action);
    static std::string labelKey(DriveAction action);

    bool operator==(const DriveBindings&) const = default;

private:
    static size_t index(DriveAction a) { return static_cast<size_t>(a); }
    std::array<std::array<engine::Key, kKeySlots>, kDriveActionCount> keys_{};
    std::array<PadInput, kDriveActionCount> pads_{};
};

}  // namespace skyway
