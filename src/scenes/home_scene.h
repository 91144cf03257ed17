#pragma once
// The menu scene "home": the park behind the menu's panels (main, mode, vehicle, levels, loading
// screen, store, settings, achievements, quit, privacy policy), built from assets/ui/home.json.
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
    std::vector<AchievementEntry> achievements;
    // Where the park's display car stands behind the main menu, and its heading in degrees.
    glm::vec3 displayCarSpot{8.5f, 0.16f, 1.5f};
    float displayCarHeading = 215;

    // Reads ui/home.json of the assets folder; a missing file or a bad value is a console error and
    // keeps the defaults above for what could not be read.
    static HomeContent load(const std::filesystem::path& assetsFolder);
};

inline const std::string homeSceneName = "home";

void buildHomeScene(engine::Scene& scene, const HomeContent& content);
// Registers "home"; its content is read when the scene is built.
void registerHomeScene(engine::SceneManager& scenes);

}  // namespace skyway
