// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/piece_mover.h"

#include <cmath>

#include "engine/engine.h"

namespace skyway {

// The pose at start is the home that each physics step builds on; it is worked out afresh from the
// total time, so rounding errors do not add up from step to step.
void PieceMover::start() {
    home_ = transform().localPosition();
    homeRotation_ = transform().localRotation();
}

void PieceMover::fixedUpdate() {
    time_ += engine::Time::fixedDeltaTime();
    auto& t = transform();
    if (period > 0) {
        const double phase = 2 * 3.14159265358979 * time_ / period;
        // A quarter of the period gives half the offset and half the period gives all of it, with
        // the slide at rest at both ends.
        t.setLocalPosition(home_ + offset * static_cast<float>(0.5 - 0.5 * std::cos(phase)));
    }
    if (spin != glm::vec3(0)) t.setLocalRotation(homeRotation_ * engine::quatFromEuler(spin * static_cast<float>(time_)));
}

}  // namespace skyway
