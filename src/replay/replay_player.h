// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Watching a recorded run: the driving scene, built with a run to watch (`GameManager::watching`),
// re-simulates it step by step. The player feeds the vehicle each step's recorded input, repeats
// the run's pauses where they were, and lets the level's own rules do the rest, so the vehicle goes
// where it went, through the same slow-motion jumps and camera shots. Playback may stand still, run
// at 0.25× to 4× or jump to any step: forward by simulating the steps in between as fast as the
// machine allows, backward by starting the level again and doing the same.
//
// Checked as it plays: the run must end in the step it ended in, the same way, with the vehicle at
// the very same position (to the last bit). A headless check (`skyway replay FILE --headless`)
// stops there and says whether it did.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/sequence/sequence.h"
#include "src/gameplay/drive_input.h"
#include "src/gameplay/game_manager.h"
#include "src/replay/run_recording.h"

namespace skyway {

class BikeControl;

// Where Back goes from watching.
enum class WatchOrigin {
    CompletePanel,  // the level's complete panel, shown again
    CommandLine,    // `skyway replay FILE`: the game ends
};

// What the next watching scene plays, and how.
struct WatchRequest {
    std::shared_ptr<const RunRecording> run;
    WatchOrigin origin = WatchOrigin::CompletePanel;
    bool rewardTripled = false;  // for the complete panel shown again
    bool verify = false;         // a headless check: end as soon as the run's end is known
    int startAt = -1;            // the step to begin watching at (-1: the race start)
    float rate = 1;
    bool paused = false;
    bool orbit = false;          // the orbit camera chosen over the chase camera
};

// How a headless check came out.
struct ReplayVerdict {
    bool matches = false;
    std::string line;  // "replay: complete mode=… time=… position=(…) matches the recording", or why not
};

class ReplayPlayer : public engine::Component, public DriveInputSource {
public:
    static inline std::optional<WatchRequest> request;
    static inline std::optional<ReplayVerdict> verdict;

    static constexpr float kRates[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

    const RunRecording* run() const { return run_.get(); }
    bool ready() const { return run_ && level_; }
    int step() const;  // the level step reached
    int lastStep() const { return run_ ? run_->endStep : 0; }
    int raceStart() const { return run_ ? std::max(0, run_->raceStartStep) : 0; }
    bool ended() const { return ended_; }
    bool seeking() const { return seekTarget_ >= 0; }
    float rate() const { return rate_; }
    bool paused() const { return paused_; }
    bool orbit() const { return orbit_; }
    const std::optional<RunEnd>& replayedEnd() const { return replayedEnd_; }

    void setPaused(bool paused);
    void togglePause();
    void faster();
    void slower();
    void setOrbit(bool orbit) { orbit_ = orbit; }
    // Goes to `step` (clamped to the run): forward by simulating up to it, backward by starting again.
    void seek(int step);
    // Leaves watching (see WatchOrigin).
    void back();

    DriveInput nextStep() override;

    const char* typeName() const override { return "ReplayPlayer"; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Sequence AfterEachStep();
    void stepsEnded();
    void endReached();
    void applyRate();
    void refuse(const std::string& why);
    void decide();

    GameManager* level_ = nullptr;
    engine::Ref<BikeControl> bike_;
    std::shared_ptr<const RunRecording> run_;
    WatchRequest request_;
    size_t nextPause_ = 0;
    int seekTarget_ = -1;
    float rate_ = 1;
    bool paused_ = false;
    bool orbit_ = false;
    bool ended_ = false;
    bool muted_ = false;
    float volumeBefore_ = 1;
    std::optional<RunEnd> replayedEnd_;
    int stepSub_ = 0, endSub_ = 0;
};

// Sets watching `run` up for the next driving scene (the caller loads it), from the complete panel or
// the command line. False, with `whyNot` said, when this game cannot replay it (another version or
// physics step).
bool watchRun(std::shared_ptr<const RunRecording> run, WatchOrigin origin, bool rewardTripled, std::string& whyNot);

// "replay: complete mode=0 level=3 time=41.36 position=(…)"-style figures of a run's end.
std::string describeRunEnd(RunRecording::Outcome outcome, int mode, int level, double raceSeconds, glm::vec3 position);

}  // namespace skyway
