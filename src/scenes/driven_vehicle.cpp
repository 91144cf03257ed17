// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/driven_vehicle.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/drive_relays.h"
#include "src/gameplay/rider_animation.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

engine::GameObject* buildVehicleTemplate(engine::Scene& scene, const VehicleDescription& v, int number) {
    engine::GameObject* car = scene.createTemplate(v.name);
    car->tag = "Player";

    auto* body = car->addComponent<engine::Rigidbody>();
    body->setMass(v.mass);
    body->setDrag(0.02f, 0.3f);
    auto* hull = car->addComponent<engine::BoxCollider>();
    hull->size = {v.width, v.height, v.length};
    hull->friction = 0.4f;

    // Wheels: two per axle, mounted just inside the body's floor.
    const float mountY = -0.5f * v.height + 0.1f;
    auto* wheels = car->addComponent<engine::RaycastVehicle>();
    for (float z : {0.5f * v.wheelbase, -0.5f * v.wheelbase})
        for (float x : {-0.5f * v.track, 0.5f * v.track}) {
            engine::WheelSettings w;
            w.mountPoint = {x, mountY, z};
            w.front = z > 0;
            w.radius = v.wheelRadius;
            w.suspensionRestLength = v.suspensionRest;
            w.suspensionTravel = v.suspensionRest * 0.8f;
            w.suspensionStiffness = v.suspensionStiffness;
            w.dampingCompression = v.suspensionDamping * 0.8f;
            w.dampingRelaxation = v.suspensionDamping;
            w.maxSuspensionForce = v.mass * 60;
            w.frictionSlip = v.grip;
            w.rollInfluence = 0.05f;
            wheels->wheels.push_back(w);
        }

    // The vehicle's model (its light version on the Low preset), procedural shapes when it is missing.
    // Either way the body's paint is a material of its own, for the garage's paint to change.
    auto* look = car->addComponent<ShapeLook>();
    look->style = v.style;
    const bool modelled = showModel(*car, v.model, useLightModels()) != nullptr;
    if (!modelled) {
        look->parts = vehicleBodyParts(v);
        showLook(*car, *look, plainMaterial(v.color, 0.65f));
    }

    auto* bike = car->addComponent<BikeControl>();
    bike->fileName = v.fileName;
    bike->bikeSetting = v.drive;

    // Axle points, where the rims go.
    const float restY = mountY - v.suspensionRest;
    for (bool front : {true, false}) {
        engine::GameObject* axle = scene.createObject(front ? "WheelFront" : "WheelBack", &car->transform());
        axle->transform().setLocalPosition({0, restY, (front ? 0.5f : -0.5f) * v.wheelbase});
        auto* pair = axle->addComponent<WheelPair>();
        pair->halfTrack = 0.5f * v.track;
        pair->wheelRadius = v.wheelRadius;
        pair->tyreWidth = v.wheelRadius * 0.7f;
        (front ? bike->bikeWheels.wheelFront : bike->bikeWheels.wheelBack) = axle;
    }

    // The driver, seated a little behind the middle.
    engine::GameObject* rider = scene.createObject("Rider", &car->transform());
    rider->transform().setLocalPosition({0, -0.05f * v.height, -0.08f * v.length});
    auto* riderBody = rider->addComponent<engine::Rigidbody>();
    riderBody->setMass(80);
    riderBody->setDrag(0.1f, 0.5f);
    auto* riderShape = rider->addComponent<engine::CapsuleCollider>();
    riderShape->radius = 0.25f;
    riderShape->height = 1.3f;
    rider->addComponent<engine::AudioSource>();
    // The seated figure's origin is the vehicle's seat, where the rider sits.
    auto* riderLook = rider->addComponent<ShapeLook>();
    riderLook->style = "driver:" + std::to_string(((number % 4) + 4) % 4);
    if (!showModel(*rider, "drivers/driver" + std::to_string(((number % 4) + 4) % 4))) {
        riderLook->parts = seatedDriverParts(driverSuit(number));
        showLook(*rider, *riderLook, nullptr);
    }
    auto* riderAnimation = rider->addComponent<RiderAnimation>();
    riderAnimation->bike = bike;
    bike->rider = rider;

    // A tyre on each wheel, whatever rim is mounted: the model's wheel pivots carry theirs.
    if (modelled) {
        bike->tyres = modelWheels(*car);
    } else {
        const engine::MaterialRef rubber = plainMaterial({0.07f, 0.07f, 0.08f}, 0.1f);
        auto tyreMesh = std::make_shared<engine::Mesh>();
        tyreMesh->append(*engine::Mesh::torus(v.wheelRadius * 0.76f, v.wheelRadius * 0.24f, 28, 10),
                         glm::mat4_cast(glm::angleAxis(-1.5707964f, glm::vec3(0, 0, 1))));  // round the X axis
        engine::GameObject* tyreGroup = scene.createObject("Tyres", &car->transform());
        for (size_t w = 0; w < wheels->wheels.size(); ++w) {
            engine::GameObject* tyre = scene.createObject("Tyre" + std::to_string(w), &tyreGroup->transform());
            tyre->transform().setLocalPosition(wheels->wheels[w].mountPoint - glm::vec3(0, v.suspensionRest, 0));
            tyre->addComponent<engine::MeshRenderer>(tyreMesh, rubber);
            bike->tyres.push_back(tyre);
        }
    }

    // The engine's hum and its one-shots (gear changes, nitro), switched off as one at level end.
    engine::GameObject* sounds = scene.createObject("EngineSounds", &car->transform());
    auto* hum = sounds->addComponent<engine::AudioSource>();
    hum->clip = engine::Engine::current().soundClip("engineLoop");
    hum->loop = true;
    hum->playOnAwake = true;
    sounds->addComponent<engine::AudioSource>();
    bike->engineSounds = sounds;
    return car;
}

void relayDriveControls(sdk::DriveControls& controls, DriveRelays& relays) {
    DriveRelays* r = &relays;
    controls.race = [r](float amount) { r->RaceInput(amount); };
    controls.brakeInput = [r](float amount) { r->BrakeInput(amount); };
    controls.steer = [r](float amount) { r->SteerInput(amount); };
    controls.handBrake = [r](bool on) { r->HandBrakeInput(on); };
    controls.nitro = [r](bool on) { r->NitroInput(on); };
}

}  // namespace skyway
