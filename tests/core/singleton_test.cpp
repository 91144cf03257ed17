// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Single-instance components and objects that survive scene changes.
#include <gtest/gtest.h>

#include "src/core/keep_across_scenes.h"
#include "src/core/singleton.h"
#include "tests/support/test_game.h"

using skyway::test::HeadlessGame;

namespace {

// The counter shows whether the derived start-up hook ran, for the registered instance and for a
// duplicate alike.
class Only : public skyway::Singleton<Only> {
public:
    int awakes = 0;

protected:
    void awake() override { ++awakes; }
};

TEST(SingletonTest, FirstStaysRegisteredAndTheSecondGoesAtTheEndOfTheFrame) {
    HeadlessGame game;
    auto* first = game.world().createObject("First")->addComponent<Only>();
    auto* secondObject = game.world().createObject("Second");
    auto* second = secondObject->addComponent<Only>();
    EXPECT_EQ(Only::instance, first);
    EXPECT_EQ(second->awakes, 1) << "the duplicate's own start-up still runs";
    // The duplicate is only marked at this point, so its pointers can still be read. After the
    // next frame it has to be looked up by name instead.
    EXPECT_TRUE(secondObject->isDestroying());
    game.frames(1);
    EXPECT_EQ(game.world().find("Second"), nullptr);

    // Destroying the duplicate cleared the registration; the next access finds the survivor.
    EXPECT_EQ(Only::instance, nullptr);
    // The order of these checks matters: the plain field is read first, while it is still null,
    // because Instance() searches the world and registers what it finds.
    EXPECT_EQ(Only::Instance(), first);
    EXPECT_EQ(Only::instance, first);
}

TEST(SingletonTest, InstanceIsNoneUntilOneExists) {
    HeadlessGame game;
    // Asking for the instance does not create one, and the earlier empty answer is not remembered:
    // the object added later is found.
    EXPECT_EQ(Only::Instance(), nullptr);
    game.frames(2);
    EXPECT_EQ(Only::Instance(), nullptr);
    auto* made = game.world().createObject("Late")->addComponent<Only>();
    EXPECT_EQ(Only::Instance(), made);
}

TEST(SingletonTest, PersistentInstancesSurviveAndRevisitedCopiesDestroyThemselves) {
    HeadlessGame game;
    auto& scenes = game.engine().scenes();
    scenes.registerScene("menu", [](engine::Scene& s) {
        auto* holder = s.createObject("Services");
        auto* parent = s.createObject("Root");
        // The holder is given a parent on purpose, to show that a persistent instance is detached
        // from it.
        holder->transform().setParent(&parent->transform(), false);
        holder->addComponent<Only>()->keepAcrossScenes = true;
        s.createObject("Marker")->addComponent<skyway::KeepAcrossScenes>();
    });
    scenes.registerScene("level", [](engine::Scene&) {});
    scenes.loadScene("menu");
    game.frames(1);
    Only* original = Only::instance;
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->transform().parent(), nullptr) << "a persistent instance becomes a root";

    scenes.loadScene("level");
    game.frames(1);
    EXPECT_EQ(Only::Instance(), original);
    scenes.loadScene("menu");
    // The extra frame lets the copy built by the second menu visit be removed before the instances
    // are counted.
    game.frames(2);
    // Uses the lookup and not the field, which the duplicate's removal may have cleared.
    EXPECT_EQ(Only::Instance(), original);
    EXPECT_EQ(game.world().findAllOfType<Only>().size(), 1u);
    // One marker survives from the first visit and the second visit adds another, which makes two.
    EXPECT_EQ(game.world().findAllOfType<skyway::KeepAcrossScenes>().size(), 2u)
        << "the marker has no duplicate check: every visit adds a copy";
}

}  // namespace
