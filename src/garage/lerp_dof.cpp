#include "src/garage/lerp_dof.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/post_effects.h"
#include "engine/scene/game_object.h"

namespace skyway {

void lerpDOF::awake() {
    auto* effect = gameObject().getComponent<engine::DepthOfField>();
    if (!effect) {
        engine::Console::error("lerpDOF: " + gameObject().name + " has no depth of field; the focus stays put");
        setEnabled(false);
        return;
    }
    if (startFL == 0) startFL = effect->focalDistance;
}

void lerpDOF::update() {
    auto* effect = gameObject().getComponent<engine::DepthOfField>();
    if (!effect) return;
    float& focal = effect->focalDistance;
    focal += (lerpTo - focal) * std::clamp(engine::Time::smoothDeltaTime() * damping, 0.0f, 1.0f);
    if (lerpTo - Optimizer < focal && focal < lerpTo + Optimizer) {
        if (PingPong) std::swap(startFL, lerpTo);
        else setEnabled(false);
    }
}

}  // namespace skyway
