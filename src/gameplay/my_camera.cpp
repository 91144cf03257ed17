// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/my_camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace skyway {

// Runs an orbiting camera whose target can be changed by a tap. The orbit and the tap test each
// run in the loop callback that their own Frame setting names, picked by runSteps. Separately, a
// repeating check casts a ray straight ahead and stores what it finds in the camera's hit and
// obstacle, which fadeObstacle reads in lateUpdate to adjust a material. Taps and checks share one
// Rays object, so each overwrites the other's last ray and result.
engine::GameObject* Rays::castray(const glm::vec3& position, const glm::vec3& direction) {
    ray = {position, direction};
    hit = {};
    hitted = nullptr;
    if (engine::Physics::raycast(position, direction, &hit) && hit.collider) hitted = &hit.gameObject();
    return hitted.get();
}

bool Rays::matches(const engine::GameObject& object) const {
    // When only one of `layer` and `Tag` is set, that one decides alone; with the defaults, both
    // must fit.
    if (layer == 0 && !Tag.empty() && object.compareTag(Tag)) return true;
    if (Tag.empty() && layer != 0 && object.layer == layer) return true;
    return object.compareTag(Tag) && object.layer == layer;
}

void Rays::RunTapTest(engine::GameObject&, CamRotation& rotation) {
    const engine::Input& input = engine::Engine::current().input();
    const bool touched = input.touchCount() > 0;
    if (!touched && !input.getButtonDown("Fire1")) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec2 at = touched ? input.getTouch(0).position : input.mousePosition();
    // Two points under the same pixel, one unit apart in depth, give the direction of the tap ray.
    const glm::vec3 nearPoint = camera->screenToWorldPoint({at.x, at.y, camera->nearClip});
    const glm::vec3 farPoint = camera->screenToWorldPoint({at.x, at.y, camera->nearClip + 1});
    ray = {nearPoint, glm::normalize(farPoint - nearPoint)};
    hit = {};
    engine::GameObject* object = nullptr;
    if (engine::Physics::raycast(ray.origin, ray.direction, &hit, 100) && hit.collider) object = &hit.gameObject();
    // A held touch passes here on every run, so the current target is skipped to avoid restarting
    // its fly-in.
    if (object && matches(*object) && rotation.targetObject.get() != object) {
        rotation.targetObject = object;
        rotation.Arrange = true;
    }
    hitted = object;
}

void MyCamera::start() {
    checks_.start(1, RaysCaster.refreshrate, [this] { check(); });
    Rotation.Start(transform());
}

void MyCamera::check() {
    engine::GameObject* ahead = RaysCaster.castray(transform().position(), transform().forward());
    hit = ahead;
    // Kept after the view clears, so that fadeObstacle can bring the object back.
    if (ahead && ahead->compareTag("obstacle")) obstacle = ahead;
}

void MyCamera::runSteps(everyFrameOptions loop) {
    // The orbit moves first, so a target tapped in this same call takes effect at the next one.
    if (Rotation.Frame == loop) Rotation.Move(transform());
    if (RaysCaster.Frame == loop) RaysCaster.RunTapTest(gameObject(), Rotation);
}

void MyCamera::update() { runSteps(everyFrameOptions::PerFrame); }
void MyCamera::fixedUpdate() { runSteps(everyFrameOptions::PerPhysicsStep); }

void MyCamera::lateUpdate() {
    fadeObstacle();
    runSteps(everyFrameOptions::AfterFrame);
}

void MyCamera::fadeObstacle() {
    engine::GameObject* blocking = obstacle.get();
    if (!blocking) return;
    auto* renderer = blocking->getComponent<engine::MeshRenderer>();
    if (!renderer) renderer = blocking->getComponentInChildren<engine::MeshRenderer>();
    if (!renderer) return;
    engine::Material& material = *renderer->material();  // the obstacle's own copy
    const float goal = hit.get() == blocking ? 0.0f : 1.0f;
    const float now = material.getFloat("_Transparency");
    // Covers a share of the remaining distance: a 0.02 s frame gives 0.04, taking 1 to 0.96 on the
    // way to 0. The clamp prevents overshoot on frames longer than half a second.
    const float t = std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    material.setFloat("_Transparency", now + (goal - now) * t);
}

}  // namespace skyway
