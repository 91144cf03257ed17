// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The menu content (ui/home.json) through its public load function: never crashes, and whatever it
// keeps is within the menu's ranges.
#include "src/scenes/home_scene.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    fuzz::writeFile("assets/ui/home.json", fuzz::text(data, size));
    const skyway::HomeContent content = skyway::HomeContent::load(fuzz::scratch() / "assets");
    fuzz::check(content.levelsPerMode >= 1 && content.levelsPerMode <= 15);
    for (const auto& achievement : content.achievements) fuzz::check(achievement.reward >= 0);
    return 0;
}
