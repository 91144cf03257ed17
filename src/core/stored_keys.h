// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Every key the game keeps in the preferences store, in one place. The spellings are the save
// format: a save made by any earlier build is read through these same keys, so a value here never
// changes (new keys may be added). Every key holds an int unless noted.
#include <string>

namespace skyway::keys {

// The progress store's own keys.
inline constexpr const char* kCoins = "Coins";                    // the coin balance
inline constexpr const char* kCurrentVehicle = "CurrentVehicle";  // vehicle (0..19) of the next level
inline constexpr const char* kCurrentLevel = "CurrentLevel";      // level (0..14) within the chosen mode
inline constexpr const char* kMode = "Mode";                      // 0 RiveRadu, anything else RARizoru
inline constexpr const char* kRARizoruLevelsUnlocked = "GTLevelsUnlocked";
inline constexpr const char* kRiveRaduLevelsUnlocked = "MegaLevelsUnlocked";

// Level play.
inline constexpr const char* kGameTime = "GameTime";          // seconds played in levels, all told
inline constexpr const char* kGameEarnings = "GameEarnings";  // coins earned in levels, until achievement 5
inline constexpr const char* kCompleteCount = "CompleteCount";  // uses of Next that went on to a level
inline constexpr const char* kRateUsCount = "RateUsCount";    // completions counted while not yet rated
inline constexpr const char* kIsRated = "IsRated";            // 1 once the player went to the store page
inline constexpr const char* kScreenshotNumber = "ssNo";      // number of the next developer screenshot

// Settings and first-run questions.
inline constexpr const char* kSound = "Sound";                // float: master volume
inline constexpr const char* kControls = "Controls";          // control scheme
inline constexpr const char* kQualityLevel = "QualityLevel";  // graphics quality choice
inline constexpr const char* kGhosts = "Ghosts";              // 1 (the default) the best run's ghost drives beside, 0 not
inline constexpr const char* kLanguage = "Language";          // interface language, 0 English … 4 German
inline constexpr const char* kTiltSensitivity = "TiltSensitivity";  // float: tilt steering per g
inline constexpr const char* kFullscreen = "Fullscreen";      // 1 fullscreen, 0 in a window
inline constexpr const char* kWindowWidth = "WindowWidth";    // the window's size out of fullscreen
inline constexpr const char* kWindowHeight = "WindowHeight";
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";  // present once the policy was accepted
inline constexpr const char* kIsConsentSetted = "IsConsentSetted";  // 1 once the consent question was answered
inline constexpr const char* kConsentValue = "ConsentValue";        // the answer: 1 yes, 0 no

// The daily-reward timer's own records.
inline constexpr const char* kLastRewardTime = "LastRewardTime";      // string
inline constexpr const char* kLastReward = "LastReward";
inline constexpr const char* kTimedRewardsTime = "TimedRewardsTime";  // string

// Keys with a number in them: "Vehicle7", "Achievement2Available", "Achievement2Claimed".
inline std::string vehicleUnlocked(int vehicle) { return "Vehicle" + std::to_string(vehicle); }
inline std::string achievementAvailable(int n) { return "Achievement" + std::to_string(n) + "Available"; }
inline std::string achievementClaimed(int n) { return "Achievement" + std::to_string(n) + "Claimed"; }
// Driving bindings (strings: a key's name, a controller input's name, "" for none):
// "BindingThrottleKey0", "BindingThrottleKey1", "BindingThrottlePad".
inline std::string bindingKey(const std::string& action, int slot) { return "Binding" + action + "Key" + std::to_string(slot); }
inline std::string bindingPad(const std::string& action) { return "Binding" + action + "Pad"; }

}  // namespace skyway::keys
