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
    // Turns the mounted rims' hubs by the wheels' steering and spin (radians).
    void poseRims(float steer, float spin) const;
    const char* typeName() const override { return "WheelPair"; }
};

}  // namespace skyway
