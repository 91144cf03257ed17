// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Moves the depth-of-field focal distance of its camera toward `lerpTo`; on arrival it either heads
// back to `startFL` (PingPong, for ever) or switches itself off.
#include "engine/render/post_effects.h"
#include "engine/scene/component.h"

namespace skyway {

class lerpDOF : public engine::Component {
public:
    float startFL = 0;  // the other end; 0: the effect's focal distance when this wakes up
    float lerpTo = 8;
    float damping = 0.25f;   // per second of smoothed frame time
    float Optimizer = 0.25f; // arrival tolerance either side of lerpTo
    bool PingPong = true;

    const char* typeName() const override { return "lerpDOF"; }

protected:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::DepthOfField> effect_;  // the camera's, found when this wakes up
};

}  // namespace skyway
