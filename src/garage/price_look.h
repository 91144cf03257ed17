// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Greys a buy button while the player can't afford it — its price above the coin balance, or
// nothing left to buy ("Max") — so what is within reach shows at a glance. The button still takes
// presses (and a press the balance can't pay shows the not-enough-coins panel).
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace skyway {

class PriceLook : public engine::Component {
public:
    engine::Ref<engine::Image> look;  // the button's face
    engine::Ref<engine::Text> price;  // its price label, a whole number or "Max"
    glm::vec4 outOfReach{0.32f, 0.35f, 0.42f, 1};

    bool affordable() const { return affordable_; }
    const char* typeName() const override { return "PriceLook"; }

protected:
    void awake() override;
    void update() override;

private:
    glm::vec4 color_{1};
    bool affordable_ = true;
};

}  // namespace skyway
