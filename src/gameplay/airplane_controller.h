// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Scenery: a plane flying a loop of waypoints for as long as its scene runs. It leaves each
// waypoint at speed 30, settles back to `speed` and turns towards the next one at 50° a second.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace skyway {

class AirplaneController : public engine::Cloneable<AirplaneController> {
public:
    engine::Ref<engine::GameObject> waypoints;  // its children are the waypoints, in order
    float speed = 10;
    float orgSpeed = 10;
    int counter = 0;
    engine::Ref<engine::GameObject> currentWaypoint;
    glm::quat lookRotation{1, 0, 0, 0};

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "AirplaneController"; }

protected:
    void start() override;
    void update() override;

private:
    void aimAt(engine::GameObject* waypoint);
};

}  // namespace skyway
