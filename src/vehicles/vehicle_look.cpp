#include "src/vehicles/vehicle_look.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace skyway {

namespace {
constexpr float kHalfPi = 1.5707964f;
}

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
            mesh->append(*c, glm::rotate(at, -kHalfPi, glm::vec3(0, 0, 1)), tint);
        } else if (paint) {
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

void WheelPair::dressRim(engine::GameObject& rim) const {
    engine::Transform* hub = rim.transform().find("Hub");
    if (!hub) return;
    hub->setLocalPosition({halfTrack, 0, 0});
    hub->setLocalScale(glm::vec3(wheelRadius));
    engine::GameObject* left = rim.world().instantiate(hub->gameObject(), &rim.transform());
    left->name = "HubLeft";
    left->transform().setLocalPosition({-halfTrack, 0, 0});
    left->transform().setLocalRotation(glm::angleAxis(2 * kHalfPi, glm::vec3(0, 1, 0)));  // its face looks out
}

void WheelPair::poseRims(float steer, float spin) const {
    const engine::Transform& axle = gameObject().transform();
    if (axle.childCount() == 0) return;
    const glm::quat turn = glm::angleAxis(steer, glm::vec3(0, 1, 0)) * glm::angleAxis(spin, glm::vec3(1, 0, 0));
    const glm::quat faceOut = glm::angleAxis(2 * kHalfPi, glm::vec3(0, 1, 0));
    for (engine::Transform* hub : axle.child(0)->children())
        hub->setLocalRotation(hub->gameObject().name == "HubLeft" ? turn * faceOut : turn);
}

}  // namespace skyway
