// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The list of level files (levels/levels.json): never crashes, and every name it accepts stays a
// plain file name inside the levels folder.
#include "src/gameplay/level_file.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    fuzz::writeFile("assets/levels/levels.json", fuzz::text(data, size));
    std::string error;
    const auto list = skyway::loadLevelList(fuzz::scratch() / "assets", error);
    if (!list) {
        fuzz::check(!error.empty());
        return 0;
    }
    fuzz::check(!list->riveRadu.empty() && !list->raRizoru.empty());
    const auto folder = fuzz::scratch() / "assets" / "levels";
    for (const auto* files : {&list->riveRadu, &list->raRizoru})
        for (const auto& file : *files) fuzz::check(file.parent_path() == folder && file.filename() != "..");
    return 0;
}
