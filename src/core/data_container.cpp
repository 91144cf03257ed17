// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/data_container.h"

#include "engine/platform/console.h"
#include "src/core/database_manager.h"
#include "src/core/stored_keys.h"

namespace skyway {

void Data_Container::start() { gameObject().world().keepAcrossScenes(gameObject()); }

int Data_Container::Coins() const { return engine::Engine::current().preferences().getInt(keys::kCoins); }

void Data_Container::Coins(int value) {
    // The progress store raises the event itself; without one the key is written here.
    if (DatabaseManager::instance) {
        DatabaseManager::instance->SetCoins(value);
    } else {
        engine::Engine::current().preferences().setInt(keys::kCoins, value);
        onCoinsUpdate.raise();
    }
}

void Data_Container::RewardedAdWatched() {
    engine::Console::info("Reward Received");
    if (RewardReceiver::runningLevel) RewardReceiver::runningLevel->RewardUser();
    else if (RewardReceiver::store) RewardReceiver::store->RewardUser();
    else engine::Console::warning("Rewarded video watched but nothing is there to pay it");
}

}  // namespace skyway
