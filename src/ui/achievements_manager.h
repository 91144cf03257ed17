// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The achievement list: each entry becomes claimable when the game marks it available and pays
// its coin reward once when claimed; a badge tells the player that something can be claimed.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace skyway {

struct Achievements {
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::GameObject> claimedImage;
    engine::Ref<engine::GameObject> tick;
    int reward = 0;
    // "3 / 10": the largest of the stored counters `progressKeys` against `target`, both divided by
    // `divisor`; left empty without keys.
    engine::Ref<engine::Text> progressText;
    std::vector<std::string> progressKeys;
    int target = 1;
    int divisor = 1;
};

class AchievementsManager : public engine::Component {
public:
    // The position in the list is the achievement's number.
    std::vector<Achievements> achievements;
    engine::Ref<engine::GameObject> notification;
    bool canNotify = false;
    // The list's panel, opened from the main panel.
    engine::Ref<engine::GameObject> achievementsPanel;

    void ClaimAchievement(int i);
    // Shows the list (refreshed) / hides it.
    void OpenAchievements();
    void CloseAchievements();
    void Refresh();

    const char* typeName() const override { return "AchievementsManager"; }

protected:
    void onEnable() override { Refresh(); }
};

}  // namespace skyway
