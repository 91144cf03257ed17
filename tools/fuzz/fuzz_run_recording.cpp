// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the run recording reader: recordings come from files anyone can hand the game
// (`skyway replay FILE`), so reading must never crash, read past the end or allocate from an
// unchecked length, and every refusal must say why. Whatever it accepts must survive our own
// writer: written again, it reads back to the same steps, bit for bit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/replay/run_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string whyNot;
    auto run = skyway::decodeRunRecording({data, size}, &whyNot);
    if (!run) {
        if (whyNot.empty()) __builtin_trap();
        return 0;
    }
    const auto again = skyway::decodeRunRecording(skyway::encodeRunRecording(*run));
    if (!again || again->endStep != run->endStep || again->inputs.size() != run->inputs.size() ||
        again->checkpoints != run->checkpoints || again->pauses != run->pauses || again->build != run->build ||
        again->ghost.size() != run->ghost.size())
        __builtin_trap();
    for (std::size_t i = 0; i < run->inputs.size(); ++i)
        if (again->inputs[i].toBytes() != run->inputs[i].toBytes()) __builtin_trap();
    return 0;
}
