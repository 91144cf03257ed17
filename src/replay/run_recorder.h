// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Records the level attempt being played: on the level controller's object, it takes the drive
// input the vehicle drove each physics step with, the steps of pauses and checkpoints, and a coarse
// track of the vehicle's pose, and when the level ends (or is left before it does) keeps the run
// in the data folder's recordings (last run, and the level's best when it is a new best). A run in
// which a developer key moved the vehicle or ended the level is not kept: it would not replay.
#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "src/gameplay/game_manager.h"
#include "src/replay/run_recording.h"

namespace skyway {

class RunRecorder : public engine::Component {
public:
    // The run just recorded, once the level has ended (what its Replay button plays).
    std::shared_ptr<const RunRecording> finished() const { return finished_; }
    bool savedAsBest() const { return savedAsBest_; }

    const char* typeName() const override { return "RunRecorder"; }

protected:
    void start() override;
    void onDestroy() override;

private:
    void takeStepsUpTo(int step);
    void end(RunOutcome outcome, int step, glm::vec3 position);
    void unsubscribe();

    GameManager* level_ = nullptr;
    RunRecording run_;
    bool recording_ = false;
    int stepSub_ = 0, endSub_ = 0, checkpointSub_ = 0, pauseSub_ = 0;
    std::shared_ptr<const RunRecording> finished_;
    bool savedAsBest_ = false;
};

// A recording's outcome from the level controller's.
RunRecording::Outcome recordedOutcome(RunOutcome outcome);

}  // namespace skyway
