// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The coin side of the menu: the store panel (free coins for a rewarded video, and the scene's
// shared coin label) and coin labels that follow every change of the balance. Every change of the
// balance raises the progress store's coin-changed event (`Data_Container::onCoinsUpdate`); the
// labels listen to it, so code that changes coins never writes a label itself.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "src/core/data_container.h"

namespace skyway {

// Keeps `button` pressable only while the internet check passes: the check (the connectivity
// checker's ping) runs each time this object is shown, and the button stays as it was until the
// answer comes.
class PressableWhenOnline : public engine::Component {
public:
    engine::Ref<engine::Selectable> button;

    const char* typeName() const override { return "PressableWhenOnline"; }

protected:
    void onEnable() override;
};

class Store : public engine::Component, public RewardReceiver {
public:
    static inline Store* instance = nullptr;

    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> storePanel;
    // Coins paid for one watched video.
    int videoReward = 1000;

    void OpenStore();
    void CloseStore();
    void ShowRewardedAdForCoins();
    void RewardUser() override;
    // Writes the balance into the shared coin label; it runs on every coin-changed event while the
    // store is enabled.
    void ShowCoins();

    const char* typeName() const override { return "Store"; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Ref<Data_Container> subscribedTo_;
    int subscription_ = 0;
};

class CoinsUpdater : public engine::Component {
public:
    engine::Ref<engine::Text> coinsText;

    void UpdateCoins();

    const char* typeName() const override { return "CoinsUpdater"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<Data_Container> subscribedTo_;
    int subscription_ = 0;
};

}  // namespace skyway
