// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/coins.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace skyway {

void CoinsRotator::start() {
    coins.clear();
    // The list is filled once, so a child added later does not spin.
    for (auto* child : transform().children()) coins.emplace_back(&child->gameObject());
}

void CoinsRotator::update() {
    // A frame's share of the turn, about the coin's local x: 0.02 s gives 6 degrees.
    const glm::quat spin = engine::quatFromEuler({degreesPerSecond * engine::Time::deltaTime(), 0, 0});
    for (auto& coin : coins)
        if (coin) coin->transform().setLocalRotation(coin->transform().localRotation() * spin);
}

void CoinsEditor::onCloned(const engine::CloneMap& map) {
    // A coin the map has no clone for keeps its present reference.
    for (auto& coin : placedCoins)
        if (auto* clone = map(coin.get())) coin = clone;
}

}  // namespace skyway
