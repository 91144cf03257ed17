// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The coins of a level: `CoinsRotator` on a parent spins every coin below it; `CoinsEditor` is the
// authoring aid that remembers the coin template and the coins placed with it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace skyway {

class CoinsRotator : public engine::Cloneable<CoinsRotator> {
public:
    static constexpr float degreesPerSecond = 300;
    // The direct children when the level started; collected (hidden) coins stay in the list.
    std::vector<engine::Ref<engine::GameObject>> coins;

    const char* typeName() const override { return "CoinsRotator"; }

protected:
    void start() override;
    void update() override;
};

class CoinsEditor : public engine::Cloneable<CoinsEditor> {
public:
    engine::Ref<engine::GameObject> coinTemplate;
    std::vector<engine::Ref<engine::GameObject>> placedCoins;

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "CoinsEditor"; }
};

}  // namespace skyway
