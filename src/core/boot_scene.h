#pragma once
// The game's scenes, registered in build order. "boot" comes first: it creates the persistent
// single-instance components and goes on to the first playable scene.
#include "engine/scene/scene_manager.h"

namespace skyway {

void registerGameScenes(engine::SceneManager& scenes);

// Builds the persistent services into `scene` (the progress store, coin property, sound, network
// check, interface language). Tests use it to stand up a game without the boot scene.
void buildPersistentServices(engine::Scene& scene);

}  // namespace skyway
