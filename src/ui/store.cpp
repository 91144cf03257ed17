#include "src/ui/store.h"

#include <string>

#include "engine/engine.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/database_manager.h"

namespace skyway {

void addCoinsAndNotify(int coins) {
    if (DatabaseManager::instance) DatabaseManager::instance->AddCoins(coins);
    else if (auto* container = Data_Container::Instance()) {
        container->Coins(container->Coins() + coins);
        return;
    }
    if (auto* container = Data_Container::Instance()) container->onCoinsUpdate.raise();
}

void Store::awake() {
    instance = this;
    RewardReceiver::store = this;
}

void Store::onDestroy() {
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
    if (auto* ads = ShowAdsController::Instance()) ads->ShowRewardedAd();
}

void Store::RewardUser() {
    addCoinsAndNotify(videoReward);
    ShowCoins();
}

void CoinsUpdater::onEnable() {
    UpdateCoins();
    if (auto* container = Data_Container::Instance()) {
        subscribedTo_ = container;
        subscription_ = container->onCoinsUpdate.subscribe([this] { UpdateCoins(); });
    }
}

void CoinsUpdater::onDisable() {
    if (auto* container = subscribedTo_.get()) container->onCoinsUpdate.unsubscribe(subscription_);
    subscribedTo_ = nullptr;
}

void CoinsUpdater::UpdateCoins() {
    auto* container = Data_Container::Instance();
    if (coinsText && container) coinsText->text = std::to_string(container->Coins());
}

}  // namespace skyway
