// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/lerp_dof.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/post_effects.h"
#include "engine/scene/game_object.h"

namespace skyway {

// Finds the depth-of-field effect on waking, then closes a fraction of the remaining distance to
// `lerpTo` in each update, so the motion slows as it nears. Without the effect it logs an error
// and switches itself off.
void lerpDOF::awake() {
    effect_ = gameObject().getComponent<engine::DepthOfField>();
    if (!effect_) {
        engine::Console::error("lerpDOF: " + gameObject().name + " has no depth of field; the focus stays put");
        setEnabled(false);
        return;
    }
    if (startFL == 0) startFL = effect_->focalDistance;
}

void lerpDOF::update() {
    if (!effect_) return;
    float& focal = effect_->focalDistance;
    // At damping 0.25 a 0.04 s frame closes 1% of the gap; the clamp keeps a long frame from
    // overshooting.
    focal += (lerpTo - focal) * std::clamp(engine::Time::smoothDeltaTime() * damping, 0.0f, 1.0f);
    if (lerpTo - Optimizer < focal && focal < lerpTo + Optimizer) {
        if (PingPong) std::swap(startFL, lerpTo);
        else setEnabled(false);
    }
}

}  // namespace skyway
