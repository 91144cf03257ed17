// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What a driven vehicle needs from the level it drives in: the rim models of the scene (in rim-index
// order, the same order as the garage's) and whether the level has ended. The driving scene's level
// controller registers itself here; the test track does too. With none registered the vehicle still
// drives, mounts no rims and its rider may always crash.
#include <optional>
#include <vector>

#include "src/garage/player_data.h"

namespace engine {
class GameObject;
}

namespace skyway {

class DrivingLevel {
public:
    static inline DrivingLevel* current = nullptr;

    virtual ~DrivingLevel() {
        if (current == this) current = nullptr;
    }
    virtual const std::vector<engine::GameObject*>& rimModels() const = 0;
    // Rim template n (a level may make it only now, when first mounted), or null when there is none.
    virtual const engine::GameObject* rimModel(int index) {
        const auto& all = rimModels();
        return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
    }
    // Complete or failed: the rider no longer crashes.
    virtual bool levelOver() const = 0;
    // A level that replays a recorded run gives the vehicle the build it was recorded with (none: it
    // had no build record) and says true; otherwise the vehicle reads its own build file.
    virtual bool recordedBuild(std::optional<PlayerData>& build) const {
        (void)build;
        return false;
    }
};

}  // namespace skyway
