// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Purchases that cannot be saved. When the preferences store cannot take the purchase (the disk is
// full), nothing of it happens: not the coins, not the build, not the labels; the same tap buys it
// whole once the disk has room. When only the vehicle's record file cannot be written, the purchase
// stands: the bought build waits in the preferences store, the game shows it, and the record file
// gets it at the first start that can write it.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "src/garage/customization_manager.h"
#include "src/garage/vehicle_info.h"
#include "tests/purchases/purchase_fixture.h"
#include "tests/support/file_size_limit.h"

namespace skyway::test {
namespace {

constexpr const char* kCoinLabel = "Canvas/Coins/Amount";

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string label(Game& g, const std::string& path) {
    auto* object = g.game.world().findByPath(path);
    auto* text = object ? object->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label " + path + ">";
}

// The current garage vehicle's build in memory, if there is a garage.
std::optional<PlayerData> buildInMemory() {
    auto* garage = CustomizationManager::instance;
    VehicleInfo* info = garage ? garage->currentVehicleInfo() : nullptr;
    return info ? info->playerData : std::nullopt;
}

// What a start finds after `p` ran to its end in a folder of its own.
std::string cleanlyBought(const Purchase& p) {
    TempFolder folder;
    {
        Game g(folder.path());
        EXPECT_TRUE(openPurchase(g, p));
        for (const char* id : p.pay) EXPECT_TRUE(g.tap(id)) << id;
    }
    return startAndDescribe(folder.path());
}

TEST(PurchaseFailures, APurchaseThePreferencesCannotSaveChangesNothingAndTheSameTapBuysItLater) {
    for (const Purchase& p : purchases()) {
        SCOPED_TRACE(p.name);
        const std::string after = cleanlyBought(p);
        TempFolder folder;
        {
            Game g(folder.path());
            ASSERT_TRUE(openPurchase(g, p));
            const std::string coinLabel = label(g, kCoinLabel);
            const std::string record = bytesOf(folder / "vehicle00.dat");
            const std::optional<PlayerData> build = buildInMemory();
            {
                FileSizeLimit diskFull(1);
                for (const char* id : p.pay) g.tap(id);
            }
            EXPECT_TRUE(g.game.console().contains("could not be saved; nothing changed"));
            EXPECT_EQ(DatabaseManager::instance->coins, p.coins);
            EXPECT_EQ(engine::Preferences(g.prefs().file()).getInt("Coins"), p.coins) << "on disk";
            EXPECT_EQ(g.prefs().getInt("Coins"), p.coins);
            EXPECT_EQ(label(g, kCoinLabel), coinLabel);
            EXPECT_EQ(bytesOf(folder / "vehicle00.dat"), record);
            EXPECT_EQ(buildInMemory(), build);
            EXPECT_TRUE(g.prefs().keysWithPrefix(kPendingRecordPrefix).empty());

            // The button that paid is still there, and with room on the disk it buys the thing whole.
            ASSERT_TRUE(g.tap(p.pay.back()));
            EXPECT_EQ(DatabaseManager::instance->coins, p.coins - p.price);
            EXPECT_EQ(label(g, kCoinLabel), std::to_string(p.coins - p.price));
        }
        EXPECT_EQ(startAndDescribe(folder.path()), after);
    }
}

TEST(PurchaseFailures, ARecordFileThatCannotBeWrittenKeepsTheBoughtBuildUntilItCanBe) {
    const Purchase& engineLevel = purchases()[1];
    const std::string after = cleanlyBought(engineLevel);
    TempFolder folder;
    const fs::path record = folder / "vehicle00.dat";
    {
        Game g(folder.path());
        ASSERT_TRUE(openPurchase(g, engineLevel));
        fs::remove(record);
        fs::create_directory(record);  // something in the way of the new file
        ASSERT_TRUE(g.tap(engineLevel.pay.back()));
        EXPECT_TRUE(g.game.console().contains("stays in the preferences until its record file can be written"));
        EXPECT_EQ(DatabaseManager::instance->coins, 0);
        EXPECT_EQ(label(g, "Canvas/UpgradesPanel/Engine/Level"), "2 / 10");
        EXPECT_EQ(buildInMemory().value().currentEngine, 2);
    }
    {
        // Started with the folder still in the way: the garage shows the build that was bought.
        Game g(folder.path());
        g.boot();
        for (const char* id : engineLevel.open) ASSERT_TRUE(g.tap(id)) << id;
        EXPECT_EQ(label(g, "Canvas/UpgradesPanel/Engine/Level"), "2 / 10");
        EXPECT_EQ(label(g, "Canvas/UpgradesPanel/Engine/Upgrade/Price"), "1000");
        EXPECT_EQ(g.prefs().keysWithPrefix(kPendingRecordPrefix).size(), 1u);
    }
    fs::remove(record);
    EXPECT_EQ(startAndDescribe(folder.path()), after) << "the record file holds the bought build";
}

}  // namespace
}  // namespace skyway::test
