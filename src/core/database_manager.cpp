// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/database_manager.h"

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/core/data_container.h"
#include "src/core/stored_keys.h"

namespace skyway {

// Getters and setters go straight to the preferences store, while the coin balance is also held in
// memory. AddCoins and SubtractCoins both end in SetCoins, which updates the memory, then the
// stored key, then raises the coin event. SaveTogether wraps a group of such writes in one
// transaction; the rollback handler that SetCoins leaves behind is what brings the balance in
// memory back when that transaction is undone.
engine::Preferences& DatabaseManager::prefs() const { return engine::Engine::current().preferences(); }

void DatabaseManager::awake() {
    if (!instance) instance = this;
    else gameObject().world().destroy(&gameObject());
    currentVehicle = prefs().getInt(keys::kCurrentVehicle);
    // The balance in memory starts at 0, so it has to be loaded before AddCoins or SubtractCoins
    // computes a new balance from it.
    coins = prefs().getInt(keys::kCoins);
    isTesting = engine::Engine::current().options().testing;
    gameObject().world().keepAcrossScenes(gameObject());
}

void DatabaseManager::onDestroy() {
    // Only the registered store unregisters; a duplicate going away leaves it in place.
    if (instance == this) instance = nullptr;
}

void DatabaseManager::SetCoins(int value) {
    // Taken before the overwrite for the rollback handler: going from 500 to 300 keeps 500 here.
    const int before = coins;
    coins = value;
    prefs().setInt(keys::kCoins, coins);
    // Inside a transaction that is rolled back, the balance in memory goes back with the stored one,
    // and the labels hear of it.
    prefs().onRollback([self = engine::Ref<DatabaseManager>(this), before] {
        if (!self) return;
        // Assigned directly, since going through SetCoins would write the key again and register
        // another rollback handler.
        self->coins = before;
        if (auto* container = Data_Container::Instance()) container->onCoinsUpdate.raise();
    });
    // The one place the balance changes: every coin label hears of it here.
    if (auto* container = Data_Container::Instance()) container->onCoinsUpdate.raise();
}

bool DatabaseManager::SaveTogether(const std::string& what, const std::function<void()>& writes) {
    // Opened before `writes` runs, so that the preference writes made inside it belong to this
    // transaction.
    engine::Preferences::Transaction together(prefs());
    writes();
    if (together.commit()) return true;
    engine::Console::error(what + " could not be saved; nothing changed");
    return false;
}

// Works from the balance in memory: with 120 coins, adding 30 calls SetCoins(150).
void DatabaseManager::AddCoins(int i) { SetCoins(coins + i); }
void DatabaseManager::SubtractCoins(int i) { SetCoins(coins - i); }

int DatabaseManager::GetVehicleUnlocked(int i) const { return prefs().getInt(keys::vehicleUnlocked(i)); }
void DatabaseManager::SetVehicleUnlocked(int i) { prefs().setInt(keys::vehicleUnlocked(i), 1); }
int DatabaseManager::GetCurrentVehicle() const { return prefs().getInt(keys::kCurrentVehicle); }
// Changes the stored choice only; the `currentVehicle` member, read in awake, keeps its value.
void DatabaseManager::SetCurrentVehicle(int i) { prefs().setInt(keys::kCurrentVehicle, i); }
int DatabaseManager::GetRARizoruLevelsUnlocked() const { return prefs().getInt(keys::kRARizoruLevelsUnlocked); }
void DatabaseManager::SetRARizoruLevelsUnlocked(int i) { prefs().setInt(keys::kRARizoruLevelsUnlocked, i); }
int DatabaseManager::GetRiveRaduLevelsUnlocked() const { return prefs().getInt(keys::kRiveRaduLevelsUnlocked); }
void DatabaseManager::SetRiveRaduLevelsUnlocked(int i) { prefs().setInt(keys::kRiveRaduLevelsUnlocked, i); }
int DatabaseManager::GetCurrentLevel() const { return prefs().getInt(keys::kCurrentLevel); }
void DatabaseManager::SetCurrentLevel(int i) { prefs().setInt(keys::kCurrentLevel, i); }
int DatabaseManager::GetCurrentMode() const { return prefs().getInt(keys::kMode); }
void DatabaseManager::SetCurrentMode(int i) { prefs().setInt(keys::kMode, i); }
int DatabaseManager::GetGenericInt(const std::string& key) const { return prefs().getInt(key); }
// Writing the coin key through here would bypass the balance in memory and the coin event, so
// coins go through SetCoins.
void DatabaseManager::SetGenericInt(const std::string& key, int value) { prefs().setInt(key, value); }
float DatabaseManager::GetGenericFloat(const std::string& key) const { return prefs().getFloat(key); }
void DatabaseManager::SetGenericFloat(const std::string& key, float value) { prefs().setFloat(key, value); }
std::string DatabaseManager::GetGenericString(const std::string& key) const { return prefs().getString(key); }
void DatabaseManager::SetGenericString(const std::string& key, const std::string& value) {
    prefs().setString(key, value);
}

}  // namespace skyway
