// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// How a vehicle, a rim and the driver figure look, as procedural shapes: boxes and cylinders in the
// object's own space with a colour and a material role. The renderer builds meshes from them; the
// physics never reads them.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace skyway {

enum class ShapeKind { Box, Cylinder };  // cylinders lie along the object's X axis (wheels, rims)

// "paint" takes the body colour of the build record, "glass", "trim", "tyre", "light", "metal".
struct ShapePart {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0};
    glm::vec3 size{1};  // box: full extents; cylinder: (width, diameter, diameter)
    glm::vec3 color{1};
    std::string material = "paint";
};

class ShapeLook : public engine::Cloneable<ShapeLook> {
public:
    std::string style;  // what was built: "sports", "pickup", "rim:spoked"…
    std::vector<ShapePart> parts;
    ShapeLook() { callsPerFrame_ = false; }
    const char* typeName() const override { return "ShapeLook"; }
};

// The parts as one mesh: with `paint` the "paint" parts only, uncoloured (the body material gives
// the colour); otherwise every other part, in its own colour. Cylinders lie along X.
engine::MeshRef meshOfParts(const std::vector<ShapePart>& parts, bool paint);
// A lit material of one colour.
engine::MaterialRef plainMaterial(glm::vec3 color, float gloss = 0.3f);
// Children "Body" (the paint parts with `paint`, a material of their own) and "Details" (the rest)
// that draw `look` on its object.
void showLook(engine::GameObject& object, const ShapeLook& look, const engine::MaterialRef& paint);

// ---- the modelled look (assets/models, made by tools/art) ----

// True on the Low quality preset: the models' light versions ("…_lod1.glb") are drawn.
bool useLightModels();
// Draws assets/models/<name>.glb (with `light`, <name>_lod1.glb) under `object` as its child "Model"
// (the instance's root, with its ModelInstance). Null when there is no engine or the file can't be
// drawn (the loader has said why on the console): the caller keeps a procedural look then.
engine::GameObject* showModel(engine::GameObject& object, const std::string& name, bool light = false);
// The material the body paint goes on: the vehicle model's own copy of "CarPaint", or, for a
// procedural look, the "Body" renderer's material. Null when there is neither.
engine::MaterialRef vehiclePaint(engine::GameObject& vehicle);
// The object that draws the vehicle's body: the procedural look's "Body", or the model's "body" node
// (its first renderer draws the CarPaint). Null when there is neither.
engine::GameObject* vehicleBody(engine::GameObject& vehicle);
// A vehicle model's four wheel pivots in the physics wheels' order (front left, front right, rear
// left, rear right; each carries its tyre). Empty when `vehicle` has no model with all four.
std::vector<engine::GameObject*> modelWheels(engine::GameObject& vehicle);

// An axle point: the rim mounted on it shows at both hubs, `halfTrack` to either side.
class WheelPair : public engine::Cloneable<WheelPair> {
public:
    float halfTrack = 0.8f;
    float wheelRadius = 0.35f;
    float tyreWidth = 0.25f;
    WheelPair() { callsPerFrame_ = false; }
    // Sets a freshly mounted rim up on both hubs: its "Hub" goes to the right wheel, scaled to the
    // wheel, and a mirrored copy "HubLeft" to the left.
    void dressRim(engine::GameObject& rim) const;
    // Puts the mounted rim's hub of one side on its wheel (world pose: centre, and the rotation
    // with steering and spin); the left hub keeps its face turned out.
    void poseRim(bool left, glm::vec3 position, glm::quat rotation) const;
    const char* typeName() const override { return "WheelPair"; }
};

}  // namespace skyway
