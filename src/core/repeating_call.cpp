// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/repeating_call.h"

#include "engine/engine.h"

namespace skyway {

namespace {

engine::Sequence repeat(double due, double period, bool now, std::function<void()> call) {
    // Waits are measured on the scheduler's clock; outside its passes (a component's start) that
    // clock still reads the previous frame, so each wait is worked out from it to land on `due`.
    engine::SequenceScheduler& scheduler = engine::Engine::current().sequences();
    if (!now) co_await engine::WaitSeconds{due - scheduler.gameTime};
    while (true) {
        call();
        if (period <= 0) co_return;
        due += period;
        // A call already due waits for the next frame: never a burst of catch-up calls in one.
        co_await engine::WaitSeconds{due - scheduler.gameTime};
    }
}

}  // namespace

void RepeatingCall::start(double firstDelay, double period, std::function<void()> call) {
    stop();
    engine::Engine& engine = engine::Engine::current();
    const double due = engine.clock().time() + firstDelay;
    handle_ = engine::SequenceHandle(engine.sequences().start(repeat(due, period, firstDelay <= 0, std::move(call)), nullptr));
}

}  // namespace skyway
