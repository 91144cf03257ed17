// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/test_track_scene.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/gameplay/keyboard_drive_buttons.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/driven_vehicle.h"
#include "src/scenes/scene_values.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {

constexpr float kPi = 3.14159265f;
using L = TestTrackLayout;

// What a designer tunes on the test track (assets/scenes/testtrack.json): its looks, the camera and
// the on-screen controls. Where the pieces stand is `TestTrackLayout`, which tests and tools share.
struct TestTrackValues {
    struct Paint {
        glm::vec3 color;
        float gloss;
    };
    Paint grass{{0.35f, 0.6f, 0.3f}, 0.05f}, road{{0.3f, 0.3f, 0.32f}, 0.15f}, ramp{{0.9f, 0.5f, 0.15f}, 0.3f},
        post{{0.95f, 0.95f, 0.9f}, 0.3f};
    float fogEnd = 400;
    glm::vec3 sunAngles{50, 30, 0};
    float cameraFieldOfView = 60;
    glm::vec4 leftPad{40, 40, 150, 150}, rightPad{210, 40, 150, 150}, brakePad{920, 40, 150, 150},
        racePad{1090, 40, 150, 150}, nitroPad{1090, 220, 150, 150};
    glm::vec4 padColor{1, 1, 1, 0.35f};

    static TestTrackValues read(SceneValues& f) {
        TestTrackValues v;
        auto paint = [&f](const std::string& name, Paint& p) {
            p.color = f.color("world." + name + "Color", p.color);
            p.gloss = f.number("world." + name + "Gloss", p.gloss, 0, 1);
        };
        paint("grass", v.grass);
        paint("road", v.road);
        paint("ramp", v.ramp);
        paint("post", v.post);
        v.fogEnd = f.number("world.fogEnd", v.fogEnd, 1, 1e5f);
        v.sunAngles = f.triple("world.sunAngles", v.sunAngles, -360, 360);
        v.cameraFieldOfView = f.number("camera.fieldOfView", v.cameraFieldOfView, 10, 150);
        v.leftPad = f.rect("controls.leftPad", v.leftPad);
        v.rightPad = f.rect("controls.rightPad", v.rightPad);
        v.brakePad = f.rect("controls.brakePad", v.brakePad);
        v.racePad = f.rect("controls.racePad", v.racePad);
        v.nitroPad = f.rect("controls.nitroPad", v.nitroPad);
        v.padColor = f.color("controls.padColor", v.padColor);
        f.reportUnread();
        return v;
    }
    static TestTrackValues load() {
        SceneValues file = SceneValues::load(engine::Engine::current().assetsFolder(), "testtrack");
        return read(file);
    }
};

engine::GameObject* slab(engine::Scene& scene, engine::Transform* parent, const std::string& name, glm::vec3 centre,
                         glm::vec3 size, const engine::MaterialRef& material, float pitchDegrees = 0) {
    engine::GameObject* o = scene.createObject(name, parent);
    o->transform().setPosition(centre);
    // A positive pitch tilts the slab's far (+Z) end up.
    o->transform().setRotation(glm::angleAxis(-pitchDegrees * kPi / 180, glm::vec3(1, 0, 0)));
    o->addComponent<engine::BoxCollider>()->size = size;
    o->addComponent<engine::MeshRenderer>(engine::Mesh::box(size), material);
    return o;
}

// A slope whose top surface starts on the ground at `footZ` and rises `height` at `degrees`
// (a negative angle falls from `height` to the ground instead).
void slope(engine::Scene& scene, engine::Transform* parent, const std::string& name, float footZ, float height,
           float degrees, const engine::MaterialRef& color) {
    const float a = std::abs(degrees) * kPi / 180;
    const float run = height / std::tan(a);
    const float length = height / std::sin(a);
    constexpr float thickness = 0.6f;
    const bool rising = degrees > 0;
    // Middle of the top surface, then down to the slab's middle along its normal.
    const glm::vec3 mid{0, height / 2, footZ + (rising ? run / 2 : -run / 2)};
    const glm::vec3 normal = rising ? glm::vec3(0, std::cos(a), -std::sin(a)) : glm::vec3(0, std::cos(a), std::sin(a));
    slab(scene, parent, name, mid - normal * (thickness / 2), {L::roadWidth, thickness, length}, color,
         rising ? std::abs(degrees) : -std::abs(degrees));
}

void buildGround(engine::Scene& scene, const TestTrackValues& v) {
    engine::GameObject* track = scene.createObject("Track");
    engine::Transform* root = &track->transform();
    const engine::MaterialRef grass = plainMaterial(v.grass.color, v.grass.gloss), road = plainMaterial(v.road.color, v.road.gloss),
                              ramp = plainMaterial(v.ramp.color, v.ramp.gloss), post = plainMaterial(v.post.color, v.post.gloss);

    engine::GameObject* sky = scene.createObject("RenderSettings", root);
    sky->addComponent<engine::RenderSettings>()->fogEnd = v.fogEnd;
    engine::GameObject* sun = scene.createObject("Sun", root);
    sun->transform().setEulerAngles(v.sunAngles);
    sun->addComponent<engine::Light>();

    // Ground in tiles: ray casts against one huge box lose precision, and tiles stay under 400 units.
    for (int x = -1; x <= 0; ++x)
        for (int z = -1; z < 4; ++z)
            slab(scene, root, "Ground", {x * 200.0f + 100, -0.5f, z * 200.0f + 100}, {200, 1, 200}, grass);

    // The road itself is only paint on the ground.
    engine::GameObject* strip = scene.createObject("Road", root);
    strip->transform().setPosition({0, 0.005f, (L::roadEndZ - 60) / 2});
    strip->addComponent<engine::MeshRenderer>(engine::Mesh::box({L::roadWidth, 0.01f, L::roadEndZ + 60}), road)->castShadows = false;

    // A trigger zone across the road: wheels roll through it as if it were not there.
    engine::GameObject* zone = scene.createObject("Zone", root);
    zone->tag = "Zone";
    zone->transform().setPosition({0, 1, L::zoneZ});
    auto* zoneBox = zone->addComponent<engine::BoxCollider>();
    zoneBox->size = {L::roadWidth, 2, 4};
    zoneBox->isTrigger = true;

    // Bumps: low planks, then round humps.
    for (int i = 0; i < 6; ++i)
        slab(scene, root, "Bump", {0, 0.06f, L::bumpsZ + 3.0f * i}, {L::roadWidth, 0.12f, 0.8f}, road);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* hump = scene.createObject("Hump", root);
        hump->transform().setPosition({0, -2.4f, L::bumpsZ + 24 + 9.0f * i});
        auto* c = hump->addComponent<engine::CapsuleCollider>();
        c->radius = 2.5f;
        c->height = L::roadWidth + 2 * c->radius;  // the round ends reach past the road's edges
        c->direction = 0;
        auto hill = std::make_shared<engine::Mesh>();
        hill->append(*engine::Mesh::capsule(c->radius, c->height, 24), glm::mat4_cast(glm::angleAxis(kPi / 2, glm::vec3(0, 0, 1))));
        hump->addComponent<engine::MeshRenderer>(hill, road);
    }

    // Up a 12° ramp onto a plateau, and down the far side.
    slope(scene, root, "Ramp", L::rampZ, L::plateauHeight, 12, ramp);
    slab(scene, root, "Plateau", {0, L::plateauHeight / 2, L::plateauStartZ + L::plateauLength / 2},
         {L::roadWidth, L::plateauHeight, L::plateauLength}, road);
    slope(scene, root, "RampDown", L::plateauStartZ + L::plateauLength + L::plateauHeight / std::tan(10 * kPi / 180),
          L::plateauHeight, -10, ramp);

    // A table-top jump: a steep kicker, a flat top to land short on, a long landing slope.
    const float kickerRun = L::jumpHeight / std::tan(14 * kPi / 180);
    slope(scene, root, "Kicker", L::jumpZ, L::jumpHeight, 14, ramp);
    const float tableLength = 20;
    slab(scene, root, "Table", {0, L::jumpHeight / 2, L::jumpZ + kickerRun + tableLength / 2},
         {L::roadWidth, L::jumpHeight, tableLength}, road);
    const float landingRun = L::jumpHeight / std::tan(5 * kPi / 180);
    slope(scene, root, "Landing", L::jumpZ + kickerRun + tableLength + landingRun, L::jumpHeight, -5, ramp);

    // Marker posts along both edges of the road.
    const int perSide = L::posts / 2;
    const float spacing = (L::roadEndZ + 50) / static_cast<float>(perSide);
    const engine::MeshRef postMesh = engine::Mesh::box({0.25f, 1.2f, 0.25f});  // one mesh and material: drawn in one batch
    for (int i = 0; i < perSide; ++i)
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject* p = scene.createObject("Post", root);
            p->transform().setPosition({side * (L::roadWidth / 2 + 1.5f), 0.6f, -50 + spacing * i});
            p->addComponent<engine::BoxCollider>()->size = {0.25f, 1.2f, 0.25f};
            p->addComponent<engine::MeshRenderer>(postMesh, post);
        }
}

// The track's level controller with every rim model of the catalogue (J cycles them) and its
// vehicles, of which only the one driven is made, when the controller starts; the vehicle is created
// on its spawn point then.
TestTrack* buildLevelController(engine::Scene& scene) {
    engine::GameObject* root = scene.createObject("TestTrack");
    auto* track = root->addComponent<TestTrack>();
    track->currentBike = TestTrack::startVehicle;
    auto catalogue = std::make_shared<std::optional<VehicleCatalogue>>(
        loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile));
    if (*catalogue) {
        track->bikeTemplates.assign((*catalogue)->vehicles.size(), nullptr);
        track->buildBikeTemplate = [catalogue, at = &scene](int vehicle) {
            return buildVehicleTemplate(*at, (**catalogue).vehicles.at(static_cast<size_t>(vehicle)), vehicle);
        };
        for (const auto& r : (*catalogue)->rims) track->tyreTemplates.push_back(buildRimTemplate(scene, r));
    }
    track->spawnPoint = scene.createObject("SpawnPoint", &root->transform());
    return track;
}

// The chase camera with its fly-by animator.
void buildCamera(engine::Scene& scene, const TestTrackValues& v) {
    engine::GameObject* camera = scene.createObject("FollowCamera");
    camera->tag = "MainCamera";
    camera->addComponent<engine::Camera>()->fieldOfView = v.cameraFieldOfView;
    camera->addComponent<sdk::FollowCamera>();
    camera->addComponent<sdk::FlyByAnimator>();
}

// On-screen controls: steering bottom left, pedals and nitro bottom right, held from the keyboard too.
void buildControls(engine::Scene& scene, const TestTrackValues& v, TestTrack& track) {
    engine::GameObject* panel = scene.createObject("Controls");
    auto button = [&](const char* name, glm::vec4 rect) {
        auto* b = scene.createObject(name, &panel->transform())->addComponent<sdk::DriveButton>();
        b->rect = rect;
        scene.createObject(std::string(name) + "Image", &b->transform())->addComponent<engine::Image>()->color = v.padColor;
        return b;
    };
    auto* controls = panel->addComponent<sdk::DriveControls>();
    auto* keyboard = panel->addComponent<KeyboardDriveButtons>();
    controls->leftButton = keyboard->leftButton = button("LeftButton", v.leftPad);
    controls->rightButton = keyboard->rightButton = button("RightButton", v.rightPad);
    controls->brakeButton = keyboard->brakeButton = button("BrakeButton", v.brakePad);
    controls->raceButton = keyboard->raceButton = button("RaceButton", v.racePad);
    controls->nitroButton = keyboard->nitroButton = button("NitroButton", v.nitroPad);
    controls->handBrakeButton = keyboard->handBrakeButton =
        scene.createObject("HandBrakeButton", &panel->transform())->addComponent<sdk::DriveButton>();
    controls->handBrakeButton->rect = {-10, -10, 0, 0};  // no pad: its key holds it
    keyboard->controls = controls;
    keyboard->relays = &track;
    relayDriveControls(*controls, track);
}

// The speed and gear read-out.
void buildHud(engine::Scene& scene, TestTrack& track) {
    engine::GameObject* hud = scene.createObject("Hud");
    track.speedText = scene.createObject("Speed", &hud->transform())->addComponent<engine::Text>();
    track.gearText = scene.createObject("Gear", &hud->transform())->addComponent<engine::Text>();
}

}  // namespace

void buildTestTrackGround(engine::Scene& scene) { buildGround(scene, TestTrackValues::load()); }

void buildTestTrackScene(engine::Scene& scene) {
    const TestTrackValues values = TestTrackValues::load();
    buildGround(scene, values);
    TestTrack* track = buildLevelController(scene);
    buildCamera(scene, values);
    buildControls(scene, values, *track);
    buildHud(scene, *track);
}

}  // namespace skyway
