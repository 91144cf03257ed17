// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the vehicle record reader: any bytes may sit in a record file, so reading must
// never crash, read past the end or allocate from an unchecked length. Whatever it accepts must also
// survive our own writer: written again, it reads back to the same values.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/garage/player_data.h"

namespace {

bool sameBits(const skyway::PlayerData& a, const skyway::PlayerData& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return a.name == b.name && a.currentRim == b.currentRim && bits(a.bodyRColor) == bits(b.bodyRColor) &&
           bits(a.bodyGColor) == bits(b.bodyGColor) && bits(a.bodyBColor) == bits(b.bodyBColor) &&
           a.currentEngine == b.currentEngine && a.currentTurbo == b.currentTurbo && a.currentTires == b.currentTires &&
           a.currentSuspension == b.currentSuspension && a.currentNitro == b.currentNitro &&
           a.currentTransmission == b.currentTransmission;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string whyNot;
    auto record = skyway::decodePlayerData({data, size}, &whyNot);
    if (!record) {
        if (whyNot.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    auto again = skyway::decodePlayerData(skyway::encodePlayerData(*record));
    if (!again || !sameBits(*record, *again)) __builtin_trap();
    return 0;
}
