// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/level_selection.h"

#include "engine/engine.h"
#include "engine/ui/navigation.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"

namespace skyway {

int LevelSelection::unlockedOfStoredMode() {
    auto* store = DatabaseManager::instance;
    if (!store) return 0;
    return store->GetCurrentMode() == 0 ? store->GetRiveRaduLevelsUnlocked() : store->GetRARizoruLevelsUnlocked();
}

void LevelSelection::onEnable() {
    CheckUnlockLevels();
    currentLevel = unlockedOfStoredMode();
    // Keys and controllers start on the furthest playable level.
    if (auto* keys = gameObject().getComponent<engine::UiPanel>();
        keys && currentLevel >= 0 && currentLevel < static_cast<int>(levelButtons.size()))
        keys->firstSelected = levelButtons[static_cast<size_t>(currentLevel)].get();
    if (auto* row = content.get()) {
        const int x = -kButtonSpacing * currentLevel;
        startSequence(SetPosition({static_cast<float>(x), row->anchoredPosition.y, 0}));
    }
}

void LevelSelection::CheckUnlockLevels() {
    if (auto* view = scrollViewRect.get()) view->setOffsetMin({0, view->offsetMin().y});
    const int count = unlockedOfStoredMode();
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        engine::Button* button = levelButtons[i].get();
        if (!button) continue;
        const bool locked = static_cast<int>(i) > count;
        button->interactable = !locked;
        const auto& children = button->transform().children();
        if (children.size() > 1) children[1]->gameObject().setActive(locked);
        // The lock shows the number itself; the card's own caption goes under it.
        if (children.size() > 1) children[0]->gameObject().setActive(!locked);
    }
}

engine::Sequence LevelSelection::SetPosition(glm::vec3 pos) {
    // Each step starts from where the last one left the row, so the glide eases out; ten single
    // precision steps of 0.1 end just above 1, and the eleventh frame snaps to the target.
    float t = 0;
    while (t <= 1) {
        if (auto* row = content.get()) {
            const glm::vec3 from(row->anchoredPosition, 0);
            const glm::vec3 at = from + (pos - from) * t;
            row->anchoredPosition = {at.x, at.y};
        }
        co_await engine::NextFrame{};
        t += 0.1f;
    }
    if (auto* row = content.get()) row->anchoredPosition = {pos.x, pos.y};
}

void LevelSelection::SelectLevel(int i) {
    if (loadingPanel) loadingPanel->setActive(true);
    if (DatabaseManager::instance) DatabaseManager::instance->SetCurrentLevel(i);
    // Starting a first level is the first achievement (the list's entry 0).
    auto& prefs = engine::Engine::current().preferences();
    if (prefs.getInt(keys::achievementClaimed(0)) == 0) prefs.setInt(keys::achievementAvailable(0), 1);
    playOneShot(&SoundManager::buttonClickClip);
}

void LevelSelection::Back() {
    if (vehicleSelectionPanel) vehicleSelectionPanel->setActive(true);
    gameObject().setActive(false);
    playOneShot(&SoundManager::buttonClickClip);
}

}  // namespace skyway
