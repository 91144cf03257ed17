// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the phone's haptics package: one heavy-impact pulse. On a desktop it rumbles every
// connected game controller that has rumble motors; without one it only counts the pulse.
namespace sdk {

class Haptics {
public:
    static void HeavyImpact();
    // Pulses requested since the program started (for tests and the debug overlay).
    static int pulseCount();
};

}  // namespace sdk
