// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the main menu shows behind its panels: the backdrop model (assets/models/worlds/menu.glb, a
// podium on a skyway deck with the canyon behind), lit by its own sun and sky, with the player's
// current vehicle on the podium as the garage last left it (its paint and rims). The podium turns;
// the menu drives the turn (slowly by itself, and with drags).
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "src/garage/player_data.h"
#include "src/vehicles/vehicle_templates.h"

namespace skyway {

// The current vehicle on the podium. It is built again (read from the progress store and the
// vehicle's build record) when it starts and each time `watched` (the main menu's panel) shows
// again, and only when the vehicle or its paint or rim changed.
class PodiumVehicle : public engine::Cloneable<PodiumVehicle> {
public:
    engine::Ref<engine::GameObject> watched;   // shown again: look again
    std::shared_ptr<const VehicleCatalogue> catalogue;
    float heading = 0;                         // of the vehicle on the podium, degrees about +Y

    // Looks at the current vehicle and its build now, and rebuilds the display if they changed.
    void Refresh();
    // The vehicle on show (catalogue place), or -1 when none is.
    int shownVehicle() const { return shown_ ? shownVehicle_ : -1; }
    // The display model on the podium, or null.
    engine::GameObject* display() const { return display_.get(); }

    const char* typeName() const override { return "PodiumVehicle"; }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::GameObject> display_;
    bool shown_ = false, watchedWasShown_ = false;
    int shownVehicle_ = -1;
    glm::vec3 shownPaint_{0};
    int shownRim_ = -1;
};

struct MenuBackdrop {
    engine::GameObject* podium = nullptr;     // eases after `turntable`; carries the vehicle
    engine::GameObject* turntable = nullptr;  // what the menu spins
    engine::GameObject* camera = nullptr;
    PodiumVehicle* vehicle = nullptr;
};

// Builds the backdrop into `scene` (values from assets/scenes/menu.json). All null when the model
// cannot be drawn (the loader has said why): the caller shows something else then.
MenuBackdrop buildMenuBackdrop(engine::Scene& scene);

}  // namespace skyway
