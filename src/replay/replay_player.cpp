// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/replay_player.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/bike_control.h"
#include "src/replay/run_recorder.h"
#include "src/replay/run_store.h"

namespace skyway {

namespace {

// A headless check runs many steps a frame; how many does not change where they lead.
constexpr float kCheckRate = 16;
// A jump to a step simulates about this many steps a frame.
constexpr float kSeekStepsPerFrame = 150;

// Compares bit patterns, not values: 0 and −0 count as different here, and a NaN equals a NaN with
// the same bits, both the reverse of what == on floats gives.
bool sameBits(glm::vec3 a, glm::vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

engine::Clock& clock() { return engine::Engine::current().clock(); }

}  // namespace

// Nine significant digits (%.9g) are enough to tell any two floats apart, so positions that differ
// in their last bit also print differently in a verdict line.
std::string describeRunEnd(RunRecording::Outcome outcome, int mode, int level, double raceSeconds, glm::vec3 p) {
    char line[256];
    std::snprintf(line, sizeof line, "%s mode=%d level=%d time=%.2f position=(%.9g, %.9g, %.9g)", outcomeName(outcome), mode,
                  level, raceSeconds, static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    return line;
}


// Nothing shared is written until both checks have passed, so a refused run leaves
// GameManager::watching and ReplayPlayer::request as they were. On success `whyNot` ends up empty.
bool watchRun(std::shared_ptr<const RunRecording> run, WatchOrigin origin, bool rewardTripled, std::string& whyNot) {
    if (!run) {
        whyNot = "there is no run to watch";
        return false;
    }
    whyNot = whyThisGameCannotReplay(*run);
    if (!whyNot.empty()) return false;
    WatchedRun watched;
    watched.level = LevelChoice{run->mode, run->level, run->vehicle};
    if (run->build) {
        PlayerData build("", run->build->color.r, run->build->color.g, run->build->color.b, run->build->rim);
        // The six upgrades are stored by position: engine, turbo, tires, suspension, nitro,
        // transmission. RunRecorder::start() fills the array in this same order, so the two lists
        // have to change together.
        build.currentEngine = run->build->upgrades[0];
        build.currentTurbo = run->build->upgrades[1];
        build.currentTires = run->build->upgrades[2];
        build.currentSuspension = run->build->upgrades[3];
        build.currentNitro = run->build->upgrades[4];
        build.currentTransmission = run->build->upgrades[5];
        watched.build = build;
    }
    watched.quickStart = run->quickStart;
    GameManager::watching = watched;
    WatchRequest request;
    // Moved only here, because the level choice, the build and quickStart above are still read
    // through `run`.
    request.run = std::move(run);
    request.origin = origin;
    request.rewardTripled = rewardTripled;
    ReplayPlayer::request = request;
    return true;
}

// Takes its own copy of the static request, checks that the level can replay the run, hooks into
// the level's signals, then starts at the wanted step. Each early exit leaves level_ null, which
// makes ready() false and turns the other operations into no-ops.
void ReplayPlayer::start() {
    level_ = gameObject().getComponent<GameManager>();
    if (!request || !request->run) {
        level_ = nullptr;
        engine::Console::error("Replay: there is no run to watch");
        return;
    }
    request_ = *request;
    run_ = request_.run;
    rate_ = request_.verify ? kCheckRate : request_.rate;
    paused_ = request_.verify ? false : request_.paused;
    orbit_ = request_.orbit;
    if (request_.verify) verdict.reset();
    if (!level_ || !level_->levelReady() || !level_->bikeScript) return refuse("the level or its vehicle could not be built");
    // The recorded inputs lead to the same place only on the same level, so its content hash must
    // equal the one stored with the run.
    if (const auto* file = level_->levelFile(); !file || fileContentHash(*file) != run_->levelHash)
        return refuse("the level is not the one the run was recorded on");
    bike_ = level_->bikeScript;
    bike_->inputSource = this;

    // A pause switched the vehicle off and on between two steps; so does its replay.
    stepSub_ = level_->stepStarting.subscribe([this](int step) {
        // A pause recorded at step 120 is repeated as step 121 starts. Two entries of 120 switch
        // the vehicle twice, and an entry older than the step just finished is passed over without
        // switching.
        while (nextPause_ < run_->pauses.size() && run_->pauses[nextPause_] < step) {
            if (run_->pauses[nextPause_] == step - 1) level_->switchVehicleOffAndOn();
            ++nextPause_;
        }
    });
    endSub_ = level_->runEnded.subscribe([this](const RunEnd& end) {
        if (replayedEnd_) return;
        replayedEnd_ = end;
        if (request_.verify) decide();
    });
    startSequence(AfterEachStep());
    // A check simulates from step 0 at its own rate. Otherwise a requested step wins, 0 included,
    // and a negative one means the race start, which is reached by a muted seek through the
    // countdown.
    const int startAt = request_.verify ? 0 : request_.startAt >= 0 ? request_.startAt : raceStart();
    if (startAt > 0) seek(startAt);
    else applyRate();
}

// In a headless check a refusal is a verdict too, set before the engine is told to quit. It is
// called before the signals are subscribed, so with level_ null onDestroy() has nothing to
// unsubscribe.
void ReplayPlayer::refuse(const std::string& why) {
    engine::Console::error("Replay: " + why);
    if (request_.verify) {
        verdict = ReplayVerdict{false, "replay: refused: " + why};
        engine::Engine::current().quit();
    }
    level_ = nullptr;
}

int ReplayPlayer::step() const { return level_ ? level_->levelStep() : 0; }

// Steps count from 1 and inputs from 0, so step 1 takes inputs[0]. Before the first step and past
// the last recorded one the vehicle gets a default input.
DriveInput ReplayPlayer::nextStep() {
    const int k = step();
    if (!run_ || k < 1 || k > static_cast<int>(run_->inputs.size())) return DriveInput{};
    return run_->inputs[static_cast<size_t>(k - 1)];
}

engine::Sequence ReplayPlayer::AfterEachStep() {
    for (;;) {
        co_await engine::NextFixedStep{};
        stepsEnded();
    }
}

void ReplayPlayer::stepsEnded() {
    if (!ready()) return;
    const int now = step();
    if (seekTarget_ >= 0 && now >= seekTarget_) {
        // Cleared before applyRate(), which returns at once while a seek is under way.
        seekTarget_ = -1;
        clock().endFixedStepsHere();
        if (muted_) engine::Engine::current().setMasterVolume(volumeBefore_);
        muted_ = false;
        applyRate();
    }
    if (!ended_ && now >= run_->endStep) endReached();
}

// Reached once, when the recorded last step is over. If the level has not announced an end by
// then, one is made up as Abandoned from the current step and position. That is how an abandoned
// run can match, while a run recorded as complete then differs.
void ReplayPlayer::endReached() {
    ended_ = true;
    if (!replayedEnd_) {
        RunEnd end;
        end.outcome = RunOutcome::Abandoned;
        end.step = step();
        if (level_->bikeObj) end.position = level_->bikeObj->transform().position();
        replayedEnd_ = end;
    }
    if (request_.verify) return decide();
    // A finished run plays its finish show; any other end stands still where it ended.
    if (run_->outcome != RunRecording::Outcome::Complete) {
        paused_ = true;
        clock().endFixedStepsHere();
    }
    applyRate();
}

void ReplayPlayer::decide() {
    // Both the runEnded handler and endReached() can call this; the first verdict stands.
    if (verdict || !replayedEnd_) return;
    const RunEnd& got = *replayedEnd_;
    const RunRecording::Outcome outcome = recordedOutcome(got.outcome);
    // Without a race start the time comes out as 0. With a start at step 180, an end at step 2248
    // and steps of 0.02 s it is 2068 × 0.02 = 41.36 s.
    const int raceStart = level_->raceStartStep < 0 ? got.step : level_->raceStartStep;
    const double seconds = (got.step - raceStart) * static_cast<double>(run_->physicsStep);
    const std::string replayed = describeRunEnd(outcome, run_->mode, run_->level, seconds, got.position);
    ReplayVerdict v;
    v.matches = outcome == run_->outcome && got.step == run_->endStep && level_->raceStartStep == run_->raceStartStep &&
                sameBits(got.position, run_->finalPosition);
    if (v.matches) {
        v.line = "replay: " + replayed + " matches the recording";
    } else {
        v.line = "replay: differs from the recording: it was " +
                 describeRunEnd(run_->outcome, run_->mode, run_->level, run_->raceSeconds(), run_->finalPosition) +
                 " at step " + std::to_string(run_->endStep) + ", the replay " + replayed + " at step " +
                 std::to_string(got.step);
    }
    verdict = v;
    engine::Engine::current().quit();
}

void ReplayPlayer::update() {
    if (!ready() || !seeking()) return;
    // As many steps a frame as keeps the picture moving; the time scale (slow motion) is allowed for.
    const float frame = std::max(engine::Time::unscaledDeltaTime(), 1.0f / 240);
    const float scale = std::max(engine::Time::timeScale(), 0.05f);
    // With steps of 0.02 s, a frame of 1/60 s and normal time the rate is 150 × 0.02 × 60 = 180;
    // at half time scale it doubles to 360. The lower bounds on frame and scale keep the divisor
    // above zero.
    clock().setPlaybackRate(kSeekStepsPerFrame * engine::Time::fixedDeltaTime() / (frame * scale));
}

// While seeking, update() owns the clock's rate. A pause or speed chosen meanwhile stays in the
// fields and takes effect when stepsEnded() finishes the seek.
void ReplayPlayer::applyRate() {
    if (seeking()) return;
    clock().setPlaybackRate(paused_ ? 0 : rate_);
}

void ReplayPlayer::setPaused(bool paused) {
    paused_ = paused;
    applyRate();
}

void ReplayPlayer::togglePause() {
    if (!ready()) return;
    if (ended_ && paused_) {
        // Cleared before seek(), which copies paused_ into the request for the reloaded scene;
        // otherwise the run would start again standing still.
        paused_ = false;
        seek(raceStart());  // from the top again
        return;
    }
    setPaused(!paused_);
}

// Takes the first larger entry of the ascending kRates, so 1 becomes 2 and a requested 3 becomes
// 4. At 4 nothing is larger and the rate stays.
void ReplayPlayer::faster() {
    for (float r : kRates)
        if (r > rate_ + 1e-4f) {
            rate_ = r;
            break;
        }
    applyRate();
}

void ReplayPlayer::slower() {
    for (auto it = std::rbegin(kRates); it != std::rend(kRates); ++it)
        if (*it < rate_ - 1e-4f) {
            rate_ = *it;
            break;
        }
    applyRate();
}

void ReplayPlayer::seek(int target) {
    if (!ready()) return;
    target = std::clamp(target, 0, run_->endStep);
    const int now = step();
    if (target == now) return;
    if (target > now) {
        seekTarget_ = target;
        // A second forward seek during the first must not save the volume again, since it would
        // store the muted 0 as the one to restore.
        if (!muted_) {
            volumeBefore_ = engine::Engine::current().masterVolume();
            engine::Engine::current().setMasterVolume(0);
            muted_ = true;
        }
        // Sets the fast rate now instead of waiting for the next frame's update.
        update();
        return;
    }
    // Back: the level from its start again, simulated up to there.
    WatchRequest again = request_;
    again.startAt = target;
    again.rate = rate_;
    again.paused = paused_;
    again.orbit = orbit_;
    // The new scene's player picks this up in start(). GameManager::watching is still set from
    // watchRun(), so the level is again built for watching.
    request = again;
    auto& scenes = engine::Engine::current().scenes();
    scenes.loadScene(scenes.activeSceneName());
}

void ReplayPlayer::back() {
    auto& engine = engine::Engine::current();
    if (request_.origin == WatchOrigin::CommandLine) {
        engine.quit();
        return;
    }
    // Both statics are cleared before the scene loads, so that it is not taken for another
    // watching scene. The panel's data comes from request_, the player's own copy, which the reset
    // leaves alone.
    GameManager::watching.reset();
    request.reset();
    GameManager::returnToPanel = GameManager::CompletePanel{request_.rewardTripled};
    engine.scenes().loadScene(engine.scenes().activeSceneName());
}

// The clock and the master volume belong to the engine and outlive the scene, so both are put back
// here, also when a seek is cut off halfway. The vehicle's input source is cleared only if it is
// still this player.
void ReplayPlayer::onDestroy() {
    clock().setPlaybackRate(1);
    if (muted_) engine::Engine::current().setMasterVolume(volumeBefore_);
    muted_ = false;
    if (bike_ && bike_->inputSource == this) bike_->inputSource = nullptr;
    if (level_) {
        level_->stepStarting.unsubscribe(stepSub_);
        level_->runEnded.unsubscribe(endSub_);
    }
}

}  // namespace skyway
