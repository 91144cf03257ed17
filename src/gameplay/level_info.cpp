// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/level_info.h"

#include "engine/scene/game_object.h"

namespace skyway {

namespace {

// Keeps a level's object references in step with cloning, and offers two authoring helpers that
// edit the hierarchy in place. Each onCloned sends its listed reference fields through remap,
// which replaces a set reference with what the clone map gives for it and leaves an empty one
// empty.
void remap(engine::Ref<engine::GameObject>& ref, const engine::CloneMap& map) {
    if (ref) ref = map(ref.get());
}

void markMovable(engine::GameObject& object) {
    for (auto* piece : object.getComponentsInChildren<LevelPiece>(true)) piece->isStatic = false;
}

}  // namespace

const char* levelTypeName(LevelType type) { return type == LevelType::RiveRadu ? "RiveRadu" : "RARizoru"; }

void LevelInfo::DoSomething() {
    if (spawnPoint) {
        // glm takes w first, so (1, 0, 0, 0) is the identity rotation.
        spawnPoint->transform().setLocalPosition({0, -2, -2});
        spawnPoint->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (startPointPos) {
        startPointPos->transform().setLocalPosition({0, 0, 0});
        startPointPos->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

void LevelInfo::AssignCheckPoints() {
    // Only direct children are compared by name; the pieces beneath them are reached through
    // markMovable.
    for (auto* child : transform().children()) {
        const std::string& name = child->gameObject().name;
        if (name == "NonStatic" || name == "Coins") markMovable(child->gameObject());
    }
}

void LevelInfo::onCloned(const engine::CloneMap& map) {
    // A new reference field must join this list, or cloning leaves it without remapping.
    for (auto* ref : {&spawnPoint, &startPointPos, &finishPointPos, &checkpoints, &startPoint, &finishPoint})
        remap(*ref, map);
}

void StartPointScript::onCloned(const engine::CloneMap& map) {
    for (auto* ref : {&cameraAnimPos1, &cameraAnimPos2, &cameraAnimPos3}) remap(*ref, map);
}

void EndPointScript::onCloned(const engine::CloneMap& map) {
    for (auto* ref : {&carEndPos, &cameraEndPos, &playerEndPos}) remap(*ref, map);
}

}  // namespace skyway
