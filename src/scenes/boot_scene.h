// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game's scenes, registered in build order. "boot" comes first: it creates the persistent
// single-instance components and goes on to the first playable scene.
#include <string>

#include "engine/scene/scene_manager.h"
#include "src/gameplay/game_manager.h"

namespace skyway {

void registerGameScenes(engine::SceneManager& scenes);

// The scene the boot scene goes on to once the services are up (the command line can pick one).
void setFirstPlayableScene(std::string name);

// A run that goes straight into a level after boot (the command line's --mode, --level and
// --vehicle). The choice is held in memory for this run (`GameManager::runChoice`); nothing of it
// is stored, so the saved selection, ownership and coins stay as they were.
void startLevelAfterBoot(const LevelChoice& choice);

// Builds the persistent services into `scene` (the progress store, coin property, sound, network
// check, interface language). Tests use it to stand up a game without the boot scene.
void buildPersistentServices(engine::Scene& scene);

// Everything a run of the game needs before its first menu: the persistent services above, the ad
// dispatcher, configuration and adapter, analytics, and the consent question of the first run.
void buildGameServices(engine::Scene& scene);

}  // namespace skyway
