// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/ads/show_ads_controller.h"
#include "src/analytics/game_analytics_controller.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/static_objects.h"
#include "src/core/toast.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/finish_show.h"
#include "src/gameplay/level_builder.h"
#include "src/gameplay/level_file.h"
#include "src/gameplay/m_car_controller.h"
#include "src/gameplay/rider_animation.h"
#include "src/localization/localization_manager.h"

namespace skyway {

namespace {

// Runs one driving level from scene start to its end panel. awake picks level, vehicle and mode,
// builds them and starts the countdown, which hands over to the timer; from then on gameState
// decides what pausing, falls, finishing and failing may do, and the first ending wins. Long
// actions are sequences: those that shape the run (countdown, timer, falls, wrecks) wait on
// physics steps, while the end panels and coin labels use ordinary waits or frames. A watched run
// takes the same path but is paid nothing and sends no analytics.
constexpr int kLastLevelIndex = 14;         // every mode has 15 levels
constexpr int kFirstAchievementCounter = 4;  // unlock counter that makes achievement 4 available
constexpr int kCoinReward = 100;
constexpr int kCountUpSteps = 50;
constexpr float kRespawnSpacing = 5;         // seconds of game time between two respawns
constexpr float kFinishShowScale = 1.25f;
// The fall's line types itself out in this long whatever its length in the player's language, so
// the respawn comes at the same step of every run (18 letters, three frames each at 60 fps).
constexpr double kTypingSeconds = 0.9;
const std::string kBetterLuck = "Better Luck Next Time";

// Whether `text[i]` is the last byte of its letter: a typed line shows whole letters only, so an
// "é" never appears half-written.
bool endsLetter(const std::string& text, size_t i) {
    // A UTF-8 continuation byte has 10 as its top bits, so such a byte at i + 1 means the letter
    // goes on. For "é" (C3 A9), index 0 gives false and index 1, the end of the text, gives true.
    return i + 1 >= text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
}

// Needs a live store: awake tests for one before its first call and gives up on the level without
// it.
DatabaseManager& progress() { return *DatabaseManager::instance; }


void write(engine::Text* label, const std::string& text) {
    // A null label drops the text, so callers write without testing whether the scene has that
    // label.
    if (label) label->text = text;
}


void stopOneShots() {
    if (auto* sound = SoundManager::instance) sound->StopOneShotClip();
}

double gameTime() { return engine::Time::time(); }

// Whole physics steps in `seconds` of game time.
int stepsIn(double seconds) {
    // Rounded rather than cut, so a quotient a hair below a whole number doesn't lose a step. With
    // a fixed step of 0.02 s, 0.9 s gives 45.
    return static_cast<int>(std::lround(seconds / engine::Engine::current().clock().fixedDeltaTime()));
}

// The letters of a UTF-8 line (its lead bytes).
int letterCount(const std::string& text) {
    int n = 0;
    // Continuation bytes are left out: "né" has three bytes and counts as 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level start

void GameManager::awake() {
    instance = this;
    DrivingLevel::current = this;
    // Pause sets the scale to 0 and Restart reloads the scene without putting it back, so a level
    // restarted from a pause would stand still without this.
    engine::Time::setTimeScale(1);
    gameState = GameState::Start;
    // The origin of levelStep: steps the engine ran before this level don't count, which makes
    // step numbers comparable between runs.
    stepAtAwake_ = engine::Engine::current().clock().fixedStepCount();
    watch_ = watching;
    if (!watch_ && returnToPanel) panelOnly_ = true;
    // A watched run pays nothing: a video's payout arriving meanwhile goes to the store.
    if (!watch_) RewardReceiver::runningLevel = this;

    if (!DatabaseManager::instance || !SoundManager::instance) {
        engine::Console::error("The driving scene needs the progress store and the sound manager; start it from the menu");
        return;
    }
    show(adDebugPanel, progress().isTesting);
    bindings_ = DriveBindings::load(engine::Engine::current().preferences());
    // The sources are tried in order: a watched run, then runChoice, then the stored progress. A
    // vehicle left out means 0 in a watched run but the player's stored vehicle in a chosen one.
    if (watch_) {
        currentLevel = watch_->level.level;
        currentBike = watch_->level.vehicle.value_or(0);
        currentMode = watch_->level.mode;
    } else if (runChoice) {
        currentLevel = runChoice->level;
        currentBike = runChoice->vehicle.value_or(progress().GetCurrentVehicle());
        currentMode = runChoice->mode;
    } else {
        currentLevel = progress().GetCurrentLevel();
        currentBike = progress().GetCurrentVehicle();
        currentMode = progress().GetCurrentMode();
    }

    // The order matters: the gates stand on markers found through levelInfo, and the vehicle needs
    // its spawn point, so the level has to exist first.
    if (!buildLevel()) return;
    createGates();
    if (!createVehicle()) return;
    // Set once level, gates and vehicle are there. While it is false, fixedUpdate, update and
    // LevelComplete do nothing, so they needn't test levelInfo themselves.
    levelReady_ = true;

    write(coinsTextGameplay, std::to_string(progress().GetCoins()));
    // The base for the earnings of a failed level and for the balance a watched run shows.
    startCoins = progress().GetCoins();
    startTime = static_cast<int>(gameTime());

    if (panelOnly_) {
        // Copied out before the reset, which empties returnToPanel so that the next load of this
        // scene starts a normal level.
        const CompletePanel panel = *returnToPanel;
        returnToPanel.reset();
        showCompletePanelAgain(panel);
        return;
    }
    SoundManager::instance->ChangeBGAudioSource(SoundManager::instance->gameplayClip);
    playOneShot(&SoundManager::engineStartClip);
    if (!watch_) sendAnalytics(LevelEvent::Start);
    startSequence(CountTextAnim());
}

int GameManager::levelStep() const {
    // The run's events (steps, checkpoints, resumes, the end) carry this number, so they share one
    // clock.
    return static_cast<int>(engine::Engine::current().clock().fixedStepCount() - stepAtAwake_);
}

// A watched run follows its own setting, not the player's: the countdown's length moves the race
// start, and with it the step at which everything later happens.
bool GameManager::quickStart() const { return watch_ ? watch_->quickStart : progress().isTesting; }

bool GameManager::recordedBuild(std::optional<PlayerData>& build) const {
    // On false, build is left untouched and the caller keeps what it had.
    if (!watch_) return false;
    build = watch_->build;
    return true;
}

void GameManager::fixedUpdate() {
    if (levelReady_) stepStarting.raise(levelStep());
}

// The level as it stood when its complete panel came up, the panel with it: the finish show's
// camera, the stars lit, the reward and the balance as they ended, the buttons ready.
void GameManager::showCompletePanelAgain(const CompletePanel& panel) {
    // With the state at Complete, the pause key, falls and a second ending are all turned away
    // while the panel is up.
    gameState = GameState::Complete;
    show(countDown, false);
    showFinish();
    // Hidden after showFinish, which has by then moved the rider to the gate's own spot where
    // there is one, so the rider doesn't vanish with the vehicle.
    show(bikeObj, false);
    show(gameplayPanel, false);
    show(missionCompletePanel, true);
    for (auto* star : stars) show(star, true);
    const int reward = levelInfo->levelReward;
    // Labels only, no coins are added here. For a reward of 100 the panel reads 300 if it had been
    // tripled, and the button then stays off.
    write(levelCompleteRewardText, std::to_string(panel.rewardTripled ? 3 * reward : reward));
    write(coinsTextGameComplete, std::to_string(progress().GetCoins()));
    if (tripleRewardButton) tripleRewardButton->interactable = !panel.rewardTripled;
    show(levelCompleteButtons, true);
}

bool GameManager::buildLevel() {
    const auto& levels = currentMode == 0 ? riveRaduLevels : raRizoruLevels;
    const char* modeName = currentMode == 0 ? "RiveRadu" : "RARizoru";
    // Guards the index before it is used: with 15 levels, 0 to 14 pass. On failure awake stops
    // before gates and vehicle are made.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) {
        engine::Console::error(std::string(runChoice ? "Chosen" : "Stored") + " level " + std::to_string(currentLevel) +
                               " is not a level of " + modeName +
                               " (it has " + std::to_string(levels.size()) + ")");
        return false;
    }
    std::string error;
    levelFile_ = levels[currentLevel];
    auto data = loadLevelFile(levels[currentLevel], error);
    if (!data) {
        engine::Console::error("Level " + std::to_string(currentLevel) + " of " + modeName + " can't be built: " + error);
        return false;
    }
    // The qualifier picks the free function; a bare buildLevel would find this member instead.
    engine::GameObject* level = skyway::buildLevel(*data, gameObject().world());
    levelInfo = level->getComponent<LevelInfo>();
    return true;
}

void GameManager::createGates() {
    auto& world = gameObject().world();
    auto place = [&](engine::GameObject* gateTemplate, const engine::Ref<engine::GameObject>& marker) -> engine::GameObject* {
        // A level without a template or marker gets a null gate rather than an error; dress and
        // showFinish both test for that.
        if (!gateTemplate || !marker) return nullptr;
        const auto& t = marker->transform();
        return world.instantiate(*gateTemplate, t.position(), t.rotation());
    };
    levelInfo->startPoint = place(startPointTemplate, levelInfo->startPointPos);
    levelInfo->finishPoint = place(finishPointTemplate, levelInfo->finishPointPos);
    auto dress = [&](engine::GameObject* gate, const char* kind) {
        // The order of the tests matters: addGateLook changes the gate, so it is reached only with
        // a gate and a positive width. When it returns false, the template's own arch stays in
        // view.
        if (!gate || gateSize.x <= 0 || !addGateLook(*gate, kind, gateSize, levelInfo->theme)) return;
        for (engine::Transform* part : gate->transform().children())
            if (part->gameObject().name == "Arch") part->gameObject().setActive(false);
    };
    dress(levelInfo->startPoint.get(), "start");
    dress(levelInfo->finishPoint.get(), "finish");
}

const engine::GameObject* GameManager::rimModel(int index) {
    if (index < 0 || index >= static_cast<int>(tyreTemplates.size())) return nullptr;
    // A reference, so that a rim built on first request stays in tyreTemplates and later calls
    // reuse it. The result can still be null if there is no builder.
    auto& rim = tyreTemplates[static_cast<size_t>(index)];
    if (!rim && buildTyreTemplate) rim = buildTyreTemplate(index);
    return rim;
}

bool GameManager::createVehicle() {
    // Like the rims, a vehicle is built the first time it is needed. The test below then covers
    // both a bad index and a slot that is still empty.
    if (currentBike >= 0 && currentBike < static_cast<int>(bikeTemplates.size()) && !bikeTemplates[currentBike] &&
        buildBikeTemplate)
        bikeTemplates[currentBike] = buildBikeTemplate(currentBike);
    if (currentBike < 0 || currentBike >= static_cast<int>(bikeTemplates.size()) || !bikeTemplates[currentBike]) {
        engine::Console::error(std::string(runChoice && runChoice->vehicle ? "Chosen" : "Stored") + " vehicle " +
                               std::to_string(currentBike) + " is not one of the " +
                               std::to_string(bikeTemplates.size()) + " vehicles");
        return false;
    }
    const auto& spawn = levelInfo->spawnPoint->transform();
    bikeObj = gameObject().world().instantiate(*bikeTemplates[currentBike], spawn.position(), spawn.rotation());
    // Switched on explicitly, so the level doesn't depend on the state the template was kept in.
    bikeObj->setActive(true);
    bikeScript = bikeObj->getComponent<BikeControl>();
    if (!bikeScript) {
        engine::Console::error("Vehicle " + std::to_string(currentBike) + " has no drive component");
        return false;
    }
    if (followCamera) followCamera->target = bikeScript;
    if (nitroPS) {
        // Flames out of the back, pointing backwards (the effect shoots along its own up axis).
        auto& flames = nitroPS->transform();
        flames.setParent(&bikeObj->transform(), false);
        flames.setLocalPosition({0, 0.35f, -2.3f});
        flames.setLocalRotation(engine::quatFromEuler({-90, 0, 0}));
    }
    return true;
}

// Countdown: one row every two seconds from t = 1 s, fly-by shots behind the numbers.
engine::Sequence GameManager::CountTextAnim() {
    // The race starts 1 s into this sequence on a quick start and 9 s into it otherwise: this
    // second, then four rows of two seconds.
    co_await StaticObjects::stepOneSecond;
    if (!quickStart()) {
        setFollowCamera(false);
        // The children of countDown have to stand in the order of the clips: 0 with three, 1 with
        // two, 2 with one and 3 with go.
        auto image = [this](int i) { return countDown ? &countDown->transform().child(i)->gameObject() : nullptr; };
        show(image(0), true);
        playOneShot(&SoundManager::threeClip);
        // Raised before the first playFlyBy, which does nothing while the flag is down.
        flyBysRunning_ = true;
        playFlyBy(1);
        co_await StaticObjects::stepOneSecond;
        co_await StaticObjects::stepOneSecond;

        show(image(0), false);
        show(image(1), true);
        playOneShot(&SoundManager::twoClip);
        playFlyBy(2);
        co_await StaticObjects::stepOneSecond;
        co_await StaticObjects::stepOneSecond;

        show(image(1), false);
        show(image(2), true);
        playOneShot(&SoundManager::oneClip);
        playFlyBy(3);
        co_await StaticObjects::stepOneSecond;
        co_await StaticObjects::stepOneSecond;

        playOneShot(&SoundManager::goClip);
        show(image(2), false);
        show(image(3), true);
        co_await StaticObjects::stepOneSecond;
        co_await StaticObjects::stepOneSecond;
        show(image(3), false);
    }
    // Lowered here so that a tap during the race isn't taken for a skip. The camera lines that
    // follow do no harm if SkipFlyBy has run already.
    flyBysRunning_ = false;
    setFollowCamera(true);
    stopFlyBy();
    show(countDown, false);
    // Set before TimerSequence starts, because that shows the time at once.
    timeLeft = levelInfo->levelTime;
    raceStartStep = levelStep();
    // The handle is kept so that LevelComplete and LevelFail can stop the count.
    timerSequence = startSequence(TimerSequence());
    show(gameplayPanel, true);
}

// The timer: "m : ss" from the frame the read-out first shows down to 0 : 01; the level fails one
// second after that, so 0 : 00 never shows. Its seconds are physics steps from the race start, so
// time runs out at the same step of every run.
engine::Sequence GameManager::TimerSequence() {
    // The seconds are padded to two digits: 125 gives 2 before the separator and 05 after it.
    const auto showTime = [this] { write(timerText, std::to_string(timeLeft / 60) + colonText + twoDigits(timeLeft % 60)); };
    showTime();  // the read-out comes on with the controls, in this same frame
    co_await StaticObjects::stepOneSecond;
    for (;;) {
        // Traced with timeLeft at 2: it shows 2 at the start and again after 1 s, 1 after 2 s, and
        // the level fails after 3 s. The first second passes before any counting down.
        if (timeLeft <= 0) {
            // Reason 1 stands for time run out; FallDown passes 0 for no lives left.
            if (gameState == GameState::Start) LevelFail(1);
            co_return;
        }
        showTime();
        co_await StaticObjects::stepOneSecond;
        timeLeft -= 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void GameManager::update() {
    if (!levelReady_) return;
    auto& engine = engine::Engine::current();
    const engine::Input& input = engine.input();
    // The game put aside (focus lost, minimised, a phone sent to the background): the level waits
    // on its pause panel, and coming back leaves it there.
    if (wasFocused_ && !engine.focused() && gameState == GameState::Start) Pause();
    // Updated after the test above, so the loss of focus is seen in the one frame where it
    // happens. Otherwise a player who resumed without focus would be paused again at once.
    wasFocused_ = engine.focused();
    if (bindings_.pressed(DriveAction::Pause, input)) BackPressed();
    // A tap (or Return / A) skips the fly-by shots; the count itself goes on.
    if (flyBysRunning_ && gameState == GameState::Start &&
        (input.getMouseButtonDown(0) || input.getKeyDown(engine::Key::Return) ||
         input.controllerButtonDown(engine::ControllerButton::A) ||
         std::any_of(input.touches().begin(), input.touches().end(),
                     [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; })))
        SkipFlyBy();
    // Developer key: complete the level with its full reward (testing runs only).
    if (!watch_ && progress().isTesting && input.getKeyDown(engine::Key::M)) {
        // Set before LevelComplete, because that raises runEnded and the listeners should find the
        // mark in place.
        assisted = true;
        LevelComplete();
    }
    if (!bikeScript) return;
    // The cast cuts the fraction, so 59.9 reads 59.
    write(speedText, std::to_string(static_cast<int>(bikeScript->speed)));
    gearst = bikeScript->currentGear;
    // Standing still comes before the gear: at a speed of 1 or less the label shows nString
    // whatever the gear, and only above that does a gear below 1 show rString.
    if (bikeScript->speed <= 1) write(gearText, StaticObjects::nString);
    else if (gearst < 1) write(gearText, StaticObjects::rString);
    else write(gearText, std::to_string(gearst));
}

// ---------------------------------------------------------------------------------------------
// Controls

void GameManager::nitroSwitched(bool on) {
    if (cameraBlur) cameraBlur->setEnabled(on);
    // The flames ride behind the vehicle while nitro burns.
    if (gameState == GameState::Start || gameState == GameState::Paused) show(nitroPS, on);
}

void GameManager::BackPressed() {
    // One key serves both ways. In a level that has ended neither branch applies and the press is
    // ignored.
    if (gameState == GameState::Start) Pause();
    else if (gameState == GameState::Paused) Resume();
}

void GameManager::SkipFlyBy() {
    if (!flyBysRunning_) return;
    // With the flag down, the countdown's remaining playFlyBy calls do nothing, so the chase
    // camera isn't taken away again at the next number.
    flyBysRunning_ = false;
    stopFlyBy();
    setFollowCamera(true);
}

void GameManager::Pause() {
    // Only a running level pauses (not a finished one, nor one paused already).
    if (gameState != GameState::Start) return;
    engine::Time::setTimeScale(0);
    gameState = GameState::Paused;
    show(pausePanel, true);
    // Paused in the countdown, the controls stay hidden until it ends.
    hudBeforePause_ = gameplayPanel && gameplayPanel->activeSelf();
    show(gameplayPanel, false);
    if (bikeObj) {
        // Read before the vehicle goes inactive. Resume writes it back once the vehicle is active
        // again, so the drive goes on at the speed it had.
        if (auto* body = bikeObj->getComponent<engine::Rigidbody>()) velocity = body->velocity();
        bikeObj->setActive(false);
    }
    playOneShot(&SoundManager::buttonClickClip);
}

void GameManager::switchVehicleOffAndOn() {
    if (!bikeObj) return;
    // Does to the vehicle what a pause and a resume do, carrying the velocity across, but leaves
    // time scale, state and panels alone and raises no event.
    if (auto* body = bikeObj->getComponent<engine::Rigidbody>()) velocity = body->velocity();
    bikeObj->setActive(false);
    bikeObj->setActive(true);
    if (auto* body = bikeObj->getComponent<engine::Rigidbody>()) body->setVelocity(velocity);
}

void GameManager::Resume() {
    if (gameState != GameState::Paused) return;
    engine::Time::setTimeScale(1);
    gameState = GameState::Start;
    show(pausePanel, false);
    // Restores what Pause found rather than showing the panel outright; after a pause in the
    // countdown it stays hidden until CountTextAnim shows it.
    show(gameplayPanel, hudBeforePause_);
    playOneShot(&SoundManager::buttonClickClip);
    if (bikeObj) {
        // Active first, then the velocity, in the same order as switchVehicleOffAndOn.
        bikeObj->setActive(true);
        if (auto* body = bikeObj->getComponent<engine::Rigidbody>()) body->setVelocity(velocity);
        vehicleSwitchedOffAndOn.raise(levelStep());
    }
}

void GameManager::Home() {
    playOneShot(&SoundManager::buttonClickClip);
    goHome();
}

void GameManager::goHome() {
    runChoice.reset();  // the menu plays the player's own choices
    engine::Engine::current().scenes().loadScene("home");
}

void GameManager::moveOnToLevel(int level) {
    currentLevel = level;
    // A chosen run moves on within runChoice, which leaves the player's stored level as it was.
    // awake reads the same source again after the reload.
    if (runChoice) runChoice->level = level;
    else progress().SetCurrentLevel(level);
}

void GameManager::Restart() {
    playOneShot(&SoundManager::buttonClickClip);
    auto& scenes = engine::Engine::current().scenes();
    // Reloading the scene is the whole restart: awake runs again and reads the level from
    // runChoice or the store, neither of which changes here.
    scenes.loadScene(scenes.activeSceneName());
}

// Every fourth use goes back to the menu, with the following level already stored.
void GameManager::Next() {
    playOneShot(&SoundManager::buttonClickClip);
    auto& scenes = engine::Engine::current().scenes();
    // The bound comes from riveRaduLevels in both modes, so it relies on the two lists being
    // equally long. From the last level the way leads to the menu.
    if (currentLevel < static_cast<int>(riveRaduLevels.size()) - 1) {
        moveOnToLevel(currentLevel + 1);
        const int completeCount = progress().GetGenericInt(keys::kCompleteCount) + 1;
        progress().SetGenericInt(keys::kCompleteCount, completeCount);
        // The count has already gone up by one here: starting from 0, uses 1 and 2 reload the
        // scene, use 3 goes to the menu, and so do 7 and 11.
        if (completeCount % 4 == 3) goHome();
        else scenes.loadScene(scenes.activeSceneName());
    } else {
        goHome();
    }
}

// ---------------------------------------------------------------------------------------------
// Coins

void GameManager::CoinPicked() {
    playOneShot(&SoundManager::coinPickClip);
    runCoins += kCoinReward;
    if (watch_) {
        write(coinsTextGameplay, std::to_string(startCoins + runCoins));  // the balance is the player's own
    } else {
        // Started before the coins are added, because the count begins at the balance it reads
        // from the store.
        startSequence(CoinCountUp());
        progress().AddCoins(kCoinReward);
    }
    if (!coinAnims.empty()) {
        startSequence(CoinPopUp(coinAnims[coinAnimCounter]));
        // The pop-ups take turns, so pick-ups close together can each show one. With three of them
        // the counter runs 0, 1, 2, 0.
        coinAnimCounter = (coinAnimCounter + 1) % static_cast<int>(coinAnims.size());
    }
}

// The label runs up from the balance before the pick-up and lands on the true balance on the 50th
// frame, however many pick-ups overlap.
engine::Sequence GameManager::CoinCountUp() {
    int shown = progress().GetCoins();
    write(coinsTextGameplay, std::to_string(shown));
    for (int frame = 1; frame < kCountUpSteps; ++frame) {
        co_await engine::NextFrame{};
        // This is kCoinReward / kCountUpSteps, 100 / 50, written as a literal, so it has to follow
        // if either changes. From 500 the loop ends on 598 and the last frame writes 600.
        shown += 2;
        write(coinsTextGameplay, std::to_string(shown));
    }
    co_await engine::NextFrame{};
    write(coinsTextGameplay, std::to_string(progress().GetCoins()));
}

engine::Sequence GameManager::CoinPopUp(engine::GameObject* popUp) {
    show(popUp, true);
    co_await StaticObjects::waitOneSecond;
    show(popUp, false);
}

// ---------------------------------------------------------------------------------------------
// Falls, respawn and wrecks

void GameManager::FallDown() {
    // Further calls during a fall cost no life; FallSequence lowers the flag when the black screen
    // goes.
    if (isInFallDown) return;
    // A level that has ended keeps its panel: nothing puts the vehicle back behind it.
    if (gameState == GameState::Complete || gameState == GameState::Failed) return;
    // Tested before a life is taken, so lives counts the respawns left: with 2, two falls bring
    // the vehicle back and the third ends the level.
    if (lives <= 0) {
        LevelFail(0);
        return;
    }
    lives -= 1;
    isInFallDown = true;
    startSequence(FallSequence());
}

// Timed in physics steps: the respawn comes at the same step of every run.
engine::Sequence GameManager::FallSequence() {
    // Emptied first, since the typing below appends to it.
    write(writeText, "");
    show(blackScreen, true);
    co_await StaticObjects::stepHalfSecond;
    // Letter k of n shows after k/n of the typing time.
    const std::string line = localized(StaticObjects::getAnotherChance);
    const int letters = letterCount(line);
    const int steps = std::max(1, stepsIn(kTypingSeconds));
    size_t at = 0;
    int typed = 0;
    auto typeDue = [&](int step) {
        // Compares typed / letters with step / steps by cross-multiplying, which avoids rounding.
        // With 18 letters over 45 steps, the first is due at step 0, the second at step 3 (45 <=
        // 54) and the last at step 43 (765 <= 774).
        while (typed < letters && static_cast<long>(typed) * steps <= static_cast<long>(step) * letters) {
            // Takes one whole letter, however many bytes it has. The position advances in the
            // condition, so it moves on even without a label.
            do {
                if (writeText) writeText->text += line[at];
            } while (!endsLetter(line, at++));
            ++typed;
        }
    };
    typeDue(0);
    for (int step = 1; step <= steps; ++step) {
        co_await engine::NextFixedStep{};
        typeDue(step);
    }
    // The vehicle is put back behind the black screen, which stays for another second.
    ResetVehicle();
    co_await StaticObjects::stepOneSecond;
    show(blackScreen, false);
    isInFallDown = false;
}

void GameManager::ResetVehicle() {
    // A request too soon after the last respawn is dropped. The spacing is counted in steps rather
    // than seconds; with a fixed step of 0.02 s it is 250.
    if (levelStep() - resetStep_ < stepsIn(kRespawnSpacing)) return;
    resetStep_ = levelStep();
    resetTime = static_cast<float>(gameTime());
    if (!bikeObj) return;
    bikeObj->setActive(true);
    if (auto* controller = carController()) controller->ResetVehicle();
}

void GameManager::DestroyVehicle() { startSequence(WreckSequence()); }

engine::Sequence GameManager::WreckSequence() {
    if (auto* animation = riderAnimation()) animation->PlyerDead();
    playOneShot(&SoundManager::explosionClip);
    // Moved to the wreck before it is switched on, so the effect doesn't start where it last
    // stood.
    if (explosionParticle && bikeObj) explosionParticle->transform().setPosition(bikeObj->transform().position());
    show(explosionParticle, true);
    for (int i = 0; i < 3; ++i) co_await StaticObjects::stepOneSecond;
    // Looked up again instead of keeping the pointer from before the wait, as three seconds have
    // passed.
    if (auto* animation = riderAnimation()) animation->EnablePlayer();
    // From here a wreck is an ordinary fall: it costs a life and respawns the vehicle, or ends the
    // level when no life is left.
    FallDown();
    show(explosionParticle, false);
}

M_CarController* GameManager::carController() const {
    return bikeObj ? bikeObj->getComponent<M_CarController>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Level complete

void GameManager::LevelComplete() {
    if (gameState == GameState::Complete || gameState == GameState::Failed) return;
    if (!levelReady_) return;
    // Changed before endRun raises its event, so a listener that calls back into the level finds
    // it ended and can't end it twice.
    gameState = GameState::Complete;
    endRun(RunOutcome::Complete);
    stopSequence(timerSequence);
    show(nitroPS, false);
    if (watch_) {
        // Watched: the finish show, and nothing paid or counted.
        showFinish();
        show(gameplayPanel, false);
        show(confettiParticles, true);
        return;
    }
    sendAnalytics(LevelEvent::Complete);
    CalculateGameTime();

    showFinish();
    // The reward is credited now, before the panel comes up. LevelCompleteSequence merely counts
    // the labels up to it, so leaving early loses no coins.
    progress().AddCoins(levelInfo->levelReward);
    payUnlockAndAchievements();
    offerRatingOrComplete();
}

// The vehicle on its podium at the finish gate, the rider celebrating beside it, the camera rig's
// animation running.
void GameManager::showFinish() {
    // Null without a finish gate or its EndPointScript. The steps that need a spot at the gate
    // test for it; stopping the vehicle and its sounds happens regardless.
    auto* end = levelInfo->finishPoint ? levelInfo->finishPoint->getComponent<EndPointScript>() : nullptr;
    // The chase has to stop before its transform is handed to the camera rig.
    setFollowCamera(false);
    if (end && end->cameraEndPos) {
        if (auto* animation = end->cameraEndPos->getComponent<CameraEndAnimation>()) animation->setEnabled(true);
        if (followCamera) {
            auto& camera = followCamera->transform();
            camera.setParent(&end->cameraEndPos->transform(), false);
            // With no offset of its own, the camera takes the rig's position and view and follows
            // its sweep.
            camera.setLocalPosition(glm::vec3(0));
            camera.setLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
    if (bikeObj) {
        if (auto* body = bikeObj->getComponent<engine::Rigidbody>()) {
            // Motion is cleared before the body turns kinematic. After that, physics no longer
            // moves it and it stays where the podium code puts it.
            body->setVelocity(glm::vec3(0));
            body->setAngularVelocity(glm::vec3(0));
            body->setKinematic(true);
        }
        if (end && end->carEndPos) {
            auto& car = bikeObj->transform();
            car.setParent(&end->carEndPos->transform(), false);
            car.setLocalRotation(glm::quat(1, 0, 0, 0));
            car.setLocalScale(glm::vec3(kFinishShowScale));
            // Comes after rotation and scale, because it measures the vehicle as it stands in the
            // world at that moment.
            standOnPodium();
        }
    }
    if (auto* figure = rider(); figure && end && end->playerEndPos) {
        auto& t = figure->transform();
        t.setParent(&end->playerEndPos->transform(), false);
        t.setLocalPosition(glm::vec3(0));
        t.setLocalRotation(glm::quat(1, 0, 0, 0));
        if (finishRiderAnimation) finishRiderAnimation->play(*figure);
    }
    if (confettiParticles && end && end->carEndPos)
        confettiParticles->transform().setPosition(end->carEndPos->transform().position() + glm::vec3(0, 0.5f, 0));
    if (bikeScript) bikeScript->DisableSounds();
    if (cameraBlur) cameraBlur->setEnabled(false);
    if (followCamera)
        if (auto* camera = followCamera->gameObject().getComponentInChildren<engine::Camera>()) camera->fieldOfView = 60;
    playOneShot(&SoundManager::confettiBlastClip);
}

// The vehicle on show stands on the podium's top (the car's end spot) with its wheels on it: lifted
// by how far its lowest part reaches below its own origin.
void GameManager::standOnPodium() {
    if (!bikeObj || !bikeObj->transform().parent()) return;
    auto& car = bikeObj->transform();
    // Back to the parent's origin before measuring. LevelCompleteSequence calls this a second
    // time, and without the reset the lift already made would falsify the result.
    car.setLocalPosition(glm::vec3(0));
    float lowest = INFINITY;
    for (auto* renderer : bikeObj->getComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->mesh) continue;
        const glm::mat4 toWorld = renderer->transform().localToWorld();
        const glm::vec3 lo = renderer->mesh->boundsMin, hi = renderer->mesh->boundsMax;
        for (int k = 0; k < 8; ++k) {
            // The three bits of k pick the high or low bound for x, y and z: k = 5 gives hi.x,
            // lo.y, hi.z. All eight corners are needed, as a turned part may have any of them
            // lowest.
            const glm::vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
            lowest = std::min(lowest, glm::vec3(toWorld * glm::vec4(corner, 1)).y);
        }
    }
    // Still infinite if no renderer has a mesh; the vehicle then stays at the parent's origin.
    if (!std::isfinite(lowest)) return;
    const float top = car.parent()->position().y;
    const float parentScale = car.parent()->lossyScale().y;
    // The lift is a world distance and the position is in the parent's units, hence the division:
    // 0.6 under a scale of 2 gives 0.3. A scale of 0 counts as 1 to avoid dividing by zero.
    car.setLocalPosition({0, (top - lowest) / (parentScale != 0 ? parentScale : 1), 0});
}

engine::GameObject* GameManager::rider() const { return bikeScript ? bikeScript->rider : nullptr; }

RiderAnimation* GameManager::riderAnimation() const {
    auto* figure = rider();
    return figure ? figure->getComponent<RiderAnimation>() : nullptr;
}

void GameManager::payUnlockAndAchievements() {
    const bool riveRadu = levelInfo->levelType == LevelType::RiveRadu;
    int counter = riveRadu ? progress().GetRiveRaduLevelsUnlocked() : progress().GetRARizoruLevelsUnlocked();
    // Finishing level 3 with the counter at 3 raises it to 4, while replaying level 2 leaves it
    // alone. The first test stops the counter at 14.
    if (counter <= kLastLevelIndex - 1 && currentLevel >= counter) {
        counter += 1;
        if (riveRadu) progress().SetRiveRaduLevelsUnlocked(counter);
        else progress().SetRARizoruLevelsUnlocked(counter);
    }
    // Reached on replays too, which is harmless: the same flag is set again, or nothing happens if
    // the achievement has been claimed.
    if (counter == kLastLevelIndex) makeAchievementAvailable(6);
    else if (counter == kFirstAchievementCounter) makeAchievementAvailable(4);
}

// An unrated game asks for a rating at every fourth completion, 2 s after the finish; the complete
// sequence then waits for the prompt to close.
void GameManager::offerRatingOrComplete() {
    if (progress().GetGenericInt(keys::kIsRated) != 0) {
        startSequence(LevelCompleteSequence());
        return;
    }
    const int count = progress().GetGenericInt(keys::kRateUsCount);
    // Uses the count from before this completion: 3, 7 and 11 ask, which are the fourth, eighth
    // and twelfth. CloseRatePanel starts the complete sequence in that case.
    if (count % 4 == 3) startSequence(RatePanelAfterDelay());
    else startSequence(LevelCompleteSequence());
    progress().SetGenericInt(keys::kRateUsCount, count + 1);
}

engine::Sequence GameManager::RatePanelAfterDelay() {
    co_await StaticObjects::waitOneSecond;
    co_await StaticObjects::waitOneSecond;
    EnableRateUsPanel();
}

void GameManager::EnableRateUsPanel() { show(rateUsPanel, true); }

void GameManager::CloseRatePanel() {
    show(rateUsPanel, false);
    startSequence(LevelCompleteSequence());
}

engine::Sequence GameManager::LevelCompleteSequence() {
    // Halved while the sequence runs and doubled at its end. If the scene closes in between,
    // onDestroy makes up for the missing doubling.
    scaleMusic(0.5f);
    show(gameplayPanel, false);
    show(confettiParticles, true);
    co_await engine::NextFrame{};

    if (bikeObj) {
        auto& car = bikeObj->transform();
        car.setLocalRotation(glm::quat(1, 0, 0, 0));
        car.setLocalScale(glm::vec3(kFinishShowScale));
        standOnPodium();
    }
    // Gives the finish show its time on screen before the panel comes up and the vehicle is
    // hidden.
    for (int i = 0; i < 5; ++i) co_await StaticObjects::waitOneSecond;

    playOneShot(&SoundManager::levelCompleteClip);
    // Held back until the counts are done, so the reward can't be tripled while its label is still
    // running up.
    show(levelCompleteButtons, false);
    show(missionCompletePanel, true);
    show(bikeObj, false);

    // Testing runs skip stars and counts and go straight to the buttons.
    if (!progress().isTesting) {
        for (auto* star : stars) {
            show(star, true);
            co_await StaticObjects::waitOneSecond;
        }

        const int reward = levelInfo->levelReward;
        // Whole-number division loses the remainder, so the exact reward is written after the
        // loop: 120 gives steps of 2, reaches 100 and then jumps to 120. Below 50 the step is 0.
        const int rewardStep = reward / kCountUpSteps;
        int shown = 0;
        playOneShot(&SoundManager::coinsCounting);
        for (int i = 0; i < kCountUpSteps; ++i) {
            shown += rewardStep;
            write(levelCompleteRewardText, std::to_string(shown));
            co_await StaticObjects::waitPointZeroTwoSecond;
        }
        write(levelCompleteRewardText, std::to_string(reward));
        stopOneShots();

        // Includes the reward already, as LevelComplete credited it before this sequence began.
        const int total = progress().GetCoins();
        // A balance below 50 counts up by ones, so 30 takes 30 steps. A balance of 1234 takes 50
        // steps of 24 to reach 1200, and the exact total follows.
        const int steps = total > 49 ? kCountUpSteps : total;
        const int step = total > 49 ? total / kCountUpSteps : 1;
        shown = 0;
        playOneShot(&SoundManager::coinsCounting);
        for (int i = 0; i < steps; ++i) {
            shown += step;
            write(coinsTextGameComplete, std::to_string(shown));
            co_await StaticObjects::waitPointZeroTwoSecond;
        }
        write(coinsTextGameComplete, std::to_string(total));
    }

    show(levelCompleteButtons, true);
    scaleMusic(2.0f);
    addEarnings(levelInfo->levelReward);
}

// ---------------------------------------------------------------------------------------------
// Level fail

void GameManager::LevelFail(int reason) {
    if (gameState == GameState::Complete || gameState == GameState::Failed) return;
    gameState = GameState::Failed;
    // Here and in the text below, 1 means time ran out and anything else is treated as out of
    // lives.
    endRun(reason == 1 ? RunOutcome::TimeUp : RunOutcome::OutOfLives);
    if (watch_) {
        stopSequence(timerSequence);
        show(nitroPS, false);
        show(gameplayPanel, false);
        return;
    }
    sendAnalytics(LevelEvent::Fail);
    CalculateGameTime();
    stopSequence(timerSequence);
    show(nitroPS, false);

    write(coinsTextGameover, localized("Coins: ") + std::to_string(progress().GetCoins()));
    write(failReasonText, localized(reason == 1 ? "Time's Up" : "You Lose"));
    startSequence(LevelFailSequence());
    // A failed level pays no reward, so its earnings are the change in the balance since awake. A
    // completed one adds the level's reward instead.
    addEarnings(progress().GetCoins() - startCoins);
}

engine::Sequence GameManager::LevelFailSequence() {
    show(gameplayPanel, false);
    setFollowCamera(false);
    co_await StaticObjects::waitOneSecond;
    co_await StaticObjects::waitOneSecond;

    show(missionFailPanel, true);
    show(bikeObj, false);
    write(betterLuckText, "");
    scaleMusic(0.5f);
    playOneShot(&SoundManager::typingClip);
    const std::string line = localized(kBetterLuck);
    for (size_t i = 0; i < line.size(); ++i) {
        if (betterLuckText) betterLuckText->text += line[i];
        // The bytes inside a letter are added without a pause, so "é" takes as long as "e" and no
        // half letter stays on screen.
        if (!endsLetter(line, i)) continue;
        for (int frame = 0; frame < 3; ++frame) co_await StaticObjects::waitPointZeroTwoSecond;
    }
    stopOneShots();
    scaleMusic(2.0f);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void GameManager::TripleReward() {
    // Notes what the video is for until RewardUser reads it: 1 triples the reward, 2 skips the
    // level.
    currentReward = 1;
    requestRewardedVideo();
}

void GameManager::SkipLevel() {
    currentReward = 2;
    requestRewardedVideo();
}

void GameManager::RewardUser() {
    if (currentReward == 2) {
        const bool riveRadu = levelInfo && levelInfo->levelType == LevelType::RiveRadu;
        const int counter = riveRadu ? progress().GetRiveRaduLevelsUnlocked() : progress().GetRARizoruLevelsUnlocked();
        // The same unlocking rule as in payUnlockAndAchievements, without its achievement step.
        if (counter <= kLastLevelIndex - 1 && currentLevel >= counter) {
            if (riveRadu) progress().SetRiveRaduLevelsUnlocked(counter + 1);
            else progress().SetRARizoruLevelsUnlocked(counter + 1);
        }
        // From level 13 this moves on to 14; on 14 it does nothing, and the reload below starts
        // the same level again.
        if (currentLevel <= kLastLevelIndex - 1) moveOnToLevel(currentLevel + 1);
        auto& scenes = engine::Engine::current().scenes();
        scenes.loadScene(scenes.activeSceneIndex());
    } else if (currentReward == 1) {
        const int reward = levelInfo ? levelInfo->levelReward : 0;
        // LevelComplete has paid the reward once, so two more make three: for 100 it adds 200 and
        // the label reads 300. The button goes off so that this happens once.
        progress().AddCoins(2 * reward);
        write(levelCompleteRewardText, std::to_string(3 * reward));
        write(coinsTextGameComplete, std::to_string(progress().GetCoins()));
        if (tripleRewardButton) tripleRewardButton->interactable = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Accounting

void GameManager::CalculateGameTime() {
    // onDestroy calls this as well, when the store may no longer be there.
    if (!DatabaseManager::instance) return;
    const int gameTimeTotal = progress().GetGenericInt(keys::kGameTime) + (static_cast<int>(gameTime()) - startTime);
    progress().SetGenericInt(keys::kGameTime, gameTimeTotal);
    // The total is in seconds and carries over from run to run: 600 is 10 minutes and 1200 is 20.
    // The tests are separate, so a total past 1200 makes both available.
    if (gameTimeTotal >= 600) makeAchievementAvailable(1);
    if (gameTimeTotal >= 1200) makeAchievementAvailable(3);
}

void GameManager::addEarnings(int coins) {
    // Once achievement 5 is claimed the total is no longer needed and stops growing.
    if (progress().GetGenericInt(keys::achievementClaimed(5)) != 0) return;
    const int earnings = progress().GetGenericInt(keys::kGameEarnings) + coins;
    progress().SetGenericInt(keys::kGameEarnings, earnings);
    if (earnings >= 50000) makeAchievementAvailable(5);
}

void GameManager::makeAchievementAvailable(int n) {
    // A claimed achievement isn't offered again, and repeated calls before that set the same flag,
    // so callers needn't remember whether they have asked.
    if (progress().GetGenericInt(keys::achievementClaimed(n)) == 0) progress().SetGenericInt(keys::achievementAvailable(n), 1);
}

void GameManager::onDestroy() {
    // Leaving the scene (home, restart, next, skip, quitting) counts the play time once more.
    if (playing()) CalculateGameTime();
    // An end sequence cut short (Restart while the consolation line types) gives the music back.
    while (musicHalvings_ > 0) scaleMusic(2.0f);
    // Cleared only while they still point here. If the next level's awake has already put itself
    // in place, its pointers must survive this one's end.
    if (instance == this) instance = nullptr;
    if (RewardReceiver::runningLevel == this) RewardReceiver::runningLevel = nullptr;
    if (DrivingLevel::current == this) DrivingLevel::current = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void GameManager::scaleMusic(float factor) {
    auto* sound = SoundManager::instance;
    if (sound && sound->bgAudioSource) sound->bgAudioSource->setVolume(sound->bgAudioSource->volume() * factor);
    // Counted even when there is no music to scale, otherwise the loop in onDestroy would not end.
    // Because the volume is multiplied, each halving needs its doubling.
    if (factor < 1) ++musicHalvings_;
    else if (musicHalvings_ > 0) --musicHalvings_;
}

void GameManager::setFollowCamera(bool on) {
    if (followCamera) followCamera->setEnabled(on);
}

sdk::FlyByAnimator* GameManager::flyBy() const {
    // The animator sits on the follow camera's own object, so chase and fly-by take turns: the
    // countdown switches one off before it starts the other.
    return followCamera ? followCamera->gameObject().getComponent<sdk::FlyByAnimator>() : nullptr;
}

void GameManager::playFlyBy(int take) {
    if (!flyBysRunning_) return;  // skipped: the chase camera shows the count
    if (auto* animator = flyBy()) {
        animator->setEnabled(true);
        animator->setInteger("take", take);
    }
}

void GameManager::stopFlyBy() {
    if (auto* animator = flyBy()) animator->setEnabled(false);
}

void GameManager::endRun(RunOutcome outcome) {
    RunEnd end;
    end.outcome = outcome;
    end.step = endStep = levelStep();
    // Read before showFinish moves the vehicle to the podium, so the event carries the place where
    // the run really ended.
    if (bikeObj) end.position = bikeObj->transform().position();
    runEnded.raise(end);
}

void GameManager::CheckpointReached(engine::GameObject& marker) {
    if (!levelInfo || !levelInfo->checkpoints) return;
    const auto& markers = levelInfo->checkpoints->transform();
    // A checkpoint is known by its place among the children, counted from 0. A marker that isn't a
    // direct child raises nothing.
    for (int i = 0; i < static_cast<int>(markers.childCount()); ++i)
        if (markers.child(i) == &marker.transform()) checkpointPassed.raise(i, levelStep());
}

void GameManager::playCheckpointEffect() {
    // The burst plays where the vehicle is, whenever its object is switched on.
    if (!checkPointPS) return;
    if (bikeObj) checkPointPS->transform().setPosition(bikeObj->transform().position());
    // Switched off first, because the object may still be on from the previous checkpoint and
    // switching it on again would then not restart the burst.
    checkPointPS->setActive(false);
    checkPointPS->setActive(true);
}

// Nothing is sent without an analytics controller.
void GameManager::sendAnalytics(LevelEvent event) {
    auto* analytics = GameAnalyticsController::Instance();
    if (!analytics) return;
    const std::string mode = GameAnalyticsController::ModeName(currentMode);
    switch (event) {
        case LevelEvent::Start: analytics->LevelStartEvent(mode, currentLevel); break;
        case LevelEvent::Complete: analytics->LevelCompleteEvent(mode, currentLevel); break;
        case LevelEvent::Fail: analytics->LevelFailEvent(mode, currentLevel); break;
    }
}

void GameManager::requestRewardedVideo() {
    auto* ads = ShowAdsController::Instance();
    if (!ads) engine::Console::warning("No rewarded video: the ad dispatcher is not running");
    // The null test comes first, so a missing dispatcher and a video that can't be shown end in
    // the same message. Nothing is paid here; that is left to RewardUser.
    if (!ads || !ads->ShowRewardedAd()) Toast::Show(localized("No video available right now"));
}

}  // namespace skyway
