// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/retention/reward_integration.h"

#include <string>

#include "engine/platform/console.h"
#include "sdk/daily_rewards/daily_rewards.h"

namespace skyway {

namespace {

// Two components subscribe to the daily and timed claim events on enable, look up the claimed
// record through the package's current instance, and log it here. The id kept in subscription_
// ties each onEnable to its onDisable.
void logRecord(const sdk::RewardRecord& record) {
    engine::Console::info(record.unit);
    engine::Console::info(std::to_string(record.reward));
}

}  // namespace

void IntegrationDailyRewards::onEnable() {
    subscription_ = sdk::DailyRewards::onClaimPrize.subscribe([this](int day) { OnClaimPrize(day); });
}

// The callback captures a raw this, so it must be removed before the component is destroyed.
void IntegrationDailyRewards::onDisable() { sdk::DailyRewards::onClaimPrize.unsubscribe(subscription_); }

void IntegrationDailyRewards::OnClaimPrize(int day) {
    const sdk::DailyRewards* calendar = sdk::DailyRewards::instance;
    // Without a calendar, a default record is logged, so each claim still gives two lines.
    logRecord(calendar ? calendar->GetReward(day) : sdk::RewardRecord{});
}

void IntegrationTimedRewards::onEnable() {
    subscription_ = sdk::TimedRewards::onClaimPrize.subscribe([this](int index) { OnClaimPrize(index); });
}

void IntegrationTimedRewards::onDisable() { sdk::TimedRewards::onClaimPrize.unsubscribe(subscription_); }

void IntegrationTimedRewards::OnClaimPrize(int index) {
    const sdk::TimedRewards* chest = sdk::TimedRewards::instance;
    logRecord(chest ? chest->GetReward(index) : sdk::RewardRecord{});
}

}  // namespace skyway
