// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The menu scene's controller: the stored defaults on every visit, the privacy-policy question
// until it is accepted, the menu music, and the switches between the menu's panels (main, mode,
// vehicle selection, store, settings, quit confirmation). It also opens the game's store page, the
// developer's other games and the privacy policy, and pays the daily reward.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> policyPanel;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> modePanel;
    engine::Ref<engine::GameObject> vehicleSelectionPanel;
    engine::Ref<engine::GameObject> storePanel;
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> quitPanel;

    void Play();
    void OpenBikesPanel();
    // 0 picks the Mega Ramps levels (RiveRadu), any other number the GT Stunts levels (RARizoru).
    void SelectMode(int i);
    void BackFromModeSelection();
    void OpenStore();
    void OpenSettings();
    void CloseSettings();
    void RateUs();
    void MoreGame();
    void OpenPrivacyPolicy();
    void Quit();
    void QuitYes();
    void QuitNo();
    void AcceptPolicy();
    void DeclinePolicy();
    // The daily reward's payout for the claimed day: coins through the progress store, or free
    // vehicles (the lowest-numbered ones not owned yet). Subscribed to the daily-reward claims while
    // the menu is active.
    void OnClaimPrizeDailyRewards(int day);

    const char* typeName() const override { return "MainMenu"; }

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    int dailyRewardsSubscription_ = 0;
};

// Opens this game's page in the app store: the store app's own link where the platform has a store
// app, its web page otherwise (desktop builds).
void OpenStorePage();

}  // namespace skyway
