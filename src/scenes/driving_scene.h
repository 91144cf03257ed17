// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The driving scene: the level controller with its gates, camera, read-outs, panels and effects.
// The vehicles and rim models come from their own content; the scene takes them as templates.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace skyway {

inline const std::string drivingSceneName = "driving";

struct DrivingSceneContent {
    // Templates made in the scene; index = vehicle index / rim index.
    std::function<std::vector<engine::GameObject*>(engine::Scene&)> vehicleTemplates;
    // Or the vehicles made one at a time, in the running scene, when first driven: how many there
    // are and the maker of vehicle n's template. A run builds (and loads the model of) only the
    // vehicle it drives.
    int vehicleCount = 0;
    std::function<engine::GameObject*(engine::Scene&, int vehicle)> vehicleTemplate;
    std::function<std::vector<engine::GameObject*>(engine::Scene&)> rimModels;
    // Or the rims made one at a time, when first mounted, as the vehicles are.
    int rimCount = 0;
    std::function<engine::GameObject*(engine::Scene&, int rim)> rimModel;
    // The look of vehicle n without physics, made in the running scene (the best run's ghost wears
    // it); null when there is none.
    std::function<engine::GameObject*(engine::Scene&, int vehicle)> vehicleLook;
};

// Builds the scene's objects; the level itself is built when the level controller wakes. With a run
// to watch (`GameManager::watching`) the scene replays it under the replay controls; otherwise the
// run is recorded, and the level's best run (if any) drives beside it as a ghost.
void buildDrivingScene(engine::Scene& scene, const DrivingSceneContent& content);

// The game's driving scene: the vehicles and rims of assets/vehicles/.
void registerDrivingScene(engine::SceneManager& scenes);

}  // namespace skyway
