// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the driver asks of the vehicle: one small value that every way of driving produces — the
// touch pads, the steering wheel and tilt (through the vehicle-physics package's controls), the
// keyboard and a game controller, the autopilot and scripted input — and that the vehicle reads once
// per physics step (`BikeControl::input`). A plain value: cheap to copy and compare, and written to
// a fixed 13 bytes and back exactly, so a run can be recorded step by step and driven again.
#include <array>
#include <cstdint>
#include <optional>

namespace skyway {

struct DriveInput {
    float throttle = 0;  // the race pedal, 0..1
    float brake = 0;     // the brake pedal, 0..1: brakes, then reverses (used while the throttle is 0)
    float steer = 0;     // where the steering heads, −1 left .. 1 right
    bool handBrake = false;
    bool nitro = false;
    // One change each, acted on by the first physics step that reads the value.
    bool gearUp = false;
    bool gearDown = false;
    bool reset = false;  // set the vehicle back on its wheels

    bool operator==(const DriveInput&) const = default;

    // The value a physics step drives with, leaving the one-step requests behind in `*this`.
    DriveInput takeStep() {
        const DriveInput step = *this;
        gearUp = gearDown = reset = false;
        return step;
    }

    static constexpr std::size_t kBytes = 13;
    using Bytes = std::array<std::uint8_t, kBytes>;
    // Three little-endian IEEE floats (throttle, brake, steer), then one byte of flags (hand brake,
    // nitro, gear up, gear down, reset from the lowest bit up).
    Bytes toBytes() const;
    // None for bytes no `toBytes` wrote: unknown flag bits, or a pedal or steering value that is not
    // a finite number.
    static std::optional<DriveInput> fromBytes(const Bytes& bytes);
};

// Where a vehicle takes its input from instead of its controls: the steps of a recorded run.
class DriveInputSource {
public:
    virtual ~DriveInputSource() = default;
    // The value of the physics step now being taken.
    virtual DriveInput nextStep() = 0;
};

}  // namespace skyway
