// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The best run's ghost on the real driving scene: it drives its run from the race start, touches
// nothing (no body, no collider: coins stay, the player's car is never pushed), shows each
// checkpoint's split against it, and stays away when the setting says so.
#include "tests/driving/driving_fixture.h"

#include <cstring>

#include "engine/render/mesh_renderer.h"
#include "src/core/stored_keys.h"
#include "src/replay/ghost_car.h"
#include "src/replay/run_store.h"

using namespace skyway;
using namespace skyway::test;

namespace {

constexpr int kRaceStart = 450;  // the test strip's countdown: 9 s
constexpr float kGhostSpeed = 15;  // metres a second along the strip, from the spawn point

float ghostZ(int step) { return -6 + static_cast<float>(std::max(0, step - kRaceStart)) * 0.02f * kGhostSpeed; }
int ghostStepAt(float z) { return kRaceStart + static_cast<int>(std::ceil((z + 6) / (0.02f * kGhostSpeed))); }

// A best run of the test strip that drives straight down the middle, through the spawn point, both
// coins and both checkpoints, to the finish.
RunRecording ghostRun() {
    RunRecording r;
    r.gameVersion = SKYWAY_VERSION;
    r.raceStartStep = kRaceStart;
    r.endStep = ghostStepAt(62);
    r.outcome = RunRecording::Outcome::Complete;
    r.inputs.assign(static_cast<size_t>(r.endStep), DriveInput{1});
    for (size_t i = 0; i < RunRecording::ghostPoseCount(r.endStep, r.ghostInterval); ++i)
        r.ghost.push_back({{0, 1, ghostZ(r.ghostStep(i))}, glm::quat(1, 0, 0, 0)});
    r.checkpoints = {{0, ghostStepAt(20)}, {1, ghostStepAt(30)}};
    return r;
}

class GhostTest : public DrivingTest {
protected:
    void keepBest(const RunRecording& r) {
        const RunStore store(data.path());
        std::filesystem::create_directories(store.folder());
        writeBytes(store.bestRunFile(0, 0), encodeRunRecording(r));
    }
    engine::GameObject* ghostLook() const { return gm()->gameObject().getComponent<GhostCar>()->look(); }
    engine::Text* split() const { return gm()->gameObject().getComponent<GhostCar>()->splitText; }
    int raceStep() const { return gm()->levelStep() - gm()->raceStartStep; }
};

}  // namespace

TEST_F(GhostTest, TheGhostDrivesTheBestRunAndTouchesNothing) {
    // The car standing on the spawn point, first without a ghost, to see where it stands then.
    keepBest(ghostRun());
    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt(keys::kGhosts, 0); }});
    until(13);
    const glm::vec3 alone = car()->transform().position();
    game.reset();

    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt(keys::kGhosts, 1); }});
    game->frames(1);
    engine::GameObject* ghost = ghostLook();
    ASSERT_NE(ghost, nullptr) << "a best run is kept: its ghost drives";
    EXPECT_TRUE(ghost->getComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(ghost->getComponentsInChildren<engine::Rigidbody>(true).empty());
    EXPECT_EQ(ghost->getComponentsInChildren<M_CarController>(true).size(), 0u);
    for (auto* look : ghost->getComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_NE(look->sharedMaterial()->renderMode, engine::RenderMode::Opaque) << "see-through";

    // It waits on the spawn point, in the player's car, through the countdown.
    until(8.5);
    EXPECT_NEAR(ghost->transform().position().z, -6, 1e-3);
    // Then drives its run: through the car standing on the spawn point, both coins and both
    // checkpoints, at its own pace.
    until(13);
    const float z = ghost->transform().position().z;
    EXPECT_NEAR(z, ghostZ(gm()->levelStep()), 0.35f);
    EXPECT_GT(z, 30) << "past the checkpoints";
    const glm::vec3 withGhost = car()->transform().position();
    EXPECT_EQ(std::memcmp(&alone, &withGhost, sizeof alone), 0)
        << "the car stands exactly where it stood without the ghost";
    EXPECT_EQ(db->GetCoins(), 0);
    for (auto* coin : gm()->levelInfo->transform().find("Coins")->children())
        EXPECT_TRUE(coin->gameObject().activeSelf()) << "the ghost collects nothing";
    for (auto* checkpoint : gm()->levelInfo->checkpoints->transform().children())
        EXPECT_TRUE(checkpoint->gameObject().activeSelf());
    EXPECT_FALSE(shown(&split()->gameObject())) << "the player passed no checkpoint";
    EXPECT_EQ(gm()->lives, 2);
}

TEST_F(GhostTest, EachCheckpointShowsTheSplitAgainstTheGhost) {
    keepBest(ghostRun());
    start();
    std::vector<std::pair<int, int>> passed;
    gm()->checkpointPassed.subscribe([&](int index, int step) { passed.push_back({index, step}); });
    const auto expected = [&](size_t i) {
        const int ghostSteps = ghostRun().checkpoints[i].step - kRaceStart;
        return splitText((passed.at(i).second - gm()->raceStartStep - ghostSteps) * 0.02);
    };

    until(9.5);  // ahead: A reached at 0.5 s, the ghost's at 1.75 s
    placeCar({0, 1, 20});
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_TRUE(shown(&split()->gameObject()));
    EXPECT_EQ(split()->text, expected(0));
    EXPECT_EQ(split()->text.rfind("\u2212", 0), 0u) << split()->text;
    EXPECT_GT(split()->color.g, split()->color.r) << "ahead shows green";
    seconds(3);
    EXPECT_FALSE(shown(&split()->gameObject())) << "the split shows for a while";

    until(13);  // behind: B at 4 s, the ghost's at 2.4 s
    placeCar({0, 1, 30});
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(split()->text, expected(1));
    EXPECT_EQ(split()->text.rfind("+1.", 0), 0u) << split()->text;
    EXPECT_GT(split()->color.r, split()->color.g) << "behind shows red";
}

TEST_F(GhostTest, NoGhostWhenTheSettingIsOffOrTheBestIsNoRunOfThisGame) {
    keepBest(ghostRun());
    start({.prefs = [](DatabaseManager& db) { db.SetGenericInt(keys::kGhosts, 0); }});
    game->frames(1);
    EXPECT_EQ(ghostLook(), nullptr);
    EXPECT_EQ(game->world().find("Ghost"), nullptr);

    game.reset();
    RunRecording other = ghostRun();
    other.gameVersion = "0.0.1";
    keepBest(other);
    start();
    game->frames(1);
    EXPECT_EQ(ghostLook(), nullptr) << "another version's run is not raced";
}
