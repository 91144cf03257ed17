// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A ping-based internet check: true when the default ping target answers within a second and in
// under 320 ms.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/services.h"
#include "engine/scene/component.h"

namespace skyway {

class ConnectivityChecker : public engine::Component {
public:
    using Action = std::function<void(bool result, engine::Ping& ping)>;

    static inline ConnectivityChecker* _instance = nullptr;

    float timeOut = 1;
    float tempTime = 0;
    bool busy = false;
    // The always-reachable public server pinged by CheckInternetConnection (settings/app.json "pingTarget").
    std::string pingTarget;

    void CheckInternetConnection(Action action);
    void CheckPing(const std::string& ip, Action action);

    const char* typeName() const override { return "ConnectivityChecker"; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Sequence PingSequence(std::string ip, Action action);
};

}  // namespace skyway
