#include "src/gameplay/level_builder.h"

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/ai_path.h"
#include "src/gameplay/airplane_controller.h"
#include "src/gameplay/coins.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/piece_mover.h"
#include "src/gameplay/trauma_inducer.h"

namespace skyway {

namespace {

// Bumpers throw the vehicle back; everything else is dead.
constexpr float kBumperBounce = 0.9f;
constexpr float kRoadFriction = 0.9f;

void place(engine::GameObject& object, const Pose& pose) {
    object.transform().setLocalPosition(pose.position);
    object.transform().setLocalRotation(engine::quatFromEuler(pose.rotation));
}

engine::GameObject* marker(engine::World& world, engine::Transform& parent, const char* name, const Pose& pose) {
    auto* object = world.createObject(name, &parent);
    place(*object, pose);
    return object;
}

// A wedge on the ground: full width, rising from nothing at the back (−z) to `size.y` at the front.
std::shared_ptr<engine::CollisionMesh> wedge(const glm::vec3& size) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    const float w = size.x / 2, h = size.y, l = size.z / 2;
    mesh->vertices = {{-w, 0, -l}, {w, 0, -l}, {-w, 0, l}, {w, 0, l}, {-w, h, l}, {w, h, l}};
    mesh->indices = {0, 2, 1, 1, 2, 3, 0, 4, 2, 1, 3, 5, 0, 1, 5, 0, 5, 4, 2, 4, 5, 2, 5, 3};
    return mesh;
}

void addVolume(engine::GameObject& object, const PieceKind& kind, const glm::vec3& size) {
    if (kind.volume == PieceVolume::None) return;
    const bool trigger = kind.volume == PieceVolume::Trigger;
    if (kind.name == "ramp") {
        auto* collider = object.addComponent<engine::MeshCollider>();
        collider->mesh = wedge(size);
        collider->convex = true;
        collider->friction = kRoadFriction;
    } else if (kind.name == "coin") {
        // A ball, so the coin's spin never moves its pick-up volume.
        auto* collider = object.addComponent<engine::SphereCollider>();
        collider->radius = size.x / 2;
        collider->isTrigger = trigger;
    } else if (kind.name == "bumper") {
        auto* collider = object.addComponent<engine::CapsuleCollider>();
        collider->radius = size.x / 2;
        collider->height = std::max(size.y, size.x);
        collider->restitution = kBumperBounce;
    } else {
        auto* collider = object.addComponent<engine::BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        if (kind.name == "road" || kind.name == "platform") collider->friction = kRoadFriction;
    }
}

// What each kind of piece looks like; trigger volumes without a look are invisible.
struct PieceLook {
    std::string_view kind;
    glm::vec3 color;
};
constexpr PieceLook kLooks[] = {
    {"road", {0.32f, 0.34f, 0.38f}},     {"platform", {0.42f, 0.44f, 0.5f}}, {"ramp", {0.95f, 0.55f, 0.15f}},
    {"wall", {0.85f, 0.85f, 0.9f}},      {"scenery", {0.55f, 0.5f, 0.42f}},  {"coin", {1.0f, 0.8f, 0.15f}},
    {"checkpoint", {0.2f, 0.9f, 0.4f}},  {"hurdle", {0.9f, 0.15f, 0.15f}},   {"bumper", {0.85f, 0.2f, 0.85f}},
    {"prop", {1.0f, 0.45f, 0.05f}},
};

// One material per colour, shared by every piece of that colour (drawn together).
engine::MaterialRef paint(const glm::vec3& color) {
    static std::vector<std::pair<glm::vec3, engine::MaterialRef>> materials;
    for (auto& [c, m] : materials)
        if (c == color) return m;
    auto material = std::make_shared<engine::Material>();
    material->setColor(glm::vec4(color, 1));
    materials.emplace_back(color, material);
    return material;
}

engine::MeshRef meshFor(std::string_view kind, const glm::vec3& size) {
    if (kind == "ramp") return engine::Mesh::wedge(size);
    if (kind == "coin") return engine::Mesh::cylinder(size.x * 0.45f, 0.15f, 20);
    if (kind == "bumper") return engine::Mesh::cylinder(size.x / 2, std::max(size.y, size.x), 20);
    if (kind == "prop") return engine::Mesh::cone(size.x / 2, size.y, 16);
    // A checkpoint shows as a banner across the top of its gate.
    if (kind == "checkpoint") return engine::Mesh::box({size.x, 0.5f, 0.3f});
    return engine::Mesh::box(size);
}

void addLook(engine::GameObject& object, const PieceData& piece) {
    const PieceLook* look = nullptr;
    for (const PieceLook& l : kLooks)
        if (l.kind == piece.kind) look = &l;
    if (!look) return;
    engine::GameObject* holder = &object;
    if (piece.kind == "checkpoint") {
        // The banner hangs at the top of the gate's volume.
        holder = object.world().createObject("Banner", &object.transform());
        holder->transform().setLocalPosition({0, piece.size.y / 2, 0});
    }
    holder->addComponent<engine::MeshRenderer>(meshFor(piece.kind, piece.size), paint(piece.color.value_or(look->color)));
}

}  // namespace

engine::GameObject* buildPiece(const PieceData& piece, engine::World& world, engine::Transform& parent) {
    const PieceKind* kind = findPieceKind(piece.kind);
    auto* object = world.createObject(piece.kind, &parent);
    place(*object, piece.pose);
    object->tag = std::string(kind->tag);
    auto* info = object->addComponent<LevelPiece>();
    info->kind = piece.kind;
    info->size = piece.size;
    if (piece.kind == "coin") {
        // Coins stand on edge with their own x axis pointing up, so the spin turns them like a top.
        object->transform().setLocalRotation(object->transform().localRotation() *
                                             engine::quatFromEuler({0, 0, 90}));
    }
    if (piece.motion) {
        info->isStatic = false;
        // Moved by its mover, pushing the vehicle as a kinematic body does.
        auto* body = object->addComponent<engine::Rigidbody>();
        body->setKinematic(true);
        auto* mover = object->addComponent<PieceMover>();
        mover->offset = piece.motion->offset;
        mover->period = piece.motion->period;
        mover->spin = piece.motion->spin;
    }
    addVolume(*object, *kind, piece.size);
    addLook(*object, piece);
    return object;
}

engine::GameObject* buildLevel(const LevelData& level, engine::World& world) {
    auto* root = world.createObject("Level " + level.name);
    auto* info = root->addComponent<LevelInfo>();
    info->levelReward = level.levelReward;
    info->levelTime = level.levelTime;
    info->levelType = level.levelType;
    auto& t = root->transform();
    info->spawnPoint = marker(world, t, "SpawnPoint", level.spawnPoint);
    info->startPointPos = marker(world, t, "StartPointPos", level.startPointPos);
    info->finishPointPos = marker(world, t, "FinishPointPos", level.finishPointPos);

    auto* staticGroup = world.createObject("Static", &t);
    auto* nonStatic = world.createObject("NonStatic", &t);
    auto* coins = world.createObject("Coins", &t);
    auto* checkpoints = world.createObject("CheckPoints", &t);
    info->checkpoints = checkpoints;

    for (const PieceData& piece : level.checkpoints) buildPiece(piece, world, checkpoints->transform());
    for (const PieceData& piece : level.pieces) {
        engine::GameObject* group = piece.kind == "coin" ? coins : piece.motion ? nonStatic : staticGroup;
        auto* object = buildPiece(piece, world, group->transform());
        if (group != staticGroup)
            if (auto* p = object->getComponent<LevelPiece>()) p->isStatic = false;
    }
    if (!level.aiPath.empty()) {
        auto* pathObject = world.createObject("AIPath", &t);
        auto* path = pathObject->addComponent<AIPath>();
        for (size_t i = 0; i < level.aiPath.size(); ++i) {
            auto* node = world.createObject("Node" + std::to_string(i), &pathObject->transform());
            node->transform().setLocalPosition(level.aiPath[i].position);
            node->addComponent<AIPathNode>()->speed = level.aiPath[i].speed;
            if (i == 0) path->firstNode = node;
        }
    }
    auto* scenery = world.createObject("Scenery", &t);
    for (const AirplaneData& plane : level.airplanes) {
        auto* route = world.createObject("Waypoints", &scenery->transform());
        for (const glm::vec3& point : plane.waypoints)
            world.createObject("Waypoint", &route->transform())->transform().setLocalPosition(point);
        auto* object = world.createObject("Airplane", &scenery->transform());
        object->transform().setLocalPosition(plane.waypoints.back());
        auto* body = world.createObject("Body", &object->transform());
        body->addComponent<engine::MeshRenderer>(engine::Mesh::box({1.2f, 1.2f, 7}), paint({0.92f, 0.92f, 0.96f}));
        auto* wings = world.createObject("Wings", &object->transform());
        wings->addComponent<engine::MeshRenderer>(engine::Mesh::box({9, 0.2f, 1.6f}), paint({0.85f, 0.2f, 0.2f}));
        auto* controller = object->addComponent<AirplaneController>();
        controller->speed = plane.speed;
        controller->waypoints = route;
    }
    for (const ExplosionData& blast : level.explosions) {
        auto* object = world.createObject("Explosion", &scenery->transform());
        object->transform().setLocalPosition(blast.position);
        auto* inducer = object->addComponent<TraumaInducer>();
        inducer->Delay = blast.delay;
        inducer->MaximumStress = blast.maximumStress;
        inducer->Range = blast.range;
    }
    // Started after its coins exist, so it records all of them.
    coins->addComponent<CoinsRotator>();
    return root;
}

}  // namespace skyway
