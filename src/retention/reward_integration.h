// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Log what the daily-reward package hands out while they are active: for each claim, the claimed
// record's unit, then its amount, each as one information line. They pay nothing (the main menu pays
// the daily reward; a timed reward pays nothing at all).
#include "engine/scene/component.h"

namespace skyway {

class IntegrationDailyRewards : public engine::Component {
public:
    const char* typeName() const override { return "IntegrationDailyRewards"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void OnClaimPrize(int day);
    int subscription_ = 0;
};

class IntegrationTimedRewards : public engine::Component {
public:
    const char* typeName() const override { return "IntegrationTimedRewards"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void OnClaimPrize(int index);
    int subscription_ = 0;
};

}  // namespace skyway
