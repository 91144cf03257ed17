// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Timed sequences on the real frame loop: game-time waits, frames, end of frame, conditions,
// children, and stopping.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;

namespace {

class Host : public Component {};

// The members are built in declaration order: the world must exist before the object, and the
// object before its component. Host adds nothing to Component, it only gives the tests something
// that can start a sequence. Being a fixture, it is built anew for each test, so the log starts
// empty and nothing keeps running from one test to the next.
struct SequenceTest : ::testing::Test {
    HeadlessGame game;
    GameObject* object = game.world().createObject("Host");
    Host* host = object->addComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(SequenceTest, WaitSecondsUsesGameTimeSoPauseAndSlowMotionStretchIt) {
    double resumedAt = -1;
    // The lambda stays in a named variable because a coroutine reads its captures through the
    // closure object. Called on a temporary closure, the body would use a dead object when it
    // resumes after its first wait.
    auto seq = [&]() -> Sequence {
        co_await WaitSeconds{1.0};
        resumedAt = Time::time();
    };
    host->startSequence(seq());
    // At scale 0 the next 3 seconds add no game time, so the wait must not move and resumedAt
    // keeps its starting -1.
    game.engine().clock().setTimeScale(0);  // paused
    game.seconds(3);
    EXPECT_LT(resumedAt, 0);
    game.engine().clock().setTimeScale(0.35f);
    game.seconds(2.8);
    EXPECT_LT(resumedAt, 0) << "0.35 × 2.8 s is under a second of game time";
    // This brings the total at 0.35 to 3.0 s, which is 1.05 s of game time and just past the wait.
    game.seconds(0.2);
    EXPECT_GE(resumedAt, 1.0);
}

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int frameSeen = -1;
    auto seq = [&]() -> Sequence {
        log.push_back("begin");
        co_await NextFrame{};
        frameSeen = static_cast<int>(Time::frameCount());
        co_await EndOfFrame{};
        log.push_back("end of frame");
    };
    game.frames(1);
    const int startFrame = static_cast<int>(Time::frameCount());
    host->startSequence(seq());
    // Checked before another frame has run, so "begin" can only come from startSequence itself,
    // which runs the body up to its first co_await.
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    game.frames(1);
    EXPECT_EQ(frameSeen, startFrame + 1);
    EXPECT_EQ(log.size(), 2u) << "the end-of-frame wait ends in the same frame";
}

TEST_F(SequenceTest, ConditionsChildrenAndStop) {
    bool gate = false;
    auto child = [&]() -> Sequence {
        log.push_back("child");
        co_await WaitUntil{[&] { return gate; }};
        log.push_back("child done");
    };
    auto parent = [&]() -> Sequence {
        // The parent hangs on the child's whole run: "parent done" must stay out of the log while
        // the child waits for the gate.
        co_await child();
        log.push_back("parent done");
        co_await WaitSeconds{100};
        log.push_back("never");
    };
    SequenceHandle handle = host->startSequence(parent());
    game.frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    gate = true;
    // One frame is enough for the condition to be seen, the child to end and the parent to go on
    // to its own wait. A frame lost in the hand-over from child to parent would show here.
    game.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent done"}));
    EXPECT_TRUE(handle.running());
    handle.stop();
    EXPECT_FALSE(handle.running());
    // Longer than the 100 s wait, so a sequence that was merely hidden from its handle would log
    // "never" by now.
    game.seconds(101);
    EXPECT_EQ(log.back(), "parent done");
}

TEST_F(SequenceTest, SwitchingOffOrDestroyingTheOwnerStopsItsSequences) {
    int ticks = 0;
    auto ticker = [&]() -> Sequence {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    SequenceHandle handle = host->startSequence(ticker());
    game.frames(3);
    object->setActive(false);
    // Read after the switch-off, so a tick made by setActive itself would not count as one made by
    // the later frames.
    const int afterOff = ticks;
    game.frames(3);
    EXPECT_EQ(ticks, afterOff);
    EXPECT_FALSE(handle.running());

    object->setActive(true);
    // The first sequence has ended rather than paused, so the reactivated object is given a new
    // one, and the same handle variable now follows that one.
    handle = host->startSequence(ticker());
    game.world().destroy(object);
    game.frames(3);
    EXPECT_FALSE(handle.running());
    // The count covers the engine's whole runner: the destroyed owner must leave no entry behind,
    // not just a handle that reads as stopped.
    EXPECT_EQ(game.engine().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsAnErrorAndAThrowEndsTheSequence) {
    object->setActive(false);
    auto noop = []() -> Sequence { co_return; };
    EXPECT_FALSE(host->startSequence(noop()).running());
    EXPECT_TRUE(game.console().contains("couldn't be started"));

    object->setActive(true);
    auto failing = []() -> Sequence {
        // The wait moves the throw into the frame loop. Without it the exception would arise
        // inside startSequence, which runs the body up to its first wait.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host->startSequence(failing());
    game.frames(2);
    EXPECT_TRUE(game.console().contains("Sequence stopped by an error: boom"));
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndResumingAThousandIsOneFrame) {
    SequenceHandle self;
    int after = 0;
    auto stopper = [&]() -> Sequence {
        // This wait lets startSequence return and fill in self. Without it the body would call
        // stop() on a handle that is still empty.
        co_await NextFrame{};
        self.stop();
        ++after;  // runs on until its next wait
        co_await NextFrame{};
        ++after;
    };
    self = host->startSequence(stopper());
    game.frames(3);
    EXPECT_EQ(after, 1);

    int resumed = 0;
    auto waiter = [&]() -> Sequence {
        co_await WaitSeconds{0.5};
        ++resumed;
    };
    for (int i = 0; i < 1000; ++i) host->startSequence(waiter());
    game.seconds(0.5);
    EXPECT_EQ(resumed, 1000);
}

TEST(MainThreadQueueTest, ActionsFromOtherThreadsRunNextFrameInOrder) {
    HeadlessGame game;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) game.engine().mainThread().enqueue([&order, i] { order.push_back(i); });
    });
    // Joining first means the 100 actions are queued before the check below, so an empty order
    // shows that enqueue runs nothing by itself. The actions run on the main thread during the
    // frame, which is why order needs no lock.
    worker.join();
    EXPECT_TRUE(order.empty());
    game.frames(1);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

}  // namespace
