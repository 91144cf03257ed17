// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// An orbit camera host: it drives its `Rotation` (the orbit behaviour of src/garage/cam_rotation.h),
// lets the player tap an object to orbit it (`RaysCaster`), and fades an obstacle that stands
// between it and what it looks at.
//
// Obstacles are objects tagged "obstacle"; their material's "_Transparency" goes towards 0 while
// one blocks the view straight ahead and back towards 1 once the view is clear. Each obstacle fades
// its own copy of its material, so others sharing the material keep their look.
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "src/core/repeating_call.h"
#include "src/garage/cam_rotation.h"

namespace skyway {

// The ray caster of a camera: taps on objects, and rays through the physics world.
class Rays {
public:
    int layer = 8;               // layer a tapped object must be on
    std::string Tag = "Player";  // tag a tapped object must carry
    float refreshrate = 1;       // seconds between the host's straight-ahead checks
    everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;  // when the tap test runs
    std::string EventToSend;     // not used

    struct Ray {
        glm::vec3 origin{0};
        glm::vec3 direction{0, 0, 1};
    };
    Ray ray;
    engine::RaycastHit hit;
    engine::Ref<engine::GameObject> hitted;

    // The object a physics ray from `position` along `direction` hits first (no length limit),
    // also kept in `hitted`; null when nothing is hit.
    engine::GameObject* castray(const glm::vec3& position, const glm::vec3& direction);
    // A tap (a touch, or the left mouse button going down) on an object that matches `layer` and
    // `Tag` makes it the orbit target of `rotation` and starts a fly-in to it.
    void RunTapTest(engine::GameObject& cameraObject, CamRotation& rotation);
    // Whether a hit object is one the player may tap.
    bool matches(const engine::GameObject& object) const;
};

class MyCamera : public engine::Cloneable<MyCamera>, public CamRotationHost {
public:
    CamRotation Rotation;
    Rays RaysCaster;
    engine::Ref<engine::GameObject> hit;       // object straight ahead at the last check
    engine::Ref<engine::GameObject> obstacle;  // last "obstacle" found straight ahead

    // The straight-ahead check: records what the camera looks at, and an obstacle when it is one.
    void check();

    CamRotation& orbit() override { return Rotation; }
    const char* typeName() const override { return "MyCamera"; }

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void runSteps(everyFrameOptions loop);
    void fadeObstacle();
    RepeatingCall checks_;
};

}  // namespace skyway
