// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The real menu scene reached from boot, opened at the vehicle selection; the garage's pieces by path.
#include <string>

#include "src/garage/customization_manager.h"
#include "src/garage/vehicle_info.h"
#include "tests/menu/menu_fixture.h"

namespace skyway::test {

struct GarageTest : MenuTest {
    static constexpr const char* kPanel = "Canvas/VehicleSelectionPanel/";

    // Boots with `coins` and opens the vehicle selection from the mode panel.
    void openSelection(int coins) {
        answeredBefore();
        prefs().setInt("Coins", coins);
        boot();
        ASSERT_EQ(scene(), "home");
        ASSERT_TRUE(click("Canvas/MainPanel/Play"));
        ASSERT_TRUE(click("Canvas/ModePanel/Vehicles"));
        ASSERT_TRUE(shown("Canvas/VehicleSelectionPanel"));
        game.frames(15);  // the garage's delayed first bars
    }
    CustomizationManager& garage() { return *CustomizationManager::instance; }
    int current() { return DatabaseManager::instance->currentVehicle; }
    int coins() { return DatabaseManager::instance->coins; }
    float fill(const std::string& path) { return find(path)->getComponent<engine::Image>()->fillAmount; }
    // The display model shown on the spot, or -1; fails the test when more than one is.
    int shownModel() {
        int found = -1;
        for (size_t i = 0; i < garage().vehiclesInfo.size(); ++i)
            if (garage().vehiclesInfo[i]->gameObject().activeInHierarchy()) {
                EXPECT_EQ(found, -1) << "two vehicles on show";
                found = static_cast<int>(i);
            }
        return found;
    }
    int shownFigure() {
        int found = -1;
        for (size_t i = 0; i < garage().characters.size(); ++i)
            if (garage().characters[i]->activeInHierarchy()) found = static_cast<int>(i);
        return found;
    }
    std::string errorLines() {
        std::string out;
        for (const auto& line : game.console().lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }
    void tap(const std::string& key) { play("+1 key_down " + key + "\n+2 key_up " + key); }
};

}  // namespace skyway::test
