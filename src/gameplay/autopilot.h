// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The autopilot: drives the running level along its AI path with the real vehicle through the
// level controller's input operations (throttle, brake, steering, nitro, reset), as a player's
// controls would, and tells how the run ended. It proves that every level can be completed.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {
class Engine;
class Transform;
}

namespace skyway {

class GameManager;

struct AutopilotResult {
    bool complete = false;
    double time = 0;  // seconds of game time from the end of the countdown to the finish (in physics steps)
    int coins = 0;
    int falls = 0;
    std::string reason;  // why it failed
};

class Autopilot : public engine::Cloneable<Autopilot> {
public:
    // How the last run ended; none while it is still driving.
    static inline std::optional<AutopilotResult> result;

    const char* typeName() const override { return "Autopilot"; }

protected:
    void update() override;

private:
    struct Node {
        glm::vec3 position;
        float speed;
    };
    bool readPath(GameManager& gm);
    void drive(GameManager& gm);
    void finish(GameManager& gm, bool complete, std::string reason);
    int nearestSegment(glm::vec3 position) const;
    float targetSpeed(glm::vec3 position, float along) const;
    bool inLoop(glm::vec3 position);  // on a loop, or on its way in or out

    std::vector<engine::Transform*> loops_;  // the level's loops
    bool loopsRead_ = false;

    std::vector<Node> nodes_;
    int next_ = 1;  // the node being driven to
    double raceStartedAt_ = -1;
    double waitingSince_ = -1;
    glm::vec3 lastPosition_{0};
    bool wasFalling_ = false;
    int falls_ = 0;
    float slowFor_ = 0;      // seconds spent barely moving
    float reverseFor_ = 0;   // seconds of backing out left
    int unstickTries_ = 0;
    bool nitroOn_ = false;
};

// Drives the level that the boot scene starts with an autopilot, and ends the run when the level
// is over (see `Autopilot::result`).
void startAutopilot(engine::Engine& engine);

// The run's one final line, "result: complete mode=M level=L time=… coins=… falls=…" or
// "result: failed mode=M level=L reason=…".
std::string autopilotResultLine(const AutopilotResult& result, int mode, int level);

}  // namespace skyway
