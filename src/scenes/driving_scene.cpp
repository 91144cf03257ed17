#include "src/scenes/driving_scene.h"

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
#include "src/scenes/driven_vehicle.h"
#include "src/ui/menu_look.h"
#include "src/ui/rate_us.h"

namespace skyway {

namespace {

constexpr float levellingForce = 500;
constexpr glm::vec4 kPadColor{0.1f, 0.12f, 0.17f, 0.55f};
constexpr glm::vec4 kPadHeldColor{0.35f, 0.45f, 0.6f, 0.75f};

engine::GameObject* hidden(engine::GameObject* object) {
    object->setActive(false);
    return object;
}

namespace ui = engine::ui;
using ui::Place;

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

// An arch over the road: two posts and a beam.
void arch(engine::Scene& scene, engine::GameObject* gate, const glm::vec4& color) {
    auto material = std::make_shared<engine::Material>();
    material->setColor(color);
    const struct { glm::vec3 at, size; } parts[] = {
        {{-7, 3, 0}, {0.8f, 6, 0.8f}}, {{7, 3, 0}, {0.8f, 6, 0.8f}}, {{0, 6.4f, 0}, {15, 1, 0.8f}}};
    for (const auto& part : parts) {
        auto* piece = scene.createObject("Arch", &gate->transform());
        piece->transform().setLocalPosition(part.at);
        piece->addComponent<engine::MeshRenderer>(engine::Mesh::box(part.size), material);
    }
}

engine::GameObject* startGateTemplate(engine::Scene& scene) {
    auto* gate = scene.createTemplate("StartPoint");
    arch(scene, gate, {0.2f, 0.6f, 1, 1});
    auto* script = gate->addComponent<StartPointScript>();
    const glm::vec3 shots[] = {{-8, 3, -10}, {8, 2, 6}, {0, 6, 14}};
    engine::Ref<engine::GameObject>* fields[] = {&script->cameraAnimPos1, &script->cameraAnimPos2, &script->cameraAnimPos3};
    for (int i = 0; i < 3; ++i) {
        auto* shot = scene.createObject("CameraAnimPos" + std::to_string(i + 1), &gate->transform());
        shot->transform().setLocalPosition(shots[i]);
        *fields[i] = shot;
    }
    return gate;
}

// The finish gate: the finish line (a trigger across the road), the podium, the camera rig and the
// rider's spot.
engine::GameObject* finishGateTemplate(engine::Scene& scene) {
    auto* gate = scene.createTemplate("FinishPoint");
    arch(scene, gate, {1, 0.85f, 0.2f, 1});
    auto* script = gate->addComponent<EndPointScript>();
    auto* line = scene.createObject("FinishLine", &gate->transform());
    line->tag = StaticObjects::EndPointTag;
    line->transform().setLocalPosition({0, 2, 0});
    auto* trigger = line->addComponent<engine::BoxCollider>();
    trigger->size = {14, 4, 1};
    trigger->isTrigger = true;

    auto* podium = scene.createObject("CarEndPos", &gate->transform());
    podium->transform().setLocalPosition({0, 0.6f, 8});
    auto* stand = scene.createObject("Podium", &gate->transform());
    stand->transform().setLocalPosition({0, 0.3f, 8});
    auto podiumPaint = std::make_shared<engine::Material>();
    podiumPaint->setColor({0.9f, 0.9f, 0.95f, 1});
    stand->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(3, 0.6f, 32), podiumPaint);
    script->carEndPos = podium;
    auto* rig = scene.createObject("CameraEndPos", &gate->transform());
    rig->transform().setLocalPosition({-4, 2.5f, 16});
    auto* sweep = rig->addComponent<CameraEndAnimation>();
    sweep->pivot = podium;
    sweep->setEnabled(false);
    script->cameraEndPos = rig;
    auto* spot = scene.createObject("PlayerEndPos", &gate->transform());
    spot->transform().setLocalPosition({2.2f, 0.6f, 9});
    script->playerEndPos = spot;
    return gate;
}

// The five drive buttons (thumb-sized, in the bottom corners) and their keyboard keys, relayed to
// the level controller's input operations; the steering corner shows what the control scheme
// steers with: the left and right pads, the wheel or the tilt hint.
void driveControls(engine::Scene& scene, engine::GameObject* parent, GameManager* gm) {
    // (The pads are drawn by the interface; the fingers are followed by the drive controls.)
    auto* controls = scene.createObject("DriveControls", &parent->transform());
    auto* drive = controls->addComponent<sdk::DriveControls>();
    auto* pads = controls->addComponent<DrivePadsForScheme>();
    pads->controls = drive;
    // Each drive button also shows as a round-cornered pad with its sign.
    auto driveButton = [&](const char* name, glm::vec4 rect, const char* sign) {
        auto* b = scene.createObject(name, &controls->transform())->addComponent<sdk::DriveButton>();
        b->rect = rect;
        // The pedals keep to the right edge of a wider screen, the steering to the left.
        b->pinnedRight = rect.x > 640;
        const Place place = b->pinnedRight ? Place::at({1, 0}, {rect.x + rect.z - 1280, rect.y}, {rect.z, rect.w})
                                           : Place::at({0, 0}, {rect.x, rect.y}, {rect.z, rect.w});
        auto* pad = ui::createImage(parent->transform(), std::string(name) + "Pad", place, kPadColor, 28);
        pad->raycastTarget = false;  // fingers are the drive button's own business
        auto* label = hudLabel(&pad->gameObject(), "Sign", Place::fill(12), 40);
        label->text = sign;
        if (std::isalpha(static_cast<unsigned char>(sign[0]))) label->gameObject().addComponent<LocalizedText>(sign);
        auto* glow = pad->gameObject().addComponent<DrivePadGlow>();
        glow->button = b;
        glow->pad = pad;
        glow->idleColor = kPadColor;
        glow->heldColor = kPadHeldColor;
        return b;
    };
    drive->leftButton = driveButton("LeftButton", {40, 40, 150, 150}, "<");
    drive->rightButton = driveButton("RightButton", {210, 40, 150, 150}, ">");
    drive->brakeButton = driveButton("BrakeButton", {920, 40, 150, 150}, "BRAKE");
    drive->raceButton = driveButton("RaceButton", {1090, 40, 150, 150}, "GO");
    drive->nitroButton = driveButton("NitroButton", {1090, 210, 150, 150}, "NITRO");
    for (const char* name : {"LeftButtonPad", "RightButtonPad"})
        pads->touchSteeringPads.push_back(&parent->transform().find(name)->gameObject());

    // The wheel sits where the drive controls read a finger turning it.
    const glm::vec4 area = drive->steeringWheelRect;
    const float radius = area.z / 2;
    auto* wheel = ui::createImage(parent->transform(), "SteeringWheel", Place::at({0, 0}, {area.x, area.y}, {area.z, area.w}),
                                  kPadColor, radius);
    wheel->raycastTarget = false;
    auto* rim = ui::createImage(wheel->transform(), "Rim", Place::fill(10), {0.92f, 0.94f, 0.98f, 0.8f}, radius - 10);
    rim->raycastTarget = false;
    auto* hollow = ui::createImage(rim->transform(), "Inside", Place::fill(26), {0.1f, 0.12f, 0.17f, 0.9f}, radius - 36);
    hollow->raycastTarget = false;
    auto* spoke = ui::createImage(rim->transform(), "Spoke", Place::center({26, radius - 36}, {0, (radius - 36) / 2}),
                                  {0.92f, 0.94f, 0.98f, 0.8f}, 8);
    spoke->raycastTarget = false;
    auto* hub = ui::createImage(rim->transform(), "Hub", Place::center({64, 64}), {0.92f, 0.94f, 0.98f, 0.9f}, 32);
    hub->raycastTarget = false;
    auto* mark = ui::createImage(rim->transform(), "TopMark", Place::at({0.5f, 1}, {0, 0}, {30, 26}), {1, 0.85f, 0.2f, 1}, 6);
    mark->raycastTarget = false;
    pads->steeringWheel = &wheel->gameObject();
    pads->steeringWheelRim = &rim->gameObject();

    // Tilt: a hint in the steering corner that the phone itself steers.
    auto* tilt = ui::createImage(parent->transform(), "TiltHint", Place::at({0, 0}, {40, 40}, {320, 110}), kPadColor, 28);
    tilt->raycastTarget = false;
    hudLabel(&tilt->gameObject(), "Left", Place::at({0, 0.5f}, {16, 0}, {50, 80}), 40)->text = "<";
    hudLabel(&tilt->gameObject(), "Right", Place::at({1, 0.5f}, {-16, 0}, {50, 80}), 40)->text = ">";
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

}  // namespace

void buildDrivingScene(engine::Scene& scene, const DrivingSceneContent& content) {
    auto* controller = scene.createObject("GameManager");
    auto* gm = controller->addComponent<GameManager>();
    controller->addComponent<ScreenShotTaker>();
    gm->finishRiderAnimation = controller->addComponent<RiderCelebration>();

    std::string error;
    if (auto levels = loadLevelList(engine::Engine::current().assetsFolder(), error)) {
        gm->riveRaduLevels = levels->riveRadu;
        gm->raRizoruLevels = levels->raRizoru;
    } else {
        engine::Console::error("No level list: " + error);
    }
    if (content.vehicleTemplates) gm->bikeTemplates = content.vehicleTemplates(scene);
    // Our vehicles face +Z with +X to their right; a positive x torque tips the nose down, so the
    // pitch push that levels them takes a positive force.
    for (auto* vehicle : gm->bikeTemplates) {
        if (!vehicle) continue;
        auto* rules = vehicle->getComponent<M_CarController>();
        if (!rules) rules = vehicle->addComponent<M_CarController>();
        rules->force = levellingForce;
    }
    if (content.rimModels) gm->tyreTemplates = content.rimModels(scene);
    gm->startPointTemplate = startGateTemplate(scene);
    gm->finishPointTemplate = finishGateTemplate(scene);

    // A sky world: high sun, soft blue ambient, a haze that hides the far edges of the course.
    auto* settings = scene.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
    settings->ambientSkyColor = {0.66f, 0.78f, 0.94f, 1};
    settings->ambientGroundColor = {0.5f, 0.5f, 0.55f, 1};
    settings->ambientIntensity = 0.8f;
    settings->fogColor = {0.85f, 0.92f, 0.98f, 1};
    settings->fogStart = 60;
    settings->fogEnd = 320;
    auto* sun = scene.createObject("Sun");
    sun->transform().setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::Light>()->shadowDistance = 60;

    // The camera rig carries the chase camera, its fly-bys and the jump's orbit camera, which all
    // place the rig; the lens sits on a child so the shake wobbles it around wherever they put it.
    auto* rig = scene.createObject("CameraRig");
    gm->followCamera = rig->addComponent<sdk::FollowCamera>();
    rig->addComponent<sdk::FlyByAnimator>();
    rig->addComponent<SlowMoCamera>()->setEnabled(false);
    auto* camera = scene.createObject("MainCamera", &rig->transform());
    camera->tag = "MainCamera";
    auto* lens = camera->addComponent<engine::Camera>();
    lens->fieldOfView = 65;
    lens->clear = engine::CameraClear::Sky;
    lens->sky.zenith = {0.25f, 0.56f, 0.91f, 1};
    lens->sky.horizon = {0.85f, 0.92f, 0.98f, 1};
    lens->sky.ground = {0.78f, 0.85f, 0.9f, 1};
    lens->farClip = 1500;
    camera->addComponent<StressReceiver>();
    auto* blur = camera->addComponent<engine::ScreenBlur>();
    blur->setEnabled(false);
    gm->cameraBlur = blur;

    // Effects; each plays when its object is switched on.
    auto effect = [&](const char* name, engine::ParticleSettings settings) {
        auto* object = scene.createObject(name);
        object->addComponent<engine::ParticleSystem>(settings);
        return hidden(object);
    };
    gm->confettiParticles = effect("ConfettiParticles", engine::ParticleSettings::confetti());
    gm->explosionParticle = effect("ExplosionParticle", engine::ParticleSettings::explosion());
    gm->nitroPS = effect("NitroPS", engine::ParticleSettings::flames());
    gm->checkPointPS = effect("CheckPointPS", engine::ParticleSettings::checkpointBurst());

    // The interface, on the 1280×720 canvas. While driving the keys drive; Back (Escape, the phone's
    // back button, a controller's B) pauses, and on the pause panel resumes.
    auto* canvas = ui::createCanvas(scene);
    auto* levelKeys = canvas->addComponent<engine::UiPanel>();
    levelKeys->navigable = false;
    levelKeys->onBack.addListener([gm] { gm->BackPressed(); });
    // A panel of the level's own: its first button is focused when it shows, Back runs `back`.
    const auto keysFor = [](engine::GameObject* panel, engine::Button* first, std::function<void()> back) {
        auto* keys = panel->addComponent<engine::UiPanel>();
        keys->firstSelected = first;
        keys->onBack.addListener(std::move(back));
    };
    auto* gameplay = hidden(ui::createRect(canvas->transform(), "GameplayPanel", Place::fill()));
    gm->gameplayPanel = gameplay;
    gm->timerText = hudLabel(gameplay, "TimerText", Place::top(84, 16), 60);
    gm->coinsTextGameplay = hudLabel(gameplay, "CoinsTextGameplay", Place::at({1, 1}, {-32, -24}, {300, 72}), 44,
                                     engine::TextAnchor::MiddleRight);
    gm->speedText = hudLabel(gameplay, "SpeedText", Place::at({0.5f, 0}, {-60, 40}, {200, 96}), 72,
                             engine::TextAnchor::MiddleRight);
    gm->gearText = hudLabel(gameplay, "GearText", Place::at({0.5f, 0}, {90, 40}, {100, 96}), 56);
    ui::createButton(gameplay->transform(), "Pause", "II", Place::at({0, 1}, {24, -24}, {104, 96}),
                     ui::ButtonKind::Secondary)
        ->onClick.addListener([gm] { gm->Pause(); });
    button(gameplay, "ResetBike", "hud.reset", Place::at({0, 1}, {24, -136}, {160, 96}), [gm] { gm->ResetBike(); },
           ui::ButtonKind::Secondary);
    driveControls(scene, gameplay, gm);
    for (int i = 0; i < 3; ++i) {
        // One under the other below the coin count, so quick pick-ups don't pile up on each other.
        auto* popUp = hudLabel(gameplay, "CoinAnim" + std::to_string(i),
                               Place::at({1, 1}, {-60.0f, -104.0f - 58 * i}, {180, 54}), 40);
        popUp->text = "+100";
        popUp->color = {1, 0.85f, 0.2f, 1};
        gm->coinAnims.push_back(hidden(&popUp->gameObject()));
    }

    // The ad adapter's in-progress flags, for developers (shown with the testing switch), under the
    // level's panels.
    auto* debug = ui::createRect(canvas->transform(), "AdDebugPanel", Place::at({0, 0.5f}, {16, 0}, {520, 120}));
    auto* flags = debug->addComponent<TestingScript>();
    auto flagLabel = [&](const char* name, float y) {
        return ui::createLabel(debug->transform(), name, "", Place::at({0, 1}, {0, y}, {520, 36}), ui::TextRole::Caption,
                               engine::TextAnchor::MiddleLeft);
    };
    flags->interstitialText = flagLabel("InterstitialInProgress", 0);
    flags->rewardedText = flagLabel("RewardedInProgress", -40);
    flags->rewardedInterstitialText = flagLabel("RewardedInterstitialInProgress", -80);
    gm->adDebugPanel = debug;

    auto* countDown = ui::createRect(canvas->transform(), "CountDown", Place::fill());
    gm->countDown = countDown;
    for (const char* image : {"3", "2", "1", "GO"}) {
        auto* number = hudLabel(countDown, std::string("CountDown") + image, Place::center({600, 300}), 220);
        number->text = image;
        number->color = {1, 0.85f, 0.2f, 1};
        hidden(&number->gameObject());
    }

    auto* pause = hidden(modal(canvas, "PausePanel", {560, 520}));
    gm->pausePanel = pause;
    title(inner(pause), "pause.title", Place::top(96, 24));
    auto* resume =
        button(inner(pause), "Resume", "pause.resume", Place::at({0.5f, 1}, {0, -150}, {400, 96}), [gm] { gm->Resume(); });
    keysFor(pause, resume, [gm] { gm->BackPressed(); });
    button(inner(pause), "Restart", "common.restart", Place::at({0.5f, 1}, {0, -262}, {400, 96}), [gm] { gm->Restart(); },
           ui::ButtonKind::Secondary);
    button(inner(pause), "Home", "common.home", Place::at({0.5f, 1}, {0, -374}, {400, 96}), [gm] { gm->Home(); },
           ui::ButtonKind::Secondary);

    // Complete: the title, three stars lit one by one over their empty places, the reward and the
    // balance on their cards, then the buttons.
    auto* complete = hidden(modal(canvas, "MissionCompletePanel", {820, 640}));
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
    auto* next = button(completeButtons, "Next", "common.next", Place::at({0.5f, 1}, {190, 0}, {360, 96}), [gm] { gm->Next(); });
    keysFor(complete, next, [gm] { gm->Home(); });
    gm->tripleRewardButton = button(completeButtons, "TripleReward", "complete.triple_reward",
                                    Place::at({0.5f, 1}, {-190, 0}, {360, 96}), [gm] { gm->TripleReward(); });
    button(completeButtons, "Restart", "common.restart", Place::at({0.5f, 0}, {-190, 0}, {360, 96}), [gm] { gm->Restart(); },
           ui::ButtonKind::Secondary);
    button(completeButtons, "Home", "common.home", Place::at({0.5f, 0}, {190, 0}, {360, 96}), [gm] { gm->Home(); },
           ui::ButtonKind::Secondary);

    auto* fail = hidden(modal(canvas, "MissionFailPanel", {820, 580}));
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
    button(failBox, "SkipLevel", "failed.skip_level", Place::at({0.5f, 0}, {0, 136}, {440, 96}), [gm] { gm->SkipLevel(); });
    auto* again = button(failBox, "Restart", "common.restart", Place::at({0.5f, 0}, {-190, 24}, {360, 96}),
                         [gm] { gm->Restart(); }, ui::ButtonKind::Secondary);
    keysFor(fail, again, [gm] { gm->Home(); });
    button(failBox, "Home", "common.home", Place::at({0.5f, 0}, {190, 24}, {360, 96}), [gm] { gm->Home(); },
           ui::ButtonKind::Secondary);

    // The rating prompt; however it closes, the level gets its complete sequence back.
    gm->rateUsPanel = buildRatePrompt(canvas->transform(), [gm] { gm->CloseRatePanel(); });

    // The black screen of a fall, typing its line; it covers everything, presses included.
    auto* black = hidden(&ui::createImage(canvas->transform(), "BlackScreen", Place::fill(), {0, 0, 0, 1})->gameObject());
    gm->blackScreen = black;
    gm->writeText = hudLabel(black, "WriteText", Place::center({1100, 120}), 64);
}

void registerDrivingScene(engine::SceneManager& scenes) {
    scenes.registerScene(drivingSceneName, [](engine::Scene& scene) {
        // Read once per scene build: a bad catalogue leaves the scene without vehicles (and the
        // level controller says so).
        auto catalogue = std::make_shared<std::optional<VehicleCatalogue>>(
            loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile));
        DrivingSceneContent content;
        content.vehicleTemplates = [catalogue](engine::Scene& s) {
            std::vector<engine::GameObject*> out;
            if (*catalogue)
                for (const auto& v : (*catalogue)->vehicles)
                    out.push_back(buildVehicleTemplate(s, v, static_cast<int>(out.size())));
            return out;
        };
        content.rimModels = [catalogue](engine::Scene& s) {
            std::vector<engine::GameObject*> out;
            if (*catalogue)
                for (const auto& r : (*catalogue)->rims) out.push_back(buildRimTemplate(s, r));
            return out;
        };
        buildDrivingScene(scene, content);
    });
}

}  // namespace skyway
