// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/rate_us.h"

#include "engine/ui/navigation.h"

#include <random>

#include "engine/engine.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"
#include "src/ui/main_menu.h"
#include "src/ui/menu_look.h"

namespace skyway {

namespace {
}  // namespace

// Runs the rating prompt: picking a star reveals the two buttons, the rate button shows a
// thank-you window, and after a short countdown four or five stars lead to the store page while
// fewer just close the prompt. Every way out ends in close(), which hides the prompt and then
// hands control back to the level. The countdown lives in thanksLeft_, where a negative value
// means idle. Enabling resets stars, buttons and countdown, so one prompt built by buildRatePrompt
// can be shown again and again.
void RateUsPannelHandler::onEnable() {
    show(rateUsButton, false);
    show(notNowButton, false);
    givenStars = 0;
    thanksLeft_ = -1;
    for (auto& star : stars) show(star, false);
}

void RateUsPannelHandler::StarClicked(int starNo) {
    givenStars = starNo;
    // starNo counts from 1 and the list from 0, so a 3 lights entries 0, 1 and 2 and puts out the
    // rest. A later click can lower the rating too.
    for (size_t i = 0; i < stars.size(); ++i) show(stars[i], static_cast<int>(i) < starNo);
    show(rateUsButton, true);
    show(notNowButton, true);
}

void RateUsPannelHandler::RateUsButtonClicked() {
    show(thanksToRateUsWindow, true);
    thanksLeft_ = 2;
}

void RateUsPannelHandler::update() {
    if (thanksLeft_ < 0) return;
    thanksLeft_ -= engine::Time::deltaTime();
    if (thanksLeft_ > 0) return;
    // Back to idle before the outcome runs, so it happens once per countdown. With 0.010 s left
    // and a frame of 0.016 s the value is already negative here, which the check at the top would
    // otherwise take for idle on the next frame.
    thanksLeft_ = -1;
    if (givenStars >= 4) AfterRateUsContinued();
    else AfterRateUsNotContinued();
}

void RateUsPannelHandler::close() {
    show(thanksToRateUsWindow, false);
    if (prompt) prompt->setActive(false);
    else gameObject().setActive(false);
    // Called last, when the prompt is already hidden, so the level takes over with nothing left in
    // front of it. An empty function is allowed.
    if (handBackToLevel) handBackToLevel();
}

void RateUsPannelHandler::AfterRateUsNotContinued() { close(); }

void RateUsPannelHandler::AfterRateUsContinued() {
    // The flag is stored before the page is opened and whatever comes of that, so a failed link
    // still counts as rated.
    engine::Engine::current().preferences().setInt(keys::kIsRated, 1);
    OpenStorePage();
    close();
}

void RateUsPannelHandler::NotNowButtonClicked() { close(); }

void RatingPngSetter::onEnable() {
    static std::mt19937 random{std::random_device{}()};
    // Draws a new fill each time the object is enabled, from 0.83 up to 1. On the 300-unit track
    // that is 249 to 300 units, or about 4.15 to 5 of the five stars. The generator is static, so
    // it is seeded once and its sequence runs on between showings.
    if (ratingImage) ratingImage->fillAmount = std::uniform_real_distribution<float>(0.83f, 1.0f)(random);
}

engine::GameObject* buildRatePrompt(engine::Transform& canvas, std::function<void()> handBack) {
    namespace ui = engine::ui;
    using ui::Place;
    const auto& style = ui::Style::standard();
    const std::string starGlyph = "\u2605";

    engine::Image* panel = nullptr;
    engine::GameObject* root = menu::dialog(canvas, "RateUsPanel", {760, 560}, &panel);
    auto& box = panel->transform();
    menu::label(box, "Title", "rate.title", Place::top(80, 24), ui::TextRole::Heading)->font = style.boldFont;

    // The game's rating: a gold meter behind five dark stars, filled to the rating.
    engine::Image* track = ui::createImage(box, "Rating", Place::at({0.5f, 1}, {0, -124}, {300, 52}), style.surface, 12);
    track->raycastTarget = false;
    engine::Image* meter = ui::createImage(track->transform(), "Fill", Place::fill(0), menu::kGold, 12);
    meter->raycastTarget = false;
    engine::Text* outline = ui::createLabel(track->transform(), "Stars", starGlyph + " " + starGlyph + " " + starGlyph +
                                            " " + starGlyph + " " + starGlyph, Place::fill(0), ui::TextRole::Heading);
    outline->color = style.panel;
    outline->color.a = 1;
    track->gameObject().addComponent<RatingPngSetter>()->ratingImage = meter;

    menu::label(box, "Message", "rate.message", Place::at({0.5f, 1}, {0, -196}, {680, 56}));

    auto* handler = root->addComponent<RateUsPannelHandler>();
    handler->prompt = root;
    handler->handBackToLevel = std::move(handBack);
    for (int i = 0; i < 5; ++i) {
        engine::Button* star = ui::createButton(box, "Star" + std::to_string(i + 1), starGlyph,
                                                Place::at({0.5f, 1}, {(i - 2) * 116.0f, -300}, {100, 100}),
                                                ui::ButtonKind::Secondary);
        if (auto* unlit = star->transform().children().front()->gameObject().getComponent<engine::Text>()) {
            unlit->fontSize = 64;
            unlit->color = style.textMuted;
        }
        // The lit star is a second label over the muted one, so lighting is just showing or hiding
        // this object. Stars are pushed in order, which makes list entry i belong to the button
        // that reports i + 1.
        engine::Text* lit = ui::createLabel(star->transform(), "Lit", starGlyph, Place::fill(0), ui::TextRole::Title);
        lit->fontSize = 64;
        lit->color = menu::kGold;
        handler->stars.push_back(&lit->gameObject());
        star->onClick.addListener([handler, i] { handler->StarClicked(i + 1); });
    }

    engine::Button* rate = menu::button(box, "RateUs", "rate.rate", Place::at({0.5f, 0}, {170, 32}, {300, 96}));
    rate->onClick.addListener([handler] { handler->RateUsButtonClicked(); });
    handler->rateUsButton = &rate->gameObject();
    engine::Button* later =
        menu::button(box, "NotNow", "rate.not_now", Place::at({0.5f, 0}, {-170, 32}, {300, 96}), ui::ButtonKind::Secondary);
    later->onClick.addListener([handler] { handler->NotNowButtonClicked(); });
    handler->notNowButton = &later->gameObject();
    auto* keys = root->addComponent<engine::UiPanel>();
    keys->firstSelected = rate;
    // Back acts as "not now", so the prompt can be left before a star is picked, while both
    // buttons are still hidden, and the level still gets control back.
    keys->onBack.addListener([handler] { handler->NotNowButtonClicked(); });

    // The thank-you window covers the prompt (and its buttons) for its two seconds.
    engine::Image* thanks = ui::createImage(box, "Thanks", Place::fill(0), style.panel, style.cornerRadius);
    thanks->color.a = 1;
    menu::label(thanks->transform(), "Text", "rate.thanks", Place::fill(40), ui::TextRole::Heading)->color = menu::kGold;
    thanks->gameObject().setActive(false);
    handler->thanksToRateUsWindow = &thanks->gameObject();

    // Left hidden for the caller to activate. By then the handler's references are filled in, so
    // its onEnable can hide the lit stars and both buttons.
    root->setActive(false);
    return root;
}

}  // namespace skyway
