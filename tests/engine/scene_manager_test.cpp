// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Named scenes: loading, objects kept across scenes, and asynchronous loads held back.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;

namespace {

// Scenes are registered under a name with a function that fills them, then loaded by name or index
// while the tests step frames and look up objects in the world. A load request only takes effect
// as frames run, so each check of the new scene comes after a step. Asynchronous loads return an
// operation whose progress and activation flag the tests follow. The empty component gives
// searches by type something to find.
class Marker : public Component {};

// Registration order sets the index: "first" is 0 and "second" is 1, which the tests rely on when
// they load by number.
struct SceneManagerTest : ::testing::Test {
    void SetUp() override {
        auto& scenes = game.engine().scenes();
        scenes.registerScene("first", [](Scene& s) { s.createObject("FirstThing")->addComponent<Marker>(); });
        scenes.registerScene("second", [](Scene& s) { s.createObject("SecondThing"); });
        // The last argument stretches the load: it is still below 0.9 after 0.5 s and waits at 0.9
        // by 1.5 s.
        scenes.registerScene("slow", [](Scene& s) { s.createObject("SlowThing"); }, 1.0f);
    }
    HeadlessGame game;
};

TEST_F(SceneManagerTest, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    auto& scenes = game.engine().scenes();
    EXPECT_TRUE(scenes.loadScene("first"));
    game.frames(1);
    EXPECT_EQ(scenes.activeSceneName(), "first");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    auto* keeper = game.world().createObject("Keeper");
    // The later check compares pointers, so the object itself has to survive the load, not a copy
    // of it.
    game.world().keepAcrossScenes(*keeper);

    EXPECT_TRUE(scenes.loadScene(1));
    EXPECT_NE(game.world().find("FirstThing"), nullptr) << "the load happens at the end of the frame";
    game.frames(1);
    EXPECT_EQ(scenes.activeSceneName(), "second");
    EXPECT_EQ(game.world().find("FirstThing"), nullptr);
    EXPECT_NE(game.world().find("SecondThing"), nullptr);
    EXPECT_EQ(game.world().find("Keeper"), keeper);

    // An unknown name and an index out of range are both refused through the return value.
    EXPECT_FALSE(scenes.loadScene("nowhere"));
    EXPECT_FALSE(scenes.loadScene(7));
    EXPECT_TRUE(game.console().contains("Scene 'nowhere' couldn't be loaded"));
}

TEST_F(SceneManagerTest, HeldBackLoadReportsNinetyPercentUntilAllowed) {
    auto& scenes = game.engine().scenes();
    auto op = scenes.loadSceneAsync("slow");
    ASSERT_TRUE(op);
    // Has to be cleared before any frame runs, or the scene could go live as soon as it is ready.
    op->allowSceneActivation = false;
    game.seconds(0.5);
    EXPECT_LT(op->progress(), 0.9f);
    game.seconds(1.0);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(game.world().find("SlowThing"), nullptr) << "a held-back scene is not live";
    op->allowSceneActivation = true;
    game.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes.activeSceneName(), "slow");
    EXPECT_NE(game.world().find("SlowThing"), nullptr);
}

TEST(SceneManagerThreadedTest, BuildsOnTheLoadingThreadAndActivatesOnTheMain) {
    HeadlessGame game;
    auto& scenes = game.engine().scenes();
    scenes.setThreadedBuilds(true);
    scenes.registerScene("big", [](Scene& s) {
        for (int i = 0; i < 500; ++i) s.createObject("Thing")->addComponent<Marker>();
    });
    auto op = scenes.loadSceneAsync("big");
    // How many frames the build takes depends on the other thread, so this waits on the operation,
    // with a high limit to keep a stuck load from hanging the test.
    ASSERT_TRUE(game.runUntil([&] { return op->isDone(); }, 100000));
    EXPECT_EQ(game.world().findAllOfType<Marker>().size(), 500u);
}

TEST_F(SceneManagerTest, FindFirstOfTypeSearchesEveryLoadedScene) {
    game.engine().scenes().loadScene("second");
    game.frames(1);
    // The scene "second" holds no Marker, so the one found below can only be that of the kept
    // object.
    EXPECT_EQ(game.world().findFirstOfType<Marker>(), nullptr);
    auto* persistent = game.world().createObject("P");
    auto* marker = persistent->addComponent<Marker>();
    game.world().keepAcrossScenes(*persistent);
    EXPECT_EQ(game.world().findFirstOfType<Marker>(), marker);
}

}  // namespace
