// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Level files: any text may stand in a level file. Reading never crashes; a refusal names where the
// problem is; an accepted level holds only values the builder can take (finite, positive sizes,
// bounded counts).
#include <cmath>

#include "src/gameplay/level_file.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::string error;
    const auto level = skyway::parseLevelText(fuzz::text(data, size), "fuzz.json", error);
    if (!level) {
        fuzz::check(error.starts_with("fuzz.json: ") && error.size() > 11);
        return 0;
    }
    fuzz::check(level->levelTime >= 1 && level->levelTime <= 3600 && level->levelReward >= 0);
    for (const auto* pose : {&level->spawnPoint, &level->startPointPos, &level->finishPointPos})
        fuzz::check(finite(pose->position) && finite(pose->rotation));
    for (const auto* list : {&level->pieces, &level->checkpoints})
        for (const auto& piece : *list) {
            fuzz::check(finite(piece.pose.position) && finite(piece.pose.rotation));
            fuzz::check(piece.size.x > 0 && piece.size.y > 0 && piece.size.z > 0 && finite(piece.size));
            fuzz::check(skyway::findPieceKind(piece.kind) != nullptr);
            if (piece.motion) fuzz::check(piece.motion->period >= 0 && std::isfinite(piece.motion->period));
        }
    for (const auto& node : level->aiPath) fuzz::check(finite(node.position) && node.speed >= 0);
    for (const auto& plane : level->airplanes) fuzz::check(plane.speed > 0 && plane.waypoints.size() >= 2);
    return 0;
}
