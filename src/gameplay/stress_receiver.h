// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Camera shake: a trauma value (0..1) that bumps and props raise and that fades by one per second.
// While there is trauma the camera wobbles around wherever its own logic put it, by smooth noise on
// each axis; when the trauma is gone the wobble is taken off again, leaving the camera exactly
// where it would have been.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace skyway {

class StressReceiver : public engine::Cloneable<StressReceiver> {
public:
    static inline StressReceiver* instance = nullptr;

    float _trauma = 0;
    glm::vec3 _lastPosition{0};
    glm::vec3 _lastRotation{0};
    float TraumaExponent = 1;
    glm::vec3 MaximumAngularShake{5, 5, 5};
    glm::vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

    void InduceStress(float Stress);

    const char* typeName() const override { return "StressReceiver"; }

protected:
    void start() override { instance = this; }
    void update() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace skyway
