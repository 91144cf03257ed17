// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the phone's haptics package: one heavy-impact pulse. On a desktop it rumbles the
// first connected game controller; without one it only counts the pulse.
namespace sdk {

class Haptics {
public:
    static void HeavyImpact();
    // Pulses requested since the program started (for tests and the debug overlay).
    static int pulseCount();
};

}  // namespace sdk
