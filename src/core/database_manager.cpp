#include "src/core/database_manager.h"

#include "engine/engine.h"

namespace skyway {

engine::Preferences& DatabaseManager::prefs() const { return engine::Engine::current().preferences(); }

void DatabaseManager::awake() {
    if (!instance) instance = this;
    else gameObject().world().destroy(&gameObject());
    currentVehicle = prefs().getInt("CurrentVehicle");
    coins = prefs().getInt("Coins");
    isTesting = engine::Engine::current().options().testing;
    gameObject().world().keepAcrossScenes(gameObject());
}

void DatabaseManager::onDestroy() {
    // Only the registered store unregisters; a duplicate going away leaves it in place.
    if (instance == this) instance = nullptr;
}

void DatabaseManager::SetCoins(int value) {
    coins = value;
    prefs().setInt("Coins", coins);
}

void DatabaseManager::AddCoins(int i) { SetCoins(coins + i); }
void DatabaseManager::SubtractCoins(int i) { SetCoins(coins - i); }

int DatabaseManager::GetVehicleUnlocked(int i) const { return prefs().getInt("Vehicle" + std::to_string(i)); }
void DatabaseManager::SetVehicleUnlocked(int i) { prefs().setInt("Vehicle" + std::to_string(i), 1); }
int DatabaseManager::GetCurrentVehicle() const { return prefs().getInt("CurrentVehicle"); }
void DatabaseManager::SetCurrentVehicle(int i) { prefs().setInt("CurrentVehicle", i); }
int DatabaseManager::GetRARizoruLevelsUnlocked() const { return prefs().getInt("GTLevelsUnlocked"); }
void DatabaseManager::SetRARizoruLevelsUnlocked(int i) { prefs().setInt("GTLevelsUnlocked", i); }
int DatabaseManager::GetRiveRaduLevelsUnlocked() const { return prefs().getInt("MegaLevelsUnlocked"); }
void DatabaseManager::SetRiveRaduLevelsUnlocked(int i) { prefs().setInt("MegaLevelsUnlocked", i); }
int DatabaseManager::GetCurrentLevel() const { return prefs().getInt("CurrentLevel"); }
void DatabaseManager::SetCurrentLevel(int i) { prefs().setInt("CurrentLevel", i); }
int DatabaseManager::GetCurrentMode() const { return prefs().getInt("Mode"); }
void DatabaseManager::SetCurrentMode(int i) { prefs().setInt("Mode", i); }
int DatabaseManager::GetGenericInt(const std::string& key) const { return prefs().getInt(key); }
void DatabaseManager::SetGenericInt(const std::string& key, int value) { prefs().setInt(key, value); }
float DatabaseManager::GetGenericFloat(const std::string& key) const { return prefs().getFloat(key); }
void DatabaseManager::SetGenericFloat(const std::string& key, float value) { prefs().setFloat(key, value); }
std::string DatabaseManager::GetGenericString(const std::string& key) const { return prefs().getString(key); }
void DatabaseManager::SetGenericString(const std::string& key, const std::string& value) {
    prefs().setString(key, value);
}

}  // namespace skyway
