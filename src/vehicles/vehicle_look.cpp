// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/vehicles/vehicle_look.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace skyway {

namespace {
// A quarter turn in radians; the left hubs use twice this, a half turn.
constexpr float kHalfPi = 1.5707964f;
}

// Called twice per look, once for each value of `paint`, so that every part lands in exactly one
// of the two meshes. The result has no vertices when no part matches, which showLook checks for.
engine::MeshRef meshOfParts(const std::vector<ShapePart>& parts, bool paint) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = paint ? "paint" : "details";
    for (const ShapePart& p : parts) {
        if ((p.material == "paint") != paint) continue;
        const glm::vec4 tint = paint ? glm::vec4(1) : glm::vec4(p.color, 1);
        const glm::mat4 at = glm::translate(glm::mat4(1), p.center);
        if (p.kind == ShapeKind::Cylinder) {
            // The generator's cylinder stands along +Y: lay it along X.
            const auto c = engine::Mesh::cylinder(0.5f * std::max(p.size.y, p.size.z), p.size.x, 20);
            // A turn of -90 degrees about Z takes +Y to +X. A part of size (0.9, 1.4, 1.4) becomes
            // a cylinder of radius 0.7 and length 0.9 along the axle.
            mesh->append(*c, glm::rotate(at, -kHalfPi, glm::vec3(0, 0, 1)), tint);
        } else if (paint) {
            // A fifth of the smallest side stays below half of it, so the rounding fits any box:
            // 1.8 x 0.6 x 4.2 gets a radius of 0.12.
            const float round = 0.2f * std::min({p.size.x, p.size.y, p.size.z});
            mesh->append(*engine::Mesh::roundedBox(p.size, round, 2), at, tint);
        } else {
            mesh->append(*engine::Mesh::box(p.size), at, tint);
        }
    }
    return mesh;
}

engine::MaterialRef plainMaterial(glm::vec3 color, float gloss) {
    auto m = std::make_shared<engine::Material>();
    m->setColor(glm::vec4(color, 1));
    m->setFloat("_Glossiness", gloss);
    return m;
}

// A child is created only when its mesh has vertices. A look without "paint" parts therefore gets
// no "Body", and `paint` may be null for it. The details use a white material because their
// colours are already in the mesh as tints.
void showLook(engine::GameObject& object, const ShapeLook& look, const engine::MaterialRef& paint) {
    engine::Scene& scene = *object.scene();
    auto body = meshOfParts(look.parts, true);
    if (!body->vertices.empty())
        scene.createObject("Body", &object.transform())->addComponent<engine::MeshRenderer>(body, paint);
    auto details = meshOfParts(look.parts, false);
    if (!details->vertices.empty())
        scene.createObject("Details", &object.transform())
            ->addComponent<engine::MeshRenderer>(details, plainMaterial(glm::vec3(1), 0.4f));
}

bool useLightModels() { return engine::Engine::exists() && engine::Engine::current().renderer().qualityLevel() == 0; }

engine::GameObject* showModel(engine::GameObject& object, const std::string& name, bool light) {
    if (name.empty() || !engine::Engine::exists()) return nullptr;
    // For example "vehicles/vehicle03" with `light` gives models/vehicles/vehicle03_lod1.glb.
    const auto file = engine::Engine::current().assetsFolder() / "models" / (name + (light ? "_lod1.glb" : ".glb"));
    engine::ModelRef model = engine::ModelCache::load(file);
    if (!model || model->failed) return nullptr;
    engine::GameObject* root = engine::instantiateModel(model, object.transform());
    // vehiclePaint, vehicleBody and modelWheels find the model by this child name.
    if (root) root->name = "Model";
    return root;
}

// The model is asked first; if it has no "CarPaint" the search goes on to "Body".
engine::MaterialRef vehiclePaint(engine::GameObject& vehicle) {
    if (engine::Transform* model = vehicle.transform().find("Model"))
        if (auto* instance = model->gameObject().getComponent<engine::ModelInstance>())
            if (auto paint = instance->ownMaterial("CarPaint")) return paint;
    if (engine::Transform* body = vehicle.transform().find("Body"))
        if (auto* renderer = body->gameObject().getComponent<engine::MeshRenderer>()) return renderer->material();
    return nullptr;
}

engine::GameObject* vehicleBody(engine::GameObject& vehicle) {
    if (engine::Transform* body = vehicle.transform().find("Body")) return &body->gameObject();
    engine::Transform* model = vehicle.transform().find("Model");
    return model ? engine::findModelNode(model->gameObject(), "body") : nullptr;
}

std::vector<engine::GameObject*> modelWheels(engine::GameObject& vehicle) {
    engine::Transform* model = vehicle.transform().find("Model");
    if (!model) return {};
    std::vector<engine::GameObject*> wheels;
    for (const char* name : {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"}) {
        engine::GameObject* wheel = engine::findModelNode(model->gameObject(), name);
        // All or nothing: one missing pivot empties the result, so a list that isn't empty has
        // four entries in the fixed order.
        if (!wheel) return {};
        wheels.push_back(wheel);
    }
    return wheels;
}

void WheelPair::dressRim(engine::GameObject& rim) const {
    engine::Transform* hub = rim.transform().find("Hub");
    if (!hub) return;
    // The hub is placed and scaled before it is copied, so the left copy takes over the same scale
    // and needs only its own side and facing. With a `halfTrack` of 0.8 the two sit at x = 0.8 and
    // x = -0.8.
    hub->setLocalPosition({halfTrack, 0, 0});
    hub->setLocalScale(glm::vec3(wheelRadius));
    engine::GameObject* left = rim.world().instantiate(hub->gameObject(), &rim.transform());
    left->name = "HubLeft";
    left->transform().setLocalPosition({-halfTrack, 0, 0});
    left->transform().setLocalRotation(glm::angleAxis(2 * kHalfPi, glm::vec3(0, 1, 0)));  // its face looks out
}

void WheelPair::poseRim(bool left, glm::vec3 position, glm::quat rotation) const {
    const engine::Transform& axle = gameObject().transform();
    // The axle's first child is taken to be the mounted rim; with nothing mounted there is nothing
    // to pose.
    if (axle.childCount() == 0) return;
    const glm::quat faceOut = glm::angleAxis(2 * kHalfPi, glm::vec3(0, 1, 0));
    for (engine::Transform* hub : axle.child(0)->children()) {
        // Only the name tells the sides apart: "HubLeft" is left and any other child of the rim
        // counts as right.
        if ((hub->gameObject().name == "HubLeft") != left) continue;
        hub->setPosition(position);
        // The half turn stands on the right of the product, so it acts first, in the hub's own
        // space, and the wheel's steering and spin follow. Swapping the factors would turn the
        // finished pose about the world's Y axis instead.
        hub->setRotation(left ? rotation * faceOut : rotation);
    }
}

}  // namespace skyway
