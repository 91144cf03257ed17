// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The menu scene "home": the backdrop (src/scenes/menu_backdrop.h) behind the menu's panels (main,
// mode, vehicle, levels, loading screen, store, settings, achievements, quit, privacy policy),
// built from assets/ui/home.json.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/scene_manager.h"

namespace skyway {

struct AchievementEntry {
    std::string titleKey, descriptionKey;
    int reward = 0;
    // Progress: the largest of these stored counters over `target`, both divided by `divisor`
    // (seconds shown as minutes); none when no keys.
    std::vector<std::string> progressKeys;
    int target = 1;
    int divisor = 1;
};

// A notification the menu schedules each time it loads (a scene-placed NotificationInstance).
struct MenuNotification {
    std::string title, body;
    int id = 0;
    glm::vec3 time{0};  // hours, minutes, seconds: a delay, or a time of day
    bool timeOfDay = false;
    int channel = 2;     // 0 daily reward, 1 reminder to open the game, 2 news
    bool repeat = false;
};

struct HomeContent {
    std::string drivingScene = "driving";
    float loadingSeconds = 5;
    int levelsPerMode = 15;
    int storeVideoReward = 1000;
    glm::vec2 levelButtonSize{363, 300};
    glm::vec2 dialogSize{820, 460};
    glm::vec2 settingsSize{1160, 660};
    glm::vec2 achievementsSize{1080, 660};
    float achievementRowHeight = 118;
    // The Play button's beat: first after this many seconds, then at this interval.
    float playPulseDelay = 2, playPulseInterval = 5;
    // Degrees a second the podium (or the park) behind the main menu turns by itself (a drag turns
    // it too).
    float parkTurnSpeed = 3;
    std::vector<AchievementEntry> achievements;
    // Where the park's display car stands behind the main menu, and its heading in degrees.
    glm::vec3 displayCarSpot{8.5f, 0.16f, 1.5f};
    float displayCarHeading = 215;
    std::vector<MenuNotification> notifications;

    // Reads ui/home.json of the assets folder; a missing file or a bad value is a console error naming
    // the value and keeps the defaults above for what could not be read (an achievement with a bad
    // title or reward is left out).
    static HomeContent load(const std::filesystem::path& assetsFolder);
};

inline const std::string homeSceneName = "home";

void buildHomeScene(engine::Scene& scene, const HomeContent& content);
// Registers "home"; its content is read when the scene is built.
void registerHomeScene(engine::SceneManager& scenes);

}  // namespace skyway
