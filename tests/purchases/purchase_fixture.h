// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Every purchase of the game (vehicles, upgrades, rims, paint, an achievement's reward), tapped
// through the real menu scene of a game in a data folder of the test's choosing; and what a start of
// the game on a folder finds there.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "sdk/daily_rewards/daily_rewards.h"
#include "src/core/database_manager.h"
#include "src/garage/saved_build.h"
#include "src/scenes/boot_scene.h"
#include "src/ui/reward_entry.h"
#include "tests/support/test_game.h"

namespace skyway::test {

namespace fs = std::filesystem;

// ---- the game in a data folder, tapped by widget id ------------------------------------------

struct Game {
    HeadlessGame game;
    explicit Game(const fs::path& folder) : game({.dataFolder = folder}) { registerGameScenes(game.engine().scenes()); }
    engine::Preferences& prefs() { return game.engine().preferences(); }
    // Boots to the menu, the daily reward's calendar (which a fresh save's first visit opens) closed.
    void boot() {
        RewardEntry::forgetAutoOpen();
        game.engine().scenes().loadScene("boot");
        game.frames(4);
        if (auto* calendar = sdk::DailyRewards::instance; calendar && calendar->isOpen()) {
            calendar->Close();
            game.frames(1);
        }
    }
    bool tap(const std::string& id) {
        const bool done = engine::UiSystem::of(game.engine()).click(id);
        game.frames(2);
        return done;
    }
};

struct Purchase {
    const char* name;
    int coins;  // the balance before
    int price;  // what the purchase takes (a reward: less than 0)
    std::vector<std::pair<const char*, int>> keys;  // stored before the game starts
    std::vector<const char*> open;                   // taps from the main menu to just before paying
    std::vector<const char*> pay;                    // the taps that pay
};

inline const std::vector<Purchase>& purchases() {
    static const std::vector<Purchase> all = {
        {"vehicle 4 (and the achievement it earns)", 10000, 10000, {},
         {"Canvas/MainPanel/Play", "Canvas/ModePanel/Vehicles", "Canvas/VehicleSelectionPanel/Next",
          "Canvas/VehicleSelectionPanel/Next", "Canvas/VehicleSelectionPanel/Next", "Canvas/VehicleSelectionPanel/Next"},
         {"Canvas/VehicleSelectionPanel/Buy"}},
        {"an engine level", 500, 500, {},
         {"Canvas/MainPanel/Play", "Canvas/ModePanel/Vehicles", "Canvas/VehicleSelectionPanel/Upgrades"},
         {"Canvas/UpgradesPanel/Engine/Upgrade"}},
        {"rims", 1000, 1000, {},
         {"Canvas/MainPanel/Play", "Canvas/ModePanel/Vehicles", "Canvas/VehicleSelectionPanel/Customize",
          "Canvas/MainCustomizationPanel/Rims", "Canvas/RimsPanel/Next"},
         {"Canvas/RimsPanel/Apply", "Canvas/RimsPanel/ConfirmationPanel/Panel/Yes"}},
        {"body paint", 1500, 1500, {},
         {"Canvas/MainPanel/Play", "Canvas/ModePanel/Vehicles", "Canvas/VehicleSelectionPanel/Customize",
          "Canvas/MainCustomizationPanel/Paint", "Canvas/BodyPaintPanel/ColorPicker/Preset0"},
         {"Canvas/BodyPaintPanel/Apply", "Canvas/BodyPaintPanel/ConfirmationPanel/Panel/Yes"}},
        {"an achievement's reward", 100, -1500, {{"Achievement3Available", 1}},
         {"Canvas/MainPanel/Achievements"}, {"Canvas/AchievementsPanel/Panel/List/Content/Achievement 3/Claim"}},
    };
    return all;
}

// A player who answered the first-run questions and has `p`'s coins and keys, in the menu just
// before paying; false when a tap on the way did not land.
inline bool openPurchase(Game& g, const Purchase& p) {
    g.prefs().setInt("IsConsentSetted", 1);
    g.prefs().setInt("PrivacyPolicy", 1);
    g.prefs().setInt("Coins", p.coins);
    for (const auto& [key, value] : p.keys) g.prefs().setInt(key, value);
    g.boot();
    for (const char* id : p.open)
        if (!g.tap(id)) return false;
    g.game.frames(15);  // the garage's first bars and glides settle
    return true;
}

// ---- what a start of the game finds ---------------------------------------------------------

// Every preference and every record file after a start of the game on `folder`, as text; fails the
// test when the balance in memory differs from the stored one or a bought build is still waiting.
inline std::string startAndDescribe(const fs::path& folder) {
    Game g(folder);
    g.boot();
    std::ostringstream out;
    engine::Preferences& prefs = g.prefs();
    EXPECT_TRUE(DatabaseManager::instance && DatabaseManager::instance->coins == prefs.getInt("Coins"))
        << "the balance in memory is the stored one";
    for (const std::string& key : prefs.keysWithPrefix("")) {
        EXPECT_FALSE(key.starts_with(kPendingRecordPrefix)) << key << " is still waiting after a start";
        out << key << "=" << prefs.getInt(key, -7) << "/" << prefs.getFloat(key, -7) << "/" << prefs.getString(key)
            << "\n";
    }
    std::vector<fs::path> records;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dat") records.push_back(entry.path());
    std::sort(records.begin(), records.end());
    for (const fs::path& file : records) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        out << file.filename().string() << ": " << std::hash<std::string>{}(bytes) << " (" << bytes.size() << " bytes)\n";
    }
    return out.str();
}

inline int coinsOf(const std::string& description) {
    const auto at = description.find("Coins=");
    return at == std::string::npos ? 0 : std::stoi(description.substr(at + 6));
}

}  // namespace skyway::test
