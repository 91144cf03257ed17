/*
 * Builds the whole driving scene in code: gate templates, light, camera, effects and interface.
 * `registerDrivingScene` hands the scene manager a builder that loads the vehicle catalogue and
 * passes it on as two callbacks to `buildDrivingScene`. That creates the `GameManager` first,
 * since nearly everything made afterwards is stored in its fields or calls it from a button. Most
 * panels and effects are created switched off and wait for the controller to show them. The button
 * callbacks hold a plain pointer to the controller, so it must live as long as they do.
 */
#include "src/gameplay/driving_scene.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_effects.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/core/static_objects.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "src/gameplay/finish_show.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/level_file.h"
#include "src/gameplay/keyboard_drive_buttons.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/m_car_controller.h"
#include "src/gameplay/screenshot_taker.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/gameplay/stress_receiver.h"
#include "src/gameplay/testing_script.h"
#include "src/gameplay/vehicle_templates.h"

namespace skyway {

namespace {

// Given to each vehicle's `M_CarController` in `buildDrivingScene`, replacing any value the
// template came with.
constexpr float levellingForce = 500;

// Returns its argument, so that an object can be created, switched off and stored in one
// expression.
engine::GameObject* hidden(engine::GameObject* object) {
    object->setActive(false);
    return object;
}

engine::Text* label(engine::Scene& scene, engine::GameObject* parent, const std::string& name, float fontSize = 40) {
    auto* object = scene.createObject(name, &parent->transform());
    auto* text = object->addComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

// With no parent the panel becomes a root object, as the canvas does. The default colour has zero
// alpha, so such a panel only groups its children and shows nothing itself.
engine::GameObject* panel(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          glm::vec4 color = {0, 0, 0, 0}) {
    auto* object = scene.createObject(name, parent ? &parent->transform() : nullptr);
    object->addComponent<engine::Image>()->color = color;
    return object;
}

// `name` is both the object's name and the caption the player reads, so changing one changes the
// other. The caption is a child object and goes on and off with the button.
PanelButton* button(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                    std::function<void()> onPress) {
    auto* object = scene.createObject(name, &parent->transform());
    object->addComponent<engine::Image>();
    label(scene, object, name + "Label", 32)->text = name;
    auto* b = object->addComponent<PanelButton>();
    b->onPress = std::move(onPress);
    return b;
}

// The start gate: an arch over the road with the three fly-by positions around it.
// An arch over the road: two posts and a beam.
void arch(engine::Scene& scene, engine::GameObject* gate, const glm::vec4& color) {
    // One material shared by the three pieces, so a later colour change on it shows on the whole
    // arch.
    auto material = std::make_shared<engine::Material>();
    material->setColor(color);
    // With each box centred on its position, the posts reach from y 0 to 6 and the beam from 5.9
    // to 6.9, overlapping them by 0.1 so that no gap shows. The beam's 15 also covers the posts'
    // outer edges at x ±7.4.
    const struct { glm::vec3 at, size; } parts[] = {
        {{-7, 3, 0}, {0.8f, 6, 0.8f}}, {{7, 3, 0}, {0.8f, 6, 0.8f}}, {{0, 6.4f, 0}, {15, 1, 0.8f}}};
    for (const auto& part : parts) {
        auto* piece = scene.createObject("Arch", &gate->transform());
        piece->transform().setLocalPosition(part.at);
        piece->addComponent<engine::MeshRenderer>(engine::Mesh::box(part.size), material);
    }
}

// The camera positions are children of the gate, so their offsets are relative to it and move and
// turn with it wherever it is placed.
engine::GameObject* startGateTemplate(engine::Scene& scene) {
    auto* gate = scene.createTemplate("StartPoint");
    arch(scene, gate, {0.2f, 0.6f, 1, 1});
    auto* script = gate->addComponent<StartPointScript>();
    const glm::vec3 shots[] = {{-8, 3, -10}, {8, 2, 6}, {0, 6, 14}};
    // Pointers to the script's own fields, in the order of `shots`, so the loop fills the script
    // itself. A fourth position needs an entry in both arrays and a higher loop bound.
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
    // The tag and the trigger sit on this child and not on the gate, so code that meets the
    // collider must go up to the parent to reach `EndPointScript`.
    line->tag = StaticObjects::EndPointTag;
    line->transform().setLocalPosition({0, 2, 0});
    auto* trigger = line->addComponent<engine::BoxCollider>();
    // The trigger's 14 spans the distance between the post centres at x ±7, and at height 2 it
    // covers y 0 to 4. Moving the posts in `arch` means changing this too.
    trigger->size = {14, 4, 1};
    trigger->isTrigger = true;

    // `CarEndPos` is an empty marker at the height of the stand's top: the stand is 0.6 high and
    // centred at 0.3. Changing the stand's height means moving the marker and its own centre as
    // well.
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
    // Off in the template, so that a placed gate does not begin the sweep until something switches
    // it on.
    sweep->setEnabled(false);
    script->cameraEndPos = rig;
    auto* spot = scene.createObject("PlayerEndPos", &gate->transform());
    spot->transform().setLocalPosition({2.2f, 0.6f, 9});
    script->playerEndPos = spot;
    return gate;
}

// The five drive buttons (thumb-sized, in the bottom corners) and their keyboard keys, relayed to
// the level controller's input operations.
void driveControls(engine::Scene& scene, engine::GameObject* parent, GameManager* gm) {
    auto* controls = scene.createObject("DriveControls", &parent->transform());
    // The rects read as x, y, width and height: the left button covers x 40 to 190 and the right
    // one starts at 210, a gap of 20. Nitro sits above the race button, from y 210 where that one
    // ends at 190.
    auto driveButton = [&](const char* name, glm::vec4 rect) {
        auto* b = scene.createObject(name, &controls->transform())->addComponent<sdk::DriveButton>();
        b->rect = rect;
        return b;
    };
    auto* drive = controls->addComponent<sdk::DriveControls>();
    drive->leftButton = driveButton("LeftButton", {40, 40, 150, 150});
    drive->rightButton = driveButton("RightButton", {210, 40, 150, 150});
    drive->brakeButton = driveButton("BrakeButton", {920, 40, 150, 150});
    drive->raceButton = driveButton("RaceButton", {1090, 40, 150, 150});
    drive->nitroButton = driveButton("NitroButton", {1090, 210, 150, 150});
    // Each control goes through the relays `GameManager` offers and not straight to the vehicle,
    // so a change of vehicle needs no new wiring here.
    drive->race = [gm](float amount) { gm->RaceInput(amount); };
    drive->brakeInput = [gm](float amount) { gm->BrakeInput(amount); };
    drive->steer = [gm](float amount) { gm->SteerInput(amount); };
    drive->handBrake = [gm](bool on) { gm->HandBrakeInput(on); };
    drive->nitro = [gm](bool on) { gm->NitroInput(on); };
    auto* keys = controls->addComponent<KeyboardDriveButtons>();
    // The keyboard component gets the very same button objects, so a key and a finger act on one
    // button state and one set of callbacks. These lines must come after the buttons are created
    // above, or the keys would get null pointers.
    keys->raceButton = drive->raceButton;
    keys->brakeButton = drive->brakeButton;
    keys->leftButton = drive->leftButton;
    keys->rightButton = drive->rightButton;
    keys->nitroButton = drive->nitroButton;
}

}  // namespace

void buildDrivingScene(engine::Scene& scene, const DrivingSceneContent& content) {
    auto* controller = scene.createObject("GameManager");
    auto* gm = controller->addComponent<GameManager>();
    controller->addComponent<ScreenShotTaker>();
    gm->finishRiderAnimation = controller->addComponent<RiderCelebration>();

    std::string error;
    // A missing or bad level list is only reported: the scene is still built, and the controller's
    // two level lists stay as they were.
    if (auto levels = loadLevelList(engine::Engine::current().assetsFolder(), error)) {
        gm->riveRaduLevels = levels->riveRadu;
        gm->raRizoruLevels = levels->raRizoru;
    } else {
        engine::Console::error("No level list: " + error);
    }
    // An unset callback is skipped and leaves the list as it was, so a caller can build the scene
    // without vehicles.
    if (content.vehicleTemplates) gm->bikeTemplates = content.vehicleTemplates(scene);
    // Our vehicles face +Z with +X to their right; a positive x torque tips the nose down, so the
    // pitch push that levels them takes a positive force.
    for (auto* vehicle : gm->bikeTemplates) {
        if (!vehicle) continue;
        auto* rules = vehicle->getComponent<M_CarController>();
        // The component is added only where the template lacks one, so a vehicle never gets a
        // second; the force is set either way.
        if (!rules) rules = vehicle->addComponent<M_CarController>();
        rules->force = levellingForce;
    }
    // The order of this list matters, since rims are picked by their index in it.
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
    // The haze is complete at 320, far inside the camera's far clip of 1500, so the course fades
    // out before it could be cut off. Raising this towards the far clip would show the cut.
    settings->fogEnd = 320;
    auto* sun = scene.createObject("Sun");
    sun->transform().setLocalEulerAngles({50, -30, 0});
    sun->addComponent<engine::Light>()->shadowDistance = 60;

    // One camera object: the chase camera, the jump's orbit camera and the shake.
    auto* camera = scene.createObject("MainCamera");
    camera->tag = "MainCamera";
    auto* lens = camera->addComponent<engine::Camera>();
    lens->fieldOfView = 65;
    lens->clear = engine::CameraClear::Sky;
    lens->sky.zenith = {0.25f, 0.56f, 0.91f, 1};
    lens->sky.horizon = {0.85f, 0.92f, 0.98f, 1};
    lens->sky.ground = {0.78f, 0.85f, 0.9f, 1};
    lens->farClip = 1500;
    // Kept by the controller, unlike the other components on this object, which other code has to
    // find through the camera object or its tag.
    gm->followCamera = camera->addComponent<sdk::FollowCamera>();
    camera->addComponent<sdk::FlyByAnimator>();
    // Starts switched off because it shares the camera's one transform with the chase camera.
    camera->addComponent<SlowMoCamera>()->setEnabled(false);
    camera->addComponent<StressReceiver>();

    auto* blur = camera->addComponent<engine::ScreenBlur>();
    // The blur stays off until the controller, which gets the pointer on the next line, switches
    // it on.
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

    // The interface.
    auto* canvas = panel(scene, nullptr, "Canvas");
    auto* gameplay = hidden(panel(scene, canvas, "GameplayPanel"));
    gm->gameplayPanel = gameplay;
    gm->timerText = label(scene, gameplay, "TimerText", 56);
    gm->coinsTextGameplay = label(scene, gameplay, "CoinsTextGameplay");
    gm->speedText = label(scene, gameplay, "SpeedText", 64);
    gm->gearText = label(scene, gameplay, "GearText", 48);
    // Built under the gameplay panel, so the drive buttons are hidden and shown along with it. The
    // controller must exist by now, as the callbacks capture it.
    driveControls(scene, gameplay, gm);
    button(scene, gameplay, "Pause", [gm] { gm->Pause(); });
    button(scene, gameplay, "ResetBike", [gm] { gm->ResetBike(); });
    for (int i = 0; i < 3; ++i) {
        auto* popUp = label(scene, gameplay, "CoinAnim" + std::to_string(i), 48);
        // The amount is fixed text, not taken from the coin reward, so a different reward has to
        // be changed here as well.
        popUp->text = "+100";
        gm->coinAnims.push_back(hidden(&popUp->gameObject()));
    }

    auto* countDown = panel(scene, canvas, "CountDown");
    gm->countDown = countDown;
    // The controller receives only the `CountDown` parent, so these children can be reached only
    // through it: their names, "CountDown3" to "CountDownGO", and their creation order matter to
    // code that steps through them. The parent stays active, and each number is hidden by itself.
    for (const char* image : {"3", "2", "1", "GO"}) {
        auto* number = label(scene, countDown, std::string("CountDown") + image, 160);
        number->text = image;
        hidden(&number->gameObject());
    }

    auto* pause = hidden(panel(scene, canvas, "PausePanel", {0, 0, 0, 0.6f}));
    gm->pausePanel = pause;
    label(scene, pause, "PauseTitle", 72)->text = "PAUSED";
    // Restart and Home also appear on the complete and fail panels under the same object names, so
    // a search by name has to start from the right panel.
    button(scene, pause, "Resume", [gm] { gm->Resume(); });
    button(scene, pause, "Restart", [gm] { gm->Restart(); });
    button(scene, pause, "Home", [gm] { gm->Home(); });

    auto* complete = hidden(panel(scene, canvas, "MissionCompletePanel", {0, 0, 0, 0.7f}));
    gm->missionCompletePanel = complete;
    label(scene, complete, "CompleteTitle", 72)->text = "LEVEL COMPLETE";
    // Each star is hidden on its own as well as with the panel, so opening the panel shows none
    // until they are switched on one by one. `Star0` comes first in the list.
    for (int i = 0; i < 3; ++i) gm->stars.push_back(hidden(panel(scene, complete, "Star" + std::to_string(i), {1, 0.85f, 0.2f, 1})));
    gm->levelCompleteRewardText = label(scene, complete, "LevelCompleteRewardText", 56);
    gm->coinsTextGameComplete = label(scene, complete, "CoinsTextGameComplete", 56);
    // The buttons have a group of their own, so that the controller can show or hide them apart
    // from the title and the rewards.
    auto* completeButtons = panel(scene, complete, "LevelCompleteButtons");
    gm->levelCompleteButtons = completeButtons;
    button(scene, completeButtons, "Next", [gm] { gm->Next(); });
    button(scene, completeButtons, "Restart", [gm] { gm->Restart(); });
    button(scene, completeButtons, "Home", [gm] { gm->Home(); });
    // The only button here the controller keeps a pointer to, so it can change this one without
    // touching its neighbours.
    gm->tripleRewardButton = button(scene, completeButtons, "TripleReward", [gm] { gm->TripleReward(); });

    auto* fail = hidden(panel(scene, canvas, "MissionFailPanel", {0, 0, 0, 0.7f}));
    gm->missionFailPanel = fail;
    gm->failReasonText = label(scene, fail, "FailReasonText", 72);
    gm->betterLuckText = label(scene, fail, "BetterLuckText", 48);
    gm->coinsTextGameover = label(scene, fail, "CoinsTextGameover");
    button(scene, fail, "Restart", [gm] { gm->Restart(); });
    button(scene, fail, "Home", [gm] { gm->Home(); });
    button(scene, fail, "SkipLevel", [gm] { gm->SkipLevel(); });

    gm->rateUsPanel = hidden(panel(scene, canvas, "RateUsPanel", {0, 0, 0, 0.7f}));
    // Uses the field just set above, so the two lines must stay in this order.
    button(scene, gm->rateUsPanel, "Close", [gm] { gm->CloseRatePanel(); });

    // The ad adapter's in-progress flags, for developers (shown with the testing switch).
    auto* debug = panel(scene, canvas, "AdDebugPanel");
    auto* flags = debug->addComponent<TestingScript>();
    flags->interstitialText = label(scene, debug, "InterstitialInProgress", 22);
    flags->rewardedText = label(scene, debug, "RewardedInProgress", 22);
    flags->rewardedInterstitialText = label(scene, debug, "RewardedInterstitialInProgress", 22);
    // Left active here, unlike the panels that open during play; showing or hiding it is left to
    // the holder of this pointer.
    gm->adDebugPanel = debug;

    auto* black = hidden(panel(scene, canvas, "BlackScreen", {0, 0, 0, 1}));
    gm->blackScreen = black;
    // A child of the black screen, so the text appears and disappears with it.
    gm->writeText = label(scene, black, "WriteText", 64);
}

void registerDrivingScene(engine::SceneManager& scenes) {
    // Registering builds nothing: the body runs whenever the scene is built, and so reads the
    // catalogue file afresh each time.
    scenes.registerScene(drivingSceneName, [](engine::Scene& scene) {
        // Read once per scene build: a bad catalogue leaves the scene without vehicles (and the
        // level controller says so).
        auto catalogue = std::make_shared<std::optional<VehicleCatalogue>>(
            loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile));
        DrivingSceneContent content;
        // Both callbacks share one loaded catalogue through the shared pointer, so the file is
        // read once and vehicles and rims come from the same data. Without a catalogue the result
        // is an empty list, not a list of nulls.
        content.vehicleTemplates = [catalogue](engine::Scene& s) {
            std::vector<engine::GameObject*> out;
            if (*catalogue)
                for (const auto& v : (*catalogue)->vehicles) out.push_back(buildVehicleTemplate(s, v));
            return out;
        };
        content.rimModels = [catalogue](engine::Scene& s) {
            std::vector<engine::GameObject*> out;
            if (*catalogue)
                for (const auto& r : (*catalogue)->rims) out.push_back(buildRimTemplate(s, r));
            return out;
        };
        // The callbacks are called during this call, while the local `content` still exists; code
        // that wanted them later would have to keep a copy.
        buildDrivingScene(scene, content);
    });
}

}  // namespace skyway
