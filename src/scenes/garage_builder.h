// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The menu's garage: the lit display spot with the 20 vehicle models and the four driver figures,
// its camera, the vehicle selection panel, the speed, brake and handling bars and the garage panels.
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace skyway {

class CustomizationManager;
class VehicleSelection;

struct GarageParts {
    CustomizationManager* garage = nullptr;
    VehicleSelection* selection = nullptr;
    engine::GameObject* vehiclePanel = nullptr;  // "VehicleSelectionPanel", hidden
};

// The 3D display goes into the scene, the panels onto `canvas` (vehicle selection first, the
// garage's dialogs over it).
GarageParts buildGarage(engine::Scene& scene, engine::Transform& canvas);

}  // namespace skyway
