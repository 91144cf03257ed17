// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A boost pad: a vehicle rolling onto it gains `push` metres per second along the pad's +z, once
// per visit, in the physics step of the contact (so a re-simulated run gets the same push).
#include "engine/scene/component.h"

namespace skyway {

class BoostPad : public engine::Cloneable<BoostPad> {
public:
    float push = 0;
    const char* typeName() const override { return "BoostPad"; }

protected:
    void onTriggerEnter(engine::Collider& other) override;

private:
    // A vehicle touches with several colliders at once: one push a body a visit.
    const void* lastBody_ = nullptr;
    double lastTime_ = -1e9;
};

}  // namespace skyway
