// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The player's progress on the real SQLite store.
#include <functional>

#include <gtest/gtest.h>

#include "src/core/data_container.h"
#include "src/core/database_manager.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"

using skyway::DatabaseManager;
using skyway::Data_Container;
using skyway::test::HeadlessGame;
using skyway::test::TempFolder;

namespace {

// Gives each test a running game with its persistent services on an own data folder, and lets a
// test restart the game on that same folder.
struct ProgressStoreTest : ::testing::Test {
    void SetUp() override { startGame(); }
    // Also called from tests to act as a restart. The previous game must be reset first, because
    // the new one is constructed before the assignment would destroy the old.
    void startGame() {
        game = std::make_unique<HeadlessGame>(skyway::test::HeadlessOptions{1.0f / 60, data.path()});
        skyway::buildPersistentServices(game->world().activeScene());
        game->frames(1);
        db = DatabaseManager::instance;
        ASSERT_NE(db, nullptr);
    }
    // Declared before the game so that it is destroyed after it; the folder then outlasts the
    // store that the game keeps there.
    TempFolder data;
    std::unique_ptr<HeadlessGame> game;
    // Belongs to the current game's world. It dangles after game.reset() until startGame sets it
    // again.
    DatabaseManager* db = nullptr;
};

TEST_F(ProgressStoreTest, FreshInstallStartsAtZeroEverywhere) {
    EXPECT_EQ(db->GetCoins(), 0);
    EXPECT_EQ(db->GetCurrentVehicle(), 0);
    EXPECT_EQ(db->GetCurrentLevel(), 0);
    EXPECT_EQ(db->GetCurrentMode(), 0);  // RiveRadu
    EXPECT_EQ(db->GetRARizoruLevelsUnlocked(), 0);
    EXPECT_EQ(db->GetRiveRaduLevelsUnlocked(), 0);
    EXPECT_EQ(db->GetGenericString("LastRewardTime"), "");
    EXPECT_EQ(db->GetGenericFloat("Sound"), 0.0f);
}

TEST_F(ProgressStoreTest, CoinChangesReachTheStoreAtOnceAndSurviveARestart) {
    db->AddCoins(100);
    // Reads the preferences directly, with no save or frame in between, to show that the write is
    // not held back in memory.
    EXPECT_EQ(game->engine().preferences().getInt("Coins"), 100);
    db->SubtractCoins(30);
    db->SetCurrentLevel(4);
    db->SetRARizoruLevelsUnlocked(3);
    db->SetVehicleUnlocked(7);
    game.reset();
    startGame();
    EXPECT_EQ(db->GetCoins(), 70);
    EXPECT_EQ(db->GetCurrentLevel(), 4);
    // The RARizoru count is stored under this key, whose name differs from the method's. Changing
    // the key would make existing progress read as zero.
    EXPECT_EQ(db->GetGenericInt("GTLevelsUnlocked"), 3);
    EXPECT_EQ(db->GetVehicleUnlocked(7), 1);
    // The unlock is kept per vehicle, so the neighbouring index must stay locked.
    EXPECT_EQ(db->GetVehicleUnlocked(6), 0);
}

TEST_F(ProgressStoreTest, EveryChangeOfTheBalanceRaisesTheCoinEventOnceWithStoreAndMemoryAgreed) {
    auto* coins = Data_Container::Instance();
    ASSERT_NE(coins, nullptr);
    // The listener's value starts at -1, which no case expects, so a listener that never ran
    // cannot pass the first case.
    int notified = 0, seenByListener = -1;
    coins->onCoinsUpdate.subscribe([&] {
        ++notified;
        seenByListener = coins->Coins();  // a label reading the balance when told
    });
    struct Case {
        const char* writer;
        std::function<void()> write;
        int balance;
    };
    // The cases build on each other and must keep their order: 250, 250 again, 250 + 100 = 350,
    // 350 - 400 = -50, then 7. Writing an unchanged value still raises the event.
    const Case cases[] = {
        {"the coin property", [&] { coins->Coins(250); }, 250},
        {"the same value again", [&] { coins->Coins(250); }, 250},
        {"AddCoins", [&] { db->AddCoins(100); }, 350},
        {"SubtractCoins", [&] { db->SubtractCoins(400); }, -50},  // no floor: callers check first
        {"SetCoins", [&] { db->SetCoins(7); }, 7},
    };
    for (const Case& c : cases) {
        // Reset for each case so that the count covers one write; a writer that notifies through
        // two paths would show 2.
        notified = 0;
        c.write();
        EXPECT_EQ(notified, 1) << c.writer;
        EXPECT_EQ(db->GetCoins(), c.balance) << c.writer;
        EXPECT_EQ(coins->Coins(), c.balance) << c.writer;
        EXPECT_EQ(seenByListener, c.balance) << c.writer << ": the listener ran after the write";
    }
}

TEST_F(ProgressStoreTest, RewardedVideoPaysTheStoreGiftWhenNoLevelRuns) {
    struct Receiver : skyway::RewardReceiver {
        int paid = 0;
        void RewardUser() override { ++paid; }
    } store, level;
    skyway::RewardReceiver::store = &store;
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_EQ(store.paid, 1);
    EXPECT_TRUE(game->console().contains("Reward Received"));

    // With both receivers set, the running level takes the reward and the store's count stays at
    // 1.
    skyway::RewardReceiver::runningLevel = &level;
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_EQ(level.paid, 1);
    EXPECT_EQ(store.paid, 1) << "never both";
    // These pointers are static and the receivers are locals, so they are cleared before the
    // receivers go out of scope; otherwise a later test would reach dead objects.
    skyway::RewardReceiver::runningLevel = nullptr;
    skyway::RewardReceiver::store = nullptr;
}

TEST_F(ProgressStoreTest, ALaterCopyOfTheStoreGoesAndTheFirstKeepsItsValues) {
    db->AddCoins(40);
    auto* copy = game->world().createObject("Copy");
    // The copy must neither take over the registration nor reset the balance of the first. Its
    // object is gone after one frame.
    copy->addComponent<DatabaseManager>();
    game->frames(1);
    EXPECT_EQ(DatabaseManager::instance, db);
    EXPECT_EQ(db->GetCoins(), 40);
    EXPECT_EQ(game->world().find("Copy"), nullptr);
}

// Values are not converted between types. A mismatch gives the caller's default, or 0 when none is
// passed, yet hasKey is still true, so a present key does not promise a readable value.
TEST(PreferencesTypeTest, AValueStoredAsOneTypeReadsAsTheDefaultUnderAnother) {
    HeadlessGame game;
    auto& prefs = game.engine().preferences();
    prefs.setString("Coins", "lots");
    EXPECT_EQ(prefs.getInt("Coins"), 0);
    EXPECT_EQ(prefs.getInt("Coins", 9), 9);
    prefs.setFloat("Sound", 0.5f);
    EXPECT_EQ(prefs.getString("Sound", "x"), "x");
    EXPECT_TRUE(prefs.hasKey("Sound"));
}

}  // namespace
