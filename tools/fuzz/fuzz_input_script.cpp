// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Input scripts (--script FILE): never crash, a refusal names its line, and an accepted script can be
// played through a run without crashing either.
#include "engine/input/input_script.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::string error;
    auto script = engine::InputScript::parse(fuzz::text(data, size), error);
    if (!script) {
        fuzz::check(error.starts_with("line "));
        return 0;
    }
    engine::Input input;
    int clicks = 0;
    for (long frame = 0; frame < 120 && !script->finished(); ++frame) {
        input.beginFrame();
        script->apply(input, frame / 60.0, frame, [&](const std::string&) { return ++clicks % 2 == 0; }, [] {});
        input.endFrame(1.0f / 60);
    }
    return 0;
}
