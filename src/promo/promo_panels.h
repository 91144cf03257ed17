// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The cross-promotion's pieces of interface: the strip of games (a card with one icon at a time,
// pressed to open that game's store page) and the promo banner (a full-screen panel with the
// downloaded picture, a button to the store page and a close button), with their components set up
// from the settings. Where they go is the scene's choice.
#include "engine/ui/widgets.h"
#include "src/promo/chartboost_manager.h"
#include "src/promo/json_parsing.h"
#include "src/promo/promo_web.h"

namespace skyway {

struct GameStrip {
    engine::GameObject* root = nullptr;  // "MoreGamesStrip": carries the feed, stays active
    engine::GameObject* card = nullptr;  // its child "Card": what shows (the scene may hide it)
    engine::Text* heading = nullptr;     // the card's "More Games" heading
    JsonParsing* feed = nullptr;
};

struct PromoBanner {
    engine::GameObject* root = nullptr;  // "PromoBanner", hidden until shown
    engine::Text* playNow = nullptr;     // the caption of its store button
    ChartboostManager* manager = nullptr;
    CustomCrossPromotionalReferenceContainer* container = nullptr;
    // The opener: switching this object on asks the banner to show ("PromoBannerOpener").
    engine::GameObject* opener = nullptr;
};

// The strip as a card at `place` in `parent`, its five icons showing the packaged pictures
// (assets/promo/game_N.png) until downloads replace them. The press on the icon is
// ".../MoreGamesStrip/Card/Icons/Hit".
GameStrip buildGameStrip(engine::Transform& parent, const engine::ui::Place& place, const PromoSettings& settings);
// The banner over the whole of `canvas`, with the container and the opener of banner number 0.
PromoBanner buildPromoBanner(engine::Transform& canvas, const PromoSettings& settings);
// Asks the banner to show through its opener (a "More Games" button does this).
void openPromoBanner(const PromoBanner& banner);

}  // namespace skyway
