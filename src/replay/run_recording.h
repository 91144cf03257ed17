// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A recorded run: everything needed to drive a level attempt again step for step (the level, the
// vehicle and its build, the game version and physics step it was made with, the drive input of
// each physics step), what it came to (how it ended, in which step, where the vehicle was), the
// steps its checkpoints were passed in and a coarse track of the vehicle's pose for a ghost to
// follow. Stored as a small binary file: the input runs length-coded, each run storing only what
// changed, so a 90 s drive takes a few tens of kilobytes.
//
// Reading takes any bytes: a file that is not a recording, is cut short, damaged or holds values no
// recording can hold is refused with a reason, never half read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "src/gameplay/drive_input.h"

namespace skyway {

// The build record the vehicle drove with (a PlayerData without its name).
struct RecordedBuild {
    std::int32_t rim = 0;
    glm::vec3 color{1};
    // engine, turbo, tires, suspension, nitro, transmission
    std::int32_t upgrades[6] = {1, 1, 1, 1, 1, 1};
    bool operator==(const RecordedBuild&) const = default;
};

struct CheckpointPass {
    int index = 0;  // the checkpoint's place in course order
    int step = 0;   // the level step it was passed in
    bool operator==(const CheckpointPass&) const = default;
};

struct GhostPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

struct RunRecording {
    enum class Outcome : std::uint8_t { Complete = 0, OutOfLives = 1, TimeUp = 2, Abandoned = 3 };

    // Limits of what a recording may hold (two hours of steps at 50 a second).
    static constexpr int kMaxSteps = 360000;
    static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
    static constexpr int kGhostInterval = 5;  // steps between two ghost poses

    std::string gameVersion;
    float physicsStep = 0.02f;  // seconds of game time
    int physicsSubSteps = 2;
    int mode = 0;     // stored numbering: 0 RiveRadu, 1 RARizoru
    int level = 0;    // 0..14
    int vehicle = 0;
    std::optional<RecordedBuild> build;  // none: the vehicle had no build record
    bool quickStart = false;             // the countdown was skipped (the developer switch)
    std::uint64_t levelHash = 0;         // of the level's content file (see contentHash)

    Outcome outcome = Outcome::Abandoned;
    int raceStartStep = -1;  // the step the countdown ended in; -1: it never did
    int endStep = 0;         // the step the run ended in (the number of steps it ran)
    glm::vec3 finalPosition{0};
    int coins = 0;  // picked up
    int falls = 0;

    std::vector<CheckpointPass> checkpoints;  // in the order they were passed
    std::vector<int> pauses;                  // after these steps the vehicle was switched off and on (a pause)
    std::vector<DriveInput> inputs;           // steps 1 .. endStep
    int ghostInterval = kGhostInterval;
    // The pose after steps 0, interval, 2 × interval … and, last, after endStep.
    std::vector<GhostPose> ghost;

    // The race time: from the end of the countdown to the end of the run.
    int raceSteps() const { return raceStartStep < 0 ? 0 : endStep - raceStartStep; }
    double raceSeconds() const { return raceSteps() * static_cast<double>(physicsStep); }
    // Ghost poses a run of `endStep` steps holds.
    static std::size_t ghostPoseCount(int endStep, int interval);
    // The level step of ghost pose `i`.
    int ghostStep(std::size_t i) const;
};

const char* outcomeName(RunRecording::Outcome outcome);  // "complete", "out-of-lives", "time-up", "abandoned"

std::vector<std::uint8_t> encodeRunRecording(const RunRecording& run);
// The recording held by `bytes`, or none with `whyNot` saying why ("it is cut short", …).
std::optional<RunRecording> decodeRunRecording(std::span<const std::uint8_t> bytes, std::string* whyNot = nullptr);

// Why this game cannot replay the recording, or empty when it can: a run re-simulates to the same
// end only with the physics it was made with.
std::string whyNotReplayable(const RunRecording& run, std::string_view gameVersion, float physicsStep, int subSteps);

// FNV-1a (64 bits) of a file's bytes: which content a run was recorded on.
std::uint64_t contentHash(std::span<const std::uint8_t> bytes);

}  // namespace skyway
