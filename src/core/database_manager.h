// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The player's progress: coin balance (in memory and under "Coins", always equal), the vehicle the
// garage shows, the chosen vehicle, level and mode, the per-mode unlock counters, owned vehicles,
// and plain access by key. One persistent instance, reached through `instance`.
#include <functional>
#include <string>

#include "engine/platform/preferences.h"
#include "engine/scene/component.h"

namespace skyway {

class DatabaseManager : public engine::Component {
public:
    static inline DatabaseManager* instance = nullptr;

    int coins = 0;
    int currentVehicle = 0;
    std::string moreGamesURL;
    std::string privacyPolicyURL;
    // The developer testing switch, on for runs started with `--testing`: it skips the countdown and
    // the level-complete show, shows the developer panels and lets the developer key M finish a level.
    bool isTesting = false;

    int GetCoins() const { return coins; }
    void AddCoins(int i);
    void SubtractCoins(int i);
    int GetVehicleUnlocked(int i) const;
    void SetVehicleUnlocked(int i);
    int GetCurrentVehicle() const;
    void SetCurrentVehicle(int i);
    int GetRARizoruLevelsUnlocked() const;
    void SetRARizoruLevelsUnlocked(int i);
    int GetRiveRaduLevelsUnlocked() const;
    void SetRiveRaduLevelsUnlocked(int i);
    int GetCurrentLevel() const;
    void SetCurrentLevel(int i);
    int GetCurrentMode() const;
    void SetCurrentMode(int i);
    int GetGenericInt(const std::string& key) const;
    void SetGenericInt(const std::string& key, int value);
    float GetGenericFloat(const std::string& key) const;
    void SetGenericFloat(const std::string& key, float value);
    std::string GetGenericString(const std::string& key) const;
    void SetGenericString(const std::string& key, const std::string& value);

    // Sets the balance to `value` (store and memory together) and raises the coin-changed event
    // (`Data_Container::onCoinsUpdate`). Adding and subtracting come through here.
    void SetCoins(int value);

    // Runs `writes` (preference writes, coins through this store among them) so that all of them are
    // saved together or none is, across a crash too; a purchase takes its price and records what it
    // bought this way. False, with a console error naming `what`, when nothing could be saved: the
    // store, the balance in memory and the coin labels are then as they were.
    bool SaveTogether(const std::string& what, const std::function<void()>& writes);

    const char* typeName() const override { return "DatabaseManager"; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Preferences& prefs() const;
};

}  // namespace skyway
