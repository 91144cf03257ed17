// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/run_recorder.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/console.h"
#include "engine/scene/game_object.h"
#include "src/core/database_manager.h"
#include "src/gameplay/bike_control.h"
#include "src/replay/run_store.h"

namespace skyway {

// Mapped case by case, so the values written into recordings do not depend on the order of
// RunOutcome. A value outside the enum counts as Abandoned.
RunRecording::Outcome recordedOutcome(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Complete: return RunRecording::Outcome::Complete;
        case RunOutcome::OutOfLives: return RunRecording::Outcome::OutOfLives;
        case RunOutcome::TimeUp: return RunRecording::Outcome::TimeUp;
        case RunOutcome::Abandoned: return RunRecording::Outcome::Abandoned;
    }
    return RunRecording::Outcome::Abandoned;
}

// If there is no level being played or no vehicle, it returns with recording_ false and no
// subscriptions, and the component stays idle.
void RunRecorder::start() {
    level_ = gameObject().getComponent<GameManager>();
    if (!level_ || !level_->playing() || !level_->bikeScript || !level_->bikeObj) return;
    engine::Engine& engine = engine::Engine::current();
    run_.gameVersion = engine.appInfo().version;
    run_.physicsStep = engine.clock().fixedDeltaTime();
    run_.physicsSubSteps = engine.physics().subSteps();
    // Every mode other than 0 is stored as 1, because the decoder accepts just these two.
    run_.mode = level_->currentMode == 0 ? 0 : 1;
    run_.level = level_->currentLevel;
    run_.vehicle = level_->currentBike;
    if (const auto& build = level_->bikeScript->playerData) {
        RecordedBuild b;
        b.rim = build->currentRim;
        b.color = {build->bodyRColor, build->bodyGColor, build->bodyBColor};
        const std::int32_t upgrades[6] = {build->currentEngine, build->currentTurbo, build->currentTires,
                                          build->currentSuspension, build->currentNitro, build->currentTransmission};
        std::copy(std::begin(upgrades), std::end(upgrades), b.upgrades);
        run_.build = b;
    }
    run_.quickStart = DatabaseManager::instance && DatabaseManager::instance->isTesting;
    if (const auto* file = level_->levelFile()) run_.levelHash = fileContentHash(*file);
    const auto& t = level_->bikeObj->transform();
    // The pose at step 0, before any input. It is the extra one that ghostPoseCount() adds to the
    // number of intervals.
    run_.ghost.push_back({t.position(), t.rotation()});
    recording_ = true;

    // Each step: the one before it is over, with its input taken and the vehicle moved by it.
    stepSub_ = level_->stepStarting.subscribe([this](int step) { takeStepsUpTo(step - 1); });
    checkpointSub_ = level_->checkpointPassed.subscribe([this](int index, int step) {
        if (recording_) run_.checkpoints.push_back({index, step});
    });
    pauseSub_ = level_->vehicleSwitchedOffAndOn.subscribe([this](int step) {
        if (recording_) run_.pauses.push_back(step);
    });
    endSub_ = level_->runEnded.subscribe([this](const RunEnd& e) { end(e.outcome, e.step, e.position); });
}

// Normally adds a single step. If several are due, each gets the vehicle's current input. The size
// after the push is the number of finished steps, so with an interval of 5 a pose is added after
// steps 5, 10, 15 and so on.
void RunRecorder::takeStepsUpTo(int step) {
    if (!recording_ || !level_->bikeScript || !level_->bikeObj) return;
    const DriveInput taken = level_->bikeScript->stepInput();
    while (static_cast<int>(run_.inputs.size()) < step && static_cast<int>(run_.inputs.size()) < RunRecording::kMaxSteps) {
        run_.inputs.push_back(taken);
        if (run_.inputs.size() % static_cast<std::size_t>(run_.ghostInterval) == 0) {
            const auto& t = level_->bikeObj->transform();
            run_.ghost.push_back({t.position(), t.rotation()});
        }
    }
}

void RunRecorder::end(RunOutcome outcome, int step, glm::vec3 position) {
    if (!recording_) return;
    // Switched off before the early returns below, so that onDestroy() does not end the same run a
    // second time.
    recording_ = false;
    unsubscribe();
    if (level_->assisted) {
        engine::Console::info("This run is not kept as a recording: a developer key moved the vehicle or ended it");
        return;
    }
    if (outcome == RunOutcome::Abandoned && level_->raceStartStep < 0) return;  // left during the countdown
    // takeStepsUpTo() does nothing unless recording is on. The last step needs this call, since no
    // later step starts to collect it.
    recording_ = true;
    takeStepsUpTo(step);
    recording_ = false;
    // Counted from the inputs rather than taken from `step`, so the two agree even when kMaxSteps
    // cut the recording short.
    run_.endStep = static_cast<int>(run_.inputs.size());
    run_.outcome = recordedOutcome(outcome);
    run_.raceStartStep = level_->raceStartStep;
    run_.finalPosition = position;
    run_.coins = level_->runCoins / 100;
    // Two lives left give 0 falls and one gives 1. Running out with the counter at 0 gives 2 + 1 =
    // 3.
    run_.falls = 2 - level_->lives + (outcome == RunOutcome::OutOfLives ? 1 : 0);
    // The track must end at the final position. With an interval of 5, an end at step 12 has poses
    // for 0, 5 and 10 and gets a fourth; an end at step 10 already has its third, whose position
    // is replaced.
    if (run_.endStep % run_.ghostInterval != 0 || run_.ghost.size() < RunRecording::ghostPoseCount(run_.endStep, run_.ghostInterval))
        run_.ghost.push_back({position, level_->bikeObj ? level_->bikeObj->transform().rotation() : glm::quat(1, 0, 0, 0)});
    else
        run_.ghost.back().position = position;

    RunStore store(engine::Engine::current().dataFolder());
    const SavedRun saved = store.save(run_);
    savedAsBest_ = saved.newBest;
    // run_ is moved from only after the store has saved it, and is not read again because
    // recording_ is now off.
    finished_ = std::make_shared<const RunRecording>(std::move(run_));
}

void RunRecorder::onDestroy() {
    // Left before the level ended (restart, home, quitting): kept as the last run, abandoned where
    // the vehicle was after the last step.
    if (recording_ && level_ && level_->bikeObj)
        end(RunOutcome::Abandoned, level_->levelStep(), level_->bikeObj->transform().position());
    // Covers the runs that end() did not handle; after end() the ids are already 0.
    unsubscribe();
}

// Also runs from inside the runEnded handler, by way of end(), so it removes that subscription
// while its own callback is still executing.
void RunRecorder::unsubscribe() {
    if (!level_) return;
    level_->stepStarting.unsubscribe(stepSub_);
    level_->checkpointPassed.unsubscribe(checkpointSub_);
    level_->vehicleSwitchedOffAndOn.unsubscribe(pauseSub_);
    level_->runEnded.unsubscribe(endSub_);
    stepSub_ = checkpointSub_ = pauseSub_ = endSub_ = 0;
}

}  // namespace skyway
