// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/test_track_level.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/gameplay/bike_control.h"

namespace skyway {

// Registers itself as the current level, spawns the chosen vehicle at start and shows its speed
// and gear each frame. start() fills bikeScript, which the relays and update() use; if it returns
// early, the read-out is left alone.
void TestTrack::awake() { current = this; }

void TestTrack::onDestroy() {
    // Clears the pointer only while it is still this one, so a level that has taken over stays
    // registered.
    if (current == this) current = nullptr;
}

void TestTrack::start() {
    // An empty list fails this test too, so the error is logged before the return below.
    if (currentBike < 0 || currentBike >= static_cast<int>(bikeTemplates.size())) {
        engine::Console::error("Test track: there is no vehicle " + std::to_string(currentBike) + " (0.." +
                               std::to_string(static_cast<int>(bikeTemplates.size()) - 1) + "); driving vehicle 0");
        currentBike = 0;
    }
    if (bikeTemplates.empty()) return;
    // A reference into the list, so a template built on demand is stored there and found again by
    // instantiate().
    auto& chosen = bikeTemplates[static_cast<size_t>(currentBike)];
    if (!chosen && buildBikeTemplate) chosen = buildBikeTemplate(currentBike);
    if (!chosen) return;
    const engine::Transform& spawn = spawnPoint->transform();
    engine::GameObject* bike = gameObject().world().instantiate(*bikeTemplates[static_cast<size_t>(currentBike)],
                                                                spawn.position() + glm::vec3(0, 1.5f, 0), spawn.rotation());
    bikeScript = bike->getComponent<BikeControl>();
    if (auto* chase = gameObject().world().findFirstOfType<sdk::FollowCamera>()) {
        // The target is set before the snap, so the camera has the new vehicle to go by.
        chase->target = bikeScript;
        chase->snap();
    }
}

void TestTrack::update() {
    if (!bikeScript) return;
    // The read-out: "N" when (nearly) standing, "R" in reverse, else the gear.
    if (speedText) speedText->text = std::to_string(static_cast<int>(bikeScript->speed));
    // Speed is tested first, so first gear at a speed of 0.8 shows "N".
    if (gearText)
        gearText->text = bikeScript->speed <= 1  ? "N"
                         : bikeScript->currentGear < 1 ? "R"
                                                       : std::to_string(bikeScript->currentGear);
}

}  // namespace skyway
