// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/connectivity_checker.h"

#include "engine/engine.h"

namespace skyway {

void ConnectivityChecker::awake() {
    // The first checker takes the slot; a later one stays alive but unregistered.
    if (!_instance) _instance = this;
    if (!pingTarget.empty()) return;
    const engine::Engine& engine = engine::Engine::current();
    // The setting names a public server; runs that must stay on this machine ping its loopback.
    if (engine.options().thisMachineOnly) pingTarget = "127.0.0.1";
    else pingTarget = engine.appSettings().value("pingTarget", std::string("1.1.1.1"));
}

void ConnectivityChecker::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// A call made while a check is running is dropped, and its action is not called.
void ConnectivityChecker::CheckInternetConnection(Action action) {
    if (busy) return;
    busy = true;
    startSequence(PingSequence(pingTarget, std::move(action)));
}

void ConnectivityChecker::CheckPing(const std::string& ip, Action action) {
    startSequence(PingSequence(ip, std::move(action)));
}

// Both parameters are taken by value because the sequence outlives the call that starts it.
engine::Sequence ConnectivityChecker::PingSequence(std::string ip, Action action) {
    auto ping = std::make_unique<engine::Ping>(ip);
    while (!ping->isDone() && tempTime < timeOut) {
        tempTime += engine::Time::deltaTime();
        co_await engine::EndOfFrame{};
    }
    // Must be read before tempTime is reset below.
    const bool inTime = tempTime < timeOut;
    // Cleared before the action runs, so the action may start the next check itself.
    busy = false;
    tempTime = 0;
    // A time of 319 still passes, 320 does not.
    const bool result = inTime && ping->isDone() && ping->time() <= 319;
    // The ping belongs to this sequence, so the action must not keep the reference.
    if (action) action(result, *ping);
}

}  // namespace skyway
