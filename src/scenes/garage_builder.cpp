// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/garage_builder.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/post_effects.h"
#include "engine/ui/animator.h"
#include "engine/ui/navigation.h"
#include "engine/ui/style.h"
#include "engine/physics/physics.h"
#include "engine/render/car_paint.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/sound_manager.h"
#include "src/core/visibility.h"
#include "src/garage/camera_drag.h"
#include "src/garage/camera_rotate.h"
#include "src/garage/garage_cameras.h"
#include "src/garage/runtime_edit.h"
#include "src/gameplay/my_camera.h"
#include "src/scenes/paint_editor_builder.h"
#include "src/ui/ui_effects.h"
#include "src/garage/color_picker_hsv.h"
#include "src/garage/color_picker_widgets.h"
#include "src/garage/customization_manager.h"
#include "src/garage/garage_panels.h"
#include "src/garage/lerp_dof.h"
#include "src/garage/price_look.h"
#include "src/garage/vehicle_info.h"
#include "src/scenes/scene_values.h"
#include "src/ui/menu_look.h"
#include "src/ui/vehicle_selection.h"
#include "src/vehicles/vehicle_look.h"
#include "src/vehicles/vehicle_templates.h"

namespace skyway {

namespace ui = engine::ui;
using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Transform;
using ui::ButtonKind;
using ui::Place;
using ui::TextRole;

namespace {

// A panel the keys and controllers work: `first` takes the focus when it opens, Back runs `back`.
engine::UiPanel* keysFor(GameObject* panel, Button* first, std::function<void()> back, Button* fallback = nullptr) {
    auto* keys = panel->addComponent<engine::UiPanel>();
    keys->firstSelected = first;
    keys->fallbackSelected = fallback;
    if (back) keys->onBack.addListener(std::move(back));
    return keys;
}
// What a designer tunes in the garage's showroom (assets/scenes/garage.json): where it stands, its
// floor, turntable and lamps, where the driver figure waits, and the camera. Its panels are laid out
// in code below.
struct GarageValues {
    // Beside the park, out of the park camera's view. Turned half a turn, so that the orbit camera's
    // preset views (which look along +Z at yaw 0) see the vehicles' noses and driver side.
    glm::vec3 displaySpot{70, 0, 6};
    float displayTurn = 180;
    struct Disc {
        float radius, height;
        glm::vec3 color;
        float gloss;
    };
    Disc floor{14, 0.2f, {0.16f, 0.17f, 0.2f}, 0.5f};
    Disc platform{3.4f, 0.16f, {0.85f, 0.87f, 0.9f}, 0.9f};
    int lamps = 12;
    float lampRing = 3.6f;
    glm::vec3 lampColor{1, 0.95f, 0.75f};
    glm::vec3 driverSpot{-2.1f, 0.16f, 0.6f};  // beside the vehicle's left door
    float driverTurn = 30;
    // The camera orbits a point at the height of the vehicles' middle, from the main view at first.
    float cameraTargetHeight = 0.8f;
    float cameraFieldOfView = 70;
    glm::vec4 skyZenith{0.05f, 0.07f, 0.12f, 1}, skyHorizon{0.22f, 0.25f, 0.32f, 1}, skyGround{0.1f, 0.1f, 0.12f, 1};
    float orbitDistance = 6, orbitYaw = 15, orbitPitch = 10;
    float orbitPitchMin = -5;  // never under the showroom floor
    float orbitPitchMax = 60;
    // The focus pulls in from the far wall onto the vehicle when the garage first opens.
    float focusFrom = 14, focusTo = 5.5f, focusRange = 4, maxBlur = 6, focusDamping = 2;
    // The paint studio's orbit: its first view, distance and limits, and its turn by itself.
    glm::vec2 studioView{35, 12};  // yaw, pitch: a three-quarter view of the nose
    float studioDistance = 7;
    glm::vec2 studioDistanceRange{4.5f, 11};
    glm::vec2 studioPitchRange{-2, 40};
    float studioIdleWait = 3, studioIdleSpeed = 60;
    // The paint editor's section camera: its distances, and how far left of the middle the vehicle
    // shows beside the editor's panel.
    float sectionDistance = 5, sectionDistanceMin = 3.5f, sectionDistanceMax = 9, sectionShift = 1.7f;
    // The light columns behind the turntable (they fade when one blocks the studio camera's view).
    glm::vec3 columnSpot{3.3f, 0, -3.3f};  // the first; the second mirrors it across the middle
    float columnHeight = 3.2f, columnRadius = 0.2f;
    glm::vec3 columnColor{0.24f, 0.26f, 0.3f}, columnLampColor{1, 0.85f, 0.55f};
    // Where the paint's decals lie on the vehicles on show: diagonal bands across each panel of the
    // body (decal 1 wide, decal 2 a pinstripe beside it, decal 3 the other way), this many to a
    // panel and this wide (a share of the band's spacing).
    int liveryBands = 2;
    float liveryWidth = 0.22f;
    // The clear coat's reflectance straight on, on the vehicles on show: the showroom's dark sky
    // gives a plain car paint's coat little to mirror, so the studio's shows a little more of it.
    float coatStrength = 0.3f;

    static GarageValues read(SceneValues& f) {
        GarageValues v;
        v.displaySpot = f.triple("showroom.displaySpot", v.displaySpot);
        v.displayTurn = f.number("showroom.displayTurn", v.displayTurn, -360, 360);
        auto disc = [&f](const std::string& name, Disc& d) {
            d.radius = f.number("showroom." + name + "Radius", d.radius, 0.1f, 100);
            d.height = f.number("showroom." + name + "Height", d.height, 0.01f, 10);
            d.color = f.color("showroom." + name + "Color", d.color);
            d.gloss = f.number("showroom." + name + "Gloss", d.gloss, 0, 1);
        };
        disc("floor", v.floor);
        disc("platform", v.platform);
        v.lamps = f.whole("showroom.lamps", v.lamps, 0, 64);
        v.lampRing = f.number("showroom.lampRing", v.lampRing, 0, 100);
        v.lampColor = f.color("showroom.lampColor", v.lampColor);
        v.driverSpot = f.triple("showroom.driverSpot", v.driverSpot);
        v.driverTurn = f.number("showroom.driverTurn", v.driverTurn, -360, 360);
        v.cameraTargetHeight = f.number("camera.targetHeight", v.cameraTargetHeight, -10, 10);
        v.cameraFieldOfView = f.number("camera.fieldOfView", v.cameraFieldOfView, 10, 150);
        v.skyZenith = f.color("camera.skyZenith", v.skyZenith);
        v.skyHorizon = f.color("camera.skyHorizon", v.skyHorizon);
        v.skyGround = f.color("camera.skyGround", v.skyGround);
        v.orbitDistance = f.number("camera.orbitDistance", v.orbitDistance, 0.5f, 100);
        v.orbitYaw = f.number("camera.orbitYaw", v.orbitYaw, -360, 360);
        v.orbitPitch = f.number("camera.orbitPitch", v.orbitPitch, -90, 90);
        v.orbitPitchMin = f.number("camera.orbitPitchMin", v.orbitPitchMin, -90, 90);
        v.orbitPitchMax = f.number("camera.orbitPitchMax", v.orbitPitchMax, -90, 90);
        if (v.orbitPitchMin > v.orbitPitchMax) {
            engine::Console::error(f.source() + ": camera.orbitPitchMin lies above camera.orbitPitchMax; keeping the defaults");
            v.orbitPitchMin = GarageValues{}.orbitPitchMin;
            v.orbitPitchMax = GarageValues{}.orbitPitchMax;
        }
        v.focusFrom = f.number("camera.focusFrom", v.focusFrom, 0.1f, 1000);
        v.focusTo = f.number("camera.focusTo", v.focusTo, 0.1f, 1000);
        v.focusRange = f.number("camera.focusRange", v.focusRange, 0.01f, 1000);
        v.maxBlur = f.number("camera.maxBlur", v.maxBlur, 0, 64);
        v.focusDamping = f.number("camera.focusDamping", v.focusDamping, 0.01f, 100);
        v.studioView = f.pair("studio.view", v.studioView, -360, 360);
        v.studioDistance = f.number("studio.distance", v.studioDistance, 0.5f, 100);
        v.studioDistanceRange = f.pair("studio.distanceRange", v.studioDistanceRange, 0.5f, 100);
        v.studioPitchRange = f.pair("studio.pitchRange", v.studioPitchRange, -90, 90);
        v.studioIdleWait = f.number("studio.idleWait", v.studioIdleWait, 0, 10);
        v.studioIdleSpeed = f.number("studio.idleSpeed", v.studioIdleSpeed, 0, 1000);
        v.sectionDistance = f.number("studio.sectionDistance", v.sectionDistance, 0.5f, 100);
        v.sectionDistanceMin = f.number("studio.sectionDistanceMin", v.sectionDistanceMin, 0.5f, 100);
        v.sectionDistanceMax = f.number("studio.sectionDistanceMax", v.sectionDistanceMax, 0.5f, 100);
        v.sectionShift = f.number("studio.sectionShift", v.sectionShift, -10, 10);
        if (v.studioDistanceRange.x > v.studioDistanceRange.y || v.studioPitchRange.x > v.studioPitchRange.y ||
            v.sectionDistanceMin > v.sectionDistanceMax) {
            engine::Console::error(f.source() + ": a studio range runs from high to low; keeping the studio's defaults");
            const GarageValues d;
            v.studioDistanceRange = d.studioDistanceRange;
            v.studioPitchRange = d.studioPitchRange;
            v.sectionDistanceMin = d.sectionDistanceMin;
            v.sectionDistanceMax = d.sectionDistanceMax;
        }
        v.liveryBands = f.whole("studio.liveryBands", v.liveryBands, 1, 16);
        v.liveryWidth = f.number("studio.liveryWidth", v.liveryWidth, 0.01f, 0.9f);
        v.coatStrength = f.number("studio.coatStrength", v.coatStrength, 0, 1);
        v.columnSpot = f.triple("columns.spot", v.columnSpot);
        v.columnHeight = f.number("columns.height", v.columnHeight, 0.1f, 50);
        v.columnRadius = f.number("columns.radius", v.columnRadius, 0.01f, 10);
        v.columnColor = f.color("columns.color", v.columnColor);
        v.columnLampColor = f.color("columns.lampColor", v.columnLampColor);
        f.reportUnread();
        return v;
    }
};

// The layer of the parts a tap in the paint studio picks to orbit.
constexpr int kTapLayer = 8;
constexpr int kNoTapLayer = -1;  // no object is on it: taps pick nothing

// The garage paints the body through VehicleInfo::bodyMat: it follows the body's material once a
// one-tap finish has replaced it.
engine::Sequence followBodyMaterial(engine::Ref<VehicleInfo> info, engine::Ref<GameObject> body) {
    co_await engine::NextFrame{};
    if (info && body)
        if (auto* renderer = body->getComponent<engine::MeshRenderer>()) info->bodyMat = renderer->material();
}

// The paint studio: the editor over the vehicle on show, and the switch of the garage camera
// between the showroom orbit, the studio orbit and the editor's section views.
struct PaintStudio {
    CustomizationManager* garage = nullptr;
    GarageCameras* cameras = nullptr;
    MyCamera* studioOrbit = nullptr;
    CameraDrag* sectionCamera = nullptr;
    FramingOffset* editorFraming = nullptr;
    GameObject* studioPanel = nullptr;
    PaintEditorParts editor{};

    // One camera at a time; a tap picks a part to orbit only while the studio orbit is the one
    // (a press on an editor control over a wheel must not send the camera there later).
    void useCamera(GarageCameras::Driver driver) {
        cameras->Use(driver);
        studioOrbit->RaysCaster.layer = driver == GarageCameras::Driver::Studio ? kTapLayer : kNoTapLayer;
    }

    int shownPage() const {
        const RuntimeEdit& e = *editor.editor;
        const engine::Ref<GameObject>* pages[] = {&e._Base, &e._Flakes, &e._Decals, &e._Reflection};
        for (int i = 0; i < 4; ++i)
            if (*pages[i] && (*pages[i])->activeSelf()) return i;
        return 0;
    }

    // The section of the vehicle each editor page looks at.
    void sectionView(int page) {
        if (!sectionCamera || !editor.canvas->activeSelf()) return;
        switch (page) {
            case 0: sectionCamera->SetBodyPos(); break;     // base paint: the whole side
            case 1: sectionCamera->SetHoodPos(); break;     // flakes glint on the bonnet
            case 2: sectionCamera->SetVinylsPos(); break;   // decals
            default: sectionCamera->SetRoofPos(); break;    // the clear coat's reflections
        }
    }

    // The current vehicle's body part and the part its studio view orbits.
    GameObject* currentPart(const char* name) {
        VehicleInfo* info = garage->currentVehicleInfo();
        if (!info) return nullptr;
        Transform& holder = info->gameObject().transform();
        if (std::string(name) == "Tap") {
            Transform* t = holder.find("Tap");
            return t ? &t->gameObject() : nullptr;
        }
        for (Transform* child : holder.children())
            if (GameObject* body = vehicleBody(child->gameObject())) return body;
        return nullptr;
    }

    void open() {
        GameObject* tap = currentPart("Tap");
        show(garage->mainCustomizationPanel, false);
        show(studioPanel, true);
        editPaintOf(editor, currentPart("Body"));
        studioOrbit->Rotation.targetObject = tap;
        editorFraming->subject = tap;
        useCamera(editor.canvas->activeSelf() ? GarageCameras::Driver::Editor : GarageCameras::Driver::Studio);
        playOneShot(&SoundManager::buttonClickClip);
    }

    void close() {
        if (editor.canvas->activeSelf()) editor.editor->set_Settings();
        show(studioPanel, false);
        show(garage->mainCustomizationPanel, true);
        useCamera(GarageCameras::Driver::Showroom);
        if (CameraRotate::instance) CameraRotate::instance->SetMianPos();
        playOneShot(&SoundManager::buttonClickClip);
    }

};

engine::Sequence sectionViewSoon(std::shared_ptr<PaintStudio> studio) {
    co_await engine::NextFrame{};
    studio->sectionView(studio->shownPage());
}

struct GarageBuilder {
    engine::Scene& scene;
    Transform& canvas;
    const GarageValues& values;
    const ui::Style& style = ui::Style::standard();
    GarageParts parts{};
    CustomizationManager* garage = nullptr;
    VehicleSelection* selection = nullptr;
    Transform* activePos = nullptr;
    std::optional<glm::vec3> driverSpot = std::nullopt;  // the room's own, where it has one
    CameraRotate* cameraRotate = nullptr;
    engine::TextureRef livery{};  // the decals' bands, shared by every vehicle on show
    // The paint studio's pieces; its buttons hold it (the builder is gone once the scene is built).
    std::shared_ptr<PaintStudio> studio = std::make_shared<PaintStudio>();

    GameObject* solid(const std::string& name, engine::MeshRef mesh, glm::vec3 color, glm::vec3 position,
                      Transform* parent, float gloss = 0.3f) {
        GameObject* object = scene.createObject(name, parent);
        object->transform().setLocalPosition(position);
        object->addComponent<engine::MeshRenderer>(std::move(mesh), plainMaterial(color, gloss));
        return object;
    }

    // The 3D display: the showroom, the vehicles and drivers on show, the camera.
    void buildDisplay() {
        Transform& r = buildShowroom();
        buildVehiclesOnShow(r);
        buildColumns(r);
        buildCamera(r);
    }

    // A dark showroom floor, a glossy turntable and a ring of lamps around it.
    Transform& buildShowroom() {
        const GarageValues& v = values;
        GameObject* root = scene.createObject("Garage");
        root->transform().setPosition(v.displaySpot);
        root->transform().setEulerAngles({0, v.displayTurn, 0});
        garage = root->addComponent<CustomizationManager>();
        Transform& r = root->transform();
        // The modelled room (floor, walls, lights, turntable, backdrop) where it is there; else a
        // floor, a platform and a ring of lamps of plain shapes.
        if (GameObject* room = showModel(*root, "worlds/garage")) {
            room->name = "Room";
            GameObject* spot = scene.createObject("ActivePos", &r);
            if (GameObject* mark = engine::findModelNode(*room, "vehicle_spot"))
                spot->transform().setPosition(mark->transform().position());
            if (GameObject* mark = engine::findModelNode(*room, "driver_spot")) driverSpot = mark->transform().localPosition();
            activePos = &spot->transform();
            return r;
        }
        solid("Floor", engine::Mesh::cylinder(v.floor.radius, v.floor.height, 64), v.floor.color,
              {0, -v.floor.height / 2, 0}, &r, v.floor.gloss);
        solid("Platform", engine::Mesh::cylinder(v.platform.radius, v.platform.height, 64), v.platform.color,
              {0, v.platform.height / 2, 0}, &r, v.platform.gloss);
        for (int i = 0; i < v.lamps; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(v.lamps);
            solid("Lamp" + std::to_string(i), engine::Mesh::cylinder(0.12f, 0.05f, 12), v.lampColor,
                  {v.lampRing * std::cos(a), 0.02f, v.lampRing * std::sin(a)}, &r, 1);
        }
        GameObject* spot = scene.createObject("ActivePos", &r);
        spot->transform().setLocalPosition({0, v.platform.height, 0});
        activePos = &spot->transform();
        return r;
    }

    // Every vehicle of the catalogue as a display model (one shown at a time), the rim models, and
    // the four driver figures.
    void buildVehiclesOnShow(Transform& r) {
        Transform* spot = activePos;
        auto catalogue = loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile);
        if (auto specs = loadVehicleSpecification(engine::Engine::current().assetsFolder() / kVehicleSpecificationFile))
            garage->vehicleSpecification = *specs;
        if (!catalogue) engine::Console::error("Garage: no vehicle catalogue, the display spot stays empty");

        if (catalogue) {
            for (const auto& rim : catalogue->rims) {
                GameObject* model = buildRimTemplate(scene, rim);
                garage->rimModels.push_back(model);
            }
            for (const auto& v : catalogue->vehicles) {
                GameObject* holder = scene.createObject(v.name + "Display", spot);
                GameObject* model = buildVehicleDisplayModel(scene, v, &holder->transform());
                auto* info = holder->addComponent<VehicleInfo>();
                info->fileName = v.fileName;
                info->defaultTyre = v.defaultRim;
                // The body's own paint (a procedural body gets the car paint a model's CarPaint has),
                // the same material the paint studio edits.
                if (GameObject* body = vehicleBody(*model))
                    if (auto* renderer = body->getComponent<engine::MeshRenderer>()) {
                        if (body->name == "Body") renderer->setSharedMaterial(carPaint(renderer->sharedMaterial()->color()));
                        info->bodyMat = renderer->material();
                    }
                for (const char* axle : {"WheelFront", "WheelBack"})
                    if (Transform* point = model->transform().find(axle)) info->wheelTransforms.push_back(point);
                holder->transform().setLocalEulerAngles({0, 0, 0});
                tappableParts(*holder, *model, v);
                holder->setActive(false);
                garage->vehiclesInfo.push_back(info);
            }
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* figure = buildDriverFigure(scene, "Driver" + std::to_string(i), i, &r);
            figure->transform().setLocalPosition(driverSpot.value_or(values.driverSpot));
            figure->transform().setLocalEulerAngles({0, values.driverTurn, 0});
            figure->setActive(false);
            garage->characters.push_back(figure);
        }
    }

    // The garage's camera: draws over the park's while the garage is in front.
    void buildCamera(Transform& r) {
        const GarageValues& v = values;
        GameObject* target = scene.createObject("CamTarget", &r);
        target->transform().setLocalPosition({0, v.cameraTargetHeight, 0});
        GameObject* cameraObject = scene.createObject("GarageCamera");
        // The main camera while the garage is in front (taps are cast from it; the park's rests).
        cameraObject->tag = "MainCamera";
        auto* camera = cameraObject->addComponent<engine::Camera>();
        camera->depth = 1;
        camera->fieldOfView = v.cameraFieldOfView;
        camera->clear = engine::CameraClear::Sky;
        camera->sky.zenith = v.skyZenith;
        camera->sky.horizon = v.skyHorizon;
        camera->sky.ground = v.skyGround;
        auto* orbit = cameraObject->addComponent<CameraRotate>();
        orbit->targetObject = target;
        orbit->averageDistance = v.orbitDistance;
        orbit->xDeg = v.orbitYaw;
        orbit->yDeg = v.orbitPitch;
        orbit->yMinLimit = v.orbitPitchMin;
        orbit->yMaxLimit = v.orbitPitchMax;
        // Moves the camera sideways so that the vehicle clears the panels: 1 m along the right of
        // the upgrades view (yaw 20), which in that view and the main one sets the vehicle left of
        // the middle, clear of the upgrades list, and half a metre along the right of the body
        // paint view (yaw -70, a quarter turn away), which sets it beside the colour picker.
        orbit->targetOffset = -(glm::vec3(0.94f, 0, -0.342f) + 0.5f * glm::vec3(0.342f, 0, 0.94f));
        const glm::quat view = CameraRotate::Euler(orbit->yDeg, orbit->xDeg);
        cameraObject->transform().setRotation(view);
        cameraObject->transform().setPosition(target->transform().position() -
                                              (view * glm::vec3(0, 0, 1) * orbit->averageDistance + orbit->targetOffset));
        // The focus pulls in onto the vehicle, then stays there: the vehicle sharp, the showroom
        // behind it soft.
        auto* focus = cameraObject->addComponent<engine::DepthOfField>();
        focus->focalDistance = v.focusFrom;
        focus->focalRange = v.focusRange;
        focus->maxBlur = v.maxBlur;
        auto* pull = cameraObject->addComponent<lerpDOF>();
        pull->lerpTo = v.focusTo;
        pull->damping = v.focusDamping;
        pull->PingPong = false;
        cameraRotate = orbit;
        buildStudioCameras(*cameraObject);
        cameraObject->setActive(false);
        garage->garageCamera = cameraObject;
    }


    // The body paint of a vehicle on show: the car paint with its usual layers (flakes and clear
    // coat, the coat a little stronger), the decals' bands ready for the paint editor, in the
    // vehicle's own colour.
    engine::MaterialRef carPaint(glm::vec4 color) {
        auto paint = std::make_shared<engine::Material>(engine::kCarPaintShader);
        engine::enableDefaultCarPaintLayers(*paint);
        paint->setColor("_Color", color);
        paint->setFloat("_ReflectionStrength", values.coatStrength);
        if (!livery) livery = liveryMask(values.liveryBands, values.liveryWidth);
        paint->setTexture("_DecalMask", livery);
        return paint;
    }

    static engine::TextureRef liveryMask(int bands, float width) {
        auto mask = std::make_shared<engine::Texture>();
        mask->name = "livery";
        mask->width = mask->height = 128;
        mask->repeat = true;
        mask->pixels.assign(static_cast<size_t>(mask->width) * mask->height * 4, 0);
        auto inBand = [&](float t, float from, float to) {
            const float f = t * static_cast<float>(bands) - std::floor(t * static_cast<float>(bands));
            return f >= from && f < to;
        };
        for (int y = 0; y < mask->height; ++y)
            for (int x = 0; x < mask->width; ++x) {
                const float u = (x + 0.5f) / mask->width, w = (y + 0.5f) / mask->height;
                uint8_t* p = &mask->pixels[(static_cast<size_t>(y) * mask->width + x) * 4];
                const float along = 0.5f * (u + w), across = 0.5f * (u - w + 1);
                p[0] = inBand(along, 0, width) ? 255 : 0;                                   // decal 1
                p[1] = inBand(along, width + 0.04f, width + 0.04f + width * 0.25f) ? 255 : 0;  // decal 2
                p[2] = inBand(across, 0.5f, 0.5f + width * 0.5f) ? 255 : 0;                  // decal 3
                p[3] = 0;                                                                    // decal 4: none
            }
        return mask;
    }

    // What a tap in the paint studio can pick to orbit: the body ("Tap", at its middle) and each
    // wheel ("TapWheel0".."3", at its hub). On the layer and with the tag the studio camera's taps
    // look for; only the vehicle on show is in the physics world.
    void tappableParts(GameObject& holder, GameObject& model, const VehicleDescription& v) {
        glm::vec3 low(1e9f), high(-1e9f);
        for (const char* part : {"Body", "Details"})
            if (Transform* t = model.transform().find(part))
                if (auto* renderer = t->gameObject().getComponent<engine::MeshRenderer>(); renderer && renderer->mesh) {
                    low = glm::min(low, renderer->mesh->boundsMin);
                    high = glm::max(high, renderer->mesh->boundsMax);
                }
        if (low.x > high.x) {
            low = -0.5f * glm::vec3(v.width, v.height, v.length);
            high = -low;
        }
        const glm::vec3 lift = model.transform().localPosition();
        GameObject* body = scene.createObject("Tap", &holder.transform());
        body->transform().setLocalPosition(lift + 0.5f * (low + high));
        body->addComponent<engine::BoxCollider>()->size = high - low;
        body->tag = "Player";
        body->layer = kTapLayer;
        int n = 0;
        for (const char* axle : {"WheelFront", "WheelBack"}) {
            Transform* a = model.transform().find(axle);
            if (!a) continue;
            for (float side : {-0.5f * v.track, 0.5f * v.track}) {
                GameObject* wheel = scene.createObject("TapWheel" + std::to_string(n++), &holder.transform());
                wheel->transform().setLocalPosition(lift + a->localPosition() + glm::vec3(side, 0, 0));
                wheel->addComponent<engine::SphereCollider>()->radius = v.wheelRadius * 1.15f;
                wheel->tag = "Player";
                wheel->layer = kTapLayer;
            }
        }
    }

    // Two light columns behind the turntable. When one stands between the studio camera and the
    // vehicle it fades until the view is clear again.
    void buildColumns(Transform& r) {
        const GarageValues& v = values;
        for (int i = 0; i < 2; ++i) {
            GameObject* column = scene.createObject("Column" + std::to_string(i), &r);
            column->transform().setLocalPosition(i == 0 ? v.columnSpot : glm::vec3(-v.columnSpot.x, v.columnSpot.y, v.columnSpot.z));
            column->tag = "obstacle";
            auto metal = plainMaterial(v.columnColor, 0.8f);
            metal->setFloat("_Transparency", 1);
            auto post = std::make_shared<engine::Mesh>();
            post->append(*engine::Mesh::cylinder(v.columnRadius, v.columnHeight, 24),
                         glm::translate(glm::mat4(1), glm::vec3(0, v.columnHeight / 2, 0)));
            column->addComponent<engine::MeshRenderer>(post, metal);
            auto glow = plainMaterial(v.columnLampColor, 1);
            glow->enableKeyword("EMISSION");
            glow->setColor("_EmissionColor", glm::vec4(v.columnLampColor, 1));
            GameObject* lamp = scene.createObject("Lamp", &column->transform());
            lamp->transform().setLocalPosition({0, v.columnHeight + 0.05f, 0});
            lamp->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(v.columnRadius * 1.3f, 0.12f, 24), glow);
            auto* shape = column->addComponent<engine::BoxCollider>();
            shape->size = {v.columnRadius * 2.5f, v.columnHeight + 0.1f, v.columnRadius * 2.5f};
            shape->center = {0, (v.columnHeight + 0.1f) / 2, 0};
            column->addComponent<FadingLook>();
        }
    }

    // The paint studio's two cameras on the garage camera: the studio orbit (off until the studio
    // opens) and the editor's section camera, with the switch between them and the showroom orbit.
    void buildStudioCameras(GameObject& cameraObject) {
        PaintStudio& st = *studio;
        MyCamera* studioOrbit = st.studioOrbit = cameraObject.addComponent<MyCamera>();
        CamRotation& o = studioOrbit->Rotation;
        const GarageValues& v = values;
        o.Enable = false;
        o.useCurrentLoc = false;
        o.RoationMinMax = v.studioView;
        o.averageDistance = v.studioDistance;
        o.DistanceMinMax = v.studioDistanceRange;
        o.YLimit = v.studioPitchRange;
        o.targetOffset = {0, 0, 0};  // the tapped parts sit where the camera should look
        o.idleWait = v.studioIdleWait;
        o.idleSpeed = v.studioIdleSpeed;
        o.Frame = everyFrameOptions::PerFrame;  // the camera moves with the frames it is drawn in
        studioOrbit->RaysCaster.layer = kNoTapLayer;  // until the studio opens
        studioOrbit->RaysCaster.Frame = everyFrameOptions::PerFrame;  // never misses a click

        GameObject* lookAt = scene.createObject("EditorLookAt");
        FramingOffset* editorFraming = st.editorFraming = lookAt->addComponent<FramingOffset>();
        editorFraming->shift = v.sectionShift;  // the vehicle left of the editor panel
        CameraDrag* sectionCamera = st.sectionCamera = cameraObject.addComponent<CameraDrag>();
        sectionCamera->TargetLookAt = lookAt;
        sectionCamera->Distance = v.sectionDistance;
        sectionCamera->DistanceMin = v.sectionDistanceMin;
        sectionCamera->DistanceMax = v.sectionDistanceMax;
        sectionCamera->setEnabled(false);

        GarageCameras* cameras = st.cameras = cameraObject.addComponent<GarageCameras>();
        cameras->showroom = cameraRotate;
        cameras->editor = sectionCamera;
    }

    void buildPaintStudio() {
        PaintStudio& st = *studio;
        st.garage = garage;
        st.studioPanel = ui::createRect(canvas, "PaintStudioPanel", Place::fill());
        Transform& p = st.studioPanel->transform();
        menu::gradientTitle(menu::label(p, "Title", "garage.paint_editor", Place::at({0.5f, 1}, {0, -36}, {560, 80}), TextRole::Title))->font =
            style.boldFont;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([s = studio] { s->close(); });
        const PaintEditorContent content = PaintEditorContent::load(engine::Engine::current().assetsFolder());
        st.editor = buildPaintEditor(*st.studioPanel, p, content, *carPaint(glm::vec4(1)));
        // The settings button: the editor's pages look at their sections; closed, the studio orbit
        // flies back in.
        st.editor.settingsButton->onClick.addListener([s = studio] {
            const bool open = s->editor.canvas->activeSelf();
            s->useCamera(open ? GarageCameras::Driver::Editor : GarageCameras::Driver::Studio);
            if (!open) return;
            s->sectionView(s->shownPage());
            // The first time the section camera is switched on it starts at its main view, after
            // this: the page's view is set again once it has.
            s->sectionCamera->startSequence(sectionViewSoon(s));
        });
        for (int i = 0; i < static_cast<int>(st.editor.tabs.size()); ++i)
            st.editor.tabs[static_cast<size_t>(i)]->onClick.addListener([s = studio, i] { s->sectionView(i); });
        // A finish puts a new material on the body: the garage's own paint follows it from then on.
        for (Buttons* finish : st.editor.finishes)
            finish->gameObject().getComponent<Button>()->onClick.addListener([s = studio] {
                VehicleInfo* info = s->garage->currentVehicleInfo();
                GameObject* body = s->currentPart("Body");
                if (!info || !body) return;
                // After the finish's own click has put its material on (it listens after this).
                info->startSequence(followBodyMaterial(info, body));
            });
        st.studioPanel->setActive(false);
    }


    // Greys a buy button while its price is out of reach.
    void addPriceLook(Button* button, engine::Text* price) {
        auto* look = button->gameObject().addComponent<PriceLook>();
        look->look = button->gameObject().getComponent<Image>();
        look->price = price;
    }

    // A filled bar: a track and its "Fill" child.
    Image* bar(Transform& parent, const std::string& name, const Place& place, glm::vec4 color) {
        Image* track = ui::createImage(parent, name, place, style.surface, place.size.y * 0.5f);
        Image* fill = ui::createImage(track->transform(), "Fill", Place::fill(), color, place.size.y * 0.5f);
        fill->fillAmount = 0;
        return fill;
    }

    GameObject* messageDialog(const std::string& name, std::function<void()> close) {
        Image* panel = nullptr;
        GameObject* dialog = menu::dialog(canvas, name, {760, 380}, &panel);
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "not_enough.title", Place::top(80, 24), TextRole::Title))->font = style.boldFont;
        menu::label(p, "Message", "not_enough.message", Place::top(120, 110), TextRole::Body);
        Button* ok = menu::button(p, "Close", "common.close", Place::at({0.5f, 0}, {-170, 36}, {300, 96}), ButtonKind::Secondary);
        ok->onClick.addListener(close);
        keysFor(dialog, ok, close);
        // Coins for a video (the store's gift): each tap shows the request again, which asks for one.
        Button* watch = menu::button(p, "WatchVideo", "common.watch_video", Place::at({0.5f, 0}, {170, 36}, {300, 96}));
        watch->gameObject().getComponent<Image>()->color = menu::kGreen;
        GameObject* request = ui::createRect(watch->transform(), "VideoRequest", Place::fill());
        request->addComponent<ShowRewardedAd>();
        request->setActive(false);
        watch->onClick.addListener([r = engine::Ref<GameObject>(request)] {
            show(r, false);
            show(r, true);
        });
        menu::sameTextSize(*dialog, {ok, watch}, true);
        dialog->setActive(false);
        return dialog;
    }

    void buildDragPanel() {
        // Invisible, under the panels: a drag anywhere else on the screen turns the camera.
        Image* drag = ui::createImage(canvas, "CameraDragPanel", Place::fill(), {0, 0, 0, 0});
        auto* area = drag->gameObject().addComponent<engine::DragArea>();
        CameraRotate* orbit = cameraRotate;
        area->onBeginDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnBeginDrag(); });
        area->onDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnDrag(); });
        // In the paint editor the same drags circle the section camera.
        area->onDragEvent.addListener([sections = studio->sectionCamera](const engine::PointerEventData&) {
            if (sections->isActiveAndEnabled()) sections->OnDrag();
        });
        area->onEndDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnEndrag(); });
        garage->cameraDragPanel = &drag->gameObject();
        drag->gameObject().setActive(false);
    }

    void buildSelectionPanel() {
        GameObject* panel = ui::createRect(canvas, "VehicleSelectionPanel", Place::fill());
        parts.vehiclePanel = panel;
        selection = panel->addComponent<VehicleSelection>();
        Transform& p = panel->transform();
        engine::Text* title = menu::gradientTitle(menu::label(p, "Title", "vehicles.title", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title));
        title->font = style.boldFont;
        auto* s = selection;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->Back(); });
        Button* prev = ui::createButton(p, "Previous", "\u25C0", Place::at({0, 0.5f}, {40, 0}, {110, 130}), ButtonKind::Secondary);
        prev->onClick.addListener([s] { s->Previous(); });
        selection->prevButton = &prev->gameObject();
        Button* next = ui::createButton(p, "Next", "\u25B6", Place::at({1, 0.5f}, {-40, 0}, {110, 130}), ButtonKind::Secondary);
        next->onClick.addListener([s] { s->Next(); });
        selection->nextButton = &next->gameObject();

        Button* select = menu::button(p, "Continue", "vehicles.select", Place::at({0.5f, 0}, {0, 50}, {420, 110}));
        select->gameObject().getComponent<Image>()->color = menu::kGreen;
        select->onClick.addListener([s] { s->Continue(); });
        selection->selectButton = &select->gameObject();

        Button* buy = menu::button(p, "Buy", "vehicles.buy", Place::at({0.5f, 0}, {0, 50}, {420, 110}));
        buy->gameObject().getComponent<Image>()->color = menu::kOrange;
        buy->onClick.addListener([s] { s->BuyVehicle(); });
        selection->buyButton = &buy->gameObject();
        // The price tag over the buy button, hidden with it.
        Image* tag = ui::createImage(buy->transform(), "PriceTag", Place::at({0.5f, 1}, {0, 76}, {260, 64}),
                                     {0.05f, 0.07f, 0.12f, 0.85f}, 32);
        tag->raycastTarget = false;
        menu::coinIcon(tag->transform(), "Coin", Place::at({0, 0.5f}, {12, 0}, {44, 44}));
        engine::Text* price = ui::createLabel(tag->transform(), "Price", "0", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-70, 0}},
                                              TextRole::Heading);
        price->color = menu::kGold;
        price->font = style.boldFont;
        selection->priceText = price;
        addPriceLook(buy, price);

        Button* upgrades = menu::button(p, "Upgrades", "garage.upgrades", Place::at({0, 0}, {40, 50}, {300, 100}), ButtonKind::Secondary);
        upgrades->onClick.addListener([g = garage] { g->OpenUpgradesPanel(); });
        selection->upgradesButton = &upgrades->gameObject();
        Button* customize = menu::button(p, "Customize", "garage.customize", Place::at({1, 0}, {-40, 50}, {300, 100}),
                                         ButtonKind::Secondary);
        customize->onClick.addListener([g = garage] { g->OpenMainCustomizationPanel(); });
        selection->customizationButton = &customize->gameObject();
        menu::sameTextSize(*panel, {upgrades, customize});
        menu::button(p, "Store", "store.title", Place::at({1, 1}, {-24, -120}, {230, 72}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->OpenStore(); });
        keysFor(panel, select, [s] { s->Back(); }, buy);
        garage->previousPanel = panel;
    }

    void buildSpecsBar() {
        Image* panel = ui::createPanel(canvas, "SpecsBar", Place::at({0, 0.5f}, {166, 40}, {260, 250}));
        Transform& p = panel->transform();
        struct Row {
            const char* name;
            const char* key;
            engine::Ref<Image>& fill;
            glm::vec4 color;
        };
        const Row rows[] = {{"Speed", "specs.speed", garage->speedFillBar, menu::kOrange},
                            {"Brake", "specs.brake", garage->brakeFillBar, menu::kGreen},
                            {"Handling", "specs.handling", garage->handlingFillBar, style.accent}};
        for (int i = 0; i < 3; ++i) {
            const float y = -24 - i * 74.0f;
            menu::label(p, std::string(rows[i].name) + "Label", rows[i].key, Place::at({0, 1}, {24, y}, {212, 34}),
                        TextRole::Caption, TextAnchor::MiddleLeft)
                ->color = style.textMuted;
            rows[i].fill = bar(p, rows[i].name, Place::at({0, 1}, {24, y - 36}, {212, 20}), rows[i].color);
        }
        garage->specsBar = &panel->gameObject();
        panel->gameObject().setActive(false);
    }

    void buildUpgradesPanel() {
        Image* panel = ui::createPanel(canvas, "UpgradesPanel", Place::at({1, 0.5f}, {-24, -20}, {520, 600}));
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "garage.upgrades", Place::at({0.5f, 1}, {85, -16}, {320, 70}), TextRole::Title))->font =
            style.boldFont;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {16, -16}, {170, 72}), ButtonKind::Secondary)
            ->onClick.addListener([g = garage] { g->CloseUpgradesPanel(); });
        CustomizationManager* g = garage;
        Button* firstUpgrade = nullptr;
        struct Row {
            const char* name;
            const char* key;
            engine::Ref<engine::Text>& level;
            engine::Ref<engine::Text>& price;
            engine::Ref<Image>& levelBar;
            engine::Ref<engine::UiAnimator>& animator;
            std::function<void()> buy;
        };
        const Row rows[] = {
            {"Engine", "upgrade.engine", g->engineLevelText, g->enginePriceText, g->engineLevelFillBar, g->engineAnimator,
             [g] { g->UpgradeEngine(); }},
            {"Turbo", "upgrade.turbo", g->turboLevelText, g->turboPriceText, g->turboLevelFillBar, g->turboAnimator,
             [g] { g->UpgradeTurbo(); }},
            {"Tires", "upgrade.tires", g->tiresLevelText, g->tiresPriceText, g->tiresLevelFillBar, g->wheelsAnimator,
             [g] { g->UpgradeTires(); }},
            {"Transmission", "upgrade.transmission", g->transmissionLevelText, g->transmissionPriceText,
             g->transmissionLevelFillBar, g->transmissionAnimator, [g] { g->UpgradeTransmission(); }},
            {"Nitro", "upgrade.nitro", g->nitroLevelText, g->nitroPriceText, g->nitroLevelFillBar, g->nitroAnimator,
             [g] { g->UpgradeNitro(); }},
        };
        for (int i = 0; i < 5; ++i) {
            const Row& row = rows[i];
            Image* r = ui::createImage(p, row.name, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -110.0f - i * 96}, {-32, 86}},
                                       style.surface, style.smallCornerRadius);
            Transform& rt = r->transform();
            // The name across the top; below it the level bar and "level / top level" beside it.
            engine::Text* name =
                menu::label(rt, "Name", row.key, Place::at({0, 1}, {16, -4}, {280, 40}), TextRole::Heading, TextAnchor::MiddleLeft);
            name->font = style.boldFont;
            name->bestFit = true;
            name->wrap = false;
            name->minFontSize = style.captionSize * 0.75f;
            engine::Text* level = ui::createLabel(rt, "Level", "1", Place::at({0, 0}, {206, 5}, {90, 36}), TextRole::Caption,
                                                  TextAnchor::MiddleRight);
            level->color = menu::kGold;
            level->bestFit = true;
            level->wrap = false;
            row.level = level;
            row.levelBar = bar(rt, "LevelBar", Place::at({0, 0}, {16, 14}, {180, 18}), menu::kGold);
            Button* buy = ui::createButton(rt, "Upgrade", "", Place::at({1, 0.5f}, {-12, 0}, {176, 70}));
            buy->gameObject().getComponent<Image>()->color = menu::kGreen;
            buy->onClick.addListener(row.buy);
            if (!firstUpgrade) firstUpgrade = buy;
            // The button's caption is the price of the next level (or "Max").
            auto* caption = buy->transform().children().front()->gameObject().getComponent<engine::Text>();
            menu::coinIcon(buy->transform(), "Coin", Place::at({0, 0.5f}, {10, 0}, {40, 40}));
            engine::Text* price = ui::createLabel(buy->transform(), "Price", "", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {24, 0}, {-60, 0}},
                                                  TextRole::Heading);
            price->font = style.boldFont;
            if (caption) caption->gameObject().setActive(false);
            row.price = price;
            addPriceLook(buy, price);
            auto* animator = r->gameObject().addComponent<engine::UiAnimator>();
            animator->addTrigger("anim", {engine::UiTween::scalePop(1.06f, 0.3f)});
            row.animator = animator;
        }
        keysFor(&panel->gameObject(), firstUpgrade, [g] { g->CloseUpgradesPanel(); });
        garage->upgradesPanel = &panel->gameObject();
        panel->gameObject().setActive(false);
    }

    void buildMainCustomizationPanel() {
        GameObject* panel = ui::createRect(canvas, "MainCustomizationPanel", Place::fill());
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "garage.customize", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title))->font =
            style.boldFont;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([g = garage] { g->CloseMainCustomizationPanel(); });
        Button* rims = menu::button(p, "Rims", "garage.rims", Place::at({0.5f, 0}, {-340, 50}, {300, 100}));
        rims->onClick.addListener([g = garage] { g->OpenRimsPanel(); });
        keysFor(panel, rims, [g = garage] { g->CloseMainCustomizationPanel(); });
        Button* paint = menu::button(p, "Paint", "garage.paint", Place::at({0.5f, 0}, {0, 50}, {300, 100}));
        paint->onClick.addListener([g = garage] { g->OpenBodyPaintPanel(0); });
        Button* editor = menu::button(p, "PaintEditor", "garage.paint_editor", Place::at({0.5f, 0}, {340, 50}, {300, 100}));
        editor->onClick.addListener([s = studio] { s->open(); });
        menu::sameTextSize(*panel, {rims, paint, editor}, true);
        garage->mainCustomizationPanel = panel;
        panel->setActive(false);
    }

    // The paid-change question of a look panel: "Yes" applies, "No" closes it.
    GameObject* confirmation(Transform& parent, int cost, std::function<void()> yes, std::function<void()> no) {
        Image* box = nullptr;
        GameObject* dialog = menu::dialog(parent, "ConfirmationPanel", {700, 420}, &box);
        Transform& p = box->transform();
        menu::gradientTitle(menu::label(p, "Title", "garage.confirm_title", Place::top(80, 20), TextRole::Title))->font = style.boldFont;
        engine::Text* message = menu::label(p, "Message", "garage.confirm_message", Place::top(70, 100), TextRole::Body);
        message->bestFit = true;
        message->minFontSize = style.captionSize;
        // The price on a line of its own, clear of the question above and the buttons below.
        menu::coinIcon(p, "Coin", Place::center({48, 48}, {-60, -22}));
        engine::Text* price =
            ui::createLabel(p, "Price", std::to_string(cost), Place::center({200, 60}, {40, -22}), TextRole::Heading);
        price->color = menu::kGold;
        Button* apply = menu::button(p, "Yes", "garage.apply", Place::at({0.5f, 0}, {-150, 32}, {260, 96}));
        apply->onClick.addListener(std::move(yes));
        Button* keep = menu::button(p, "No", "common.no", Place::at({0.5f, 0}, {150, 32}, {260, 96}), ButtonKind::Secondary);
        keep->onClick.addListener(no);
        menu::sameTextSize(*dialog, {apply, keep});
        keysFor(dialog, apply, no);
        dialog->setActive(false);
        return dialog;
    }

    // Back, Apply (which asks first) and the panel's confirmation.
    template <class Panel>
    void lookPanelButtons(Transform& p, Panel* panel) {
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([panel] { panel->Back(); });
        Button* apply = menu::button(p, "Apply", "garage.apply", Place::at({0.5f, 0}, {0, 50}, {360, 104}));
        apply->gameObject().getComponent<Image>()->color = menu::kGreen;
        // The price on the button, before the question: "Apply  (coin) 1000".
        if (auto* caption = apply->transform().find("Label")->gameObject().getComponent<engine::RectTransform>()) {
            caption->anchorMax = {0.56f, 1};
        }
        menu::coinIcon(apply->transform(), "Coin", Place{{0.56f, 0.5f}, {0.56f, 0.5f}, {0, 0.5f}, {4, 0}, {40, 40}});
        engine::Text* cost = ui::createLabel(apply->transform(), "Price", std::to_string(panel->upgradeCost),
                                             Place{{0.56f, 0}, {1, 1}, {0, 0.5f}, {52, 0}, {-64, 0}}, TextRole::Heading,
                                             TextAnchor::MiddleLeft);
        cost->font = style.boldFont;
        cost->color = menu::kGold;
        cost->bestFit = true;
        cost->wrap = false;
        addPriceLook(apply, cost);
        apply->onClick.addListener([panel] {
            if (panel->confirmationPanel) panel->confirmationPanel->setActive(true);
        });
        // Made last, so the question covers the panel's buttons.
        panel->confirmationPanel = confirmation(p, panel->upgradeCost, [panel] { panel->ApplyChanges(); },
                                                [panel] { panel->CloseConfirmationPanel(); });
        keysFor(&panel->gameObject(), apply, [panel] { panel->Back(); });
    }

    void buildRimsPanel() {
        GameObject* object = ui::createRect(canvas, "RimsPanel", Place::fill());
        Transform& p = object->transform();
        auto* rims = object->addComponent<RimsPanel>();
        menu::gradientTitle(menu::label(p, "Title", "garage.rims", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title))->font = style.boldFont;
        ui::createButton(p, "Previous", "\u25C0", Place::at({0, 0.5f}, {40, 0}, {110, 130}), ButtonKind::Secondary)
            ->onClick.addListener([rims] { rims->Previous(); });
        ui::createButton(p, "Next", "\u25B6", Place::at({1, 0.5f}, {-40, 0}, {110, 130}), ButtonKind::Secondary)
            ->onClick.addListener([rims] { rims->Next(); });
        lookPanelButtons(p, rims);
        garage->rimsPanel = object;
        object->setActive(false);
    }

    // The picker's widgets, all through the picker's operations: a preview and the hex field,
    // the saturation/value box beside red/green/blue or hue/saturation/value sliders (one set at
    // a time, swapped by the toggle), and preset swatches.
    void buildColorPicker(Transform& parent, ColorPickerHSV* picker) {
        Image* box = ui::createPanel(parent, "ColorPicker", Place::at({1, 0.5f}, {-24, 10}, {480, 400}));
        Transform& p = box->transform();
        GameObject* header = ui::createRect(p, "Header", Place::top(56, 14));
        Image* preview = ui::createImage(header->transform(), "Preview", Place::at({0, 0.5f}, {16, 0}, {110, 56}), glm::vec4(1), 12);
        preview->raycastTarget = false;
        picker->setup.header = header;
        picker->setup.colorPreview = &preview->gameObject();
        picker->onValueChanged.subscribe([preview](glm::vec4 c) { preview->color = c; });
        Button* toggle = ui::createButton(p, "Toggle", "RGB", Place::at({1, 1}, {-16, -14}, {110, 56}), ButtonKind::Secondary);
        toggle->onClick.addListener([picker] { picker->ToggleColorSliders(); });
        picker->setup.colorToggleButton = &toggle->gameObject();
        picker->setup.sliderToggleButtonText = toggle->transform().children().front()->gameObject().getComponent<engine::Text>();

        buildColorBox(p, picker);
        struct Group {
            const char* name;
            ColorValues values[3];
            const char* labels[3];
        };
        const Group groups[] = {{"RGBSliders", {ColorValues::R, ColorValues::G, ColorValues::B}, {"R", "G", "B"}},
                                {"HSVSliders", {ColorValues::Hue, ColorValues::Saturation, ColorValues::Value}, {"H", "S", "V"}}};
        for (const Group& g : groups) {
            // Right of the colour box, to the panel's edge.
            GameObject* group = ui::createRect(p, g.name, Place{{0, 1}, {1, 1}, {0.5f, 1}, {108, -86}, {-248, 200}});
            for (int i = 0; i < 3; ++i) {
                const float y = -6 - i * 66.0f;
                ui::createLabel(group->transform(), std::string(g.labels[i]) + "Label", g.labels[i],
                                Place::at({0, 1}, {0, y}, {36, 56}), TextRole::Heading);
                engine::Slider* slider = ui::createSlider(group->transform(), g.labels[i], Place::at({0, 1}, {42, y}, {186, 56}), 0, 1,
                                                          picker->GetValue(g.values[i]));
                const ColorValues type = g.values[i];
                slider->onValueChanged.addListener([picker, type](float v) { picker->AssignColor(type, v); });
                picker->onValueChanged.subscribe(
                    [picker, slider, type](glm::vec4) { slider->setValueWithoutNotify(picker->GetValue(type)); });
            }
            (std::string(g.name) == "RGBSliders" ? picker->setup.rgbSliders : picker->setup.hsvSliders) = group;
        }

        const glm::vec4 presets[] = {{0.9f, 0.1f, 0.1f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.85f, 0.15f, 1}, {0.15f, 0.7f, 0.3f, 1},
                                     {0.15f, 0.4f, 0.95f, 1}, {0.6f, 0.2f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1}};
        for (int i = 0; i < 8; ++i) {
            Button* swatch = ui::createButton(p, "Preset" + std::to_string(i), "", Place::at({0, 0}, {16 + i * 56.0f, 20}, {50, 50}));
            swatch->gameObject().getComponent<Image>()->color = presets[i];
            swatch->onClick.addListener([picker, c = presets[i]] { picker->AssignColor(c); });
        }
        // Made last, so that its key pad covers the rest of the picker.
        buildHexField(header->transform(), p, picker);
    }

    // A white-to-hue layer under a clear-to-black one: across is saturation, up is value.
    void buildColorBox(Transform& p, ColorPickerHSV* picker) {
        Image* layer = ui::createImage(p, "ColorBox", Place::at({0, 1}, {16, -86}, {200, 200}), glm::vec4(1));
        auto* hue = layer->gameObject().addComponent<GradientTint>();
        Image* shade = ui::createImage(layer->transform(), "Shade", Place::fill(), glm::vec4(1));
        shade->raycastTarget = false;
        auto* dark = shade->gameObject().addComponent<GradientTint>();
        dark->vertical = true;
        dark->from = {0, 0, 0, 1};
        dark->to = {0, 0, 0, 0};
        // A white ring with a dark rim, readable on every colour.
        Image* marker = ui::createImage(layer->transform(), "Marker", Place::center({26, 26}), {0.05f, 0.05f, 0.08f, 1}, 13);
        marker->raycastTarget = false;
        Image* ring = ui::createImage(marker->transform(), "Ring", Place::center({20, 20}), glm::vec4(1), 10);
        ring->raycastTarget = false;
        Image* hole = ui::createImage(ring->transform(), "Hole", Place::center({10, 10}), {0.05f, 0.05f, 0.08f, 1}, 5);
        hole->raycastTarget = false;
        auto* colorBox = layer->gameObject().addComponent<ColorBox>();
        colorBox->picker = picker;
        colorBox->hueLayer = hue;
        colorBox->marker = marker->gameObject().getComponent<engine::RectTransform>();
        picker->setup.colorBox = &layer->gameObject();
    }

    // The "#RRGGBB" field in the header; tapping it opens the key pad over the picker.
    void buildHexField(Transform& header, Transform& p, ColorPickerHSV* picker) {
        Button* field = ui::createButton(header, "Hex", "#FFFFFF", Place::at({0, 0.5f}, {138, 0}, {196, 56}), ButtonKind::Secondary);
        picker->setup.colorCode = &field->gameObject();
        auto* hex = field->gameObject().addComponent<HexColorField>();
        hex->picker = picker;
        hex->label = field->transform().children().front()->gameObject().getComponent<engine::Text>();
        field->onClick.addListener([hex] {
            if (hex->entering()) hex->Cancel();
            else hex->Open();
        });

        Image* pad = ui::createImage(p, "HexPad", Place::at({0.5f, 0}, {0, 8}, {464, 318}), style.panel, style.smallCornerRadius);
        Transform& k = pad->transform();
        const std::string digits = "0123456789ABCDEF";
        auto key = [&](const std::string& name, const std::string& caption, int column, int row, float width) {
            return ui::createButton(k, name, caption, Place::at({0, 1}, {8 + column * 76.0f, -8 - row * 76.0f}, {width, 68}),
                                    ButtonKind::Secondary);
        };
        for (int i = 0; i < 16; ++i) {
            const char d = digits[static_cast<size_t>(i)];
            key(std::string("Key") + d, std::string(1, d), i % 6, i / 6, 70)->onClick.addListener([hex, d] { hex->Type(d); });
        }
        key("Erase", "\u2190", 4, 2, 146)->onClick.addListener([hex] { hex->Erase(); });
        auto wide = [&](const std::string& name, const std::string& textKey, int column, ButtonKind kind) {
            return menu::button(k, name, textKey, Place::at({0, 1}, {8 + column * 76.0f, -8 - 3 * 76.0f}, {222, 68}), kind);
        };
        wide("Cancel", "common.close", 0, ButtonKind::Secondary)->onClick.addListener([hex] { hex->Cancel(); });
        Button* ok = wide("OK", "common.ok", 3, ButtonKind::Primary);
        ok->gameObject().getComponent<Image>()->color = menu::kGreen;
        ok->onClick.addListener([hex] { hex->Submit(); });
        hex->keyPad = &pad->gameObject();
    }

    void buildBodyPaintPanel() {
        GameObject* object = ui::createRect(canvas, "BodyPaintPanel", Place::fill());
        Transform& p = object->transform();
        auto* paint = object->addComponent<BodyPaintPanel>();
        menu::gradientTitle(menu::label(p, "Title", "garage.body_paint", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title))->font =
            style.boldFont;
        // The picker's model lives on the garage, awake from the start: its first colour is set
        // before the panel first listens, so opening the panel does not repaint the body.
        auto* picker = garage->gameObject().addComponent<ColorPickerHSV>();
        paint->colorPicker = picker;
        buildColorPicker(p, picker);
        lookPanelButtons(p, paint);
        garage->bodyPaintPanel = object;
        object->setActive(false);
    }

    GarageParts build() {
        buildDisplay();
        buildDragPanel();
        buildSelectionPanel();
        for (VehicleInfo* info : garage->vehiclesInfo) selection->bikes.push_back(&info->gameObject());
        for (const VehicleSpecs& stats : garage->vehicleSpecification.vehicleSpecs) selection->prices.push_back(stats.price);
        selection->activePos = activePos;
        buildSpecsBar();
        selection->specsBar = garage->specsBar;
        buildUpgradesPanel();
        buildMainCustomizationPanel();
        buildRimsPanel();
        buildBodyPaintPanel();
        buildPaintStudio();
        selection->notEnoughCashPanel = messageDialog("NotEnoughCashPanel", [s = selection] { s->CloseNotEnoughCashPanel(); });
        garage->notEnoughCoinsPanel =
            messageDialog("NotEnoughCoinsPanel", [g = garage] { g->CloseNotEnoughCoinsPanel(); });
        parts.garage = garage;
        parts.selection = selection;
        parts.vehiclePanel->setActive(false);
        return parts;
    }
};

}  // namespace

GarageParts buildGarage(engine::Scene& scene, engine::Transform& canvas) {
    SceneValues file = SceneValues::load(engine::Engine::current().assetsFolder(), "garage");
    const GarageValues values = GarageValues::read(file);
    return GarageBuilder{scene, canvas, values}.build();
}

}  // namespace skyway
