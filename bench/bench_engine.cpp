// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The frame loop's own cost: components updating and sequences resuming, headless.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "tests/support/test_game.h"

namespace {

// Each of the two benchmarks builds its own headless game: one times whole frames, the other calls
// the sequence scheduler directly, so no other frame work enters its figure.
class Trivial : public engine::Component {
public:
    float sum = 0;

protected:
    void update() override { sum += engine::Time::deltaTime(); }
};

void HeadlessFrameWithThousandComponents(benchmark::State& state) {
    skyway::test::HeadlessGame game;
    for (int i = 0; i < 1000; ++i) game.world().createObject("C")->addComponent<Trivial>();
    // Two untimed frames, so that one-off work in the first frames stays out of the figure.
    game.frames(2);
    for (auto _ : state) game.engine().runFrame();
}
BENCHMARK(HeadlessFrameWithThousandComponents)->Unit(benchmark::kMicrosecond);

class Host : public engine::Component {};

void ResumeThousandWaitingSequences(benchmark::State& state) {
    skyway::test::HeadlessGame game;
    Host* host = game.world().createObject("Host")->addComponent<Host>();
    auto waiter = []() -> engine::Sequence {
        // The loop never returns, so all thousand sequences are waiting again for the next
        // iteration.
        for (;;) co_await engine::NextFrame{};
    };
    for (int i = 0; i < 1000; ++i) host->startSequence(waiter());
    auto& scheduler = game.engine().sequences();
    double t = 0;
    for (auto _ : state) {
        // No frame runs here, so time is advanced by hand.
        t += 1.0 / 60;
        scheduler.resumeAfterUpdate(t, t);
    }
}
BENCHMARK(ResumeThousandWaitingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
