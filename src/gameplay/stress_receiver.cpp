// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/stress_receiver.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "src/gameplay/perlin_noise.h"

namespace skyway {

// Adds to a trauma value capped at 1, which update() turns into an offset on the camera's local
// pose and lets fade. _lastPosition and _lastRotation hold the offset now in the transform, so
// they must change together with it.
void StressReceiver::InduceStress(float Stress) { _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f); }

void StressReceiver::update() {
    auto& t = transform();
    // With an exponent of 2, a trauma of 0.5 shakes at 0.25; the default of 1 keeps the two equal.
    const float shake = std::pow(_trauma, TraumaExponent);
    if (shake > 0) {
        const glm::vec3 previousPosition = _lastPosition;
        const glm::vec3 previousRotation = _lastRotation;
        // Each axis reads its own row of the noise, so the axes wobble independently.
        const float time = static_cast<float>(engine::Time::time()) * 25;
        // Stretches the noise from 0..1 to -1..1, so the wobble goes both ways.
        auto noise = [time](int row) { return 2 * perlinNoise(static_cast<float>(row), time) - 1; };
        _lastPosition = MaximumTranslationShake * glm::vec3(noise(0), noise(1), noise(2)) * shake;
        _lastRotation = MaximumAngularShake * glm::vec3(noise(3), noise(4), noise(5)) * shake;
        // Swaps the old offset for the new: going from 0.3 to 0.1 moves the camera by -0.2.
        t.setLocalPosition(t.localPosition() + _lastPosition - previousPosition);
        t.setLocalEulerAngles(t.localEulerAngles() + _lastRotation - previousRotation);
        _trauma = std::clamp(_trauma - engine::Time::deltaTime(), 0.0f, 1.0f);
    } else if (_lastPosition != glm::vec3(0) || _lastRotation != glm::vec3(0)) {
        t.setLocalPosition(t.localPosition() - _lastPosition);
        t.setLocalEulerAngles(t.localEulerAngles() - _lastRotation);
        // Cleared so that the removal runs once and the next shake starts from no offset.
        _lastPosition = glm::vec3(0);
        _lastRotation = glm::vec3(0);
    }
}

}  // namespace skyway
