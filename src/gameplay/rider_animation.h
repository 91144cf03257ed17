// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The driver figure seated in the vehicle. A crash throws it out as a loose physics body with a
// crash sound; being enabled again seats it back where it sat.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace skyway {

class BikeControl;

class RiderAnimation : public engine::Cloneable<RiderAnimation> {
public:
    engine::Ref<BikeControl> bike;  // the vehicle it sits in (gone if the vehicle is destroyed while it lies thrown)
    float throwSpeed = 5;          // metres per second up and to the side, on top of the vehicle's own
    float ejectHeight = 1.6f;      // starts the fall this far above the seat, clear of the body

    // Thrown off with a crash sound; ignored while already thrown and once the level has ended.
    void PlyerDead();
    // Back in the seat.
    void EnablePlayer();
    bool isThrown() const { return thrown_; }

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "RiderAnimation"; }

protected:
    void awake() override;

private:
    void setLoose(bool loose);

    glm::vec3 seatPosition_{0};
    glm::quat seatRotation_{1, 0, 0, 0};
    bool thrown_ = false;
};

}  // namespace skyway
