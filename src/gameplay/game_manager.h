// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The level controller of the driving scene. It builds the level chosen in the menus with its two
// gates and the chosen vehicle, counts down 3-2-1-GO, runs the level timer, shows speed and gear,
// relays the on-screen controls to the vehicle, handles pause, restart, home and next, and owns
// what the vehicle's contact rules report: coins, falls and the finish. The end of a level — the
// finish show, rewards, unlock counters, achievements, the rating prompt, the complete and fail
// panels and the rewarded-video payouts — is here too.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/sequence/sequence.h"
#include "src/core/data_container.h"
#include "src/core/event.h"
#include "src/gameplay/drive_relays.h"
#include "src/gameplay/drive_bindings.h"
#include "src/gameplay/driving_level.h"
#include "src/gameplay/level_info.h"
#include "src/garage/player_data.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace sdk {
class FlyByAnimator;
class FollowCamera;
}  // namespace sdk

namespace skyway {

class BikeControl;
class M_CarController;
class RiderAnimation;
class RiderCelebration;

enum class GameState { Start = 0, Paused = 1, Complete = 2, Failed = 3 };

// A level chosen for one run by a developer (the command line's --mode, --level and --vehicle),
// played instead of the player's stored choice. It lives in memory only: the saved selection,
// ownership and coins stay as they were.
struct LevelChoice {
    int mode = 0;                 // stored numbering: 0 RiveRadu, anything else RARizoru
    int level = 0;
    std::optional<int> vehicle;   // none: the stored vehicle
};

// How a run ended, at the physics step it ended in.
enum class RunOutcome { Complete = 0, OutOfLives = 1, TimeUp = 2, Abandoned = 3 };
struct RunEnd {
    RunOutcome outcome = RunOutcome::Complete;
    int step = 0;             // the level step it ended in
    glm::vec3 position{0};    // the vehicle's then (before the finish show puts it on its podium)
};

// A recorded run played back to be watched: the level controller builds the level and the vehicle
// as the recording says, and pays, unlocks, counts, sends and stores nothing.
struct WatchedRun {
    LevelChoice level;                // its vehicle is always set
    std::optional<PlayerData> build;  // the build the vehicle drove with (none: it had no record)
    bool quickStart = false;          // the countdown was skipped (the developer switch)
};

// The on-screen controls' relays (RaceInput, BrakeInput, SteerInput, HandBrakeInput, NitroInput,
// ResetBike) and the driven vehicle `bikeScript` come from `DriveRelays`.
class GameManager : public engine::Component, public RewardReceiver, public DrivingLevel, public DriveRelays {
public:
    static inline GameManager* instance = nullptr;
    // The run's developer choice, if any. Restart plays it again; Next and a skipped level move its
    // level on (in memory); going back to the menu ends it, so levels picked there are the player's.
    static inline std::optional<LevelChoice> runChoice;
    // Set by the replay viewer before it loads the scene: the next scenes watch this run instead of
    // playing one, until it is cleared.
    static inline std::optional<WatchedRun> watching;
    // Set before loading the scene to come back to the complete panel of the level just finished
    // (after watching its replay): the level shows finished with its panel, and nothing is paid,
    // unlocked or counted again. Used up by the scene that shows it.
    struct CompletePanel {
        bool rewardTripled = false;  // the triple reward was paid already
    };
    static inline std::optional<CompletePanel> returnToPanel;

    // Set by the scene.
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* gameplayPanel = nullptr;
    engine::GameObject* missionCompletePanel = nullptr;
    engine::GameObject* missionFailPanel = nullptr;
    std::vector<engine::GameObject*> bikeTemplates;  // index = vehicle index; null until built
    // Makes vehicle n's template the first time it is driven (null when all are made up front).
    std::function<engine::GameObject*(int vehicle)> buildBikeTemplate;
    std::vector<engine::GameObject*> tyreTemplates;  // index = rim index of the build record; null until built
    // Makes rim n's template the first time it is mounted (null when all are made up front).
    std::function<engine::GameObject*(int rim)> buildTyreTemplate;
    std::vector<std::filesystem::path> riveRaduLevels, raRizoruLevels;  // level content files
    engine::GameObject* startPointTemplate = nullptr;
    // The gates' size (width, height, depth): drawn from the level's kit where it has gates, which
    // then stand in for the templates' plain "Arch" shapes.
    glm::vec3 gateSize{0};
    engine::GameObject* finishPointTemplate = nullptr;
    engine::GameObject* confettiParticles = nullptr;
    engine::GameObject* levelCompleteButtons = nullptr;
    std::vector<engine::GameObject*> stars;
    engine::Button* tripleRewardButton = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    RiderCelebration* finishRiderAnimation = nullptr;
    engine::GameObject* explosionParticle = nullptr;
    engine::GameObject* blackScreen = nullptr;
    std::vector<engine::GameObject*> coinAnims;
    engine::GameObject* countDown = nullptr;
    engine::GameObject* nitroPS = nullptr;       // nitro flames
    engine::GameObject* checkPointPS = nullptr;  // burst, replayed each time it is switched on
    sdk::FollowCamera* followCamera = nullptr;
    engine::Component* cameraBlur = nullptr;  // a full-screen blur, switched by its enabled flag
    engine::Text* timerText = nullptr;
    engine::Text* coinsTextGameplay = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* gearText = nullptr;
    engine::Text* writeText = nullptr;
    engine::Text* coinsTextGameover = nullptr;
    engine::Text* levelCompleteRewardText = nullptr;
    engine::Text* coinsTextGameComplete = nullptr;
    engine::Text* failReasonText = nullptr;
    engine::Text* betterLuckText = nullptr;
    engine::GameObject* adDebugPanel = nullptr;  // shown only with the developer testing switch

    // The running level.
    GameState gameState = GameState::Start;
    int currentLevel = 0;
    int currentBike = 0;
    int currentMode = 0;     // stored numbering: 0 RiveRadu, anything else RARizoru
    int currentReward = 0;   // rewarded video last asked for here: 1 triple reward, 2 skip level
    int startCoins = 0;
    int startTime = 0;       // whole seconds of game time when the level started
    int timeLeft = 0;
    std::string colonText = " : ";
    engine::SequenceHandle timerSequence;
    int gearst = 0;
    float resetTime = 0;     // game time of the last respawn
    bool isInFallDown = false;
    int lives = 2;
    int coinAnimCounter = 0;
    glm::vec3 velocity{0};   // the vehicle's velocity when paused
    LevelInfo* levelInfo = nullptr;
    engine::GameObject* bikeObj = nullptr;

    // A run, step by step: everything that moves the vehicle or decides the run happens at a
    // physics step, counted from the level's start, so a recording of the input at each step
    // drives it again exactly.
    int levelStep() const;
    int raceStartStep = -1;  // the step the countdown ended in (the timer started); -1 before
    int endStep = -1;        // the step the level was completed or failed in; -1 before
    int runCoins = 0;        // coins picked up in this run
    bool assisted = false;   // a developer key moved the vehicle or ended the level
    Event<int> stepStarting;           // first thing in each physics step of the level: its number
    Event<const RunEnd&> runEnded;     // complete or failed, in the step it happened
    Event<int, int> checkpointPassed;  // checkpoint index (course order), level step
    // Resume after Pause: between this step and the next the vehicle was switched off and on again.
    Event<int> vehicleSwitchedOffAndOn;
    // What Pause and Resume do to the vehicle, done at once (a replay repeats a pause with it).
    void switchVehicleOffAndOn();
    // The run shown: watched, played by the player (or the autopilot), or neither (the panel shown
    // again after a replay).
    const WatchedRun* watched() const { return watch_ ? &*watch_ : nullptr; }
    bool playing() const { return levelReady_ && !watch_ && !panelOnly_; }
    // The level's content file (none before the level is built).
    const std::filesystem::path* levelFile() const { return levelFile_.empty() ? nullptr : &levelFile_; }

    // On-screen controls (besides the drive relays).
    void Pause();
    void Resume();
    // Back (Escape, the phone's back button, a controller's B), the pause key and Start: pauses a
    // running level, resumes a paused one.
    void BackPressed();
    // A tap in the countdown: the chase camera instead of the fly-by shots; the count goes on.
    void SkipFlyBy();
    void Home();
    void Restart();
    void Next();
    void DestroyVehicle();

    // Reported by the vehicle's contact rules.
    void CoinPicked();
    void FallDown();
    void ResetVehicle();
    void LevelComplete();
    void LevelFail(int reason);

    // Level end.
    void EnableRateUsPanel();
    void CloseRatePanel();
    void TripleReward();
    void SkipLevel();
    void RewardUser() override;
    void CalculateGameTime();

    // Plays `checkPointPS` once more: a checkpoint was passed.
    void playCheckpointEffect();
    // The vehicle entered this checkpoint marker (reported by its contact rules).
    void CheckpointReached(engine::GameObject& marker);

    // What the driven vehicle asks of its level.
    const std::vector<engine::GameObject*>& rimModels() const override { return tyreTemplates; }
    const engine::GameObject* rimModel(int index) override;
    bool levelOver() const override { return gameState == GameState::Complete || gameState == GameState::Failed; }
    bool recordedBuild(std::optional<PlayerData>& build) const override;

    // Whether the level was built (a bad level file or index leaves the scene without one).
    bool levelReady() const { return levelReady_; }

    const char* typeName() const override { return "GameManager"; }

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;
    // Nitro shows the flames behind the vehicle and blurs the screen while it burns.
    void nitroSwitched(bool on) override;

private:
    void goHome();
    void moveOnToLevel(int level);
    bool buildLevel();
    void createGates();
    bool createVehicle();
    M_CarController* carController() const;
    engine::GameObject* rider() const;
    RiderAnimation* riderAnimation() const;
    void requestRewardedVideo();
    sdk::FlyByAnimator* flyBy() const;
    void playFlyBy(int take);
    void stopFlyBy();
    void showFinish();
    void standOnPodium();
    void payUnlockAndAchievements();
    void offerRatingOrComplete();
    void addEarnings(int coins);
    void makeAchievementAvailable(int n);
    void scaleMusic(float factor);
    enum class LevelEvent { Start, Complete, Fail };
    void sendAnalytics(LevelEvent event);
    void setFollowCamera(bool on);
    void endRun(RunOutcome outcome);
    void showCompletePanelAgain(const CompletePanel& panel);
    bool quickStart() const;

    engine::Sequence CountTextAnim();
    engine::Sequence TimerSequence();
    engine::Sequence CoinCountUp();
    engine::Sequence CoinPopUp(engine::GameObject* popUp);
    engine::Sequence FallSequence();
    engine::Sequence WreckSequence();
    engine::Sequence RatePanelAfterDelay();
    engine::Sequence LevelCompleteSequence();
    engine::Sequence LevelFailSequence();

    bool levelReady_ = false;
    bool panelOnly_ = false;
    std::optional<WatchedRun> watch_;
    std::filesystem::path levelFile_;
    long long stepAtAwake_ = 0;
    int resetStep_ = -1000000;  // level step of the last respawn
    DriveBindings bindings_ = DriveBindings::defaults();  // the pause key and button
    bool wasFocused_ = true;
    bool flyBysRunning_ = false;
    bool hudBeforePause_ = true;  // the driving controls showed when the level was paused
    // Music halved by an end sequence and not yet restored (put right if the scene goes first).
    int musicHalvings_ = 0;
};

}  // namespace skyway
