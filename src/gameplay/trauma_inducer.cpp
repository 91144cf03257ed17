// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/trauma_inducer.h"

#include <algorithm>

#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "src/gameplay/stress_receiver.h"

namespace skyway {

// Sets off a delayed blast: start launches Blast as a sequence, which waits, plays the particle
// effects under its object, then gives each receiver in range the stress that stressAt works out
// for its distance.
float TraumaInducer::stressAt(float distance) const {
    const float x = std::clamp(distance / Range, 0.0f, 1.0f);
    // With the defaults, half the range gives 0.6 × (1 - 0.25) = 0.45.
    return MaximumStress * (1 - x * x);
}

void TraumaInducer::start() { startSequence(Blast()); }

engine::Sequence TraumaInducer::Blast() {
    co_await engine::WaitSeconds{Delay};
    for (auto* effect : gameObject().getComponentsInChildren<engine::ParticleSystem>()) effect->play();
    // Read after the delay, so the blast is centred where the object is by then.
    const glm::vec3 centre = transform().position();
    for (auto* receiver : gameObject().world().findAllOfType<StressReceiver>()) {
        const float distance = glm::length(receiver->transform().position() - centre);
        if (distance <= Range) receiver->InduceStress(stressAt(distance));
    }
}

}  // namespace skyway
