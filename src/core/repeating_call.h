// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A call repeated on game time: first after `firstDelay` seconds, then every `period` seconds, for
// as long as its holder lives. The schedule keeps to its own clock (the n-th call falls due at
// firstDelay + (n - 1) × period, whatever the frame times) and runs on while the holder's object is
// hidden, so a holder that cares about being shown checks that in the call itself. A call that falls
// due while the game is paused waits for the clock to move again.
//
//   RepeatingCall refresh;
//   refresh.start(0, 1, [this] { upd(); });   // at once, then every second
#include <functional>

#include "engine/sequence/sequence.h"

namespace skyway {

class RepeatingCall {
public:
    RepeatingCall() = default;
    // A copy (a cloned component) starts without a schedule of its own.
    RepeatingCall(const RepeatingCall&) {}
    RepeatingCall& operator=(const RepeatingCall&) = delete;
    ~RepeatingCall() { stop(); }

    // Replaces any running schedule. A first delay of 0 calls at once; a period of 0 or less calls
    // once only.
    void start(double firstDelay, double period, std::function<void()> call);
    void stop() { handle_.stop(); }
    bool running() const { return handle_.running(); }

private:
    engine::SequenceHandle handle_;
};

}  // namespace skyway
