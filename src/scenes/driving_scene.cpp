// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/driving_scene.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_effects.h"
#include "engine/scene/game_object.h"
#include "engine/ui/navigation.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/sound_manager.h"
#include "src/core/static_objects.h"
#include "src/gameplay/drive_pads.h"
#include "src/gameplay/finish_show.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/keyboard_drive_buttons.h"
#include "src/gameplay/level_file.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/m_car_controller.h"
#include "src/gameplay/screenshot_taker.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/gameplay/stress_receiver.h"
#include "src/gameplay/testing_script.h"
#include "src/localization/localized_text.h"
#include "src/replay/ghost_car.h"
#include "src/replay/replay_controls.h"
#include "src/replay/replay_player.h"
#include "src/replay/run_recorder.h"
#include "src/replay/run_store.h"
#include "src/scenes/driven_vehicle.h"
#include "src/scenes/scene_values.h"
#include "src/ui/menu_look.h"
#include "src/ui/rate_us.h"

namespace skyway {

namespace {

namespace ui = engine::ui;
using ui::Place;

// What a designer tunes in the driving scene (assets/scenes/driving.json); the defaults are the
// scene as it looks without the file.
struct DrivingSceneValues {
    // The world: a sky with a high sun, soft blue ambient, a haze that hides the far edges of the course.
    struct World {
        glm::vec4 ambientSkyColor{0.66f, 0.78f, 0.94f, 1}, ambientGroundColor{0.5f, 0.5f, 0.55f, 1};
        float ambientIntensity = 0.8f;
        glm::vec4 fogColor{0.85f, 0.92f, 0.98f, 1};
        float fogStart = 60, fogEnd = 320;
        glm::vec3 sunAngles{50, -30, 0};
        float shadowDistance = 60;
    } world;
    struct Vehicle {
        // Our vehicles face +Z with +X to their right; a positive x torque tips the nose down, so
        // the pitch push that levels them takes a positive force.
        float levellingForce = 500;
    } vehicle;
    // The gates: an arch over the road (two posts and a beam) in each gate's colour.
    struct Markers {
        glm::vec4 startGateColor{0.2f, 0.6f, 1, 1}, finishGateColor{1, 0.85f, 0.2f, 1};
        float archHalfWidth = 7;
        glm::vec3 postSize{0.8f, 6, 0.8f};
        float beamHeight = 6.4f;
        glm::vec3 beamSize{15, 1, 0.8f};
        glm::vec3 startCameraShots[3] = {{-8, 3, -10}, {8, 2, 6}, {0, 6, 14}};
        glm::vec3 finishLinePosition{0, 2, 0}, finishLineSize{14, 4, 1};
        glm::vec3 podiumPosition{0, 0.6f, 8};  // where the vehicle is put on show
        float podiumRadius = 3, podiumHeight = 0.6f;
        glm::vec3 podiumColor{0.9f, 0.9f, 0.95f};
        glm::vec3 finishCameraPosition{-4, 2.5f, 16};
        glm::vec3 riderSpot{2.2f, 0.6f, 9};
    } markers;
    struct Camera {
        float fieldOfView = 65, farClip = 1500;
        glm::vec4 skyZenith{0.25f, 0.56f, 0.91f, 1}, skyHorizon{0.85f, 0.92f, 0.98f, 1}, skyGround{0.78f, 0.85f, 0.9f, 1};
    } camera;
    // The heads-up display on the 1280×720 canvas.
    struct Hud {
        struct Label {
            Place place;
            float fontSize;
        };
        float timerHeight = 84, timerMargin = 16, timerFontSize = 60;
        Label coins{Place::at({1, 1}, {-32, -24}, {300, 72}), 44};
        float coinIconGap = 10;  // the coin icon right of the count, as tall as the count's font
        // The gauge at the bottom middle: a speed icon, the speed over its unit, the gear in a chip
        // (places inside the gauge).
        Place gauge = Place::at({0.5f, 0}, {0, 24}, {380, 124});
        glm::vec4 gaugeColor{0.08f, 0.1f, 0.14f, 0.7f}, gearChipColor{1, 0.78f, 0.18f, 1}, gearColor{0.08f, 0.1f, 0.14f, 1};
        float gaugeCornerRadius = 40;
        Place speedIcon = Place::at({0, 0.5f}, {18, 0}, {50, 50});
        Label speed{Place::at({0, 0.5f}, {76, 10}, {170, 84}), 68};
        Label speedUnit{Place::at({0, 0}, {76, 8}, {170, 28}), 22};
        Place gearChip = Place::at({1, 0.5f}, {-16, 0}, {100, 100});
        Label gear{Place::at({0.5f, 0.5f}, {0, 8}, {80, 64}), 54};
        Label gearCaption{Place::at({0.5f, 0}, {0, 12}, {80, 22}), 17};
        float padIconInset = 34;  // the icon on a drive pad, in from the pad's edges
        Place pauseButton = Place::at({0, 1}, {24, -24}, {104, 96});
        Place resetButton = Place::at({0, 1}, {24, -136}, {160, 96});
        // The drive pads (x, y, width, height, origin bottom left): thumb-sized, in the bottom corners.
        glm::vec4 padColor{0.1f, 0.12f, 0.17f, 0.55f}, padHeldColor{0.35f, 0.45f, 0.6f, 0.75f};
        float padCornerRadius = 28;
        glm::vec4 leftPad{40, 40, 150, 150}, rightPad{210, 40, 150, 150}, brakePad{920, 40, 150, 150},
            racePad{1090, 40, 150, 150}, nitroPad{1090, 210, 150, 150};
        glm::vec4 steeringWheel{60, 40, 300, 300};
        glm::vec4 wheelRimColor{0.92f, 0.94f, 0.98f, 0.8f}, wheelInsideColor{0.1f, 0.12f, 0.17f, 0.9f},
            wheelHubColor{0.92f, 0.94f, 0.98f, 0.9f}, wheelMarkColor{1, 0.85f, 0.2f, 1};
        Place tiltHint = Place::at({0, 0}, {40, 40}, {320, 110});
        // The "+100" pop-ups of picked-up coins, one under the other below the coin count, so quick
        // pick-ups don't pile up on each other.
        int coinPopUps = 3;
        Label coinPopUp{Place::at({1, 1}, {-60, -104}, {180, 54}), 40};
        glm::vec2 coinPopUpStep{0, -58};
        glm::vec4 coinPopUpColor{1, 0.85f, 0.2f, 1};
        glm::vec2 countDownSize{600, 300};
        float countDownFontSize = 220;
        glm::vec4 countDownColor{1, 0.85f, 0.2f, 1};
        // The split against the ghost at each checkpoint, under the timer.
        Label split{Place::at({0.5f, 1}, {0, -104}, {360, 64}), 48};
    } hud;
    // The controls of a watched run: Back and, under it, the replay's name and time on the left (the
    // coins keep their corner), the bar to jump with and the playback buttons below; the speed and
    // gear read-outs move to the right, over the bar's end, clear of the car.
    struct Replay {
        Place backButton = Place::at({0, 1}, {24, -24}, {200, 88});
        Place badge = Place::at({0, 1}, {24, -128}, {300, 88});
        glm::vec4 titleColor{1, 0.3f, 0.3f, 1};
        Place bar = Place::at({0.5f, 0}, {0, 16}, {1200, 196});
        Place gauge = Place::at({1, 0}, {-40, 220}, {380, 124});  // the speed gauge, above the bar
    } replay;
    // The best run's ghost and its splits.
    struct Ghost {
        glm::vec4 color{0.55f, 0.86f, 1.0f, 0.42f}, glow{0.25f, 0.7f, 1.0f, 0.55f}, hiddenColor{0.55f, 0.86f, 1.0f, 0.16f};
        glm::vec4 aheadColor{0.35f, 0.9f, 0.45f, 1}, behindColor{1.0f, 0.42f, 0.35f, 1};
        float splitSeconds = 2.5f;
    } ghost;
    struct Panels {
        glm::vec2 pause{560, 520}, complete{820, 640}, fail{820, 580};
    } panels;

    static DrivingSceneValues read(SceneValues& file);
};

DrivingSceneValues DrivingSceneValues::read(SceneValues& f) {
    DrivingSceneValues v;
    auto& w = v.world;
    w.ambientSkyColor = f.color("world.ambientSkyColor", w.ambientSkyColor);
    w.ambientGroundColor = f.color("world.ambientGroundColor", w.ambientGroundColor);
    w.ambientIntensity = f.number("world.ambientIntensity", w.ambientIntensity, 0, 8);
    w.fogColor = f.color("world.fogColor", w.fogColor);
    w.fogStart = f.number("world.fogStart", w.fogStart, 0, 1e5f);
    w.fogEnd = f.number("world.fogEnd", w.fogEnd, 0, 1e5f);
    if (w.fogEnd <= w.fogStart) {
        engine::Console::error(f.source() + ": world.fogEnd must lie beyond world.fogStart; keeping the default fog");
        w.fogStart = World{}.fogStart;
        w.fogEnd = World{}.fogEnd;
    }
    w.sunAngles = f.triple("world.sunAngles", w.sunAngles, -360, 360);
    w.shadowDistance = f.number("world.shadowDistance", w.shadowDistance, 1, 1e4f);

    v.vehicle.levellingForce = f.number("vehicle.levellingForce", v.vehicle.levellingForce, 0, 1e5f);

    auto& m = v.markers;
    m.startGateColor = f.color("markers.startGateColor", m.startGateColor);
    m.finishGateColor = f.color("markers.finishGateColor", m.finishGateColor);
    m.archHalfWidth = f.number("markers.archHalfWidth", m.archHalfWidth, 0.5f, 100);
    m.postSize = f.triple("markers.postSize", m.postSize, 0.01f, 100);
    m.beamHeight = f.number("markers.beamHeight", m.beamHeight, 0, 100);
    m.beamSize = f.triple("markers.beamSize", m.beamSize, 0.01f, 200);
    for (int i = 0; i < 3; ++i)
        m.startCameraShots[i] = f.triple("markers.startCameraShot" + std::to_string(i + 1), m.startCameraShots[i]);
    m.finishLinePosition = f.triple("markers.finishLinePosition", m.finishLinePosition);
    m.finishLineSize = f.triple("markers.finishLineSize", m.finishLineSize, 0.01f, 1000);
    m.podiumPosition = f.triple("markers.podiumPosition", m.podiumPosition);
    m.podiumRadius = f.number("markers.podiumRadius", m.podiumRadius, 0.1f, 100);
    m.podiumHeight = f.number("markers.podiumHeight", m.podiumHeight, 0.01f, 100);
    m.podiumColor = f.color("markers.podiumColor", m.podiumColor);
    m.finishCameraPosition = f.triple("markers.finishCameraPosition", m.finishCameraPosition);
    m.riderSpot = f.triple("markers.riderSpot", m.riderSpot);

    auto& c = v.camera;
    c.fieldOfView = f.number("camera.fieldOfView", c.fieldOfView, 10, 150);
    c.farClip = f.number("camera.farClip", c.farClip, 10, 1e6f);
    c.skyZenith = f.color("camera.skyZenith", c.skyZenith);
    c.skyHorizon = f.color("camera.skyHorizon", c.skyHorizon);
    c.skyGround = f.color("camera.skyGround", c.skyGround);

    auto& h = v.hud;
    auto label = [&f](const std::string& name, Hud::Label& l) {
        l.place = f.place("hud." + name, l.place);
        l.fontSize = f.number("hud." + name + "FontSize", l.fontSize, 4, 400);
    };
    h.timerHeight = f.number("hud.timerHeight", h.timerHeight, 1, 720);
    h.timerMargin = f.number("hud.timerMargin", h.timerMargin, 0, 720);
    h.timerFontSize = f.number("hud.timerFontSize", h.timerFontSize, 4, 400);
    label("coins", h.coins);
    h.coinIconGap = f.number("hud.coinIconGap", h.coinIconGap, 0, 200);
    h.gauge = f.place("hud.gauge", h.gauge);
    h.gaugeColor = f.color("hud.gaugeColor", h.gaugeColor);
    h.gearChipColor = f.color("hud.gearChipColor", h.gearChipColor);
    h.gearColor = f.color("hud.gearColor", h.gearColor);
    h.gaugeCornerRadius = f.number("hud.gaugeCornerRadius", h.gaugeCornerRadius, 0, 200);
    h.speedIcon = f.place("hud.speedIcon", h.speedIcon);
    label("speed", h.speed);
    label("speedUnit", h.speedUnit);
    h.gearChip = f.place("hud.gearChip", h.gearChip);
    label("gear", h.gear);
    label("gearCaption", h.gearCaption);
    h.padIconInset = f.number("hud.padIconInset", h.padIconInset, 0, 100);
    h.pauseButton = f.place("hud.pauseButton", h.pauseButton);
    h.resetButton = f.place("hud.resetButton", h.resetButton);
    h.padColor = f.color("hud.padColor", h.padColor);
    h.padHeldColor = f.color("hud.padHeldColor", h.padHeldColor);
    h.padCornerRadius = f.number("hud.padCornerRadius", h.padCornerRadius, 0, 200);
    h.leftPad = f.rect("hud.leftPad", h.leftPad);
    h.rightPad = f.rect("hud.rightPad", h.rightPad);
    h.brakePad = f.rect("hud.brakePad", h.brakePad);
    h.racePad = f.rect("hud.racePad", h.racePad);
    h.nitroPad = f.rect("hud.nitroPad", h.nitroPad);
    h.steeringWheel = f.rect("hud.steeringWheel", h.steeringWheel);
    h.wheelRimColor = f.color("hud.wheelRimColor", h.wheelRimColor);
    h.wheelInsideColor = f.color("hud.wheelInsideColor", h.wheelInsideColor);
    h.wheelHubColor = f.color("hud.wheelHubColor", h.wheelHubColor);
    h.wheelMarkColor = f.color("hud.wheelMarkColor", h.wheelMarkColor);
    h.tiltHint = f.place("hud.tiltHint", h.tiltHint);
    h.coinPopUps = f.whole("hud.coinPopUps", h.coinPopUps, 1, 20);
    label("coinPopUp", h.coinPopUp);
    h.coinPopUpStep = f.pair("hud.coinPopUpStep", h.coinPopUpStep);
    h.coinPopUpColor = f.color("hud.coinPopUpColor", h.coinPopUpColor);
    h.countDownSize = f.pair("hud.countDownSize", h.countDownSize, 1, 2000);
    h.countDownFontSize = f.number("hud.countDownFontSize", h.countDownFontSize, 4, 1000);
    h.countDownColor = f.color("hud.countDownColor", h.countDownColor);
    label("split", h.split);

    auto& r = v.replay;
    r.backButton = f.place("replay.backButton", r.backButton);
    r.badge = f.place("replay.badge", r.badge);
    r.titleColor = f.color("replay.titleColor", r.titleColor);
    r.bar = f.place("replay.bar", r.bar);
    r.gauge = f.place("replay.gauge", r.gauge);

    auto& g = v.ghost;
    g.color = f.color("ghost.color", g.color);
    g.glow = f.color("ghost.glow", g.glow);
    g.hiddenColor = f.color("ghost.hiddenColor", g.hiddenColor);
    g.aheadColor = f.color("ghost.aheadColor", g.aheadColor);
    g.behindColor = f.color("ghost.behindColor", g.behindColor);
    g.splitSeconds = f.number("ghost.splitSeconds", g.splitSeconds, 0.1f, 60);

    auto& p = v.panels;
    p.pause = f.pair("panels.pause", p.pause, 100, 1280);
    p.complete = f.pair("panels.complete", p.complete, 100, 1280);
    p.fail = f.pair("panels.fail", p.fail, 100, 1280);
    f.reportUnread();
    return v;
}

engine::GameObject* hidden(engine::GameObject* object) {
    object->setActive(false);
    return object;
}

// A label of the heads-up display: bold white type with room to spare.
engine::Text* hudLabel(engine::GameObject* parent, const std::string& name, const Place& place, float size,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* text = ui::createLabel(parent->transform(), name, "", place, ui::TextRole::Heading, alignment);
    text->fontSize = size;
    text->font = ui::Style::standard().boldFont;
    text->bestFit = true;
    return text;
}

// A button whose caption is `key` of the translation table, in the current language.
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& key,
                       const Place& place, std::function<void()> onClick,
                       ui::ButtonKind kind = ui::ButtonKind::Primary) {
    auto* b = menu::button(parent->transform(), name, key, place, kind);
    b->onClick.addListener(std::move(onClick));
    return b;
}

// A panel heading in the current language.
engine::Text* title(engine::GameObject* parent, const std::string& key, const Place& place) {
    engine::Text* text = menu::label(parent->transform(), "Title", key, place, ui::TextRole::Title);
    text->font = ui::Style::standard().boldFont;
    return text;
}

// A reward card of the complete panel: a caption over a big amount with a coin beside it.
engine::Text* amountCard(engine::GameObject* parent, const std::string& name, const std::string& captionKey, float x) {
    const auto& style = ui::Style::standard();
    auto* card = ui::createImage(parent->transform(), name, Place::at({0.5f, 1}, {x, -262}, {320, 136}), style.surface,
                                 style.smallCornerRadius);
    card->raycastTarget = false;
    menu::label(card->transform(), "Caption", captionKey, Place::top(40, 10), ui::TextRole::Caption)->color = style.textMuted;
    menu::coinIcon(card->transform(), "Coin", Place::at({0, 0}, {28, 24}, {52, 52}));
    return hudLabel(&card->gameObject(), name == "RewardCard" ? "LevelCompleteRewardText" : "CoinsTextGameComplete",
                    Place::at({0, 0}, {92, 14}, {210, 72}), 52, engine::TextAnchor::MiddleLeft);
}

// A modal panel over a dimmed screen; the backdrop stops presses reaching the driving controls.
engine::GameObject* modal(engine::GameObject* canvas, const std::string& name, glm::vec2 size) {
    auto* backdrop = ui::createBackdrop(canvas->transform(), name);
    // Solid, so the course behind does not show through the panel's text.
    ui::createPanel(backdrop->transform(), "Panel", Place::center(size))->color.a = 1;
    return &backdrop->gameObject();
}
engine::GameObject* inner(engine::GameObject* modalPanel) { return &modalPanel->transform().find("Panel")->gameObject(); }

// The driving scene, step by step: the world, the vehicles, the markers, the cameras and effects,
// the heads-up display with the drive controls, and the panels over it.
struct DrivingSceneBuilder {
    engine::Scene& scene;
    const DrivingSceneContent& content;
    const DrivingSceneValues& values;
    GameManager* gm = nullptr;
    engine::GameObject* canvas = nullptr;
    // A run to watch replaces the drive controls with the replay's; a run played is recorded, and
    // the level's best run drives beside it as a ghost.
    const bool watching = GameManager::watching.has_value();
    ReplayPlayer* player = nullptr;
    RunRecorder* recorder = nullptr;
    GhostCar* ghost = nullptr;

    void build() {
        buildLevelController();
        buildWorld();
        buildVehicles();
        buildMarkers();
        buildCameras();
        buildEffects();
        canvas = ui::createCanvas(scene);
        // While driving the keys drive; Back (Escape, the phone's back button, a controller's B)
        // pauses, and on the pause panel resumes.
        auto* levelKeys = canvas->addComponent<engine::UiPanel>();
        levelKeys->navigable = false;
        GameManager* level = gm;
        levelKeys->onBack.addListener([level] { level->BackPressed(); });
        buildHud();
        buildPanels();
    }

    // The level controller with its developer aids; the level itself is built when it wakes.
    void buildLevelController() {
        auto* controller = scene.createObject("GameManager");
        gm = controller->addComponent<GameManager>();
        controller->addComponent<ScreenShotTaker>();
        gm->finishRiderAnimation = controller->addComponent<RiderCelebration>();
        if (watching) {
            player = controller->addComponent<ReplayPlayer>();
        } else {
            recorder = controller->addComponent<RunRecorder>();
            ghost = controller->addComponent<GhostCar>();
            const auto& g = values.ghost;
            ghost->color = g.color;
            ghost->glow = g.glow;
            ghost->hiddenColor = g.hiddenColor;
            ghost->aheadColor = g.aheadColor;
            ghost->behindColor = g.behindColor;
            ghost->splitSeconds = g.splitSeconds;
            if (content.vehicleLook)
                ghost->buildLook = [look = content.vehicleLook](int vehicle) {
                    return look(engine::Engine::current().world().activeScene(), vehicle);
                };
        }
        std::string error;
        if (auto levels = loadLevelList(engine::Engine::current().assetsFolder(), error)) {
            gm->riveRaduLevels = levels->riveRadu;
            gm->raRizoruLevels = levels->raRizoru;
        } else {
            engine::Console::error("No level list: " + error);
        }
    }

    void buildWorld() {
        const auto& w = values.world;
        auto* settings = scene.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
        settings->ambientSkyColor = w.ambientSkyColor;
        settings->ambientGroundColor = w.ambientGroundColor;
        settings->ambientIntensity = w.ambientIntensity;
        settings->fogColor = w.fogColor;
        settings->fogStart = w.fogStart;
        settings->fogEnd = w.fogEnd;
        auto* sun = scene.createObject("Sun");
        sun->transform().setLocalEulerAngles(w.sunAngles);
        sun->addComponent<engine::Light>()->shadowDistance = w.shadowDistance;
    }

    void buildVehicles() {
        const float force = values.vehicle.levellingForce;
        auto withRules = [force](engine::GameObject* vehicle) {
            if (!vehicle) return vehicle;
            auto* rules = vehicle->getComponent<M_CarController>();
            if (!rules) rules = vehicle->addComponent<M_CarController>();
            rules->force = force;
            return vehicle;
        };
        if (content.vehicleTemplates) gm->bikeTemplates = content.vehicleTemplates(scene);
        for (auto* vehicle : gm->bikeTemplates) withRules(vehicle);
        if (content.vehicleTemplate && gm->bikeTemplates.empty()) {
            gm->bikeTemplates.assign(static_cast<size_t>(std::max(0, content.vehicleCount)), nullptr);
            gm->buildBikeTemplate = [withRules, make = content.vehicleTemplate, at = &scene](int vehicle) {
                return withRules(make(*at, vehicle));
            };
        }
        if (content.rimModels) gm->tyreTemplates = content.rimModels(scene);
        if (content.rimModel && gm->tyreTemplates.empty()) {
            gm->tyreTemplates.assign(static_cast<size_t>(std::max(0, content.rimCount)), nullptr);
            gm->buildTyreTemplate = [make = content.rimModel, at = &scene](int rim) { return make(*at, rim); };
        }
    }

    // An arch over the road: two posts and a beam.
    void arch(engine::GameObject* gate, const glm::vec4& color) {
        const auto& m = values.markers;
        auto material = std::make_shared<engine::Material>();
        material->setColor(color);
        const struct { glm::vec3 at, size; } parts[] = {{{-m.archHalfWidth, m.postSize.y / 2, 0}, m.postSize},
                                                       {{m.archHalfWidth, m.postSize.y / 2, 0}, m.postSize},
                                                       {{0, m.beamHeight, 0}, m.beamSize}};
        for (const auto& part : parts) {
            auto* piece = scene.createObject("Arch", &gate->transform());
            piece->transform().setLocalPosition(part.at);
            piece->addComponent<engine::MeshRenderer>(engine::Mesh::box(part.size), material);
        }
    }

    // The start and finish gates, placed on each level's markers by the level controller. The
    // finish gate holds the finish line (a trigger across the road), the podium, the camera rig and
    // the rider's spot.
    void buildMarkers() {
        const auto& m = values.markers;
        auto* start = scene.createTemplate("StartPoint");
        arch(start, m.startGateColor);
        auto* startScript = start->addComponent<StartPointScript>();
        engine::Ref<engine::GameObject>* fields[] = {&startScript->cameraAnimPos1, &startScript->cameraAnimPos2,
                                                     &startScript->cameraAnimPos3};
        for (int i = 0; i < 3; ++i) {
            auto* shot = scene.createObject("CameraAnimPos" + std::to_string(i + 1), &start->transform());
            shot->transform().setLocalPosition(m.startCameraShots[i]);
            *fields[i] = shot;
        }
        gm->startPointTemplate = start;

        auto* finish = scene.createTemplate("FinishPoint");
        arch(finish, m.finishGateColor);
        auto* script = finish->addComponent<EndPointScript>();
        auto* line = scene.createObject("FinishLine", &finish->transform());
        line->tag = StaticObjects::EndPointTag;
        line->transform().setLocalPosition(m.finishLinePosition);
        auto* trigger = line->addComponent<engine::BoxCollider>();
        trigger->size = m.finishLineSize;
        trigger->isTrigger = true;

        auto* podium = scene.createObject("CarEndPos", &finish->transform());
        podium->transform().setLocalPosition(m.podiumPosition);
        auto* stand = scene.createObject("Podium", &finish->transform());
        stand->transform().setLocalPosition(m.podiumPosition - glm::vec3(0, m.podiumHeight / 2, 0));
        auto podiumPaint = std::make_shared<engine::Material>();
        podiumPaint->setColor(glm::vec4(m.podiumColor, 1));
        stand->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(m.podiumRadius, m.podiumHeight, 32), podiumPaint);
        script->carEndPos = podium;
        auto* rig = scene.createObject("CameraEndPos", &finish->transform());
        rig->transform().setLocalPosition(m.finishCameraPosition);
        auto* sweep = rig->addComponent<CameraEndAnimation>();
        sweep->pivot = podium;
        sweep->setEnabled(false);
        script->cameraEndPos = rig;
        auto* spot = scene.createObject("PlayerEndPos", &finish->transform());
        spot->transform().setLocalPosition(m.riderSpot);
        script->playerEndPos = spot;
        gm->finishPointTemplate = finish;
        gm->gateSize = {2 * m.archHalfWidth + m.postSize.x, m.beamHeight + m.beamSize.y / 2, m.postSize.z};
    }

    // The camera rig carries the chase camera, its fly-bys and the jump's orbit camera, which all
    // place the rig; the lens sits on a child so the shake wobbles it around wherever they put it.
    void buildCameras() {
        const auto& c = values.camera;
        auto* rig = scene.createObject("CameraRig");
        gm->followCamera = rig->addComponent<sdk::FollowCamera>();
        rig->addComponent<sdk::FlyByAnimator>();
        rig->addComponent<SlowMoCamera>()->setEnabled(false);
        auto* camera = scene.createObject("MainCamera", &rig->transform());
        camera->tag = "MainCamera";
        auto* lens = camera->addComponent<engine::Camera>();
        lens->fieldOfView = c.fieldOfView;
        lens->clear = engine::CameraClear::Sky;
        lens->sky.zenith = c.skyZenith;
        lens->sky.horizon = c.skyHorizon;
        lens->sky.ground = c.skyGround;
        lens->farClip = c.farClip;
        camera->addComponent<StressReceiver>();
        auto* blur = camera->addComponent<engine::ScreenBlur>();
        blur->setEnabled(false);
        gm->cameraBlur = blur;
    }

    // Effects; each plays when its object is switched on.
    void buildEffects() {
        auto effect = [&](const char* name, engine::ParticleSettings settings) {
            auto* object = scene.createObject(name);
            object->addComponent<engine::ParticleSystem>(settings);
            return hidden(object);
        };
        gm->confettiParticles = effect("ConfettiParticles", engine::ParticleSettings::confetti());
        gm->explosionParticle = effect("ExplosionParticle", engine::ParticleSettings::explosion());
        gm->nitroPS = effect("NitroPS", engine::ParticleSettings::flames());
        gm->checkPointPS = effect("CheckPointPS", engine::ParticleSettings::checkpointBurst());
    }

    // The gameplay panel (timer, coins, speed, gear, pause and reset, the drive controls, the coin
    // pop-ups) and the countdown over it.
    void buildHud() {
        const auto& h = values.hud;
        auto* gameplay = hidden(ui::createRect(canvas->transform(), "GameplayPanel", Place::fill()));
        gm->gameplayPanel = gameplay;
        gm->timerText = hudLabel(gameplay, "TimerText", Place::top(h.timerHeight, h.timerMargin), h.timerFontSize);
        // The coin count with the coin icon at its right: the count's place gives up the icon's width.
        Place coins = h.coins.place;
        const float coinIcon = h.coins.fontSize * 1.15f;
        coins.size.x -= coinIcon + h.coinIconGap;
        coins.position.x -= (coinIcon + h.coinIconGap) * coins.pivot.x;
        gm->coinsTextGameplay = hudLabel(gameplay, "CoinsTextGameplay", coins, h.coins.fontSize,
                                         engine::TextAnchor::MiddleRight);
        menu::coinIcon(gm->coinsTextGameplay->transform(), "CoinIcon",
                       Place{{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {h.coinIconGap, 0}, {coinIcon, coinIcon}});

        auto* gauge = ui::createImage(gameplay->transform(), "SpeedGauge", h.gauge, h.gaugeColor, h.gaugeCornerRadius);
        gauge->raycastTarget = false;
        menu::icon(gauge->transform(), "SpeedIcon", "speed", h.speedIcon, {1, 1, 1, 0.85f});
        gm->speedText = hudLabel(&gauge->gameObject(), "SpeedText", h.speed.place, h.speed.fontSize,
                                 engine::TextAnchor::MiddleRight);
        // The number is the drive model's own speed reading (the body's metres a second × 2.7, the
        // unit the level rules and the recovery thresholds count in), not km/h: the caption names
        // it plainly.
        auto* speedCaption = hudLabel(&gauge->gameObject(), "SpeedCaption", h.speedUnit.place, h.speedUnit.fontSize,
                                      engine::TextAnchor::MiddleRight);
        speedCaption->gameObject().addComponent<LocalizedText>("hud.speed");
        speedCaption->color.a = 0.75f;
        auto* chip = ui::createImage(gauge->transform(), "GearChip", h.gearChip, h.gearChipColor, h.gearChip.size.x / 2);
        chip->raycastTarget = false;
        gm->gearText = hudLabel(&chip->gameObject(), "GearText", h.gear.place, h.gear.fontSize);
        gm->gearText->color = h.gearColor;
        engine::Text* caption = menu::label(chip->transform(), "Caption", "hud.gear", h.gearCaption.place);
        caption->fontSize = h.gearCaption.fontSize;
        caption->bestFit = true;
        caption->color = h.gearColor;

        GameManager* level = gm;
        if (watching) {
            // The recording drives; the gauge sits above the replay's bar.
            values.replay.gauge.applyTo(*gauge->gameObject().getComponent<engine::RectTransform>());
        } else {
            menu::iconButton(gameplay->transform(), "Pause", "pause", h.pauseButton, ui::ButtonKind::Secondary)
                ->onClick.addListener([level] { level->Pause(); });
            menu::iconButton(gameplay->transform(), "ResetBike", "reset", h.resetButton, ui::ButtonKind::Secondary)
                ->onClick.addListener([level] { level->ResetBike(); });
            buildDriveControls(gameplay);
            auto* split = hudLabel(gameplay, "SplitText", h.split.place, h.split.fontSize);
            hidden(&split->gameObject());
            ghost->splitText = split;
        }
        for (int i = 0; i < h.coinPopUps; ++i) {
            Place place = h.coinPopUp.place;
            place.position += h.coinPopUpStep * static_cast<float>(i);
            auto* popUp = hudLabel(gameplay, "CoinAnim" + std::to_string(i), place, h.coinPopUp.fontSize);
            popUp->text = "+100";
            popUp->color = h.coinPopUpColor;
            gm->coinAnims.push_back(hidden(&popUp->gameObject()));
        }

        auto* countDown = ui::createRect(canvas->transform(), "CountDown", Place::fill());
        gm->countDown = countDown;
        for (const char* image : {"3", "2", "1", "GO"}) {
            auto* number = hudLabel(countDown, std::string("CountDown") + image, Place::center(h.countDownSize),
                                    h.countDownFontSize);
            number->text = image;
            number->color = h.countDownColor;
            hidden(&number->gameObject());
        }
    }

    // The five drive buttons and their keyboard keys, relayed to the level controller's input
    // operations; the steering corner shows what the control scheme steers with: the left and right
    // pads, the wheel or the tilt hint.
    void buildDriveControls(engine::GameObject* parent) {
        const auto& h = values.hud;
        // (The pads are drawn by the interface; the fingers are followed by the drive controls.)
        auto* controls = scene.createObject("DriveControls", &parent->transform());
        auto* drive = controls->addComponent<sdk::DriveControls>();
        auto* pads = controls->addComponent<DrivePadsForScheme>();
        pads->controls = drive;
        // Each drive button also shows as a round-cornered pad with its sign.
        auto driveButton = [&](const char* name, glm::vec4 rect, const char* sign) {  // sign: its icon
            auto* b = scene.createObject(name, &controls->transform())->addComponent<sdk::DriveButton>();
            b->rect = rect;
            // The pedals keep to the right edge of a wider screen, the steering to the left.
            b->pinnedRight = rect.x > 640;
            const Place place = b->pinnedRight ? Place::at({1, 0}, {rect.x + rect.z - 1280, rect.y}, {rect.z, rect.w})
                                               : Place::at({0, 0}, {rect.x, rect.y}, {rect.z, rect.w});
            auto* pad = ui::createImage(parent->transform(), std::string(name) + "Pad", place, h.padColor, h.padCornerRadius);
            pad->raycastTarget = false;  // fingers are the drive button's own business
            menu::icon(pad->transform(), "Sign", sign, Place::fill(h.padIconInset), {1, 1, 1, 0.9f});
            auto* glow = pad->gameObject().addComponent<DrivePadGlow>();
            glow->button = b;
            glow->pad = pad;
            glow->idleColor = h.padColor;
            glow->heldColor = h.padHeldColor;
            return b;
        };
        drive->leftButton = driveButton("LeftButton", h.leftPad, "steer_left");
        drive->rightButton = driveButton("RightButton", h.rightPad, "steer_right");
        drive->brakeButton = driveButton("BrakeButton", h.brakePad, "brake");
        drive->raceButton = driveButton("RaceButton", h.racePad, "gas");
        drive->nitroButton = driveButton("NitroButton", h.nitroPad, "nitro");
        for (const char* name : {"LeftButtonPad", "RightButtonPad"})
            pads->touchSteeringPads.push_back(&parent->transform().find(name)->gameObject());

        // The wheel sits where the drive controls read a finger turning it.
        drive->steeringWheelRect = h.steeringWheel;
        const glm::vec4 area = drive->steeringWheelRect;
        const float radius = area.z / 2;
        auto* wheel = ui::createImage(parent->transform(), "SteeringWheel",
                                      Place::at({0, 0}, {area.x, area.y}, {area.z, area.w}), h.padColor, radius);
        wheel->raycastTarget = false;
        auto* rim = ui::createImage(wheel->transform(), "Rim", Place::fill(10), h.wheelRimColor, radius - 10);
        rim->raycastTarget = false;
        auto* hollow = ui::createImage(rim->transform(), "Inside", Place::fill(26), h.wheelInsideColor, radius - 36);
        hollow->raycastTarget = false;
        auto* spoke = ui::createImage(rim->transform(), "Spoke", Place::center({26, radius - 36}, {0, (radius - 36) / 2}),
                                      h.wheelRimColor, 8);
        spoke->raycastTarget = false;
        auto* hub = ui::createImage(rim->transform(), "Hub", Place::center({64, 64}), h.wheelHubColor, 32);
        hub->raycastTarget = false;
        auto* mark = ui::createImage(rim->transform(), "TopMark", Place::at({0.5f, 1}, {0, 0}, {30, 26}), h.wheelMarkColor, 6);
        mark->raycastTarget = false;
        pads->steeringWheel = &wheel->gameObject();
        pads->steeringWheelRim = &rim->gameObject();

        // Tilt: a hint in the steering corner that the phone itself steers.
        auto* tilt = ui::createImage(parent->transform(), "TiltHint", h.tiltHint, h.padColor, h.padCornerRadius);
        tilt->raycastTarget = false;
        menu::icon(tilt->transform(), "Left", "steer_left", Place::at({0, 0.5f}, {12, 0}, {60, 60}));
        menu::icon(tilt->transform(), "Right", "steer_right", Place::at({1, 0.5f}, {-12, 0}, {60, 60}));
        engine::Text* tiltText = menu::label(tilt->transform(), "Text", "settings.tilt", Place::fill(0), ui::TextRole::Heading);
        tiltText->font = ui::Style::standard().boldFont;
        pads->tiltHint = &tilt->gameObject();

        // The hand brake has no pad: its key (or controller button) holds it.
        auto* handBrake = scene.createObject("HandBrakeButton", &controls->transform())->addComponent<sdk::DriveButton>();
        handBrake->rect = {-10, -10, 0, 0};
        drive->handBrakeButton = handBrake;

        relayDriveControls(*drive, *gm);
        auto* keys = controls->addComponent<KeyboardDriveButtons>();
        keys->raceButton = drive->raceButton;
        keys->brakeButton = drive->brakeButton;
        keys->leftButton = drive->leftButton;
        keys->rightButton = drive->rightButton;
        keys->nitroButton = drive->nitroButton;
        keys->handBrakeButton = handBrake;
        keys->controls = drive;
        keys->relays = gm;
    }

    // Pause, level complete, level failed, the rating prompt, the developers' ad flags and the black
    // screen of a fall.
    void buildPanels() {
        buildAdDebugPanel();  // under the level's panels
        buildPausePanel();
        buildCompletePanel();
        buildFailPanel();
        buildNativePromoPlace();
        GameManager* level = gm;
        // The rating prompt; however it closes, the level gets its complete sequence back.
        gm->rateUsPanel = buildRatePrompt(canvas->transform(), [level] { level->CloseRatePanel(); });
        if (watching) buildReplayControls();
        // The black screen of a fall, typing its line; it covers everything, presses included.
        auto* black = hidden(&ui::createImage(canvas->transform(), "BlackScreen", Place::fill(), {0, 0, 0, 1})->gameObject());
        gm->blackScreen = black;
        gm->writeText = hudLabel(black, "WriteText", Place::center({1100, 120}), 64);
    }

    // A panel of the level's own: its first button is focused when it shows, Back runs `back`.
    static void keysFor(engine::GameObject* panel, engine::Button* first, std::function<void()> back) {
        auto* keys = panel->addComponent<engine::UiPanel>();
        keys->firstSelected = first;
        keys->onBack.addListener(std::move(back));
    }

    void buildPausePanel() {
        GameManager* level = gm;
        auto* pause = hidden(modal(canvas, "PausePanel", values.panels.pause));
        gm->pausePanel = pause;
        title(inner(pause), "pause.title", Place::top(96, 24));
        auto* resume = button(inner(pause), "Resume", "pause.resume", Place::at({0.5f, 1}, {0, -150}, {400, 96}),
                              [level] { level->Resume(); });
        keysFor(pause, resume, [level] { level->BackPressed(); });
        button(inner(pause), "Restart", "common.restart", Place::at({0.5f, 1}, {0, -262}, {400, 96}),
               [level] { level->Restart(); }, ui::ButtonKind::Secondary);
        button(inner(pause), "Home", "common.home", Place::at({0.5f, 1}, {0, -374}, {400, 96}), [level] { level->Home(); },
               ui::ButtonKind::Secondary);
    }

    // The title, three stars lit one by one over their empty places, the reward and the balance on
    // their cards, then the buttons.
    void buildCompletePanel() {
        GameManager* level = gm;
        auto* complete = hidden(modal(canvas, "MissionCompletePanel", values.panels.complete));
        gm->missionCompletePanel = complete;
        auto* completeBox = inner(complete);
        title(completeBox, "complete.title", Place::top(90, 20))->color = ui::Style::standard().text;
        const std::string starGlyph = "\u2605";
        for (int i = 0; i < 3; ++i) {
            const Place place = Place::at({0.5f, 1}, {(i - 1) * 120.0f, -108}, {116, 140});
            auto* empty = hudLabel(completeBox, "StarPlace" + std::to_string(i), place, 128);
            empty->text = starGlyph;
            empty->color = ui::Style::standard().surface;
            auto* star = hudLabel(completeBox, "Star" + std::to_string(i), place, 128);
            star->text = starGlyph;
            star->color = menu::kGold;
            gm->stars.push_back(hidden(&star->gameObject()));
        }
        gm->levelCompleteRewardText = amountCard(completeBox, "RewardCard", "common.reward", -170);
        gm->coinsTextGameComplete = amountCard(completeBox, "CoinsCard", "common.coins", 170);
        auto* completeButtons = ui::createRect(completeBox->transform(), "LevelCompleteButtons", Place::bottom({780, 210}, 16));
        gm->levelCompleteButtons = completeButtons;
        auto* next =
            button(completeButtons, "Next", "common.next", Place::at({0.5f, 1}, {190, 0}, {360, 96}), [level] { level->Next(); });
        keysFor(complete, next, [level] { level->Home(); });
        gm->tripleRewardButton = button(completeButtons, "TripleReward", "complete.triple_reward",
                                        Place::at({0.5f, 1}, {-190, 0}, {360, 96}), [level] { level->TripleReward(); });
        auto* restart = button(completeButtons, "Restart", "common.restart", Place::at({0.5f, 0}, {-262, 0}, {240, 96}),
                               [level] { level->Restart(); }, ui::ButtonKind::Secondary);
        RunRecorder* runs = recorder;
        auto* replay = button(completeButtons, "Replay", "complete.replay", Place::at({0.5f, 0}, {0, 0}, {240, 96}),
                              [level, runs] { watchFinishedRun(*level, runs); }, ui::ButtonKind::Secondary);
        auto* home = button(completeButtons, "Home", "common.home", Place::at({0.5f, 0}, {262, 0}, {240, 96}),
                            [level] { level->Home(); }, ui::ButtonKind::Secondary);
        menu::sameTextSize(*completeButtons, {restart, replay, home});
    }

    // The run just finished, played back; Back comes to its complete panel again. After a replay
    // (the panel shown again) the run is the last one kept.
    static void watchFinishedRun(GameManager& level, RunRecorder* runs) {
        playOneShot(&SoundManager::buttonClickClip);
        std::shared_ptr<const RunRecording> run = runs ? runs->finished() : nullptr;
        if (!run) {
            std::string why;
            if (auto kept = loadRunRecording(RunStore(engine::Engine::current().dataFolder()).lastRunFile(), why))
                run = std::make_shared<const RunRecording>(std::move(*kept));
            else
                return engine::Console::error("Replay: " + why);
        }
        std::string whyNot;
        const bool tripled = level.tripleRewardButton && !level.tripleRewardButton->interactable;
        if (watchRun(run, WatchOrigin::CompletePanel, tripled, whyNot))
            engine::Engine::current().scenes().loadScene(drivingSceneName);
        else
            engine::Console::error("Replay: this run cannot be watched: " + whyNot);
    }

    void buildReplayControls() {
        const auto& style = ui::Style::standard();
        const auto& r = values.replay;
        const auto& h = values.hud;
        auto* root = ui::createRect(canvas->transform(), "ReplayPanel", Place::fill());
        auto* controls = root->addComponent<ReplayControls>();
        controls->player = player;

        auto* badge = ui::createImage(root->transform(), "Badge", r.badge, h.padColor, h.padCornerRadius);
        badge->raycastTarget = false;
        engine::Text* name = menu::label(badge->transform(), "Title", "replay.title", Place::top(44, 4), ui::TextRole::Heading);
        name->font = style.boldFont;
        name->color = r.titleColor;
        controls->timeText = hudLabel(&badge->gameObject(), "Time", Place::bottom({280, 40}, 4), 30);
        button(root, "Back", "common.back", r.backButton, [controls] { controls->Back(); }, ui::ButtonKind::Secondary);

        auto* bar = ui::createImage(root->transform(), "Bar", r.bar, h.padColor, h.padCornerRadius);
        bar->raycastTarget = false;
        engine::Slider* scrub = ui::createSlider(bar->transform(), "Scrub", Place::at({0.5f, 1}, {0, -16}, {1140, 60}), 0, 1, 0);
        scrub->onValueChanged.addListener([controls](float value) { controls->Scrubbed(value); });
        controls->scrubBar = scrub;
        auto* play = ui::createButton(bar->transform(), "Play", "II", Place::at({0.5f, 0}, {0, 16}, {140, 96}));
        play->onClick.addListener([controls] { controls->TogglePause(); });
        controls->playText = play->gameObject().getComponentInChildren<engine::Text>(true);
        ui::createButton(bar->transform(), "Slower", "\u2212", Place::at({0.5f, 0}, {-360, 16}, {96, 96}),
                         ui::ButtonKind::Secondary)
            ->onClick.addListener([controls] { controls->Slower(); });
        controls->speedText = hudLabel(&bar->gameObject(), "Speed", Place::at({0.5f, 0}, {-245, 16}, {130, 96}), 40);
        ui::createButton(bar->transform(), "Faster", "+", Place::at({0.5f, 0}, {-130, 16}, {96, 96}), ui::ButtonKind::Secondary)
            ->onClick.addListener([controls] { controls->Faster(); });
        auto* camera = button(&bar->gameObject(), "Camera", "replay.camera_orbit", Place::at({0.5f, 0}, {310, 16}, {300, 96}),
                              [controls] { controls->ToggleCamera(); }, ui::ButtonKind::Secondary);
        // Its caption names the camera it switches to, written by the controls.
        if (auto* fixed = camera->gameObject().getComponentInChildren<LocalizedText>(true)) fixed->setEnabled(false);
        controls->cameraText = camera->gameObject().getComponentInChildren<engine::Text>(true);
    }

    void buildFailPanel() {
        GameManager* level = gm;
        auto* fail = hidden(modal(canvas, "MissionFailPanel", values.panels.fail));
        gm->missionFailPanel = fail;
        auto* failBox = inner(fail);
        gm->failReasonText = hudLabel(failBox, "FailReasonText", Place::top(100, 20), 64);
        gm->failReasonText->color = ui::Style::standard().danger;
        gm->betterLuckText = hudLabel(failBox, "BetterLuckText", Place::at({0.5f, 1}, {0, -124}, {740, 64}), 44);
        gm->coinsTextGameover = hudLabel(failBox, "CoinsTextGameover", Place::at({0.5f, 1}, {0, -196}, {600, 56}), 38);
        gm->coinsTextGameover->color = menu::kGold;
        menu::label(failBox->transform(), "SkipOffer", "failed.skip_offer", Place::at({0.5f, 1}, {0, -262}, {740, 44}),
                    ui::TextRole::Caption)
            ->color = ui::Style::standard().textMuted;
        button(failBox, "SkipLevel", "failed.skip_level", Place::at({0.5f, 0}, {0, 136}, {440, 96}),
               [level] { level->SkipLevel(); });
        auto* again = button(failBox, "Restart", "common.restart", Place::at({0.5f, 0}, {-190, 24}, {360, 96}),
                             [level] { level->Restart(); }, ui::ButtonKind::Secondary);
        keysFor(fail, again, [level] { level->Home(); });
        button(failBox, "Home", "common.home", Place::at({0.5f, 0}, {190, 24}, {360, 96}), [level] { level->Home(); },
               ui::ButtonKind::Secondary);
    }

    // The place a promo of the ad network's native format would take on the driving screen; this
    // game shows none, and the pause and level-end panels keep it hidden whenever they show.
    void buildNativePromoPlace() {
        auto* nativePromo = hidden(ui::createRect(canvas->transform(), "CustomGamePlayNativePanel",
                                                  Place::at({0, 0}, {24, 24}, {420, 140})));
        for (const engine::Ref<engine::GameObject>& panel : {gm->pausePanel, gm->missionCompletePanel, gm->missionFailPanel})
            if (panel) panel->addComponent<ShouldGamePlayNativeBeShown>()->customGamePlayNativePanel = nativePromo;
    }

    // The ad adapter's in-progress flags, for developers (shown with the testing switch), under the
    // level's panels.
    void buildAdDebugPanel() {
        auto* debug = ui::createRect(canvas->transform(), "AdDebugPanel", Place::at({0, 0.5f}, {16, 0}, {520, 120}));
        auto* flags = debug->addComponent<TestingScript>();
        auto flagLabel = [&](const char* name, float y) {
            return ui::createLabel(debug->transform(), name, "", Place::at({0, 1}, {0, y}, {520, 36}), ui::TextRole::Caption,
                                   engine::TextAnchor::MiddleLeft);
        };
        flags->interstitialText = flagLabel("InterstitialInProgress", 0);
        flags->rewardedText = flagLabel("RewardedInProgress", -40);
        flags->rewardedInterstitialText = flagLabel("RewardedInterstitialInProgress", -80);
        // The SDK's own diagnostics screen.
        ui::createButton(debug->transform(), "MediationDebugger", "Mediation debugger",
                         Place::at({0, 1}, {0, -124}, {300, 64}), ui::ButtonKind::Secondary)
            ->gameObject()
            .addComponent<ShowMediationDebugger>();
        gm->adDebugPanel = debug;
    }
};

}  // namespace

void buildDrivingScene(engine::Scene& scene, const DrivingSceneContent& content) {
    SceneValues file = SceneValues::load(engine::Engine::current().assetsFolder(), "driving");
    const DrivingSceneValues values = DrivingSceneValues::read(file);
    DrivingSceneBuilder{scene, content, values}.build();
}

void registerDrivingScene(engine::SceneManager& scenes) {
    scenes.registerScene(drivingSceneName, [](engine::Scene& scene) {
        // Read once per scene build: a bad catalogue leaves the scene without vehicles (and the
        // level controller says so).
        auto catalogue = std::make_shared<std::optional<VehicleCatalogue>>(
            loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile));
        DrivingSceneContent content;
        content.vehicleCount = *catalogue ? static_cast<int>((*catalogue)->vehicles.size()) : 0;
        content.vehicleTemplate = [catalogue](engine::Scene& s, int vehicle) -> engine::GameObject* {
            if (!*catalogue || vehicle < 0 || vehicle >= static_cast<int>((*catalogue)->vehicles.size())) return nullptr;
            return buildVehicleTemplate(s, (*catalogue)->vehicles[static_cast<size_t>(vehicle)], vehicle);
        };
        content.rimCount = *catalogue ? static_cast<int>((*catalogue)->rims.size()) : 0;
        content.rimModel = [catalogue](engine::Scene& s, int rim) -> engine::GameObject* {
            if (!*catalogue || rim < 0 || rim >= static_cast<int>((*catalogue)->rims.size())) return nullptr;
            return buildRimTemplate(s, (*catalogue)->rims[static_cast<size_t>(rim)]);
        };
        content.vehicleLook = [catalogue](engine::Scene& s, int vehicle) -> engine::GameObject* {
            if (!*catalogue || vehicle < 0 || vehicle >= static_cast<int>((*catalogue)->vehicles.size())) return nullptr;
            return buildVehicleDisplayModel(s, (*catalogue)->vehicles[static_cast<size_t>(vehicle)], nullptr);
        };
        buildDrivingScene(scene, content);
    });
}

}  // namespace skyway
