// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Level end on the real driving scene: the finish show, reward, unlock counters and achievements
// in the real store, the rating prompt, the complete and fail sequences, rewarded videos, Next, and
// the play-time accounting when the scene goes.
#include "tests/driving/driving_fixture.h"

#include <fstream>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/core/sound_manager.h"
#include "src/gameplay/finish_show.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// Ends levels on the headless driving scene and checks side by side what the player sees and what
// the preferences store holds. A test seeds the store through the prefs callback of start, ends
// the level by moving the car into the finish, by letting time run out or by calling the manager
// directly, then advances the clock to the next point of the sequence. Many waits fall just before
// or just after a delay, so changing one shifts the checks after it in the same test. Tests that
// loop over cases drop the game and then empty the data folder, so a case does not inherit the
// previous one's store.
std::function<void(DatabaseManager&)> rated() {
    return [](DatabaseManager& db) { db.SetGenericInt("IsRated", 1); };
}

}  // namespace

const std::string kTripleReward = "Canvas/MissionCompletePanel/Panel/LevelCompleteButtons/TripleReward";

class LevelEndTest : public DrivingTest {
protected:
    // The finish point of the test level lies at z = 60, so placing the car there stands in for
    // driving the whole course.
    void driveThroughFinish() { placeCar({0, 1, 60}); }
    // Keeps the order of the manager's star list, so comparing with {true, false, false} checks
    // which star came first and not just how many are lit.
    std::vector<bool> starsShown() const {
        std::vector<bool> out;
        for (auto* star : gm()->stars) out.push_back(shown(star));
        return out;
    }
    // The progression events the analytics service received: "Start RiveRadu 3", …
    std::vector<std::string> progressionEvents() const {
        std::vector<std::string> out;
        // A missing file gives an empty list, because getline fails at once; a line that is not
        // valid JSON makes parse throw and so fails the test.
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            // Other categories share the file, and an event without a category falls back to ""
            // and is skipped. Events stay in file order, which lets a test compare the whole
            // sequence.
            if (event.value("category", "") == "progression")
                out.push_back(event.value("status", "") + " " + event.value("progression01", "") + " " +
                              event.value("progression02", ""));
        }
        return out;
    }
    // The stored value as a fresh look-up in the SQLite store would give it.
    int stored(const std::string& key) { return game->engine().preferences().getInt(key); }
};

TEST_F(LevelEndTest, CompletingPaysTheRewardShowsTheFinishAndRunsTheCompleteSequence) {
    // Level 3 with the counter at 3 is the furthest playable level, so completing it raises the
    // counter to 4. IsRated keeps the rating prompt from delaying the sequence, and the 1000 coins
    // make the paid reward visible: 1000 + 500 = 1500.
    start({.levelIndex = 3, .prefs = [](DatabaseManager& db) {
               db.SetRiveRaduLevelsUnlocked(3);
               db.SetGenericInt("IsRated", 1);
               db.AddCoins(1000);
           }});
    until(9.5);
    driveThroughFinish();
    EXPECT_EQ(gm()->gameState, GameState::Complete);
    EXPECT_EQ(stored("Coins"), 1500);
    EXPECT_EQ(stored("MegaLevelsUnlocked"), 4);
    EXPECT_EQ(stored("Achievement4Available"), 1);
    EXPECT_EQ(stored("RateUsCount"), 0) << "only counted while unrated";

    // On show at the finish gate.
    auto* end = gm()->levelInfo->finishPoint->getComponent<EndPointScript>();
    // The car, the camera and the rider are each reparented to their own marker on the finish
    // gate, so the show is checked through parents and not through positions.
    EXPECT_EQ(car()->transform().parent(), &end->carEndPos->transform());
    EXPECT_FLOAT_EQ(car()->transform().localScale().x, 1.25f);
    // Kinematic, so that physics no longer moves the car away from its place on the gate.
    EXPECT_TRUE(car()->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(gm()->followCamera->transform().parent(), &end->cameraEndPos->transform());
    EXPECT_FALSE(gm()->followCamera->enabled());
    EXPECT_TRUE(end->cameraEndPos->getComponent<CameraEndAnimation>()->enabled());
    EXPECT_EQ(gm()->bikeScript->rider->transform().parent(), &end->playerEndPos->transform());
    EXPECT_FALSE(gm()->bikeScript->engineSounds->activeSelf()) << "engine sounds off";
    EXPECT_EQ(gm()->followCamera->gameObject().getComponentInChildren<engine::Camera>()->fieldOfView, 60);
    EXPECT_FALSE(shown(gm()->nitroPS));

    // Confetti at once, the panel after 5 s, a star a second, then the count-ups.
    game->frames(2);
    // With no prompt in the way, two frames are enough for the confetti to start and the driving
    // HUD to go.
    EXPECT_TRUE(shown(gm()->confettiParticles));
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    EXPECT_FALSE(shown(gm()->missionCompletePanel));
    seconds(5);
    EXPECT_TRUE(shown(gm()->missionCompletePanel));
    EXPECT_FALSE(shown(gm()->levelCompleteButtons));
    EXPECT_FALSE(car()->activeSelf());
    // The first star comes with the panel itself, so two more seconds bring the second and the
    // third.
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, false, false}));
    seconds(2);
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, true, true}));
    // The third star's second, then the count-ups: 50 steps of 0.02 s each, a step every other
    // frame at 60 frames a second.
    seconds(1 + 1.75);
    // 500 coins in 50 steps is 10 a step. At two frames a step the count takes 100 frames, about
    // 1.67 s, which the 1.75 s covers.
    EXPECT_EQ(text(gm()->levelCompleteRewardText), "500");
    // The balance starts counting after the reward has finished, and the buttons wait for both.
    EXPECT_FALSE(shown(gm()->levelCompleteButtons));
    seconds(1.75);
    EXPECT_EQ(text(gm()->coinsTextGameComplete), "1500");
    EXPECT_TRUE(shown(gm()->levelCompleteButtons));
    // Earnings hold the reward of 500 and leave out the 1000 coins the player started with.
    EXPECT_EQ(stored("GameEarnings"), 500);

    // Reaching the finish again or running out of time changes nothing now.
    gm()->LevelFail(1);
    // Once the state is Complete both calls must be ignored. A second payment would show as 2000
    // coins, and a second end event would show in the progression list.
    gm()->LevelComplete();
    EXPECT_EQ(gm()->gameState, GameState::Complete);
    EXPECT_EQ(stored("Coins"), 1500);
    EXPECT_EQ(progressionEvents(), (std::vector<std::string>{"Start RiveRadu 3", "Complete RiveRadu 3"}));
}

// The counter moves by one when the level is at or beyond it, and stops at 14. Level 9 with
// counter 2 gives 3, not 10; level 0 with counter 5 leaves 5; level 14 with counter 14 leaves 14.
TEST_F(LevelEndTest, UnlockCounterRules) {
    struct Case { int level; int counter; int after; int achievement4; int achievement6; };
    // The first case shows that a counter of 5 alone does not make Achievement 4 available;
    // completing level 3 does. Levels 13 and 14 both make Achievement 6 available.
    for (const Case& c : {Case{0, 5, 5, 0, 0}, Case{3, 3, 4, 1, 0}, Case{13, 13, 14, 0, 1}, Case{14, 14, 14, 0, 1},
                          Case{9, 2, 3, 0, 0}}) {
        start({.levelIndex = c.level, .prefs = [c](DatabaseManager& db) {
                   db.SetRiveRaduLevelsUnlocked(c.counter);
                   db.SetGenericInt("IsRated", 1);
               }});
        gm()->LevelComplete();
        EXPECT_EQ(stored("MegaLevelsUnlocked"), c.after) << "level " << c.level << " counter " << c.counter;
        EXPECT_EQ(stored("GTLevelsUnlocked"), 0) << "the other mode's counter stays";
        EXPECT_EQ(stored("Achievement4Available"), c.achievement4) << "level " << c.level;
        EXPECT_EQ(stored("Achievement6Available"), c.achievement6) << "level " << c.level;
        // The game has to go before its files are deleted: quitting writes the play time, which
        // would otherwise land in the next case's store.
        game.reset();
        std::filesystem::remove(data / "prefs.db");
        for (auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    }
}

TEST_F(LevelEndTest, ALevelOfTheOtherModeAdvancesItsOwnCounter) {
    // The arguments are the level time, the reward and the mode's name. Mode 1 has to be chosen as
    // well, since it decides which of the two counters moves from 0 to 1.
    start({.level = testLevel(60, 500, "RARizoru"), .mode = 1, .prefs = rated()});
    gm()->LevelComplete();
    EXPECT_EQ(stored("GTLevelsUnlocked"), 1);
    EXPECT_EQ(stored("MegaLevelsUnlocked"), 0);
}

TEST_F(LevelEndTest, RatingPromptAtTheFourthCompletionHoldsTheCompleteSequence) {
    // IsRated stays unset here, so this completion is counted and takes the count from 3 to 4,
    // where the prompt is due.
    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt("RateUsCount", 3); }});
    until(9.5);
    driveThroughFinish();
    EXPECT_EQ(stored("RateUsCount"), 4);
    // 1.9 s and then 0.2 s more bracket the prompt's delay of two seconds from both sides.
    seconds(1.9);
    EXPECT_FALSE(shown(gm()->rateUsPanel));
    seconds(0.2);
    EXPECT_TRUE(shown(gm()->rateUsPanel));
    // Ten seconds is twice the usual wait for the complete panel, so a sequence that was merely
    // late would have shown up by now.
    seconds(10);
    EXPECT_FALSE(shown(gm()->confettiParticles)) << "nothing until the prompt closes";
    EXPECT_FALSE(shown(gm()->missionCompletePanel));
    // The prompt shows the game's rating; its buttons wait for a star.
    const std::string prompt = "Canvas/RateUsPanel/Panel/";
    const float rating = game->world().findByPath(prompt + "Rating/Fill")->getComponent<engine::Image>()->fillAmount;
    EXPECT_GE(rating, 0.83f);
    EXPECT_LE(rating, 1.0f);
    // The button refuses the click while no star is chosen. Star2 then lights the stars up to the
    // second and leaves the third dark.
    EXPECT_FALSE(click(prompt + "NotNow"));
    ASSERT_TRUE(click(prompt + "Star2"));
    EXPECT_TRUE(shown(game->world().findByPath(prompt + "Star2/Lit")));
    EXPECT_FALSE(shown(game->world().findByPath(prompt + "Star3/Lit")));
    ASSERT_TRUE(click(prompt + "NotNow"));
    EXPECT_FALSE(shown(gm()->rateUsPanel));
    EXPECT_TRUE(shown(gm()->confettiParticles));
    // The five seconds to the panel run from the closing of the prompt, not from the finish.
    seconds(5.1);
    EXPECT_TRUE(shown(gm()->missionCompletePanel));
    EXPECT_FALSE(game->console().contains("Open URL"));
    // Closing with NotNow records no rating, even though a star was chosen, and opens no store
    // page.
    EXPECT_EQ(stored("IsRated"), 0);
}

TEST_F(LevelEndTest, FiveStarsOnThePromptOpenTheStorePageThenTheLevelEnds) {
    // From 7 to 8, the next count after 4 at which the prompt is due.
    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt("RateUsCount", 7); }});
    gm()->LevelComplete();
    seconds(2.1);
    ASSERT_TRUE(shown(gm()->rateUsPanel));
    const std::string prompt = "Canvas/RateUsPanel/Panel/";
    ASSERT_TRUE(click(prompt + "Star5"));
    ASSERT_TRUE(click(prompt + "RateUs"));
    EXPECT_TRUE(shown(game->world().findByPath(prompt + "Thanks")));
    EXPECT_FALSE(click(prompt + "NotNow")) << "the thank-you window covers the buttons";
    // The thank-you window holds the prompt open for about two seconds: still there after 1.8 s,
    // gone after 2.1 s. The confetti waits for it too.
    seconds(1.8);
    EXPECT_TRUE(shown(gm()->rateUsPanel));
    EXPECT_FALSE(shown(gm()->confettiParticles));
    seconds(0.3);
    EXPECT_FALSE(shown(gm()->rateUsPanel));
    EXPECT_EQ(stored("IsRated"), 1);
    EXPECT_TRUE(game->console().contains("Open URL: https://play.google.com/store/apps/details?id="));
    EXPECT_TRUE(shown(gm()->confettiParticles));
    seconds(5.1);
    EXPECT_TRUE(shown(gm()->missionCompletePanel));
    // Rated: the next completion goes straight to the complete sequence.
    EXPECT_EQ(stored("RateUsCount"), 8);
}

// The step is a fiftieth of the amount in whole coins, but at least 1. For 120 that is 2, so 50
// steps reach 100 and the last value jumps to 120, which makes 51 values. For 30 the division
// gives 0, so the step is 1 and there are 30 values.
TEST_F(LevelEndTest, CountUpsOfAnOddRewardAndASmallBalance) {
    // Reward 120: 2, 4 … 100, then 120. A balance of 30: 1 … 30.
    start({.level = testLevel(60, 120), .prefs = [](DatabaseManager& db) {
               db.SetGenericInt("IsRated", 1);
               db.SubtractCoins(db.GetCoins());
           }});
    gm()->LevelComplete();
    // Taken away before the balance starts counting, since the count-up reads the balance at that
    // point: 120 - 90 = 30.
    db->SubtractCoins(90);  // the balance after the reward is 30
    std::vector<std::string> rewards, balances;
    // A value stays on the label for more than one frame while the test looks at it frame by
    // frame, so repeats and the blank label before the count are dropped.
    auto record = [](std::vector<std::string>& seen, const std::string& value) {
        if (!value.empty() && (seen.empty() || seen.back() != value)) seen.push_back(value);
    };
    ASSERT_TRUE(game->runUntil([&] {
        record(rewards, text(gm()->levelCompleteRewardText));
        record(balances, text(gm()->coinsTextGameComplete));
        return shown(gm()->levelCompleteButtons);
    }));
    // Guards the indexing below, which would read outside the vector if the count-up had not run.
    ASSERT_GE(rewards.size(), 3u);
    EXPECT_EQ(rewards.size(), 51u);
    EXPECT_EQ(rewards[0], "2");
    EXPECT_EQ(rewards[rewards.size() - 2], "100");
    EXPECT_EQ(rewards.back(), "120");
    ASSERT_GE(balances.size(), 2u);
    EXPECT_EQ(balances.front(), "1");
    EXPECT_EQ(balances.back(), "30");
    EXPECT_EQ(balances.size(), 30u);
}

TEST_F(LevelEndTest, TripleRewardIsPaidThroughARewardedVideoOnce) {
    start({.prefs = rated()});
    ASSERT_NE(ShowAdsController::Instance(), nullptr);
    ASSERT_NE(ApplovinAdsController::Instance(), nullptr);
    gm()->LevelComplete();
    // Long enough for the whole sequence: 5 s to the panel, 3 s of stars and two count-ups of
    // about 1.67 s make roughly 11.3 s.
    seconds(12);
    ASSERT_TRUE(shown(gm()->levelCompleteButtons));
    EXPECT_EQ(db->GetCoins(), 500);
    // The first press finds no video loaded yet: it starts the load, nothing is paid.
    EXPECT_TRUE(click(kTripleReward));
    EXPECT_FALSE(videoPlaying());
    ASSERT_TRUE(untilReal([] { return ApplovinAdsController::Instance()->IsRewardedAdAvailable(); }));
    EXPECT_EQ(db->GetCoins(), 500);
    // The second one plays it; the reward arrives on the main thread after it.
    EXPECT_TRUE(click(kTripleReward));
    ASSERT_TRUE(videoPlaying());
    // The balance goes from 500 to 1500: the video adds two more rewards to the one already paid,
    // which makes three in all.
    ASSERT_TRUE(untilReal([&] { return db->GetCoins() != 500; }));
    // Tells the payout which reward the video was for: 1 is the triple reward, 2 is the skipped
    // level.
    EXPECT_EQ(gm()->currentReward, 1);
    EXPECT_EQ(stored("Coins"), 1500);
    EXPECT_EQ(text(gm()->levelCompleteRewardText), "1500");
    EXPECT_EQ(text(gm()->coinsTextGameComplete), "1500");
    EXPECT_FALSE(click(kTripleReward)) << "no longer pressable";
    game->frames(5);
    // A few more frames would expose a second payout for the same video.
    EXPECT_EQ(stored("Coins"), 1500);
}

TEST_F(LevelEndTest, FailTypesTheConsolationLineAndCountsTheLevelsCoinsAsEarnings) {
    start({.level = testLevel(5)});
    until(9.5);
    placeCar({0, 1, 8});  // one coin: 100
    // The controls come on at 9 s and a five-second level runs out six seconds later, because the
    // full time stays on the timer for its first two seconds. The 0.05 s puts the check just past
    // that point.
    until(9 + 6 + 0.05);
    EXPECT_EQ(gm()->gameState, GameState::Failed);
    EXPECT_EQ(text(gm()->failReasonText), "Time's Up");
    EXPECT_EQ(text(gm()->coinsTextGameover), "Coins: 100");
    // A failed level pays no reward, so the earnings are the one coin worth 100 picked up on the
    // way.
    EXPECT_EQ(stored("GameEarnings"), 100);
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    EXPECT_FALSE(gm()->followCamera->enabled());
    EXPECT_FALSE(shown(gm()->missionFailPanel));
    seconds(2);
    EXPECT_TRUE(shown(gm()->missionFailPanel));
    EXPECT_FALSE(car()->activeSelf());
    seconds(0.5);
    // Half a second at 0.06 s a letter is about eight letters, so the line must be under way but
    // unfinished.
    const std::string typing = text(gm()->betterLuckText);
    EXPECT_GT(typing.size(), 3u);
    EXPECT_LT(typing.size(), 21u);
    // 21 letters, 0.06 s each (three 0.02 s waits, two frames each at 60 frames a second).
    seconds(1.7);
    EXPECT_EQ(text(gm()->betterLuckText), "Better Luck Next Time");
    // Reaching the finish after the time-out changes nothing.
    gm()->LevelComplete();
    EXPECT_EQ(gm()->gameState, GameState::Failed);
    EXPECT_EQ(progressionEvents(), (std::vector<std::string>{"Start RiveRadu 0", "Fail RiveRadu 0"}));
    EXPECT_EQ(stored("Coins"), 100);
    EXPECT_EQ(stored("MegaLevelsUnlocked"), 0);
}

// Skipping a failed level through a rewarded video starts the next one (the last level again), and
// raises the unlock counter only when the skipped level was the furthest playable one.
TEST_F(LevelEndTest, SkipLevelThroughARewardedVideoStartsTheNextLevel) {
    // Level 2 with counter 2 raises the counter to 3. Level 1 with counter 5 leaves it alone.
    // Level 14 is the last one, so it starts again and the counter stays at 14.
    const struct {
        int level, counter;
        int nextLevel, counterAfter;
    } cases[] = {{2, 2, 3, 3}, {1, 5, 2, 5}, {14, 14, 14, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", counter " + std::to_string(c.counter));
        const int counter = c.counter;
        start({.levelIndex = c.level, .prefs = [counter](DatabaseManager& db) { db.SetRiveRaduLevelsUnlocked(counter); }});
        gm()->LevelFail(0);
        seconds(4);
        gm()->SkipLevel();  // loads a video
        ASSERT_TRUE(untilReal([] { return ApplovinAdsController::Instance()->IsRewardedAdAvailable(); }));
        // Kept only to tell the new manager from the failed one; it must not be dereferenced after
        // the scene has changed.
        auto* failed = gm();
        gm()->SkipLevel();
        EXPECT_EQ(gm()->currentReward, 2);
        ASSERT_TRUE(videoPlaying());
        // The instance can be null between the two scenes, so the condition asks for a manager
        // that exists and is a different one.
        ASSERT_TRUE(untilReal([&] { return GameManager::instance && GameManager::instance != failed; }));
        game->frames(2);
        EXPECT_EQ(gm()->currentLevel, c.nextLevel) << "the scene started again on that level";
        EXPECT_EQ(gm()->gameState, GameState::Start);
        EXPECT_EQ(gm()->lives, 2);
        EXPECT_EQ(stored("CurrentLevel"), c.nextLevel);
        EXPECT_EQ(stored("MegaLevelsUnlocked"), c.counterAfter);
        EXPECT_EQ(stored("CompleteCount"), 0) << "skipping is not a Next";
        const std::string l = std::to_string(c.level), next = std::to_string(c.nextLevel);
        EXPECT_EQ(progressionEvents(), (std::vector<std::string>{"Start RiveRadu " + l, "Fail RiveRadu " + l, "Start RiveRadu " + next}))
            << "skipping sends nothing of its own";
        game.reset();
        for (auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
        sdk::AdMediation::shared().reset(fastMediation());  // a fresh install's ad state for the next case
    }
}

TEST_F(LevelEndTest, EveryThirdNextSinceInstallGoesBackToTheMenu) {
    start({.prefs = rated()});
    std::vector<std::string> scenes;
    for (int i = 0; i < 4; ++i) {
        // After the Next that leads to the menu there is no level running, so the test loads the
        // driving scene itself to go on.
        if (!GameManager::instance) {
            game->engine().scenes().loadScene(drivingSceneName);
            game->frames(2);
        }
        gm()->LevelComplete();
        ASSERT_TRUE(game->runUntil([&] { return shown(gm()->levelCompleteButtons); }));
        ASSERT_TRUE(click("Canvas/MissionCompletePanel/Panel/LevelCompleteButtons/Next"));
        game->frames(1);
        scenes.push_back(game->engine().scenes().activeSceneName());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"driving", "driving", "home", "driving"}));
    EXPECT_EQ(stored("CompleteCount"), 4);
    // Four presses from level 0 store 1, 2, 3 and 4. The third one stores its level too, although
    // it leads to the menu.
    EXPECT_EQ(stored("CurrentLevel"), 4) << "the following level is already stored";
}

// Next on the complete panel: the following level (stored, and counted), every fourth use through
// the menu, and from the last level back to the menu with nothing stored.
TEST_F(LevelEndTest, NextGoesOnToTheFollowingLevelOrHome) {
    // The count after the press decides: 1 and the other values here drive on, while 3 and 7, four
    // presses apart, lead to the menu with the next level stored. On level 14 there is no next
    // level, so the count stays at 0.
    const struct {
        int level, completeCount;
        const char* scene;
        int storedLevel, completeCountAfter;
    } cases[] = {{5, 0, "driving", 6, 1}, {5, 2, "home", 6, 3}, {13, 6, "home", 14, 7}, {14, 0, "home", 14, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("Next on level " + std::to_string(c.level) + " after " + std::to_string(c.completeCount));
        const int count = c.completeCount;
        start({.levelIndex = c.level, .prefs = [count](DatabaseManager& db) {
                   db.SetGenericInt("IsRated", 1);
                   db.SetGenericInt("CompleteCount", count);
               }});
        gm()->LevelComplete();
        gm()->Next();
        game->frames(2);
        EXPECT_EQ(game->engine().scenes().activeSceneName(), c.scene);
        EXPECT_EQ(stored("CurrentLevel"), c.storedLevel);
        EXPECT_EQ(stored("CompleteCount"), c.completeCountAfter);
        // The menu has no level manager, so this check would follow a null pointer there.
        if (std::string(c.scene) == "driving") {
            EXPECT_EQ(gm()->currentLevel, c.storedLevel);
        }
        game.reset();
        for (auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    }
}

TEST_F(LevelEndTest, PlayTimeIsCountedAtTheEndAndAgainWhenTheSceneGoes) {
    // A level finished after 40 s, left with Next 10 s later: 40 at the finish and 50 more.
    start({.prefs = [](DatabaseManager& db) {
               db.SetGenericInt("IsRated", 1);
               db.SetGenericInt("GameTime", 560);
           }});
    // The extra hundredth makes sure that 40 whole seconds have passed: 560 + 40 = 600, which is
    // enough for Achievement 1 but not for Achievement 3.
    until(40.01);
    gm()->LevelComplete();
    EXPECT_EQ(stored("GameTime"), 600);
    EXPECT_EQ(stored("Achievement1Available"), 1);
    EXPECT_EQ(stored("Achievement3Available"), 0);
    seconds(10);
    gm()->Next();
    game->frames(1);
    // 600 + 50 = 650. The second count covers the scene's whole 50 s, including the 40 already
    // counted at the finish.
    EXPECT_EQ(stored("GameTime"), 650);
    EXPECT_EQ(RewardReceiver::runningLevel, GameManager::instance) << "the new level took the payouts over";
}

TEST_F(LevelEndTest, LeavingFromThePausePanelCountsOnceAndRestoresNothingItDidNotChange) {
    // 1190 + 12 = 1202 passes the marks of both achievements, so the claimed one shows that a
    // claim keeps it from becoming available again.
    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt("Achievement1Claimed", 1); db.SetGenericInt("GameTime", 1190); }});
    until(12.01);
    gm()->Pause();
    gm()->Home();
    game->frames(1);
    EXPECT_EQ(game->engine().scenes().activeSceneName(), "home");
    EXPECT_EQ(stored("GameTime"), 1202);
    EXPECT_EQ(stored("Achievement1Available"), 0) << "already claimed";
    EXPECT_EQ(stored("Achievement3Available"), 1);
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(RewardReceiver::runningLevel, nullptr) << "a later payout goes to the store";
    // Two more frames in the menu, to show that nothing there sets the time scale back.
    game->frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the menu is left as the pause left it";
}

TEST_F(LevelEndTest, QuittingTheGameMidLevelCountsThePlayTime) {
    start();
    until(20.01);
    game.reset();  // the game quits
    engine::EngineOptions options;
    options.dataFolder = data.path();
    // A second engine on the same folder reads what reached the disk, which the game's own memory
    // could not prove.
    engine::Engine engine(options);
    EXPECT_EQ(engine.preferences().getInt("GameTime"), 20);
}
