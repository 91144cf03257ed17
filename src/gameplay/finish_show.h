// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The show at the finish gate: the camera rig's sweep around the podium and the rider's celebration.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace skyway {

// On the finish gate's camera rig (`cameraEndPos`), switched off until the finish. While on, the rig
// swings on an arc around `pivot` (the podium), keeping its height and looking at the podium.
class CameraEndAnimation : public engine::Cloneable<CameraEndAnimation> {
public:
    engine::Ref<engine::GameObject> pivot;
    float degreesPerSecond = 12;
    float sweepDegrees = 70;  // it swings this far and then holds still
    glm::vec3 lookOffset{0, 0.8f, 0};

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "CameraEndAnimation"; }

protected:
    void onEnable() override { swept_ = 0; }
    void lateUpdate() override;

private:
    float swept_ = 0;
};

// How the rider celebrates: hops, sways towards the camera and waves.
struct CelebrationMoves {
    float hopHeight = 0.45f;
    float hopsPerSecond = 1.6f;
    float swayDegrees = 25;
};

// The rider's celebration clip. `play` puts it on a rider.
class RiderCelebration : public engine::Cloneable<RiderCelebration> {
public:
    CelebrationMoves moves;

    void play(engine::GameObject& rider) const;
    const char* typeName() const override { return "RiderCelebration"; }
};

// The running celebration on a rider.
class CelebrationDance : public engine::Cloneable<CelebrationDance> {
public:
    CelebrationMoves clip;
    const char* typeName() const override { return "CelebrationDance"; }

protected:
    void start() override;
    void update() override;

private:
    glm::vec3 restPosition_{0};
    glm::quat restRotation_{1, 0, 0, 0};
    float time_ = 0;
};

}  // namespace skyway
