// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What a level tells the level controller: its reward, time limit and mode, where the vehicle and
// the two gates go, and its checkpoints in course order. The gate templates carry their own markers.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace skyway {

// The mode a level belongs to. The stored "Mode" preference counts the other way round (0 is
// RiveRadu there).
enum class LevelType { RARizoru = 0, RiveRadu = 1 };

const char* levelTypeName(LevelType type);

class LevelInfo : public engine::Cloneable<LevelInfo> {
public:
    int levelReward = 0;  // coins paid for completing the level
    int levelTime = 60;   // seconds on the timer
    LevelType levelType = LevelType::RiveRadu;
    std::string theme;    // the look of its track and world ("canyon", "sky"; empty: plain shapes)
    engine::Ref<engine::GameObject> spawnPoint;      // vehicle creation, and its first respawn point
    engine::Ref<engine::GameObject> startPointPos;   // where the start gate goes
    engine::Ref<engine::GameObject> finishPointPos;  // where the finish gate goes
    engine::Ref<engine::GameObject> checkpoints;     // its children are the checkpoints, in course order
    // Created for this run by the level controller.
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> finishPoint;

    // Authoring: puts the spawn point 2 below and 2 behind the level's origin and the start marker on
    // the origin, both facing forward.
    void DoSomething();
    // Authoring: marks everything under the children named "NonStatic" and "Coins" as movable.
    void AssignCheckPoints();

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "LevelInfo"; }
};

// Marks a piece of level geometry that never moves, so it may be merged and treated as scenery;
// `AssignCheckPoints` clears it below "NonStatic" and "Coins".
class LevelPiece : public engine::Cloneable<LevelPiece> {
public:
    std::string kind;  // the content file's piece kind ("road", "ramp", "coin", …)
    glm::vec3 size{1};
    bool isStatic = true;
    const char* typeName() const override { return "LevelPiece"; }
};

// On the start-gate template: three positions named for the start camera's fly-by.
class StartPointScript : public engine::Cloneable<StartPointScript> {
public:
    engine::Ref<engine::GameObject> cameraAnimPos1, cameraAnimPos2, cameraAnimPos3;
    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "StartPointScript"; }
};

// On the finish-gate template: where the vehicle is put on show, the finish camera rig (with its
// animation, switched on at the finish) and where the rider celebrates.
class EndPointScript : public engine::Cloneable<EndPointScript> {
public:
    engine::Ref<engine::GameObject> carEndPos, cameraEndPos, playerEndPos;
    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "EndPointScript"; }
};

}  // namespace skyway
