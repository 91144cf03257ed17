// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/level_builder.h"

#include <memory>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/platform/asset_file.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/ai_path.h"
#include "src/gameplay/airplane_controller.h"
#include "src/gameplay/boost_pad.h"
#include "src/gameplay/coins.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/piece_mover.h"
#include "src/gameplay/piece_shapes.h"
#include "src/gameplay/trauma_inducer.h"
#include "src/gameplay/track_kit.h"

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

// A shaped piece's slab as triangles (a static or kinematic collider may be hollow).
std::shared_ptr<engine::CollisionMesh> sweptMesh(const PieceData& piece) {
    const ShapeSurface surface = shapeSurface(piece);
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = surface.vertices;
    mesh->indices = surface.indices;
    return mesh;
}

engine::MeshRef sweptLook(const PieceData& piece) {
    const ShapeSurface surface = shapeSurface(piece);
    auto mesh = std::make_shared<engine::Mesh>();
    for (size_t i = 0; i < surface.vertices.size(); ++i) {
        engine::MeshVertex v;
        v.position = surface.vertices[i];
        v.normal = surface.normals[i];
        v.uv = {surface.vertices[i].x / 4, surface.along[i] / 4};
        mesh->vertices.push_back(v);
    }
    mesh->indices = surface.indices;
    mesh->orientTriangles();
    mesh->recalculateBounds();
    return mesh;
}

void addVolume(engine::GameObject& object, const PieceData& piece, const PieceKind& kind, const glm::vec3& size) {
    if (kind.volume == PieceVolume::None) return;
    const bool trigger = kind.volume == PieceVolume::Trigger;
    if (isShapedPiece(kind.name)) {
        auto* collider = object.addComponent<engine::MeshCollider>();
        collider->mesh = sweptMesh(piece);
        collider->friction = kRoadFriction;
    } else if (kind.name == "ramp") {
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
    {"prop", {1.0f, 0.45f, 0.05f}},      {"slope", {0.34f, 0.36f, 0.42f}},   {"megaRamp", {0.95f, 0.5f, 0.12f}},
    {"landingRamp", {0.2f, 0.6f, 0.9f}}, {"bankedCurve", {0.36f, 0.36f, 0.44f}}, {"loop", {0.9f, 0.25f, 0.2f}},
    {"boost", {0.1f, 0.9f, 1.0f}},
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
    // A boost pad shows as a thin glowing plate on the road.
    if (kind == "boost") return engine::Mesh::box({size.x, 0.08f, size.z});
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
    const engine::MeshRef mesh = isShapedPiece(piece.kind) ? sweptLook(piece) : meshFor(piece.kind, piece.size);
    holder->addComponent<engine::MeshRenderer>(mesh, paint(piece.color.value_or(look->color)));
}

// Kinds whose kit look joins the level's merged meshes when they stand still: the rest (coins that
// spin, markers that light up or hide) keep a look of their own.
bool mergesIntoLevel(std::string_view kind) {
    for (std::string_view k : {"road", "platform", "ramp", "wall", "scenery", "hurdle", "bumper"})
        if (k == kind) return true;
    return false;
}

glm::mat4 poseMatrix(const Pose& pose) {
    return glm::translate(glm::mat4(1), pose.position) * glm::mat4_cast(engine::quatFromEuler(pose.rotation));
}

void showMerged(engine::World& world, engine::Transform& parent, const char* name, MergedLook& look) {
    for (auto& [material, mesh] : look.meshes) {
        mesh->recalculateBounds();
        world.createObject(name, &parent)->addComponent<engine::MeshRenderer>(mesh, material);
    }
}

// The piece's look from the theme's kit: merged into `level` when it may be, else its own.
void addKitLook(engine::GameObject& object, const PieceData& piece, const TrackKit& kit, MergedLook* level) {
    if (level && mergesIntoLevel(piece.kind)) {
        kit.build(piece.kind, piece.size, poseMatrix(piece.pose), *level);
        return;
    }
    MergedLook own;
    // Coins are turned a quarter round z by the builder; the kit's coin already stands upright.
    kit.build(piece.kind, piece.size, glm::mat4(1), own);
    showMerged(object.world(), object.transform(), "Look", own);
}

engine::GameObject* buildPieceWith(const PieceData& piece, engine::World& world, engine::Transform& parent,
                                   const TrackKit* kit, MergedLook* level);

// The world around the course (assets/models/worlds/<theme>.glb): mesas and a river, or islands,
// clouds and a city, centred under the middle of the course; its fog reaches out to them.
void addWorld(const LevelData& level, engine::World& world, engine::Transform& parent) {
    if (level.theme.empty() || !engine::Engine::exists()) return;
    const auto file = engine::Engine::current().assetsFolder() / "models" / "worlds" / (level.theme + ".glb");
    if (!engine::assetExists(file)) return;  // a theme without a world keeps the plain sky
    engine::ModelRef model = engine::ModelCache::load(file);
    if (!model || model->failed) return;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const PieceData& piece : level.pieces)
        if (piece.kind == "road" || piece.kind == "platform" || piece.kind == "ramp" || isShapedPiece(piece.kind)) {
            lo = glm::min(lo, piece.pose.position);
            hi = glm::max(hi, piece.pose.position);
        }
    if (lo.x > hi.x) lo = hi = glm::vec3(0);
    engine::GameObject* backdrop = engine::instantiateModel(model, parent);
    backdrop->transform().setLocalPosition({(lo.x + hi.x) / 2, 0, (lo.z + hi.z) / 2});
    std::vector<engine::Camera*> skies;
    for (auto* camera : world.findAllOfType<engine::Camera>())
        if (camera->clear == engine::CameraClear::Sky) skies.push_back(camera);
    applyWorldSky(*model, world.findFirstOfType<engine::RenderSettings>(), skies);
}

}  // namespace

void applyWorldSky(const engine::Model& model, engine::RenderSettings* settings, const std::vector<engine::Camera*>& cameras) {
    const int root = model.roots.empty() ? -1 : model.roots.front();
    const nlohmann::json& extras = root >= 0 ? model.nodes[static_cast<size_t>(root)].extras : nlohmann::json();
    if (!extras.is_object() || !extras.contains("sky") || !extras["sky"].is_object()) return;
    const nlohmann::json& sky = extras["sky"];
    // A colour of the world's sky: three numbers; anything else leaves `out` as it was.
    auto colour = [&sky](const char* key, glm::vec4& out) {
        if (!sky.contains(key) || !sky[key].is_array() || sky[key].size() != 3) return;
        for (const auto& c : sky[key])
            if (!c.is_number()) return;
        out = {sky[key][0].get<float>(), sky[key][1].get<float>(), sky[key][2].get<float>(), 1};
    };
    if (settings) {
        if (sky.contains("fogStart") && sky["fogStart"].is_number()) settings->fogStart = sky["fogStart"].get<float>();
        if (sky.contains("fogEnd") && sky["fogEnd"].is_number()) settings->fogEnd = sky["fogEnd"].get<float>();
        colour("fog", settings->fogColor);
    }
    // The cameras draw this world's sky: its zenith, and its horizon fading into the fog.
    for (auto* camera : cameras) {
        colour("zenith", camera->sky.zenith);
        colour("horizon", camera->sky.horizon);
    }
}

bool addGateLook(engine::GameObject& gate, std::string_view kind, glm::vec3 size, std::string_view theme) {
    if (theme.empty() || !engine::Engine::exists()) return false;
    const std::optional<TrackKit> kit = TrackKit::load(engine::Engine::current().assetsFolder(), theme);
    if (!kit || !kit->has(kind)) return false;
    MergedLook look;
    // The kit's gate is centred on its box; the gate object's origin is its foot on the road.
    kit->build(kind, size, glm::translate(glm::mat4(1), {0, size.y / 2, 0}), look);
    showMerged(gate.world(), gate.transform(), "Look", look);
    return true;
}

engine::GameObject* buildPiece(const PieceData& piece, engine::World& world, engine::Transform& parent) {
    return buildPieceWith(piece, world, parent, nullptr, nullptr);
}

namespace {

engine::GameObject* buildPieceWith(const PieceData& piece, engine::World& world, engine::Transform& parent,
                                   const TrackKit* kit, MergedLook* level) {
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
    addVolume(*object, piece, *kind, piece.size);
    if (piece.kind == "boost") object->addComponent<BoostPad>()->push = piece.shape.push;
    // Shaped pieces are drawn from their own sweep, so the look follows the piece's numbers.
    if (kit && kit->has(piece.kind) && !isShapedPiece(piece.kind))
        addKitLook(*object, piece, *kit, piece.motion ? nullptr : level);
    else
        addLook(*object, piece);
    return object;
}

}  // namespace

engine::GameObject* buildLevel(const LevelData& level, engine::World& world) {
    auto* root = world.createObject("Level " + level.name);
    auto* info = root->addComponent<LevelInfo>();
    info->levelReward = level.levelReward;
    info->levelTime = level.levelTime;
    info->levelType = level.levelType;
    info->theme = level.theme;
    auto& t = root->transform();
    info->spawnPoint = marker(world, t, "SpawnPoint", level.spawnPoint);
    info->startPointPos = marker(world, t, "StartPointPos", level.startPointPos);
    info->finishPointPos = marker(world, t, "FinishPointPos", level.finishPointPos);

    auto* staticGroup = world.createObject("Static", &t);
    auto* nonStatic = world.createObject("NonStatic", &t);
    auto* coins = world.createObject("Coins", &t);
    auto* checkpoints = world.createObject("CheckPoints", &t);
    info->checkpoints = checkpoints;

    // The theme's kit when there is one; the plain shapes otherwise (and for kinds it lacks).
    std::optional<TrackKit> kit;
    if (engine::Engine::exists()) kit = TrackKit::load(engine::Engine::current().assetsFolder(), level.theme);
    const TrackKit* kitOrNone = kit ? &*kit : nullptr;
    MergedLook staticLook;
    for (const PieceData& piece : level.checkpoints)
        buildPieceWith(piece, world, checkpoints->transform(), kitOrNone, nullptr);
    for (const PieceData& piece : level.pieces) {
        engine::GameObject* group = piece.kind == "coin" ? coins : piece.motion ? nonStatic : staticGroup;
        auto* object = buildPieceWith(piece, world, group->transform(), kitOrNone, &staticLook);
        if (group != staticGroup)
            if (auto* p = object->getComponent<LevelPiece>()) p->isStatic = false;
    }
    // The still pieces drawn together: one mesh per material of the kit for the whole level.
    showMerged(world, staticGroup->transform(), "Look", staticLook);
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
    addWorld(level, world, scenery->transform());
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
