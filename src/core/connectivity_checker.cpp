#include "src/core/connectivity_checker.h"

#include "engine/engine.h"

namespace skyway {

void ConnectivityChecker::awake() {
    if (!_instance) _instance = this;
    if (pingTarget.empty())
        pingTarget = engine::Engine::current().appSettings().value("pingTarget", std::string("1.1.1.1"));
}

void ConnectivityChecker::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ConnectivityChecker::CheckInternetConnection(Action action) {
    if (busy) return;
    busy = true;
    startSequence(PingSequence(pingTarget, std::move(action)));
}

void ConnectivityChecker::CheckPing(const std::string& ip, Action action) {
    startSequence(PingSequence(ip, std::move(action)));
}

engine::Sequence ConnectivityChecker::PingSequence(std::string ip, Action action) {
    auto ping = std::make_unique<engine::Ping>(ip);
    while (!ping->isDone() && tempTime < timeOut) {
        tempTime += engine::Time::deltaTime();
        co_await engine::EndOfFrame{};
    }
    const bool inTime = tempTime < timeOut;
    busy = false;
    tempTime = 0;
    const bool result = inTime && ping->isDone() && ping->time() <= 319;
    if (action) action(result, *ping);
}

}  // namespace skyway
