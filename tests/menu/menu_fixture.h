// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game from its first scene, headless, with a stand-in driving scene that notes what it was
// started with (or the real one); widgets are clicked by id as a player's taps (or a script's "click") would.
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "sdk/ads/ad_mediation.h"
#include "sdk/daily_rewards/daily_rewards.h"
#include "src/core/database_manager.h"
#include "src/ui/reward_entry.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"

namespace skyway::test {

// What the driving scene reads when it starts.
struct DrivingStart {
    int mode = -1, level = -1, vehicle = -1;
};

class DrivingStandIn : public engine::Component {
public:
    static inline int starts = 0;
    static inline DrivingStart last;
    const char* typeName() const override { return "DrivingStandIn"; }

protected:
    void awake() override {
        auto& prefs = engine::Engine::current().preferences();
        ++starts;
        last = {prefs.getInt("Mode"), prefs.getInt("CurrentLevel"), prefs.getInt("CurrentVehicle")};
    }
};

struct MenuTest : ::testing::Test {
    HeadlessGame game;
    // Most menu tests only need to see the driving scene start; those that play a level through
    // turn this off and get the game's own driving scene.
    bool standInDriving = true;

    void SetUp() override {
        DrivingStandIn::starts = 0;
        DrivingStandIn::last = {};
        registerGameScenes(game.engine().scenes());
        if (standInDriving)
            game.engine().scenes().overrideScene("driving", [](engine::Scene& scene) {
                scene.createObject("GameManager")->addComponent<DrivingStandIn>();
            });
    }
    void TearDown() override { sdk::AdMediation::shared().reset(); }

    engine::Preferences& prefs() { return game.engine().preferences(); }
    engine::UiSystem& ui() { return engine::UiSystem::of(game.engine()); }
    std::string scene() { return game.engine().scenes().activeSceneName(); }

    // A player who answered both questions on an earlier run.
    void answeredBefore() {
        prefs().setInt("IsConsentSetted", 1);
        prefs().setInt("PrivacyPolicy", 1);
    }
    // Boots to the menu. The menu's first visit of a day with a daily reward ready opens the reward
    // calendar over it; menu tests play on with it closed (those of the calendar open it again).
    void boot() {
        RewardEntry::forgetAutoOpen();
        game.engine().scenes().loadScene("boot");
        game.frames(4);
        if (auto* calendar = sdk::DailyRewards::instance; calendar && calendar->isOpen()) {
            calendar->Close();
            game.frames(1);
        }
    }
    // Taps a widget by id; false when it isn't there, hidden, covered or not pressable.
    bool click(const std::string& id) {
        const bool done = ui().click(id);
        game.frames(2);
        return done;
    }
    void play(const std::string& lines) { game.play(lines); }

    engine::GameObject* find(const std::string& path) { return game.world().findByPath(path); }
    bool shown(const std::string& path) {
        auto* object = find(path);
        return object && object->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        auto* object = find(path);
        auto* label = object ? object->getComponent<engine::Text>() : nullptr;
        return label ? label->text : "<no label " + path + ">";
    }
    bool pressable(const std::string& id) {
        for (const auto& each : ui().pressableWidgetIds())
            if (each == id) return true;
        return false;
    }
    int errors() {
        int n = 0;
        for (const auto& line : game.console().lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }

    // Main panel → a mode card → the vehicle step → the level row.
    void openLevels(const std::string& modeCard) {
        ASSERT_TRUE(click("Canvas/MainPanel/Play"));
        ASSERT_TRUE(click("Canvas/ModePanel/" + modeCard));
        ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Continue"));
        game.frames(12);  // the glide
    }
    static std::string level(int i) { return "Canvas/LevelSelectionPanel/Levels/Content/Level " + std::to_string(i + 1); }
};

}  // namespace skyway::test
