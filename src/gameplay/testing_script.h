// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Developer aid: three labels that show, every frame, whether each full-screen ad format of the
// mediation adapter is in progress ("isRewardedInProgress True").
#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace skyway {

class TestingScript : public engine::Cloneable<TestingScript> {
public:
    engine::Text* interstitialText = nullptr;
    engine::Text* rewardedText = nullptr;
    engine::Text* rewardedInterstitialText = nullptr;

    const char* typeName() const override { return "TestingScript"; }

protected:
    void update() override;
};

}  // namespace skyway
