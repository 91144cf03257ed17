// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/achievements_manager.h"

#include <algorithm>

#include <string>

#include "engine/engine.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"

namespace skyway {

namespace {

// Draws the achievement list from flags and counters kept in the engine's preferences, and pays
// out claims. An entry's position in the list picks its stored claimed and available flags, so
// reordering the list would attach saved flags to other entries. Refresh rereads the store
// whenever the component is enabled or the panel opens, while a claim writes the flags and then
// updates its own entry's widgets directly.
engine::Preferences& prefs() { return engine::Engine::current().preferences(); }


}  // namespace

void AchievementsManager::Refresh() {
    for (size_t n = 0; n < achievements.size(); ++n) {
        const Achievements& entry = achievements[n];
        if (engine::Text* label = entry.progressText.get(); label && !entry.progressKeys.empty()) {
            // A claimed or available entry shows its full goal, whatever its counters say now.
            const bool done = prefs().getInt(keys::achievementClaimed(static_cast<int>(n))) != 0 ||
                              prefs().getInt(keys::achievementAvailable(static_cast<int>(n))) != 0;
            int reached = 0;
            // Only the largest counter counts, they are not summed: 120 and 370 give 370.
            for (const auto& key : entry.progressKeys) reached = std::max(reached, prefs().getInt(key));
            // The division drops the remainder: with target 1000 and divisor 100 the goal is 10,
            // and a counter of 370 reads "3 / 10". Raising the divisor to at least 1 prevents a
            // division by zero.
            const int divisor = std::max(1, entry.divisor), goal = std::max(1, entry.target) / divisor;
            const int shown = done ? goal : std::clamp(reached / divisor, 0, goal);
            label->text = std::to_string(shown) + " / " + std::to_string(goal);
        }
        if (prefs().getInt(keys::achievementClaimed(static_cast<int>(n))) != 0) {
            show(entry.tick, true);
            show(entry.claimedImage, true);
            show(entry.claimButton, false);
            continue;
        }
        show(entry.claimedImage, false);
        show(entry.tick, false);
        const bool available = prefs().getInt(keys::achievementAvailable(static_cast<int>(n))) == 1;
        show(entry.claimButton, available);
        if (available) canNotify = true;
    }
    show(notification, canNotify);
    // Cleared for the next pass, since the loop only ever sets it and the badge would otherwise
    // stay on.
    canNotify = false;
}

void AchievementsManager::OpenAchievements() {
    playOneShot(&SoundManager::buttonClickClip);
    show(achievementsPanel, true);
    Refresh();
}

void AchievementsManager::CloseAchievements() {
    playOneShot(&SoundManager::buttonClickClip);
    show(achievementsPanel, false);
}

void AchievementsManager::ClaimAchievement(int i) {
    if (i < 0 || static_cast<size_t>(i) >= achievements.size()) return;
    const size_t n = static_cast<size_t>(i);
    // A second tap (or a stale button) must not pay twice.
    if (prefs().getInt(keys::achievementClaimed(static_cast<int>(n))) != 0) return;
    const Achievements& entry = achievements[n];
    // Claimed and paid together or not at all. The reward goes through the progress store, whose
    // coin-changed event rewrites every coin label.
    auto claim = [&] {
        prefs().setInt(keys::achievementClaimed(static_cast<int>(n)), 1);
        prefs().setInt(keys::achievementAvailable(static_cast<int>(n)), 0);
        if (auto* progress = DatabaseManager::instance) progress->AddCoins(entry.reward);
    };
    if (auto* progress = DatabaseManager::instance) {
        // When the save reports failure, the widgets stay as they were.
        if (!progress->SaveTogether("The claim of achievement " + std::to_string(n), claim)) return;
    } else {
        claim();
    }
    show(entry.claimButton, false);
    show(entry.tick, true);
    show(entry.claimedImage, true);
    show(notification, false);
}

}  // namespace skyway
