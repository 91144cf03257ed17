// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/rider_animation.h"

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/driving_level.h"

namespace skyway {

void RiderAnimation::onCloned(const engine::CloneMap& map) { bike = map.map(bike.get()); }

void RiderAnimation::awake() {
    seatPosition_ = transform().localPosition();
    seatRotation_ = transform().localRotation();
    setLoose(false);
}

// While seated the figure is part of the car's look only: its collider and body stay off, so it
// neither adds to the car's shape nor falls on its own.
// The body goes on before the collider and off after it, so the collider never joins the car's body.
void RiderAnimation::setLoose(bool loose) {
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (rb && loose) rb->setEnabled(true);
    for (auto* c : gameObject().getComponents<engine::Collider>()) c->setEnabled(loose);
    if (rb && !loose) rb->setEnabled(false);
}

void RiderAnimation::PlyerDead() {
    if (thrown_) return;
    if (DrivingLevel::current && DrivingLevel::current->levelOver()) return;
    thrown_ = true;
    if (bike) bike->RiderCrashed(true);

    engine::Transform& t = transform();
    const engine::Rigidbody* car = bike ? bike->body() : nullptr;
    const glm::vec3 carVelocity = car ? car->velocity() : glm::vec3(0);
    const glm::vec3 up = bike ? bike->transform().up() : glm::vec3(0, 1, 0);
    const glm::vec3 side = bike ? bike->transform().right() : glm::vec3(1, 0, 0);
    t.setParent(nullptr);  // keeps its place in the world
    t.setPosition(t.position() + glm::vec3(0, ejectHeight, 0));
    setLoose(true);
    if (auto* rb = gameObject().getComponent<engine::Rigidbody>()) {
        rb->setVelocity(carVelocity + (up + side * 0.6f) * throwSpeed);
        rb->setAngularVelocity(side * 4.0f + glm::vec3(0, 2, 0));
    }
    if (auto* voice = gameObject().getComponent<engine::AudioSource>())
        voice->playOneShot(engine::Engine::current().soundClip("crashClip"));
}

void RiderAnimation::EnablePlayer() {
    if (!thrown_ || !bike) return;  // seated already, or no vehicle left to sit in
    thrown_ = false;
    setLoose(false);
    transform().setParent(&bike->transform(), false);
    bike->RiderCrashed(false);
    transform().setLocalPosition(seatPosition_);
    transform().setLocalRotation(seatRotation_);
}

}  // namespace skyway
