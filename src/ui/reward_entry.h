// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The main menu's way into the daily rewards: the calendar's button with its badge (a claim is
// ready), the chest's button with its countdown, the calendar opening by itself on the first visit
// of the menu on a day with a claim ready, and the coin label counting up to the new balance after
// a daily payout.
#include <climits>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "sdk/daily_rewards/daily_rewards.h"

namespace skyway {

// A coin label that counts up from one balance to another (with the counting sound) instead of
// jumping. Anything else writing the label meanwhile ends the count there.
class CoinCountUp : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    float seconds = 1.2f;  // real time, so a paused game counts too

    void countFrom(int from, int to);
    bool counting() const { return counting_; }

    const char* typeName() const override { return "CoinCountUp"; }

protected:
    void lateUpdate() override;

private:
    void write(int value);

    bool counting_ = false;
    int from_ = 0, to_ = 0;
    float elapsed_ = 0;
    std::string written_;
};

class RewardEntry : public engine::Component {
public:
    engine::Ref<sdk::DailyRewards> calendar;
    engine::Ref<sdk::TimedRewards> chest;
    engine::Ref<engine::GameObject> calendarBadge;
    engine::Ref<engine::GameObject> chestBadge;
    engine::Ref<engine::Text> chestCaption;  // the time until the chest opens, or `readyText`
    // The calendar opens by itself only over the main panel, with no policy question on top.
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> policyPanel;
    engine::Ref<CoinCountUp> coinCounter;
    std::string readyText = "Ready!";

    void OpenCalendar();
    void OpenChest();

    // The local day the calendar last opened by itself in this run (tests start over with
    // forgetAutoOpen()).
    static inline long autoOpenedOnDay = LONG_MIN;
    static void forgetAutoOpen() { autoOpenedOnDay = LONG_MIN; }

    const char* typeName() const override { return "RewardEntry"; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

private:
    int subscription_ = 0;
    bool claimed_ = false;
    int coinsSeen_ = -1;
};

}  // namespace skyway
