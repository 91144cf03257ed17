// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/drive_relays.h"

#include "src/gameplay/bike_control.h"

namespace skyway {

void DriveRelays::RaceInput(float amount) {
    if (bikeScript) bikeScript->input.throttle = amount;
}

void DriveRelays::BrakeInput(float amount) {
    // The relay takes a negative amount while the drive input holds 0..1, so −1 becomes a full
    // brake of 1.
    if (bikeScript) bikeScript->input.brake = -amount;
}

void DriveRelays::SteerInput(float amount) {
    if (bikeScript) bikeScript->input.steer = amount;
}

void DriveRelays::HandBrakeInput(bool HBrakeing) {
    if (bikeScript) bikeScript->input.handBrake = HBrakeing;
}

void DriveRelays::NitroInput(bool Shifting) {
    // Called before the vehicle check, so the level hears of the switch even with no vehicle set.
    nitroSwitched(Shifting);
    if (!bikeScript) return;
    bikeScript->input.nitro = Shifting;
    bikeScript->input.throttle = Shifting ? 1.0f : 0.0f;
}

void DriveRelays::ResetBike() {
    // Only ever set here; `DriveInput::takeStep` is what clears it.
    if (bikeScript) bikeScript->input.reset = true;
}

}  // namespace skyway
