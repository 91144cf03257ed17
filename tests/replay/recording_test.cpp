// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The recording file: what is written reads back step for step to the bit, and anything else (not
// a recording, cut short, damaged, or holding values no run has) is refused with its reason.
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "src/replay/run_recording.h"

using namespace skyway;

namespace {

// A run of 1000 steps: pedals and steering changing in runs and step by step, the one-step requests,
// and values whose bits a careless coder would lose (−0, a subnormal).
RunRecording sampleRun() {
    RunRecording run;
    // Not this game's version on purpose: reading a file does not compare versions, that is left
    // to whyNotReplayable.
    run.gameVersion = "9.8.7";
    run.physicsStep = 0.02f;
    run.physicsSubSteps = 2;
    run.mode = 1;
    // The highest level the decoder takes; 15 is refused further down.
    run.level = 14;
    run.vehicle = 19;
    RecordedBuild build;
    build.rim = 7;
    build.color = {0.1f, 0.5f, 0.9f};
    std::int32_t upgrades[6] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(upgrades), std::end(upgrades), build.upgrades);
    run.build = build;
    run.quickStart = true;
    // All eight bytes differ, so a lost or swapped byte shows.
    run.levelHash = 0x0123456789abcdefull;
    run.outcome = RunRecording::Outcome::Complete;
    run.raceStartStep = 450;
    run.endStep = 1000;
    run.finalPosition = {-12.5f, 0.891234f, 456.75f};
    run.coins = 31;
    run.falls = 1;
    // Steps rise but the indices do not: checkpoints are kept in the order they were passed.
    run.checkpoints = {{0, 500}, {2, 700}, {1, 900}};
    // Two pauses at the same step are valid; only a step lower than the one before is out of
    // order.
    run.pauses = {460, 460, 800};
    for (int i = 0; i < run.endStep; ++i) {
        DriveInput in;
        // Nothing through the countdown, then in every 97 steps 60 at full and 37 at half: long
        // runs of one value.
        in.throttle = i < 450 ? 0.0f : i % 97 < 60 ? 1.0f : 0.5f;
        in.brake = i % 211 == 0 ? 1.0f : 0.0f;
        // Up to step index 600 the sign of zero flips each time. The two zeros compare equal, so a
        // coder that looks for changes with == would merge them. After that the sine gives a new
        // value at each step.
        in.steer = i > 600 ? std::sin(static_cast<float>(i) * 0.05f) : (i % 2 ? -0.0f : 0.0f);
        // Replaces the sine at one step with the smallest subnormal, which is lost if such values
        // are flushed to zero.
        if (i == 650) in.steer = std::numeric_limits<float>::denorm_min();
        in.handBrake = i % 300 > 280;
        in.nitro = i > 700 && i < 760;
        in.gearUp = i == 470;
        in.gearDown = i == 480;
        in.reset = i == 520;
        run.inputs.push_back(in);
    }
    // The decoder refuses a track whose length does not fit the end step, so the count comes from
    // the same function.
    const std::size_t poses = RunRecording::ghostPoseCount(run.endStep, run.ghostInterval);
    for (std::size_t i = 0; i < poses; ++i)
        run.ghost.push_back({{static_cast<float>(i), 1, static_cast<float>(i) * 2},
                             glm::angleAxis(static_cast<float>(i) * 0.01f, glm::vec3(0, 1, 0))});
    return run;
}

// The file's checksum (CRC-32, over everything before it), for files altered on purpose.
void fixChecksum(std::vector<std::uint8_t>& bytes) {
    // Works bit by bit, lowest bit first, over all but the last four bytes, then stores the result
    // there with its low byte first. The file must hold at least those four bytes. Without this,
    // an altered file could be refused for its checksum before the value under test is looked at.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(c >> (8 * i));
}

// Returns the decoder's reason and fails the test if the bytes are accepted.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    EXPECT_FALSE(decodeRunRecording(bytes, &why));
    return why;
}

}  // namespace

TEST(RunRecording, ReadsBackStepForStepToTheBit) {
    const RunRecording run = sampleRun();
    const auto bytes = encodeRunRecording(run);
    std::string why;
    const auto back = decodeRunRecording(bytes, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->gameVersion, "9.8.7");
    // Floats are compared by their bits, since a replay needs the very same step and not one close
    // to it.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->physicsStep), std::bit_cast<std::uint32_t>(0.02f));
    EXPECT_EQ(back->physicsSubSteps, 2);
    EXPECT_EQ(back->mode, 1);
    EXPECT_EQ(back->level, 14);
    EXPECT_EQ(back->vehicle, 19);
    EXPECT_EQ(back->build, run.build);
    EXPECT_TRUE(back->quickStart);
    EXPECT_EQ(back->levelHash, run.levelHash);
    EXPECT_EQ(back->outcome, RunRecording::Outcome::Complete);
    EXPECT_EQ(back->raceStartStep, 450);
    EXPECT_EQ(back->endStep, 1000);
    // This coordinate has no exact binary form, unlike -12.5 and 456.75, so it would show any
    // rounding.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->finalPosition.y), std::bit_cast<std::uint32_t>(run.finalPosition.y));
    EXPECT_EQ(back->coins, 31);
    EXPECT_EQ(back->falls, 1);
    EXPECT_EQ(back->checkpoints, run.checkpoints);
    EXPECT_EQ(back->pauses, run.pauses);
    ASSERT_EQ(back->inputs.size(), run.inputs.size());
    // Compared as bytes, because == would take −0 for 0. Steps count from 1, so the first input is
    // step 1.
    for (std::size_t i = 0; i < run.inputs.size(); ++i)
        ASSERT_EQ(back->inputs[i].toBytes(), run.inputs[i].toBytes()) << "step " << i + 1;
    ASSERT_EQ(back->ghost.size(), run.ghost.size());
    for (std::size_t i = 0; i < run.ghost.size(); ++i) {
        EXPECT_EQ(back->ghost[i].position, run.ghost[i].position);
        // A quaternion and its negative are the same rotation, hence the absolute value. Rotations
        // only have to come back close, while positions must be equal.
        EXPECT_GT(std::abs(glm::dot(back->ghost[i].rotation, run.ghost[i].rotation)), 0.9999f);
    }
    EXPECT_EQ(back->ghostStep(back->ghost.size() - 1), 1000) << "the last pose is the end's";
    // The race runs from step 450 to 1000, which is 550 steps. The float is widened because the
    // double 0.02 is a slightly different number.
    EXPECT_DOUBLE_EQ(back->raceSeconds(), 550 * static_cast<double>(0.02f));

    // A run of one value costs a few bytes: 1000 steady steps take less room than a handful of
    // ghost poses (20 bytes each).
    RunRecording steady = run;
    // The 160 bytes are for everything but the poses, so even one byte a step, 1000 in all, would
    // be too much.
    for (auto& in : steady.inputs) in = DriveInput{0.5f, 0, 0.25f};
    EXPECT_LT(encodeRunRecording(steady).size(), steady.ghost.size() * 20 + 160);
}

TEST(RunRecording, AnythingButARecordingIsRefusedWithItsReason) {
    const auto good = encodeRunRecording(sampleRun());
    EXPECT_EQ(refusal({}), "it is empty");
    EXPECT_EQ(refusal({'{', '"', 'a', '"', '}'}), "it is not a run recording");

    // Cut short anywhere, it is refused (never half read).
    for (std::size_t n = 6; n < good.size(); n += n < 200 ? 1 : 97) {
        // Tries each length up to 200 bytes, then every 97th to keep the test quick.
        const std::string why = refusal(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_FALSE(why.empty()) << "cut at " << n;
    }
    // Only the last byte of the checksum is gone, and the reason is still the length, not damage.
    EXPECT_EQ(refusal(std::vector<std::uint8_t>(good.begin(), good.end() - 1)), "it is cut short");

    auto longer = good;
    longer.push_back(0);
    EXPECT_EQ(refusal(longer), "it has 1 bytes after its end");
    auto damaged = good;
    damaged[good.size() / 2] ^= 0x10;
    // The flipped bit may land in a length or in a value, so the reason is left open.
    EXPECT_FALSE(refusal(damaged).empty());
    auto flipped = good;
    flipped[10] ^= 0x01;  // in the version text: only the checksum tells
    EXPECT_EQ(refusal(flipped), "it is damaged (its checksum does not match)");
}

TEST(RunRecording, ValuesNoRunHoldsAreRefusedEvenWithAGoodChecksum) {
    struct Case {
        const char* what;
        std::function<void(RunRecording&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"mode 2", [](RunRecording& r) { r.mode = 2; }, "its mode is neither 0 nor 1"},
        {"level 15", [](RunRecording& r) { r.level = 15; }, "its level is not one of 0 to 14"},
        {"no physics step", [](RunRecording& r) { r.physicsStep = 0; }, "its physics step is not one a game takes"},
        {"a step that is no number", [](RunRecording& r) { r.physicsStep = std::nanf(""); }, "its physics step is not a number"},
        {"race start after the end", [](RunRecording& r) { r.raceStartStep = r.endStep + 1; }, "its race starts outside the run"},
        {"a checkpoint after the end", [](RunRecording& r) { r.checkpoints.push_back({3, r.endStep + 1}); },
         "a checkpoint is passed after the run ended"},
        {"pauses out of order", [](RunRecording& r) { r.pauses = {500, 400}; }, "its pauses are out of order or after its end"},
        {"fewer steps than it says", [](RunRecording& r) { r.inputs.pop_back(); }, "its input steps do not add up to its length"},
        {"a ghost track of another length", [](RunRecording& r) { r.ghost.pop_back(); },
         "its ghost track does not match its length"},
        {"a final position that is no number", [](RunRecording& r) { r.finalPosition.x = INFINITY; },
         "its final position is not a number"},
    };
    for (const Case& c : cases) {
        // A fresh sample each time, so one change is all that is wrong with it. It is encoded
        // after the change: the encoder writes such values as they are, with a matching checksum,
        // and the decoder has to refuse them.
        RunRecording run = sampleRun();
        c.change(run);
        EXPECT_EQ(refusal(encodeRunRecording(run)), c.reason) << c.what;
    }

    // Bytes the coder never writes: another format number, an input step with flag bits no control
    // has, a field beyond the four an input step holds.
    auto otherFormat = encodeRunRecording(sampleRun());
    // The format number's low byte stands at offset 6.
    otherFormat[6] = 2;
    fixChecksum(otherFormat);
    EXPECT_EQ(refusal(otherFormat), "it is a recording of format 2, which this game does not read");

    RunRecording oneStep;
    oneStep.endStep = 1;
    oneStep.inputs = {DriveInput{0, 0, 0, true}};  // the hand brake alone: flags changed, flags = 1
    // The track must fit the one step, or the file would be refused for that instead.
    oneStep.ghost.resize(RunRecording::ghostPoseCount(1, oneStep.ghostInterval));
    const auto plain = encodeRunRecording(oneStep);
    // The first four bytes are the length 3, low byte first. The 8 is bit 3, the flags field; the
    // other three fields stay at zero, so their bits are clear.
    const std::vector<std::uint8_t> inputs = {3, 0, 0, 0, 8, 1, 1};  // 3 bytes: fields "flags", 1, a run of 1
    const auto at = std::search(plain.begin(), plain.end(), inputs.begin(), inputs.end());
    // If the coder's layout changes, the test stops here instead of altering some other byte.
    ASSERT_NE(at, plain.end());
    // From the match, the field mask is at 4, the flags at 5 and the run length at 6.
    const long flags = (at - plain.begin()) + 5, mask = flags - 1;
    auto unknownFlag = plain;
    // 0x41 keeps the hand brake's bit 0 and adds bit 6, which belongs to no control.
    unknownFlag[static_cast<size_t>(flags)] = 0x41;
    fixChecksum(unknownFlag);
    EXPECT_EQ(refusal(unknownFlag), "an input step holds a value no control gives");
    auto unknownField = plain;
    // 0x18 is the flags field's 8 plus 0x10, a fifth field.
    unknownField[static_cast<size_t>(mask)] = 0x18;
    fixChecksum(unknownField);
    EXPECT_EQ(refusal(unknownField), "an input step holds fields no recording has");
    auto longRun = plain;
    // A run of 2 in a recording one step long.
    longRun[static_cast<size_t>(flags) + 1] = 2;
    fixChecksum(longRun);
    EXPECT_EQ(refusal(longRun), "its input steps do not add up to its length");
}

TEST(RunRecording, OnlyTheSameVersionAndPhysicsStepReplay) {
    const RunRecording run = sampleRun();
    // An empty reason means the run can be replayed.
    EXPECT_EQ(whyNotReplayable(run, "9.8.7", 0.02f, 2), "");
    EXPECT_EQ(whyNotReplayable(run, "9.8.8", 0.02f, 2),
              "it was recorded by Skyway Stunts 9.8.7 and this is 9.8.8, whose physics may differ");
    EXPECT_EQ(whyNotReplayable(run, "9.8.7", 0.01f, 2),
              "it was recorded with physics steps of 0.02 s (2 sub-steps) and this game takes 0.01 s (2)");
    // The step is the same, yet another number of sub-steps alone is enough to refuse.
    EXPECT_NE(whyNotReplayable(run, "9.8.7", 0.02f, 4), "");
}
