// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The level flow on the real driving scene: countdown, timer, read-outs, coins, checkpoints, falls
// and respawns, pause.
#include "tests/driving/driving_fixture.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "src/scenes/home_scene.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/gameplay/testing_script.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// Runs levels on the headless driving scene from the countdown to a fail, a pause or a restart,
// and checks the read-outs against the manager's state. Within a test, until waits for a time
// since the level's start and seconds waits on from there, so the steps build on each other.
// placeCar moves the car onto coins, checkpoints and fall volumes instead of driving there. The
// later tests take the command line, or the boot scene inside the test process, and read the save
// back to see what a run left in it.
std::vector<std::string> shownCountdownImages(GameManager& gm) {
    std::vector<std::string> out;
    auto& t = gm.countDown->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.child(i)->gameObject().activeInHierarchy()) out.push_back(t.child(i)->gameObject().name);
    return out;
}

}  // namespace

TEST_F(DrivingTest, FreshInstallBuildsTheFirstRiveRaduLevelWithVehicleZeroOnItsSpawnPoint) {
    start();
    EXPECT_EQ(gm()->currentMode, 0);
    EXPECT_EQ(gm()->currentLevel, 0);
    EXPECT_EQ(gm()->currentBike, 0);
    ASSERT_NE(gm()->levelInfo, nullptr);
    EXPECT_EQ(gm()->levelInfo->levelTime, 60);
    ASSERT_TRUE(gm()->levelInfo->startPoint && gm()->levelInfo->finishPoint);
    EXPECT_FLOAT_EQ(gm()->levelInfo->finishPoint->transform().position().z, 60);
    // z = -6 is the test level's spawn point; the fall tests below expect the car back at the same
    // place.
    EXPECT_NEAR(car()->transform().position().z, -6, 1e-4);
    EXPECT_EQ(gm()->followCamera->target, gm()->bikeScript);
    EXPECT_EQ(gm()->startCoins, 0);
    EXPECT_EQ(text(gm()->coinsTextGameplay), "0");
    EXPECT_FALSE(shown(gm()->adDebugPanel)) << "a developer panel";
}

TEST_F(DrivingTest, CountdownShowsThreeTwoOneGoWithFlyBysThenTheHudAndTimer) {
    start();
    // Each row is a moment inside a stage of the countdown, not on its edge, so a frame more or
    // less does not matter. A take of 0 means that no fly-by is checked.
    struct Row { double t; std::vector<std::string> images; int take; bool hud; };
    const Row rows[] = {
        {0.5, {}, 0, false},
        {1.5, {"CountDown3"}, 1, false},
        {3.5, {"CountDown2"}, 2, false},
        {5.5, {"CountDown1"}, 3, false},
        {7.5, {"CountDownGO"}, 3, false},
        {9.5, {}, 0, true},
    };
    for (const Row& row : rows) {
        until(row.t);
        EXPECT_EQ(shownCountdownImages(*gm()), row.images) << "t=" << row.t;
        auto* flyBy = gm()->followCamera->gameObject().getComponent<sdk::FlyByAnimator>();
        // The take number stays at 3 while GO is shown, so the last image brings no fly-by of its
        // own.
        if (row.take > 0) {
            EXPECT_EQ(flyBy->getInteger("take"), row.take) << "t=" << row.t;
        }
        EXPECT_EQ(flyBy->enabled(), row.t < 9) << "fly-bys end with the countdown";
        EXPECT_EQ(shown(gm()->gameplayPanel), row.hud) << "t=" << row.t;
        // The follow camera gives way to the fly-bys between 1 s and 9 s and has to be back when
        // the controls come on.
        EXPECT_EQ(gm()->followCamera->enabled(), row.t < 1 || row.t > 9) << "t=" << row.t;
    }
    EXPECT_FALSE(shown(gm()->countDown));
    EXPECT_EQ(gm()->timeLeft, 60);
    EXPECT_EQ(text(gm()->timerText), "1 : 00");
    // The full time stays on the timer through the first tick, so it still reads 1 : 00 at 10.5 s
    // and changes to 0 : 59 by 11.5 s.
    until(10.5);
    EXPECT_EQ(text(gm()->timerText), "1 : 00");
    until(11.5);
    EXPECT_EQ(text(gm()->timerText), "0 : 59");
}

TEST_F(DrivingTest, TestingSwitchSkipsTheCountdown) {
    start({.prefs = [](DatabaseManager& db) { db.isTesting = true; }});
    // Just before the one second at which a testing run hands over the controls, where a normal
    // run takes nine.
    until(0.9);
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    // The read-out is right from the frame the controls come on.
    ASSERT_TRUE(game->runUntil([&] { return shown(gm()->gameplayPanel); }, 30));
    EXPECT_NEAR(sinceStart(), 1, 0.02);
    EXPECT_TRUE(shownCountdownImages(*gm()).empty());
    EXPECT_EQ(text(gm()->timerText), "1 : 00");
    // 1.1 s after the controls came on the full time still shows, just as in a run with the
    // countdown.
    until(2.1);
    EXPECT_EQ(text(gm()->timerText), "1 : 00");

    // The ad adapter's flags show on the developer panel.
    ASSERT_TRUE(shown(gm()->adDebugPanel));
    auto* flags = gm()->adDebugPanel->getComponent<TestingScript>();
    EXPECT_EQ(text(flags->interstitialText), "isInterstitialInProgress False");
    EXPECT_EQ(text(flags->rewardedInterstitialText), "isRewardedInterstitialInProgress False");
    // Set straight on the adapter, without any ad, to show that the panel picks the flag up within
    // a frame.
    ApplovinAdsController::Instance()->isRewardedInProgress = true;
    game->frames(1);
    EXPECT_EQ(text(flags->rewardedText), "isRewardedInProgress True");
}

TEST_F(DrivingTest, FiveSecondLevelReadsSecondBySecondThenTimesUp) {
    start({.level = testLevel(5)});
    std::vector<std::string> seen;
    // Just after the controls come on at 9 s. The one-second steps then sample well away from the
    // moments at which the label changes.
    until(9.05);
    for (int i = 0; i < 8; ++i) {
        seen.push_back(text(gm()->timerText));
        seconds(1);
    }
    // 05 shows for two seconds, so the level runs out about six seconds after the controls came
    // on. 01 then stays on the label after the fail.
    const std::vector<std::string> expected = {"0 : 05", "0 : 05", "0 : 04", "0 : 03", "0 : 02", "0 : 01", "0 : 01", "0 : 01"};
    EXPECT_EQ(seen, expected) << "0 : 00 never shows";
    EXPECT_EQ(gm()->gameState, GameState::Failed);
    EXPECT_EQ(text(gm()->failReasonText), "Time's Up");
    EXPECT_EQ(text(gm()->coinsTextGameover), "Coins: 0");
}

TEST_F(DrivingTest, PauseFreezesTheTimerAndResumeGivesTheVehicleItsVelocityBack) {
    start({.level = testLevel(5)});
    until(12.1);  // 0 : 03 (checked: the count reads 05, 05, 04, 03)
    EXPECT_EQ(text(gm()->timerText), "0 : 03");
    // A velocity that is easy to recognise, so the check after Resume can tell a restored car from
    // one that starts at rest.
    car()->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 7});
    game->frames(1);
    // Read back after a frame, because a physics step may already have changed the 7 that was set.
    // Resume has to match this value.
    const glm::vec3 before = car()->getComponent<engine::Rigidbody>()->velocity();
    ASSERT_TRUE(click("Canvas/GameplayPanel/Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(car()->activeSelf());
    EXPECT_TRUE(shown(gm()->pausePanel));
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    // Ten seconds would be more than enough to run out the three that are left, if the timer
    // ignored the pause.
    game->seconds(10);  // real time; the game clock stands still
    EXPECT_EQ(text(gm()->timerText), "0 : 03");
    EXPECT_EQ(gm()->gameState, GameState::Paused);
    EXPECT_FALSE(click("Canvas/GameplayPanel/Pause")) << "hidden while paused";
    ASSERT_TRUE(click("Canvas/PausePanel/Panel/Resume"));
    EXPECT_TRUE(car()->activeSelf());
    EXPECT_NEAR(car()->getComponent<engine::Rigidbody>()->velocity().z, before.z, 1e-3);
    seconds(1);
    EXPECT_EQ(text(gm()->timerText), "0 : 02");
    // In game time this is about 15.2 s, just past the 15 s at which a five-second level fails, so
    // the ten paused seconds were not counted.
    seconds(2.1);
    EXPECT_EQ(gm()->gameState, GameState::Failed);
}

TEST_F(DrivingTest, SpeedAndGearReadOuts) {
    start();
    struct Case { float speed; int gear; const char* shownGear; const char* shownSpeed; };
    // N depends on the speed and not on the gear: 0.5 and 1 both give N, even in gear 3. Above
    // that, gear 0 reads R and the others show their number. The speed is cut, not rounded, so
    // 57.9 reads 57.
    for (const Case& c : {Case{0.5f, 1, "N", "0"}, Case{20, 0, "R", "20"}, Case{20, 3, "3", "20"}, Case{1, 3, "N", "1"},
                          Case{57.9f, 2, "2", "57"}}) {
        // Left running, the vehicle script could overwrite the speed and the gear set below before
        // the HUD reads them.
        gm()->bikeScript->setEnabled(false);  // its own read-outs stand still
        gm()->bikeScript->speed = c.speed;
        gm()->bikeScript->currentGear = c.gear;
        game->engine().runFrame();
        EXPECT_EQ(text(gm()->gearText), c.shownGear) << c.speed << " in " << c.gear;
        EXPECT_EQ(text(gm()->speedText), c.shownSpeed) << c.speed;
    }
}

TEST_F(DrivingTest, TheHudDrawsItsSignsWithTheInterfaceIcons) {
    start();
    const std::pair<const char*, const char*> signs[] = {
        {"LeftButtonPad/Sign", "steer_left"}, {"RightButtonPad/Sign", "steer_right"}, {"BrakeButtonPad/Sign", "brake"},
        {"RaceButtonPad/Sign", "gas"},        {"NitroButtonPad/Sign", "nitro"},       {"Pause/Icon", "pause"},
        {"ResetBike/Icon", "reset"},          {"CoinsTextGameplay/CoinIcon", "coin"}, {"SpeedGauge/SpeedIcon", "speed"},
    };
    for (const auto& [path, icon] : signs) {
        auto* object = game->world().findByPath(std::string("Canvas/GameplayPanel/") + path);
        auto* image = object ? object->getComponent<engine::Image>() : nullptr;
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->texture, std::string("icons/ui/") + icon + "-128.png") << path;
        // The path check above only compares names. Asking for the current texture shows that the
        // file behind the name can be loaded, and its width has to match the 128 in the name.
        const engine::TextureRef picture = image->currentTexture();
        ASSERT_TRUE(picture) << path << ": the icon file loads";
        EXPECT_EQ(picture->width, 128) << path;
    }
    // The gauge shows the speed over its caption and the gear in its chip. The number is the drive
    // model's speed reading (not km/h), so the caption claims no unit.
    until(9.5);
    EXPECT_EQ(gm()->speedText->transform().parent()->gameObject().name, "SpeedGauge");
    EXPECT_EQ(text(game->world().findByPath("Canvas/GameplayPanel/SpeedGauge/SpeedCaption")->getComponent<engine::Text>()), "Speed");
    EXPECT_EQ(gm()->gearText->transform().parent()->gameObject().name, "GearChip");
}

TEST_F(DrivingTest, TheGatesAreTheLevelKitsOwn) {
    // Only the theme differs from the usual test level, so the look of the gates must come from
    // it.
    nlohmann::json level = testLevel();
    level["theme"] = "canyon";
    start({.level = level});
    ASSERT_TRUE(gm()->levelInfo);
    EXPECT_EQ(gm()->levelInfo->theme, "canyon");
    for (engine::GameObject* gate : {gm()->levelInfo->startPoint.get(), gm()->levelInfo->finishPoint.get()}) {
        ASSERT_TRUE(gate);
        // With a drawn look in place the plain arch parts have to be switched off, or both would
        // show at once.
        engine::Transform* look = gate->transform().find("Look");
        ASSERT_TRUE(look) << gate->name << " drawn from the kit";
        EXPECT_TRUE(look->gameObject().getComponentInChildren<engine::MeshRenderer>());
        for (engine::Transform* part : gate->transform().children())
            if (part->gameObject().name == "Arch") EXPECT_FALSE(part->gameObject().activeSelf()) << gate->name;
    }
    EXPECT_TRUE(gm()->levelInfo->finishPoint->transform().find("FinishLine")->gameObject().activeSelf())
        << "the finish line's trigger stays";
}

TEST_F(DrivingTest, CoinsPayOnceCountUpAndPopUpInTurn) {
    // A starting balance other than zero shows that coins add to what the player has: 40, then
    // 140, then 240.
    start({.prefs = [](DatabaseManager& db) { db.AddCoins(40); }});
    until(9.5);
    placeCar({0, 1, 8});
    EXPECT_EQ(db->GetCoins(), 140);
    // Read by its key as well, so the value is seen in the store and not just through the balance
    // getter.
    EXPECT_EQ(db->GetGenericInt("Coins"), 140) << "saved at once";
    placeCar({0, 1, 14}, 2);  // two frames hold at least one physics step
    EXPECT_EQ(db->GetCoins(), 240) << "the balance rises by 200 at once";
    EXPECT_TRUE(shown(gm()->coinAnims[0]));
    EXPECT_TRUE(shown(gm()->coinAnims[1]));
    // Each coin takes the next pop-up, so a second coin does not cut short the one still on show.
    EXPECT_EQ(gm()->coinAnimCounter, 2);
    // The label runs behind the balance on purpose: right after the second coin it must still be
    // below 240.
    const int midway = std::stoi(text(gm()->coinsTextGameplay));
    EXPECT_LT(midway, 240) << "the label counts up";
    // One second: enough for both count-ups to end and for the pop-ups to hide.
    game->frames(60);
    EXPECT_EQ(text(gm()->coinsTextGameplay), "240") << "each count-up ends on the true balance";
    EXPECT_FALSE(shown(gm()->coinAnims[0])) << "pop-ups hide after 1 s";
    // Back through the same coins: they are gone.
    placeCar({0, 1, 8});
    placeCar({0, 1, 14});
    EXPECT_EQ(db->GetCoins(), 240);
}

// A level starts with two chances. The first two falls take them, 2 to 1 to 0, and each brings the
// car back; the third finds none left and fails the level at once, without the black screen.
TEST_F(DrivingTest, FallsRespawnOnTheLastCheckpointAndTheThirdFails) {
    start();
    until(9.5);
    // Before any checkpoint: back on the spawn point.
    placeCar({0, -40, 30});
    EXPECT_TRUE(gm()->isInFallDown);
    EXPECT_EQ(gm()->lives, 1);
    EXPECT_TRUE(shown(gm()->blackScreen));
    EXPECT_EQ(text(gm()->writeText), "");
    placeCar({0, -40, 35}, 2);  // another fall volume contact during the black screen
    EXPECT_EQ(gm()->lives, 1) << "one plunge costs one chance";
    // The black screen waits 0.5 s, then types the 18 characters of the line at three frames each,
    // 0.9 s. The 0.05 s is a margin, so the car is checked right after the respawn at about 1.4 s.
    seconds(0.5 + 18 * 3 / 60.0 + 0.05);
    EXPECT_EQ(text(gm()->writeText), "GET ANOTHER CHANCE");
    EXPECT_NEAR(car()->transform().position().z, -6, 0.5) << "respawned on the spawn point";
    seconds(1);
    EXPECT_FALSE(shown(gm()->blackScreen));
    EXPECT_FALSE(gm()->isInFallDown);

    // Checkpoints A then B; the respawn is at B.
    placeCar({0, 1, 20});
    // A checkpoint switches itself off once passed, so it cannot become the respawn point again.
    EXPECT_FALSE(gm()->levelInfo->checkpoints->transform().child(0)->gameObject().activeSelf());
    placeCar({0, 1, 30});
    // The saved position follows the checkpoint passed last, here the second one at z = 30, and
    // the next respawn uses it.
    EXPECT_EQ(rules()->lastSavedPos.get(), &gm()->levelInfo->checkpoints->transform().child(1)->gameObject());
    seconds(3.5);  // more than 5 s since the last respawn
    placeCar({0, -40, 30});
    EXPECT_EQ(gm()->lives, 0);
    // Past the 1.4 s to the respawn and the second after it, so the black screen is gone before
    // the third fall.
    seconds(2.5);
    EXPECT_NEAR(car()->transform().position().z, 30, 0.5);
    // No chances left is not yet a fail; the level goes on until the next fall.
    EXPECT_EQ(gm()->gameState, GameState::Start);

    // No chance left: the third fall fails the level.
    placeCar({0, -40, 30});
    EXPECT_EQ(gm()->gameState, GameState::Failed);
    EXPECT_EQ(text(gm()->failReasonText), "You Lose");
    EXPECT_FALSE(shown(gm()->blackScreen));
}

TEST_F(DrivingTest, SecondFallWithinFiveSecondsCostsAChanceButLeavesTheVehicleWhereItIs) {
    start();
    until(9.5);
    placeCar({0, -40, 30});
    // Also leaves the black screen behind, since a contact during it would not count as a new
    // fall.
    seconds(2.5);  // respawned at about 10.9 s, screen up until 11.9 s
    ASSERT_FALSE(gm()->isInFallDown);
    placeCar({0, -40, 10});
    EXPECT_EQ(gm()->lives, 0);
    EXPECT_TRUE(shown(gm()->blackScreen));
    car()->getComponent<engine::Rigidbody>()->setKinematic(true);  // keep it where the fall left it
    // The respawn would come about 1.4 s after the fall. At 1.5 s that moment has passed, some 2.6
    // s after the previous respawn, so a car still at y = -40 was left there.
    seconds(1.5);
    EXPECT_NEAR(car()->transform().position().y, -40, 0.5) << "no respawn within 5 s of the last";
    EXPECT_NEAR(car()->transform().position().z, 10, 0.5);
}

TEST_F(DrivingTest, DeveloperKeyNVisitsTheCheckpointsInCourseOrder) {
    // The level has two checkpoints, at z = 20 and z = 30, so the third press wraps round to the
    // first.
    start();
    until(9.5);
    std::vector<int> zs;
    for (int i = 0; i < 3; ++i) {
        tapKey("N");
        // Rounded, because the car may have settled by a small fraction since it was placed.
        zs.push_back(static_cast<int>(std::lround(car()->transform().position().z)));
    }
    EXPECT_EQ(zs, (std::vector<int>{20, 30, 20}));
}

namespace {
// A player who answered the first run's consent question (the boot scene waits for it).
void consentAnswered(const TempFolder& data) {
    // The engine lives only as long as this function, so the store is released before a test
    // starts the game on the same folder.
    engine::EngineOptions options;
    options.dataFolder = data.path();
    engine::Engine engine(options);
    engine.preferences().setInt("IsConsentSetted", 1);
}
}  // namespace

namespace {
// The keys a player's choices live under, as the save holds them ("" when absent).
std::map<std::string, std::string> savedChoices(const TempFolder& data) {
    // Opens the folder on its own, so it has to be called when no game is running on it.
    engine::EngineOptions options;
    options.dataFolder = data.path();
    engine::Engine engine(options);
    auto& prefs = engine.preferences();
    std::map<std::string, std::string> out;
    // An absent key gives "" and a stored zero gives "0". The difference matters, because writing
    // a default into the save would also be a change.
    for (const char* key : {"Mode", "CurrentLevel", "CurrentVehicle", "Vehicle2", "Vehicle3", "Vehicle17", "Coins"})
        out[key] = prefs.hasKey(key) ? std::to_string(prefs.getInt(key)) : "";
    return out;
}
}  // namespace

TEST(DrivingCommandLine, ModeLevelAndVehicleStartTheLevelAfterBootAndLeaveTheSaveAsItWas) {
    // A fresh save: the run waits on the consent question, and nothing of the choice is stored.
    {
        // Has no consent stored, unlike the folder further down, so the boot scene does not get
        // past its question within the 60 frames.
        TempFolder data;
        std::string out;
        ASSERT_EQ(runSkyway("--mode 1 --level 4 --vehicle 17 --headless --frames 60 --data-dir " + data.path().string(), out),
                  0)
            << out;
        for (const auto& [key, value] : savedChoices(data)) EXPECT_EQ(value, "") << key << " was stored";
    }
    // A player's save with a choice of its own: the level of the command line is driven, the
    // player's choice, ownership and coins stay.
    TempFolder data;
    consentAnswered(data);
    {
        // In a block of its own, so that this engine is gone before the save is read back and the
        // game is started.
        engine::EngineOptions options;
        options.dataFolder = data.path();
        engine::Engine engine(options);
        auto& prefs = engine.preferences();
        prefs.setInt("Mode", 0);
        // Differs from the command line below in mode, level and vehicle, so any of the three
        // leaking into the save would show.
        prefs.setInt("CurrentLevel", 6);
        prefs.setInt("CurrentVehicle", 3);
        prefs.setInt("Vehicle3", 1);
        prefs.setInt("Coins", 1234);
    }
    // The snapshot also holds the keys that are absent. Vehicle2 is one of them, so driving it
    // must not make the player its owner.
    const auto before = savedChoices(data);
    std::string out;
    // 700 frames are about 11.7 s, enough to get through the boot scene and into the level.
    ASSERT_EQ(runSkyway("--headless --frames 700 --data-dir " + data.path().string() + " --mode 1 --level 1 --vehicle 2", out), 0) << out;
    EXPECT_NE(out.find("scene \"driving\", 0 errors"), std::string::npos) << out;
    EXPECT_EQ(savedChoices(data), before);
}

// The run's choice in memory: the level of the command line with its vehicle (one the player does
// not own), Restart and Next keep to it, the menu ends it.
struct RunChoiceTest : ::testing::Test {
    // The run's choice, the first scene and the ad state outlive a game object. They are reset
    // here and not at the end of the test, because a failed ASSERT leaves the test early and
    // TearDown still runs.
    void TearDown() override {
        GameManager::runChoice.reset();
        setFirstPlayableScene(homeSceneName);
        sdk::AdMediation::shared().reset();
    }
};

TEST_F(RunChoiceTest, TheChosenLevelAndVehicleAreDrivenFromMemoryUntilTheMenu) {
    HeadlessGame game;
    auto& prefs = game.engine().preferences();
    // Both answers are given in advance, since the boot scene would otherwise wait for the player.
    prefs.setInt("IsConsentSetted", 1);
    prefs.setInt("PrivacyPolicy", 1);
    registerGameScenes(game.engine().scenes());
    // Mode 1, level 4, vehicle 17. It has to be set before the boot scene is loaded, which then
    // leads to the level and not to the menu.
    startLevelAfterBoot(LevelChoice{1, 4, 17});
    game.engine().scenes().loadScene("boot");
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 600));
    // A failed ASSERT in here returns from the lambda and not from the test, so the text in when
    // tells which step went wrong.
    auto expectDriving = [&](int mode, int level, int vehicle, const char* when) {
        GameManager* gm = GameManager::instance;
        ASSERT_NE(gm, nullptr) << when;
        EXPECT_TRUE(gm->levelReady()) << when;
        EXPECT_EQ(gm->currentMode, mode) << when;
        EXPECT_EQ(gm->currentLevel, level) << when;
        EXPECT_EQ(gm->currentBike, vehicle) << when;
        EXPECT_EQ(gm->bikeObj->name, gm->bikeTemplates.at(static_cast<size_t>(vehicle))->name) << when;
        // A level start makes (and loads the models of) only the vehicle and the rim it drives.
        auto made = [](const std::vector<engine::GameObject*>& templates) {
            // The template lists keep a place for each vehicle and leave it null when it was not
            // made, so the entries that are not null are the ones that were loaded.
            return std::count_if(templates.begin(), templates.end(), [](const engine::GameObject* t) { return t; });
        };
        // Without more than one place in the list, a count of one would prove nothing.
        EXPECT_GT(gm->bikeTemplates.size(), 1u) << when;
        EXPECT_EQ(made(gm->bikeTemplates), 1) << when;
        EXPECT_LE(made(gm->tyreTemplates), 1) << when;
    };
    // Asks whether the keys exist, not what they hold, so even a stored default counts as a write.
    auto expectNothingStored = [&](const char* when) {
        for (const char* key : {"Mode", "CurrentLevel", "CurrentVehicle", "Vehicle17"})
            EXPECT_FALSE(prefs.hasKey(key)) << key << " stored " << when;
    };
    expectDriving(1, 4, 17, "at the start");
    expectNothingStored("at the start");

    GameManager::instance->Restart();
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 10));
    expectDriving(1, 4, 17, "after Restart");

    // Next raises the level held in memory from 4 to 5 and keeps the mode and the vehicle. In a
    // normal run the new level would go into the store.
    GameManager::instance->Next();  // the first Next goes on to the following level
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 10));
    expectDriving(1, 5, 17, "after Next");
    expectNothingStored("after Next");
    EXPECT_EQ(prefs.getInt("CompleteCount"), 1) << "the game's own count goes on as in any run";

    // The menu plays the player's own choice again.
    GameManager::instance->Home();
    ASSERT_TRUE(game.runUntil([&] { return game.engine().scenes().activeSceneName() == "home"; }, 10));
    EXPECT_FALSE(GameManager::runChoice.has_value());
    // Written after the menu has dropped the run's choice, so the level that follows can only take
    // its values from the store. No vehicle is stored, so vehicle 0 is expected.
    prefs.setInt("Mode", 0);
    prefs.setInt("CurrentLevel", 2);
    game.engine().scenes().loadScene(drivingSceneName);
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 10));
    expectDriving(0, 2, 0, "from the menu");
}

TEST(DrivingCommandLine, BadChoicesAreRefusedOrReported) {
    TempFolder data;
    consentAnswered(data);
    std::string out;
    // A choice that cannot be right is refused with exit code 2 and a message: a mode other than 0
    // or 1, a mode without a level, or level 15 where the last one is 14.
    EXPECT_EQ(runSkyway("--headless --frames 1 --mode 2 --level 0", out), 2);
    EXPECT_NE(out.find("--mode needs 0 (Mega Ramps) or 1 (GT Stunts)"), std::string::npos) << out;
    EXPECT_EQ(runSkyway("--headless --frames 1 --mode 0", out), 2);
    EXPECT_NE(out.find("--mode and --level go together"), std::string::npos) << out;
    EXPECT_EQ(runSkyway("--headless --frames 1 --mode 0 --level 15", out), 2);
    // A level the mode does not have: a clear error, and the game keeps running. (The content here
    // is the game's own with a level list of two levels a mode.)
    TempFolder assets;
    const std::filesystem::path shipped = SKYWAY_ASSETS_DIR;
    // Links the shipped content entry by entry and leaves out the levels folder, which is built by
    // hand below, so the shipped files stay untouched.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "levels") std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename().string());
    std::filesystem::create_directory(assets / "levels");
    for (const char* name : {"riveradu_01.json", "riveradu_02.json", "rarizoru_01.json", "rarizoru_02.json"})
        std::filesystem::create_symlink(shipped / "levels" / name, assets.path() / "levels" / name);
    // Two levels a mode, so that level 9 passes the range check on the command line but is not
    // found once the list has been read.
    std::ofstream(assets.path() / "levels" / "levels.json")
        << R"({"RiveRadu": ["riveradu_01.json", "riveradu_02.json"], "RARizoru": ["rarizoru_01.json", "rarizoru_02.json"]})";
    // Exit code 0 here, unlike the refusals above: the mistake shows up only after the game has
    // started, and is reported in the output.
    EXPECT_EQ(runSkyway("--headless --frames 30 --assets " + assets.path().string() + " --data-dir " +
                            data.path().string() + " --mode 0 --level 9",
                        out),
              0)
        << out;
    EXPECT_NE(out.find("Chosen level 9 is not a level of RiveRadu"), std::string::npos) << out;
}

TEST(DrivingCommandLine, DeveloperKeyMCompletesALevelOnlyInATestingRun) {
    struct Case {
        const char* flags;
        int unlocked;  // the Mega Ramps unlock counter after the run
    };
    // The same key at the same frame in both runs. Only the testing flag differs, so the counter
    // and the coins show whether the key was obeyed.
    for (const Case& c : {Case{"", 0}, Case{" --testing", 1}}) {
        TempFolder data;
        consentAnswered(data);
        const auto script = data.path() / "m.script";
        // Pressed well after the controls come on, with or without the countdown.
        std::ofstream(script) << "@720 key_tap M\n";
        std::string out;
        // The run ends 40 frames after the key press, which leaves the completion time to reach
        // the store.
        ASSERT_EQ(runSkyway("--headless --frames 760 --mode 0 --level 0 --data-dir " + data.path().string() +
                                " --script " + script.string() + c.flags,
                            out),
                  0)
            << out;
        engine::EngineOptions options;
        options.dataFolder = data.path();
        engine::Engine engine(options);
        EXPECT_EQ(engine.preferences().getInt("MegaLevelsUnlocked"), c.unlocked) << c.flags;
        // Coins must be there exactly when the level was completed, so one line checks both cases.
        EXPECT_EQ(engine.preferences().getInt("Coins") > 0, c.unlocked == 1) << "the full reward; " << c.flags;
    }
}

TEST_F(DrivingTest, RestartFromThePausePanelStartsTheLevelAfreshAtNormalSpeed) {
    start();
    until(9.5);
    // The coin and the fall move the balance and the chances away from their starting values;
    // otherwise a restart that reset nothing would pass as well.
    placeCar({0, 1, 8});  // a coin
    placeCar({0, -40, 30});  // and a fall
    gm()->Pause();
    gm()->Restart();
    game->frames(2);
    // The pause set the time scale to 0, and a level started with that would stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(gm()->lives, 2);
    EXPECT_EQ(gm()->gameState, GameState::Start);
    EXPECT_EQ(db->GetCoins(), 100) << "coins picked up stay whatever the outcome";
    // The new attempt takes the current balance as its start, so the 100 coins from before the
    // restart belong to the earlier one.
    EXPECT_EQ(gm()->startCoins, 100);
    EXPECT_TRUE(gm()->levelInfo->checkpoints->transform().child(0)->gameObject().activeSelf());
}

TEST_F(DrivingTest, TheSceneWreckThrowsTheRiderAndCostsAChanceThreeSecondsLater) {
    start();
    until(9.5);
    gm()->DestroyVehicle();
    EXPECT_TRUE(rider()->isThrown());
    EXPECT_TRUE(shown(gm()->explosionParticle));
    // 2.9 s and then 0.2 s bracket the three seconds. The chance is lost when they are over, not
    // at the wreck, and the black screen follows as after a fall.
    seconds(2.9);
    EXPECT_EQ(gm()->lives, 2);
    seconds(0.2);
    EXPECT_FALSE(rider()->isThrown());
    EXPECT_FALSE(shown(gm()->explosionParticle));
    EXPECT_EQ(gm()->lives, 1);
    EXPECT_TRUE(shown(gm()->blackScreen));
}

// The place of the ad network's native promo stays hidden under the pause and level-end panels.
TEST_F(DrivingTest, ThePanelsKeepTheNativePromoHidden) {
    start({.level = testLevel(5)});
    until(11);  // past the countdown
    engine::GameObject* promo = game->world().findByPath("Canvas/CustomGamePlayNativePanel");
    ASSERT_NE(promo, nullptr);
    EXPECT_FALSE(promo->activeSelf());
    promo->setActive(true);  // as a promo would show itself
    ASSERT_TRUE(click("Canvas/GameplayPanel/Pause"));
    EXPECT_FALSE(promo->activeSelf());
    ASSERT_TRUE(click("Canvas/PausePanel/Panel/Resume"));
    // Shown again by hand, so that the fail panel has something to hide and does not pass on the
    // work of the pause panel.
    promo->setActive(true);
    // The five-second level fails about 15 s in and its panel follows two seconds later, so 25 s
    // leaves a wide margin.
    until(25);  // the timer runs out: the fail panel
    EXPECT_TRUE(shown(gm()->missionFailPanel));
    EXPECT_FALSE(promo->activeSelf());
}
