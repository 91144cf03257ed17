// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/finish_show.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace skyway {

// Moves the camera and the rider in the finish show. The rig turns step by step from wherever it
// stands until its sweep is used up, while the dance notes the rider's rest pose once and works
// out each frame's pose from it and the time run, so errors don't add up.
void CameraEndAnimation::onCloned(const engine::CloneMap& map) {
    if (pivot) pivot = map(pivot.get());
}

void CameraEndAnimation::lateUpdate() {
    if (!pivot) return;
    auto& t = transform();
    const glm::vec3 centre = pivot->transform().position();
    // The last step is cut to what is left of the sweep. With the defaults, 70 degrees at 12 a
    // second take about 5.8 s.
    const float step = std::min(degreesPerSecond * engine::Time::deltaTime(), sweepDegrees - swept_);
    if (step > 0) {
        swept_ += step;
        const glm::quat turn = glm::angleAxis(glm::radians(step), glm::vec3(0, 1, 0));
        t.setPosition(centre + turn * (t.position() - centre));
    }
    t.lookAt(centre + lookOffset);
}

void RiderCelebration::play(engine::GameObject& rider) const {
    if (auto* running = rider.getComponent<CelebrationDance>()) rider.world().destroy(running);
    rider.addComponent<CelebrationDance>()->clip = moves;
}

void CelebrationDance::start() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void CelebrationDance::update() {
    time_ += engine::Time::deltaTime();
    // One hop spans pi of phase, since abs folds the sine. At 1.6 hops a second a hop lasts 0.625
    // s, and the sway, at half the phase, needs four hops for a full swing.
    const float phase = time_ * clip.hopsPerSecond * 3.14159265f;
    auto& t = transform();
    t.setLocalPosition(restPosition_ + glm::vec3(0, clip.hopHeight * std::abs(std::sin(phase)), 0));
    t.setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(clip.swayDegrees * std::sin(phase * 0.5f)), glm::vec3(0, 1, 0)));
    // Arms, where the figure has them, wave above the head.
    for (const char* name : {"ArmL", "ArmR"}) {
        if (auto* arm = t.find(name)) {
            const float side = name[3] == 'L' ? -1.0f : 1.0f;
            arm->setLocalRotation(glm::angleAxis(glm::radians(side * (150 + 20 * std::sin(phase * 2))), glm::vec3(0, 0, 1)));
        }
    }
}

}  // namespace skyway
