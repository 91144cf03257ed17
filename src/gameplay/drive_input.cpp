// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/drive_input.h"

#include <bit>
#include <cmath>

namespace skyway {

namespace {

// One bit each, so that they combine in one byte. The values are part of the recorded format:
// changing one alters what existing recordings mean.
constexpr std::uint8_t kHandBrake = 1, kNitro = 2, kGearUp = 4, kGearDown = 8, kReset = 16;
constexpr std::uint8_t kKnownFlags = kHandBrake | kNitro | kGearUp | kGearDown | kReset;

// Shifting the value, rather than copying its memory, gives the same byte order on every machine:
// 1.0f is 0x3F800000 and is written 00 00 80 3F.
void putFloat(DriveInput::Bytes& out, std::size_t at, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

float getFloat(const DriveInput::Bytes& in, std::size_t at) {
    std::uint32_t bits = 0;
    // Widened before the shift, so that the top byte does not run into the sign bit of an int.
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

DriveInput::Bytes DriveInput::toBytes() const {
    Bytes out{};
    putFloat(out, 0, throttle);
    putFloat(out, 4, brake);
    putFloat(out, 8, steer);
    // Hand brake, nitro and reset together give 1 + 2 + 16 = 19.
    out[12] = static_cast<std::uint8_t>((handBrake ? kHandBrake : 0) | (nitro ? kNitro : 0) | (gearUp ? kGearUp : 0) |
                                        (gearDown ? kGearDown : 0) | (reset ? kReset : 0));
    return out;
}

std::optional<DriveInput> DriveInput::fromBytes(const Bytes& bytes) {
    const std::uint8_t flags = bytes[12];
    // The known flags add up to 31, so a byte of 32 or more is refused.
    if (flags & ~kKnownFlags) return std::nullopt;
    DriveInput in;
    in.throttle = getFloat(bytes, 0);
    in.brake = getFloat(bytes, 4);
    in.steer = getFloat(bytes, 8);
    if (!std::isfinite(in.throttle) || !std::isfinite(in.brake) || !std::isfinite(in.steer)) return std::nullopt;
    in.handBrake = flags & kHandBrake;
    in.nitro = flags & kNitro;
    in.gearUp = flags & kGearUp;
    in.gearDown = flags & kGearDown;
    in.reset = flags & kReset;
    return in;
}

}  // namespace skyway
