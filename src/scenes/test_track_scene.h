// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The test track: flat ground, bumps, a ramp up to a plateau, a table-top jump, trigger zones across
// the road and marker posts along it, with one vehicle under keyboard, controller and on-screen
// controls (its level controller `TestTrack`, src/gameplay/test_track_level.h), the follow camera and a
// speed and gear read-out. `skyway --scene testtrack --vehicle N`.
namespace engine {
class Scene;
}  // namespace engine

namespace skyway {

// Where the track's pieces are, for tests and tools.
struct TestTrackLayout {
    static constexpr float roadWidth = 14;
    static constexpr float zoneZ = 40;         // a trigger zone across the road
    static constexpr float bumpsZ = 70;        // first of the bumps
    static constexpr float rampZ = 130;        // foot of the ramp up to the plateau
    static constexpr float plateauHeight = 4;
    static constexpr float plateauStartZ = rampZ + 4 / 0.2126f;  // the ramp climbs at 12°
    static constexpr float plateauLength = 40;
    static constexpr float jumpZ = 290;        // foot of the jump's kicker
    static constexpr float jumpHeight = 2.2f;
    static constexpr float jumpEndZ = jumpZ + 2.2f / 0.2493f + 20 + 2.2f / 0.0875f;  // kicker 14°, table, landing 5°
    static constexpr float roadEndZ = 700;
    static constexpr int posts = 300;          // marker posts, half on each side
};

// The "testtrack" scene.
void buildTestTrackScene(engine::Scene& scene);
// The track's static pieces alone (ground, bumps, ramps, jump, zones, posts), for benches and tests.
void buildTestTrackGround(engine::Scene& scene);

}  // namespace skyway
