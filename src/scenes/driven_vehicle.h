// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The driven vehicle's template, as the driving scene and the test track make it from a catalogue
// entry: a body (box collider, Rigidbody, four wheels on RaycastVehicle, BikeControl), the two axle
// points "WheelFront" and "WheelBack", the driver figure "Rider" (with its RiderAnimation) and the
// engine sound object "EngineSounds", with its look as procedural shapes.
#include "src/vehicles/vehicle_templates.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace sdk {
class DriveControls;
}

namespace skyway {

class DriveRelays;

// `number` is the vehicle's place in the catalogue (it chooses the driver's suit).
engine::GameObject* buildVehicleTemplate(engine::Scene& scene, const VehicleDescription& vehicle, int number = 0);

// Hands the on-screen controls' values (touch pads, wheel, tilt, keyboard-held pads, a game
// controller) to the level's drive relays.
void relayDriveControls(sdk::DriveControls& controls, DriveRelays& relays);

}  // namespace skyway
