// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/analytics/game_analytics_controller.h"

namespace skyway {

// The mode and the level number, as text, form the same pair in the start, complete and fail
// events, so the three can be matched per level. Level 7 in mode "RARizoru" goes out as "RARizoru"
// and "7".
void GameAnalyticsController::LevelStartEvent(const std::string& modeName, int levelNo) {
    sdk::Analytics::addProgressionEvent(sdk::ProgressionStatus::Start, modeName, std::to_string(levelNo));
}

void GameAnalyticsController::LevelCompleteEvent(const std::string& modeName, int levelNo) {
    sdk::Analytics::addProgressionEvent(sdk::ProgressionStatus::Complete, modeName, std::to_string(levelNo));
}

void GameAnalyticsController::LevelFailEvent(const std::string& modeName, int levelNo) {
    sdk::Analytics::addProgressionEvent(sdk::ProgressionStatus::Fail, modeName, std::to_string(levelNo));
}

void GameAnalyticsController::SendCustomEvent(const std::string& eventName, float eventValue) {
    sdk::Analytics::addDesignEvent(eventName, eventValue);
}

// Takes nothing from the game's state: the name is fixed and the value is 0.
void GameAnalyticsController::ShowCustomEvent() { SendCustomEvent("world1:kill:robot:laser", 0); }

}  // namespace skyway
