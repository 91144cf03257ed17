// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/menu_backdrop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/engine.h"
#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "src/core/database_manager.h"
#include "src/core/stored_keys.h"
#include "src/garage/customization_manager.h"
#include "src/garage/saved_build.h"
#include "src/gameplay/level_builder.h"
#include "src/scenes/scene_values.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {

// What a designer tunes in the menu's backdrop (assets/scenes/menu.json). The model itself gives
// the camera's place, aim and lens, the sky and the fog.
struct BackdropValues {
    glm::vec4 ambientSkyColor{0.62f, 0.68f, 0.78f, 1}, ambientGroundColor{0.5f, 0.4f, 0.32f, 1};
    float ambientIntensity = 1;
    float sunIntensity = 1.15f, shadowStrength = 0.7f, shadowDistance = 40;
    float farClip = 3000;
    // Where on the 1280×720 canvas the camera's aim point shows, in pixels from the middle (right,
    // up): beside the Play button, clear of the title and the button row.
    glm::vec2 aimOnScreen{330, -70};
    float pullBack = 0;  // metres further back from the aim than the model's camera stands
    float vehicleHeading = -15;

    static BackdropValues read(SceneValues& f) {
        BackdropValues v;
        v.ambientSkyColor = f.color("light.ambientSkyColor", v.ambientSkyColor);
        v.ambientGroundColor = f.color("light.ambientGroundColor", v.ambientGroundColor);
        v.ambientIntensity = f.number("light.ambientIntensity", v.ambientIntensity, 0, 10);
        v.sunIntensity = f.number("light.sunIntensity", v.sunIntensity, 0, 10);
        v.shadowStrength = f.number("light.shadowStrength", v.shadowStrength, 0, 1);
        v.shadowDistance = f.number("light.shadowDistance", v.shadowDistance, 1, 1000);
        v.farClip = f.number("camera.farClip", v.farClip, 10, 1e6f);
        v.aimOnScreen = f.pair("camera.aimOnScreen", v.aimOnScreen, -640, 640);
        v.pullBack = f.number("camera.pullBack", v.pullBack, -5, 100);
        v.vehicleHeading = f.number("podium.vehicleHeading", v.vehicleHeading, -360, 360);
        f.reportUnread();
        return v;
    }
};

// Three numbers of `object[key]`, or `fallback`.
glm::vec3 triple(const nlohmann::json& object, const char* key, glm::vec3 fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const nlohmann::json& a = object[key];
    if (!a.is_array() || a.size() != 3) return fallback;
    for (const auto& c : a)
        if (!c.is_number()) return fallback;
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

float numberOr(const nlohmann::json& object, const char* key, float fallback) {
    return object.is_object() && object.contains(key) && object[key].is_number() ? object[key].get<float>() : fallback;
}

// Keeps the camera's view at least as wide as it is on a 16:9 screen: on a squarer one (a tablet)
// the lens widens, as the interface canvas shrinks to the window's width, so that the podium stays
// where the canvas leaves room for it.
class WideEnoughView : public engine::Cloneable<WideEnoughView> {
public:
    float fieldOfView = 40;  // vertical, degrees, on 16:9 and wider
    const char* typeName() const override { return "WideEnoughView"; }

protected:
    void update() override {
        auto* camera = gameObject().getComponent<engine::Camera>();
        if (!camera) return;
        const float reference = 16.0f / 9.0f, aspect = camera->aspect();
        const float half = std::tan(glm::radians(fieldOfView / 2)) * std::max(1.0f, reference / std::max(aspect, 0.1f));
        camera->fieldOfView = glm::degrees(2 * std::atan(half));
    }
};

int currentVehicle(size_t count) {
    const int stored = DatabaseManager::instance ? DatabaseManager::instance->GetCurrentVehicle()
                                                 : engine::Engine::current().preferences().getInt(keys::kCurrentVehicle);
    return std::clamp(stored, 0, static_cast<int>(count) - 1);
}

}  // namespace

void PodiumVehicle::start() {
    watchedWasShown_ = watched && watched->activeInHierarchy();
    Refresh();
}

void PodiumVehicle::update() {
    const bool showing = watched && watched->activeInHierarchy();
    if (showing && !watchedWasShown_) Refresh();
    watchedWasShown_ = showing;
}

void PodiumVehicle::Refresh() {
    if (!catalogue || catalogue->vehicles.empty() || !engine::Engine::exists()) return;
    engine::Engine& engine = engine::Engine::current();
    const int index = currentVehicle(catalogue->vehicles.size());
    const VehicleDescription& v = catalogue->vehicles[static_cast<size_t>(index)];
    // The build as the garage saved it; a vehicle the garage never showed looks as a fresh build
    // would (its catalogue colour and rim). Only read: the garage writes the records.
    const std::optional<PlayerData> build = loadBuild(engine.preferences(), engine.dataFolder(), v.fileName);
    const glm::vec3 paint = build ? glm::vec3(build->bodyRColor, build->bodyGColor, build->bodyBColor) : v.color;
    const int rim = build ? build->currentRim : v.defaultRim;
    if (shown_ && display_ && index == shownVehicle_ && paint == shownPaint_ && rim == shownRim_) return;

    if (display_) gameObject().world().destroy(display_.get());
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    engine::GameObject* car = buildVehicleDisplayModel(*scene, v, &gameObject().transform());
    car->transform().setLocalEulerAngles({0, heading, 0});
    if (engine::MaterialRef body = vehiclePaint(*car)) body->setColor("_Color", glm::vec4(paint, 1));
    // The rim on every axle, both hubs, as the garage mounts it.
    const auto* garage = CustomizationManager::instance;
    const engine::GameObject* rimModel =
        garage && rim >= 0 && rim < static_cast<int>(garage->rimModels.size()) ? garage->rimModels[static_cast<size_t>(rim)] : nullptr;
    if (rimModel)
        for (const char* axle : {"WheelFront", "WheelBack"})
            if (engine::Transform* point = car->transform().find(axle)) {
                if (auto* wheelMesh = point->gameObject().getComponent<engine::MeshRenderer>()) wheelMesh->setEnabled(false);
                engine::GameObject* copy = gameObject().world().instantiate(*rimModel, point);
                copy->transform().setLocalPosition(glm::vec3(0));
                copy->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
                if (auto* pair = point->gameObject().getComponent<WheelPair>()) pair->dressRim(*copy);
            }
    display_ = car;
    shown_ = true;
    shownVehicle_ = index;
    shownPaint_ = paint;
    shownRim_ = rim;
}

MenuBackdrop buildMenuBackdrop(engine::Scene& scene) {
    MenuBackdrop out;
    if (!engine::Engine::exists()) return out;
    const auto assets = engine::Engine::current().assetsFolder();
    const auto file = assets / "models" / "worlds" / "menu.glb";
    if (!engine::assetExists(file)) {
        engine::Console::error("Menu: no backdrop model (models/worlds/menu.glb); the park shows instead");
        return out;
    }
    engine::ModelRef model = engine::ModelCache::load(file);
    if (!model || model->failed) return out;  // the loader said why
    SceneValues file_values = SceneValues::load(assets, "menu");
    const BackdropValues v = BackdropValues::read(file_values);

    engine::GameObject* root = scene.createObject("MenuBackdrop");
    engine::GameObject* instance = engine::instantiateModel(model, root->transform());
    engine::GameObject* podium = engine::findModelNode(*instance, "podium");
    engine::GameObject* spot = engine::findModelNode(*instance, "vehicle_spot");
    engine::GameObject* home = engine::findModelNode(*instance, "camera_home");
    if (!podium || !spot || !home) {
        engine::Console::error("Menu: the backdrop model lacks its podium, vehicle_spot or camera_home; the park shows instead");
        scene.world().destroy(root);
        return out;
    }
    const int rootNode = model->roots.empty() ? -1 : model->roots.front();
    const nlohmann::json& extras = rootNode >= 0 ? model->nodes[static_cast<size_t>(rootNode)].extras : nlohmann::json();
    const nlohmann::json& sky = extras.is_object() && extras.contains("sky") ? extras["sky"] : extras;

    // Light: the sky's sun, a soft ambient, the sky's fog.
    auto* settings = scene.createObject("RenderSettings", &root->transform())->addComponent<engine::RenderSettings>();
    settings->ambientSkyColor = v.ambientSkyColor;
    settings->ambientGroundColor = v.ambientGroundColor;
    settings->ambientIntensity = v.ambientIntensity;
    engine::GameObject* sunObject = scene.createObject("Sun", &root->transform());
    const glm::vec3 sunDirection = triple(sky, "sunDirection", {-0.45f, -0.62f, 0.64f});
    if (glm::length(sunDirection) > 1e-4f) sunObject->transform().lookAt(glm::normalize(sunDirection));
    auto* sun = sunObject->addComponent<engine::Light>();
    sun->color = glm::vec4(triple(sky, "sunColor", glm::vec3(sun->color)), 1);
    sun->intensity = v.sunIntensity;
    sun->shadowStrength = v.shadowStrength;
    sun->shadowDistance = v.shadowDistance;

    // The camera where the model puts it, aimed so that the podium stands beside the Play button.
    engine::GameObject* cameraObject = scene.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->clear = engine::CameraClear::Sky;
    camera->farClip = v.farClip;
    const nlohmann::json& lens = engine::modelNodeExtras(*home);
    camera->fieldOfView = std::clamp(numberOr(lens, "fov", camera->fieldOfView), 10.0f, 120.0f);
    cameraObject->addComponent<WideEnoughView>()->fieldOfView = camera->fieldOfView;
    // The aim is given in the space of the model's root node, as the camera's own place is.
    const engine::Transform* frame = home->transform().parent();
    const glm::vec3 lookAt = triple(lens, "lookAt", {0, 0.7f, 0});
    const glm::vec3 aim = frame ? frame->transformPoint(lookAt) : lookAt;
    engine::Transform& eye = cameraObject->transform();
    const glm::vec3 from = home->transform().position();
    const glm::vec3 back = glm::length(from - aim) > 1e-3f ? glm::normalize(from - aim) : glm::vec3(0, 0, 1);
    eye.setPosition(from + back * v.pullBack);
    eye.lookAt(aim);
    // The aim point `aimOnScreen` canvas pixels off the middle (the canvas is 720 high): turn the
    // view the other way by as much. With the lens widened on squarer screens, the same turn puts
    // it at the same place of the canvas there too.
    const float slope = std::tan(glm::radians(camera->fieldOfView / 2)) / 360.0f;
    const glm::vec3 seen = glm::normalize(glm::vec3(v.aimOnScreen.x * slope, v.aimOnScreen.y * slope, 1));
    eye.setRotation(eye.rotation() * glm::inverse(glm::rotation(glm::vec3(0, 0, 1), seen)));
    applyWorldSky(*model, settings, {camera});

    // The turntable the menu spins, and the vehicle on the podium (which eases after it).
    engine::GameObject* turntable = scene.createObject("PodiumTurntable", &root->transform());
    turntable->transform().setPosition(podium->transform().position());
    turntable->transform().setRotation(podium->transform().rotation());
    engine::GameObject* stand = scene.createObject("PodiumVehicle", &podium->transform());
    stand->transform().setPosition(spot->transform().position());
    auto* vehicle = stand->addComponent<PodiumVehicle>();
    vehicle->heading = v.vehicleHeading;
    if (auto catalogue = loadVehicleCatalogue(assets / kVehicleCatalogueFile))
        vehicle->catalogue = std::make_shared<const VehicleCatalogue>(std::move(*catalogue));
    else
        engine::Console::error("Menu: no vehicle catalogue, the podium stays empty");

    out.podium = podium;
    out.turntable = turntable;
    out.camera = cameraObject;
    out.vehicle = vehicle;
    return out;
}

}  // namespace skyway
