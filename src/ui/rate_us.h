// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The five-star rating prompt offered at the end of some levels: four or five stars send the
// player to the game's store page; fewer just close the prompt after a thank-you.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

class RateUsPannelHandler : public engine::Component {
public:
    // The lit-star images, left to right.
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> rateUsButton;
    engine::Ref<engine::GameObject> notNowButton;
    engine::Ref<engine::GameObject> thanksToRateUsWindow;
    // The prompt hidden on close (its own object when not set).
    engine::Ref<engine::GameObject> prompt;
    int givenStars = 0;
    // Hands control back to the running level once the prompt closes (set by the level's scene).
    std::function<void()> handBackToLevel;

    void StarClicked(int starNo);
    void RateUsButtonClicked();
    void AfterRateUsNotContinued();
    void AfterRateUsContinued();
    void NotNowButtonClicked();

    const char* typeName() const override { return "RateUsPannelHandler"; }

protected:
    void onEnable() override;
    void update() override;

private:
    void close();
    float thanksLeft_ = -1;  // seconds of the thank-you window left; negative while not shown
};

// Shows the game's current rating on the prompt: between about 4.2 and 5 stars.
class RatingPngSetter : public engine::Component {
public:
    engine::Ref<engine::Image> ratingImage;
    const char* typeName() const override { return "RatingPngSetter"; }

protected:
    void onEnable() override;
};

// The rating prompt, hidden, as a full-window "RateUsPanel" on `canvas`: the game's current rating,
// five tappable stars ("Star1".."Star5", each lighting its "Lit" star), Rate and Not Now (shown once
// a star is chosen) and the thank-you window. `handBack` runs whenever the prompt closes.
engine::GameObject* buildRatePrompt(engine::Transform& canvas, std::function<void()> handBack);

}  // namespace skyway
