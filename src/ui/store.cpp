// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/store.h"

#include <functional>
#include <string>

#include "engine/engine.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/connectivity_checker.h"
#include "src/core/database_manager.h"
#include "src/core/toast.h"
#include "src/localization/localization_manager.h"

namespace skyway {

namespace {

// Subscribes `listener` to the coin-changed event, if there is a coin property to listen to.
void listen(engine::Ref<Data_Container>& subscribedTo, int& subscription, std::function<void()> listener) {
    if (auto* container = Data_Container::Instance()) {
        // The container is remembered so that the listener is later removed from the same one it
        // was added to.
        subscribedTo = container;
        subscription = container->onCoinsUpdate.subscribe(std::move(listener));
    }
}

void stopListening(engine::Ref<Data_Container>& subscribedTo, int subscription) {
    // Does nothing if there was no subscription or the container is gone.
    if (auto* container = subscribedTo.get()) container->onCoinsUpdate.unsubscribe(subscription);
    subscribedTo = nullptr;
}

}  // namespace

// Takes both static slots, replacing a store that held them before.
void Store::awake() {
    instance = this;
    RewardReceiver::store = this;
}

void Store::onEnable() {
    // Written once at once, since the event tells only of later changes.
    ShowCoins();
    listen(subscribedTo_, subscription_, [this] { ShowCoins(); });
}

void Store::onDisable() { stopListening(subscribedTo_, subscription_); }

void Store::onDestroy() {
    // Each slot is cleared only if it still points here, so a newer store that has taken over
    // keeps its place.
    if (instance == this) instance = nullptr;
    if (RewardReceiver::store == this) RewardReceiver::store = nullptr;
}

void Store::ShowCoins() {
    if (coinsText && DatabaseManager::instance) coinsText->text = std::to_string(DatabaseManager::instance->coins);
}

void Store::OpenStore() {
    if (storePanel) storePanel->setActive(true);
}

void Store::CloseStore() {
    if (storePanel) storePanel->setActive(false);
}

void Store::ShowRewardedAdForCoins() {
    auto* ads = ShowAdsController::Instance();
    // A missing ad controller and an ad that can't be shown end in the same message.
    if (!ads || !ads->ShowRewardedAd()) Toast::Show(localized("No video available right now"));
}

void Store::RewardUser() {
    // The database is preferred. Without one, the container's total is read and set anew: 500
    // coins and a reward of 1000 give 1500.
    if (auto* progress = DatabaseManager::instance) progress->AddCoins(videoReward);
    else if (auto* container = Data_Container::Instance()) container->Coins(container->Coins() + videoReward);
    ShowCoins();
}

void CoinsUpdater::onEnable() {
    UpdateCoins();
    listen(subscribedTo_, subscription_, [this] { UpdateCoins(); });
}

void CoinsUpdater::onDisable() { stopListening(subscribedTo_, subscription_); }

// Reads the container's balance, where the store's label reads the database's.
void CoinsUpdater::UpdateCoins() {
    auto* container = Data_Container::Instance();
    if (coinsText && container) coinsText->text = std::to_string(container->Coins());
}

void PressableWhenOnline::onEnable() {
    ConnectivityChecker* checker = ConnectivityChecker::_instance;
    if (!checker) return;
    // The callback holds a reference to the button and not to this component, as the answer may
    // come after either is gone.
    checker->CheckInternetConnection([target = button](bool online, engine::Ping&) {
        if (engine::Selectable* b = target.get()) b->interactable = online;
    });
}

}  // namespace skyway
