// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The ghost: in a level with a best run kept, a translucent copy of that run's vehicle drives it
// beside the player, step for step from the same start, and at each checkpoint the player's split
// against it shows ("+1.2 s" behind, "−0.8 s" ahead). It is a look and nothing more: no body, no
// collider, so it touches nothing and no contact rule sees it. It shows through the world, faint
// where something stands in front of it. The "Ghosts" setting turns it off.
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/sequence/sequence.h"
#include "src/replay/run_recording.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace skyway {

class GameManager;

class GhostCar : public engine::Component {
public:
    // Set by the scene: the look of vehicle n without physics (null when there is none).
    std::function<engine::GameObject*(int vehicle)> buildLook;
    engine::Text* splitText = nullptr;  // the split read-out, shown for a while at each checkpoint
    float splitSeconds = 2.5f;
    glm::vec4 aheadColor{0.35f, 0.9f, 0.45f, 1};   // the split when the player is ahead of the ghost
    glm::vec4 behindColor{1.0f, 0.42f, 0.35f, 1};  // and behind
    // The ghost's look: its colour where nothing hides it, its glow, and its colour seen through
    // what stands in front of it.
    glm::vec4 color{0.55f, 0.86f, 1.0f, 0.42f};
    glm::vec4 glow{0.25f, 0.7f, 1.0f, 0.55f};
    glm::vec4 hiddenColor{0.55f, 0.86f, 1.0f, 0.16f};

    // The run the ghost drives, and its look, once the level is set up (none: no ghost here).
    const RunRecording* run() const { return run_ ? &*run_ : nullptr; }
    engine::GameObject* look() const { return look_; }

    const char* typeName() const override { return "GhostCar"; }

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void showSplit(int checkpoint, int step);
    GhostPose poseAt(double step) const;
    engine::Sequence HideSplitLater(int shown);

    GameManager* level_ = nullptr;
    std::optional<RunRecording> run_;
    engine::GameObject* look_ = nullptr;
    int checkpointSub_ = 0;
    int splitsShown_ = 0;
};

// Makes `object` and everything under it look like a ghost: every renderer draws in one translucent
// glowing colour where nothing hides it, and in `hidden` where the world stands in front. No shadows.
void makeGhostly(engine::GameObject& object, glm::vec4 color, glm::vec4 glow, glm::vec4 hidden);

// "+1.2 s" or "−0.8 s" (a true minus sign): the player's time at a checkpoint against the ghost's.
std::string splitText(double seconds);

}  // namespace skyway
