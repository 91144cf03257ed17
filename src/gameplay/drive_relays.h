// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The on-screen controls' relays to the driven vehicle, written once: the level controller
// (`GameManager`) and the test track both offer them, and every control scheme, the keyboard, a
// game controller and the autopilot drive through them. Each sets its part of the vehicle's drive
// input, which the vehicle reads at its next physics step.
namespace skyway {

class BikeControl;

class DriveRelays {
public:
    virtual ~DriveRelays() = default;

    BikeControl* bikeScript = nullptr;  // the driven vehicle's drive component

    void RaceInput(float amount);       // throttle 0..1
    void BrakeInput(float amount);      // a negative amount: brakes, then reverses
    void SteerInput(float amount);      // −1 left .. 1 right
    void HandBrakeInput(bool HBrakeing);
    void NitroInput(bool Shifting);     // nitro on also opens the throttle fully; off closes it
    void ResetBike();                   // back on its wheels (the vehicle's own cool-down applies)

protected:
    // Nitro was switched by the controls (the level shows its flames and blur).
    virtual void nitroSwitched(bool /*on*/) {}
};

}  // namespace skyway
