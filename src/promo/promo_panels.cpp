// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/promo/promo_panels.h"

#include "engine/platform/console.h"

namespace skyway {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Image;
using ui::Place;

// Builds the two promotional widgets and wires their buttons to the components that do the work.
// The strip's JsonParsing and the banner's ChartboostManager are handed the images they manage and
// the addresses from PromoSettings. The button listeners hold plain pointers to those components.
// The banner starts hidden and its opener starts switched off; openPromoBanner later toggles that
// opener to have the banner asked for.
GameStrip buildGameStrip(engine::Transform& parent, const Place& place, const PromoSettings& settings) {
    const ui::Style& style = ui::Style::standard();
    GameStrip strip;
    strip.root = ui::createRect(parent, "MoreGamesStrip", place);
    Image* card = ui::createImage(strip.root->transform(), "Card", Place::fill(), {0.05f, 0.07f, 0.12f, 0.82f},
                                  style.cornerRadius);
    card->raycastTarget = false;
    strip.card = &card->gameObject();
    strip.heading = ui::createLabel(card->transform(), "Heading", "More Games", Place::top(44, 10), ui::TextRole::Caption);
    strip.heading->font = style.boldFont;
    strip.heading->color = {1.0f, 0.78f, 0.18f, 1};

    // The feed sits on the strip's root and not on the card, so hiding the card does not switch
    // off the object that carries the feed.
    auto* feed = strip.root->addComponent<JsonParsing>();
    strip.feed = feed;
    GameObject* icons = ui::createRect(card->transform(), "Icons", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -22}, {-28, -72}});
    // The whole icon is the button that opens the game on show.
    Image* hit = ui::createImage(icons->transform(), "Hit", Place::fill(), {0, 0, 0, 0});
    // Hit is fully transparent but still takes presses, while the icons laid over the same area
    // have raycastTarget off. A press on a picture therefore reaches this button, whichever icon
    // is showing.
    engine::Button* open = hit->gameObject().addComponent<engine::Button>();
    open->onClick.addListener([feed] { feed->ShowGame(); });
    for (int i = 0; i < 5; ++i) {
        Image* icon = ui::createImage(icons->transform(), "Game " + std::to_string(i + 1), Place::fill(), {1, 1, 1, 1},
                                      style.smallCornerRadius);
        icon->texture = "promo/game_" + std::to_string(i + 1) + ".png";
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        // The five icons fill the same rectangle on top of each other, so just the first starts
        // active.
        icon->gameObject().setActive(i == 0);
        // Order matters: GameImageArray[0] belongs to game 1, the same game order that iconUrls
        // and links use.
        feed->GameImageArray.push_back(icon);
    }
    feed->IconObject = icons;
    feed->ServerUrlForLinks = settings.linksUrl;
    feed->GameImagesURLs = settings.iconUrls;
    // Precondition: settings.links holds at least five entries, as it is indexed without a check.
    // PromoSettings::fromJson pads the list to five; settings put together by hand must do the
    // same.
    feed->Game1UrlWithoutInternet = settings.links[0];
    feed->Game2UrlWithoutInternet = settings.links[1];
    feed->Game3UrlWithoutInternet = settings.links[2];
    feed->Game4UrlWithoutInternet = settings.links[3];
    feed->Game5UrlWithoutInternet = settings.links[4];
    feed->requestTimeoutSeconds = settings.requestTimeoutSeconds;
    return strip;
}

PromoBanner buildPromoBanner(engine::Transform& canvas, const PromoSettings& settings) {
    const ui::Style& style = ui::Style::standard();
    PromoBanner banner;
    GameObject* holder = ui::createRect(canvas, "CrossPromotion", Place::fill());
    banner.container = holder->addComponent<CustomCrossPromotionalReferenceContainer>();
    banner.manager = holder->addComponent<ChartboostManager>();
    // The first manager in the array is banner number 0, the number given to the opener's
    // customPrmotionalListNo below.
    banner.container->chartboostManagersArray.push_back(banner.manager);

    GameObject* root = ui::createRect(holder->transform(), "PromoBanner", Place::fill());
    ui::createBackdrop(root->transform(), "Backdrop");
    Image* panel = ui::createPanel(root->transform(), "Panel", Place::center({940, 660}, {0, 0}));
    panel->color.a = 1;
    Image* picture = ui::createImage(panel->transform(), "Picture", Place::at({0.5f, 1}, {0, -28}, {880, 495}),
                                     {1, 1, 1, 1}, style.smallCornerRadius);
    picture->texture = "promo/banner.png";
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    engine::Button* play = ui::createButton(panel->transform(), "PlayNow", "Play Now",
                                            Place::at({0.5f, 0}, {0, 24}, {420, 100}));
    play->gameObject().getComponent<Image>()->color = {0.20f, 0.74f, 0.40f, 1};
    // Takes the button's first child as its caption, so this depends on where ui::createButton
    // puts the label.
    banner.playNow = play->transform().children().front()->gameObject().getComponent<engine::Text>();
    // A local copy of the pointer lets the listeners capture the component by value and not the
    // banner struct, which is a local of this function.
    ChartboostManager* manager = banner.manager;
    play->onClick.addListener([manager] { manager->GoToPlayStore(); });
    ui::createButton(panel->transform(), "Close", "\u2715", Place::at({1, 1}, {-12, -12}, {88, 88}),
                     ui::ButtonKind::Secondary)
        ->onClick.addListener([manager] { manager->CloseChartBoost(); });
    // Hides the panel and backdrop only. The manager and the container sit on the holder above,
    // which stays active.
    root->setActive(false);
    banner.root = root;

    manager->ChartboostBg = root;
    manager->ChartboostImage = picture;
    manager->serverlink = settings.bannerUrl;
    manager->ChartboostImageLink = settings.bannerImageUrl;
    manager->ChartboostSecondImageLink = settings.bannerSecondImageUrl;
    manager->requestTimeoutSeconds = settings.requestTimeoutSeconds;

    // Off until a "More Games" press switches it on: switching on is what asks for the banner.
    GameObject* opener = ui::createRect(holder->transform(), "PromoBannerOpener", Place::fill());
    // Switched off before the component is added, so that adding it does not already count as
    // switching on.
    opener->setActive(false);
    opener->addComponent<ShowNativeChartboost>()->customPrmotionalListNo = 0;
    banner.opener = opener;
    return banner;
}

void openPromoBanner(const PromoBanner& banner) {
    if (!banner.opener) return;
    // Off first, then on: after an earlier press the opener is still on, and setActive(true) alone
    // would change nothing, so no second request for the banner would follow.
    banner.opener->setActive(false);
    banner.opener->setActive(true);
}

}  // namespace skyway
