#include "src/gameplay/coins.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace skyway {

void CoinsRotator::start() {
    coins.clear();
    for (auto* child : transform().children()) coins.emplace_back(&child->gameObject());
}

void CoinsRotator::update() {
    const float degrees = degreesPerSecond * engine::Time::deltaTime();
    for (auto& coin : coins)
        if (coin) coin->transform().rotate({degrees, 0, 0});
}

void CoinsEditor::onCloned(const engine::CloneMap& map) {
    for (auto& coin : placedCoins)
        if (auto* clone = map(coin.get())) coin = clone;
}

}  // namespace skyway
