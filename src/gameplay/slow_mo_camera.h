// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The camera of a slow-motion jump: while enabled it circles the vehicle about the world's up axis
// and keeps looking at it. It shares its object with the follow camera; the jump switches between
// the two.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace skyway {

class SlowMoCamera : public engine::Cloneable<SlowMoCamera> {
public:
    engine::Ref<engine::GameObject> target;  // the running level's vehicle unless set
    float speed = 40;                         // degrees per second

    const char* typeName() const override { return "SlowMoCamera"; }

protected:
    void onEnable() override;
    void update() override;
};

}  // namespace skyway
