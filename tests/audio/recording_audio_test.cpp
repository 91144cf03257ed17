// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The recording backend of headless runs keeps a bounded log, however long the run.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/test_track_scene.h"
#include "tests/support/test_game.h"

namespace {

// Steers a bike round the test track until more audio events have happened than the log holds,
// then floods the log with one clip by hand. The log stays at its cap while the play count goes on
// rising, and clearing resets both.
TEST(RecordingAudioTest, ALongDriveKeepsOnlyTheLatestEventsButCountsEveryStart) {
    skyway::test::HeadlessGame game;
    skyway::TestTrack::startVehicle = 0;
    game.engine().scenes().registerScene("testtrack", skyway::buildTestTrackScene);
    game.engine().scenes().loadScene("testtrack");
    game.frames(2);
    auto* bike = game.world().findFirstOfType<skyway::TestTrack>()->bikeScript;
    ASSERT_TRUE(bike);
    bike->input.throttle = 0.6f;
    bike->input.steer = 1;
    game.frames(6000);  // the engine hum changes pitch and volume every frame
    auto& audio = game.audio();
    // Without this the size check below could pass on a log that never had to drop anything.
    EXPECT_GT(audio.eventCount(), static_cast<long long>(engine::RecordingAudio::kKeptEvents)) << "a long enough drive";
    EXPECT_EQ(audio.events().size(), engine::RecordingAudio::kKeptEvents);

    const engine::AudioClip clip{"coinPickClip", {}};
    // Taken as a baseline, since the count covers the whole run so far.
    const int before = audio.timesPlayed("coinPickClip");
    // Three times the cap: a count taken from the kept events alone would fall short.
    for (size_t i = 0; i < 3 * engine::RecordingAudio::kKeptEvents; ++i) audio.playOneShot(1, clip, 1);
    EXPECT_EQ(audio.timesPlayed("coinPickClip"), before + 3 * static_cast<int>(engine::RecordingAudio::kKeptEvents));
    EXPECT_EQ(audio.events().size(), engine::RecordingAudio::kKeptEvents);
    // The newest event sits at the back.
    EXPECT_EQ(audio.events().back().clip, "coinPickClip");
    audio.clear();
    EXPECT_EQ(audio.timesPlayed("coinPickClip"), 0);
    EXPECT_TRUE(audio.events().empty());
}

}  // namespace
