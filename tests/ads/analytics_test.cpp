// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Analytics events as the analytics service would receive them (analytics.jsonl in the data folder).
#include <fstream>

#include <nlohmann/json.hpp>

#include "src/analytics/game_analytics_controller.h"
#include "src/core/keep_across_scenes.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::HeadlessGame;

namespace {

std::vector<nlohmann::json> events(const HeadlessGame& game) {
    std::vector<nlohmann::json> out;
    std::ifstream in(game.dataFolder() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line);
        event.erase("time");
        out.push_back(event);
    }
    return out;
}

nlohmann::json progression(const char* status, const std::string& mode, const std::string& level) {
    return {{"category", "progression"}, {"status", status}, {"progression01", mode}, {"progression02", level}};
}
nlohmann::json design(const std::string& id, float value) {
    return {{"category", "design"}, {"eventId", id}, {"value", value}};
}

// The controller's side of the service: each kind of event in the service's own format, and the
// mode name a stored mode value stands for (0 is RiveRadu, any other value RARizoru). Which game
// moments send which events is tried where they happen (level end in the driving suite, the shop
// and garage in the garage suite).
TEST(Analytics, EventsReachTheServiceInItsFormatAndEveryStoredModeNamesItsMode) {
    HeadlessGame game;
    const int starts = sdk::Analytics::initializeCount();
    game.world().createObject("Analytics")->addComponent<GameAnalyticsController>();
    game.frames(1);
    EXPECT_EQ(sdk::Analytics::initializeCount(), starts + 1) << "started once, at once on this platform";
    auto* analytics = GameAnalyticsController::Instance();
    ASSERT_NE(analytics, nullptr);

    const struct {
        int storedMode;
        const char* name;
    } modes[] = {{0, "RiveRadu"}, {1, "RARizoru"}, {2, "RARizoru"}, {-1, "RARizoru"}};
    std::vector<nlohmann::json> expected;
    for (const auto& m : modes) {
        analytics->LevelStartEvent(GameAnalyticsController::ModeName(m.storedMode), 3);
        expected.push_back(progression("Start", m.name, "3"));
    }
    analytics->LevelFailEvent("RARizoru", 14);
    analytics->LevelCompleteEvent("RiveRadu", 0);
    analytics->SendCustomEvent("bodyPaint", 7.5f);
    analytics->ShowCustomEvent();
    for (const auto& e : {progression("Fail", "RARizoru", "14"), progression("Complete", "RiveRadu", "0"),
                          design("bodyPaint", 7.5f), design("world1:kill:robot:laser", 0)})
        expected.push_back(e);
    EXPECT_EQ(events(game), expected);
}

TEST(Analytics, WithoutAControllerNothingIsSentAndNothingFails) {
    HeadlessGame game;
    game.world().createObject("Level");
    game.frames(1);
    // What a finished level does.
    if (auto* analytics = GameAnalyticsController::Instance()) analytics->LevelCompleteEvent("RARizoru", 2);
    EXPECT_EQ(GameAnalyticsController::Instance(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(game.dataFolder() / "analytics.jsonl"));
    for (const auto& line : game.console().lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST(Analytics, TheLogIsCappedAtAMegabyteKeepingOneOldFile) {
    HeadlessGame game;
    const auto log = game.dataFolder() / "analytics.jsonl";
    const auto old = game.dataFolder() / "analytics.jsonl.1";
    std::ofstream(old) << "the file before\n";
    const std::string filler = "{\"category\":\"design\",\"eventId\":\"filler\",\"value\":0}\n";
    {
        std::ofstream out(log);
        for (size_t written = 0; written + filler.size() < (1u << 20); written += filler.size()) out << filler;
    }
    game.world().createObject("Analytics")->addComponent<GameAnalyticsController>();
    game.frames(1);
    auto* analytics = GameAnalyticsController::Instance();
    ASSERT_NE(analytics, nullptr);

    // Just under the cap: the event still joins the file, which then reaches it.
    analytics->SendCustomEvent("vehiclePurchased", 1);
    EXPECT_GE(std::filesystem::file_size(log), 1u << 20);
    EXPECT_EQ(std::filesystem::file_size(old), 16u);
    // Full: it becomes the one old file and the next event starts a fresh log.
    analytics->SendCustomEvent("vehiclePurchased", 2);
    EXPECT_EQ(events(game), std::vector<nlohmann::json>{design("vehiclePurchased", 2)});
    EXPECT_GE(std::filesystem::file_size(old), 1u << 20);
    EXPECT_FALSE(game.console().contains("Analytics:"));
}

TEST(Analytics, ASecondControllerInALaterSceneRemovesItself) {
    HeadlessGame game;
    auto& scenes = game.engine().scenes();
    scenes.registerScene("level", [](engine::Scene& scene) {
        scene.createObject("Analytics")->addComponent<GameAnalyticsController>();
    });
    auto* firstObject = game.world().createObject("Analytics");
    auto* first = firstObject->addComponent<GameAnalyticsController>();
    firstObject->addComponent<KeepAcrossScenes>();
    game.frames(1);
    const int starts = sdk::Analytics::initializeCount();
    scenes.loadScene("level");
    game.frames(2);
    EXPECT_EQ(GameAnalyticsController::Instance(), first);
    EXPECT_EQ(game.world().findAllOfType<GameAnalyticsController>().size(), 1u);
    EXPECT_EQ(sdk::Analytics::initializeCount(), starts) << "the copy starts nothing";
}

}  // namespace
