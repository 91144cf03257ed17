// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/home_scene.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/services.h"
#include "engine/ui/navigation.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "sdk/daily_rewards/daily_rewards.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/core/database_manager.h"
#include "src/core/scene_loader.h"
#include "src/core/sound_manager.h"
#include "src/localization/localization_manager.h"
#include "src/localization/localized_text.h"
#include "src/promo/promo_panels.h"
#include "src/retention/notification_manager.h"
#include "src/retention/reward_integration.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/garage_builder.h"
#include "src/scenes/menu_backdrop.h"
#include "src/scenes/showcase_scene.h"
#include "src/ui/achievements_manager.h"
#include "src/ui/controls_page.h"
#include "src/ui/level_selection.h"
#include "src/ui/main_menu.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/visibility.h"
#include "src/ui/ui_effects.h"
#include "src/gameplay/cam_rotate.h"
#include "src/ui/menu_look.h"
#include "src/ui/reward_entry.h"
#include "src/ui/settings.h"
#include "src/ui/store.h"
#include "src/gameplay/screenshot_taker.h"
#include "src/ui/vehicle_selection.h"

namespace skyway {

namespace ui = engine::ui;
using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Transform;
using ui::ButtonKind;
using ui::Place;
using ui::TextRole;

namespace {

// Builds the game's persistent services when the menu is the first scene of a run (a developer
// starting at "home"); on a normal run the boot scene has built them already.
class GameServicesGuard : public engine::Component {
public:
    // The component's name as text. The other components in this file return their own class name
    // in the same way.
    const char* typeName() const override { return "GameServicesGuard"; }

protected:
    // DatabaseManager::instance stands for the whole set of services: if it exists, the boot scene
    // has run and nothing is built. Otherwise the services are made in the active scene, which
    // here is the menu being opened.
    void awake() override {
        if (!DatabaseManager::instance) buildGameServices(gameObject().world().activeScene());
    }
};

// The menu's cross-promotion: the strip shows over the main panel while it has a game on show and
// a link to open; "More Games" opens the promo banner once its document has named a game, and the
// developer's page of other games until then (hidden while neither is known).
class PromoEntry : public engine::Component {
public:
    // These references start empty. buildPromo fills them after buildMain has already made the
    // button that calls MoreGames(), so the methods below test each one before use.
    engine::Ref<JsonParsing> feed;
    engine::Ref<GameObject> stripCard;
    engine::Ref<GameObject> mainPanel;
    PromoBanner banner;
    engine::Ref<GameObject> moreGamesButton;
    engine::Ref<MainMenu> menu;

    // The choice is made at the press, not when the menu is built, because the banner's document
    // may arrive at any time while the menu is open. Before that the press goes to MainMenu, and
    // with neither at hand nothing happens.
    void MoreGames() {
        if (bannerKnown()) openPromoBanner(banner);
        else if (menu) menu->MoreGame();
    }
    const char* typeName() const override { return "PromoEntry"; }

protected:
    void start() override {
        if (feed) feed->showIcons();
    }
    // Runs every frame from the canvas root. The component must not sit on the strip or on the
    // button it switches: hidden with them, it could no longer bring them back.
    void update() override {
        // The strip is a child of the canvas, not of the main panel, so it does not vanish with
        // the panel by itself. The panel's state is copied to it here.
        const bool menuInView = mainPanel && mainPanel->activeInHierarchy();
        // All four conditions must hold. A negative gameOnShow() counts as no game, so index 0 is
        // already enough to show the card.
        if (stripCard) stripCard->setActive(menuInView && feed && feed->gameOnShow() >= 0 && feed->hasLinks());
        const bool developerPage = DatabaseManager::instance && !DatabaseManager::instance->moreGamesURL.empty();
        // Either source is enough. With an empty GameURL and a filled moreGamesURL the button
        // shows and leads to the developer's page; with both empty it hides.
        if (moreGamesButton) moreGamesButton->setActive(bannerKnown() || developerPage);
    }

private:
    // The manager is tested first because a banner that was not built has none. An empty GameURL
    // means that no game is known yet.
    bool bannerKnown() const { return banner.manager && !banner.manager->GameURL.empty(); }
};

// The reward panels' words in the player's language, rewritten at every language choice.
class RewardTexts : public engine::Component {
public:
    engine::Ref<sdk::DailyRewards> calendar;
    engine::Ref<sdk::TimedRewards> chest;
    engine::Ref<RewardEntry> entry;

    const char* typeName() const override { return "RewardTexts"; }

protected:
    // The texts are written before the subscription is made, so a panel enabled after a language
    // choice does not wait for the next one. Without a LocalizationManager the English words are
    // still written and nothing is subscribed.
    void onEnable() override {
        apply();
        if (auto* l10n = LocalizationManager::Instance()) {
            // The manager is remembered together with the subscription number, since that number
            // belongs to this manager's event alone.
            subscribedTo_ = l10n;
            // The callback holds a bare `this`, so it must be taken off again before the component
            // goes away; onDisable does that.
            subscription_ = l10n->onLanguageChange.subscribe([this] { apply(); });
        }
    }
    void onDisable() override {
        // Unsubscribes from the manager remembered in onEnable rather than from whatever
        // Instance() returns now. If that one is gone, or none was found, there is nothing to
        // undo.
        if (auto* l10n = subscribedTo_.get()) l10n->onLanguageChange.unsubscribe(subscription_);
        subscribedTo_ = nullptr;
    }

private:
    // Two cases end in the English words: no manager, and a key whose text comes back empty. So
    // text("daily.day", "Day") gives "Day" when the language has no entry for it, and the label
    // does not go blank.
    static std::string text(const std::string& key, const std::string& english) {
        auto* l10n = LocalizationManager::Instance();
        std::string value = l10n ? l10n->GetLocalizedData(key) : std::string();
        return value.empty() ? english : value;
    }
    // The units are compared letter for letter with the words used in the reward data. A unit not
    // listed here, or one spelled "coins", comes back unchanged and is shown as it stands in the
    // data.
    static std::string unitText(const std::string& unit) {
        if (unit == "Coins") return text("common.coins", unit);
        if (unit == "Vehicle") return text("daily.vehicle", unit);
        if (unit == "Vehicles") return text("daily.vehicles", unit);
        if (unit == "Stars") return text("timed.stars", unit);
        return unit;
    }
    // Writes every text whole and appends to none, so it can run again at each language choice
    // without piling up. Each of the three targets may be absent and is then passed over.
    void apply() {
        if (auto* c = calendar.get()) {
            // The placeholder is added here, so the translation of this key holds just the words
            // before it. The timed.found text below differs: its {} stands inside the sentence,
            // and a translation has to carry it too.
            c->nextRewardFormat = text("daily.next_reward_in", "Next reward in") + " {}";
            c->readyText = text("daily.ready", "Your reward is ready!");
            // Cells count from 0 and days from 1: cell 0 is written as day 1 and asks for
            // GetReward(1), cell 6 as day 7.
            for (size_t i = 0; i < c->cells.size(); ++i) {
                auto* card = c->cells[i].card.get();
                if (!card) continue;
                Transform& cell = card->transform();
                // The labels are found by the names of the card's children. A card without a
                // "Label" or a "Unit" child keeps the rest of its texts, and no message is given.
                if (Transform* day = cell.find("Label"))
                    if (auto* label = day->gameObject().getComponent<engine::Text>())
                        label->text = text("daily.day", "Day") + " " + std::to_string(i + 1);
                if (Transform* unit = cell.find("Unit"))
                    if (auto* label = unit->gameObject().getComponent<engine::Text>())
                        label->text = unitText(c->GetReward(static_cast<int>(i) + 1).unit);
            }
        }
        if (auto* t = chest.get()) {
            t->opensInFormat = text("timed.opens_in", "Opens in") + " {}";
            t->readyText = text("timed.ready", "Ready!");
            t->foundFormat = text("timed.found", "You found {}!");
            // The function is kept by the chest and called later, so it captures nothing and looks
            // the unit up at the call. A record of 50 "Coins" becomes "50 " and the word for coins
            // in the language chosen by then.
            t->describe = [](const sdk::RewardRecord& r) { return std::to_string(r.reward) + " " + unitText(r.unit); };
        }
        if (auto* e = entry.get()) e->readyText = text("timed.ready", "Ready!");
    }

    // Set while subscribed and cleared in onDisable; subscription_ has a meaning only while this
    // is set.
    engine::Ref<LocalizationManager> subscribedTo_;
    int subscription_ = 0;
};

// ---- panels ------------------------------------------------------------------------------------

struct HomeBuilder {
    // The builder lives only for the call in buildHomeScene, and so may `content`. Handlers that
    // stay on buttons must therefore capture copies of pointers, as in [m = menu], and not `this`
    // or a reference to a member.
    engine::Scene& scene;
    const HomeContent& content;
    const ui::Style& style = ui::Style::standard();
    // The pointers from here on are null until build() or one of the build methods sets them. A
    // method that reads one has to run after the method that makes it; build() keeps that order.
    Transform* canvas = nullptr;
    MainMenu* menu = nullptr;
    Store* store = nullptr;
    AchievementsManager* achievements = nullptr;
    PromoEntry* promo = nullptr;
    GameObject* moreGamesButton = nullptr;
    GameObject* mainPanel = nullptr;
    GameObject* modePanel = nullptr;
    GameObject* vehiclePanel = nullptr;
    // Filled by buildVehicle. Its `selection` is connected to the mode, level and store panels at
    // the end of build(), when all of them exist.
    GarageParts garage{};
    // A null `podium` in it means that the backdrop could not be drawn; build() and buildMain then
    // use the park instead.
    MenuBackdrop backdrop{};
    GameObject* levelPanel = nullptr;
    GameObject* loadingPanel = nullptr;
    GameObject* storePanel = nullptr;
    GameObject* settingsPanel = nullptr;
    GameObject* achievementsPanel = nullptr;
    GameObject* quitPanel = nullptr;
    GameObject* policyPanel = nullptr;
    // The settings' developer aids, made after the buttons that show the settings (which hold this).
    std::shared_ptr<engine::Ref<GameObject>> developerRow = std::make_shared<engine::Ref<GameObject>>();

    Transform& t(GameObject* o) { return o->transform(); }
    // Made by buildSettings and read by buildControlsPage, so the settings have to be built first.
    Settings* settings = nullptr;
    GameObject* controlsPanel = nullptr;

    // A panel the keys and controllers work: `first` takes the focus when it opens, Back runs `back`.
    engine::UiPanel* keysFor(GameObject* panel, Button* first, std::function<void()> back) {
        // The component goes on the object that is switched on and off, which for a dialog is its
        // root and not the framed panel inside it.
        auto* keys = panel->addComponent<engine::UiPanel>();
        // May be null: the level and achievement panels name no button here.
        keys->firstSelected = first;
        // An empty function is not registered, so Back does nothing through this panel. The
        // loading panel and the policy question rely on that.
        if (back) keys->onBack.addListener(std::move(back));
        return keys;
    }

    // A settings row's name on the left of the panel, at height `y` from its top.
    void rowLabel(Transform& p, const char* name, const char* key, float y) {
        // The label hangs from the panel's top-left corner, so `y` is negative and grows more
        // negative downwards: the settings rows use -116, -216, -316 and -416.
        menu::label(p, name, key, Place::at({0, 1}, {40, y}, {250, 90}), TextRole::Heading, TextAnchor::MiddleLeft);
    }

    // A choice: a ring of gold behind the chosen option.
    Button* option(Transform& p, const std::string& name, const char* key, float x, float y, float width,
                   engine::Ref<GameObject>& hover, std::function<void()> action) {
        // The ring is 12 larger than the button and starts 6 further left and up, which leaves an
        // edge of 6 on each side. A button of 190 at x = 412 spans 412 to 602, its ring 406 to
        // 608. The ring is created first so that the button is drawn over it.
        const glm::vec2 size{width, 92};
        Image* ring = ui::createImage(p, name + "Hover", Place::at({0, 1}, {x - 6, y + 6}, size + glm::vec2(12)), menu::kGold,
                                      style.cornerRadius + 6);
        // The ring reaches beyond its button and must not take the pointer there.
        ring->raycastTarget = false;
        // Writes the ring into the caller's field, one of the hover references of Settings. The
        // ring starts hidden; this function does not decide which option is the chosen one.
        hover = &ring->gameObject();
        ring->gameObject().setActive(false);
        Button* b = menu::button(p, name, key, Place::at({0, 1}, {x, y}, size), ButtonKind::Secondary);
        b->onClick.addListener(std::move(action));
        return b;
    }

    // Makes a coin counter, whose round ends come from a corner radius of half its height.
    // `shared` marks the one whose label becomes store->coinsText, the label that buildRewards
    // makes count up. One call passes true, and it must come before buildRewards.
    void coinChip(Transform& parent, const Place& place, bool shared) {
        Image* chip = ui::createImage(parent, "Coins", place, {0.05f, 0.07f, 0.12f, 0.78f}, place.size.y * 0.5f);
        chip->raycastTarget = false;
        // The coin fills the chip's round end: stretched to the chip's height and made as wide as
        // the chip is tall.
        Image* coin = menu::coinIcon(chip->transform(), "Coin", Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {place.size.y, 0}});
        coin->gameObject().addComponent<HeightAndWidthMatcher>();
        engine::Text* amount = ui::createLabel(chip->transform(), "Amount", "0", Place::fill(0), TextRole::Heading,
                                               TextAnchor::MiddleRight);
        auto* amountRect = amount->gameObject().getComponent<engine::RectTransform>();
        // Leaves the coin's square and 4 more free on the left and 24 on the right. In the corner
        // chip of 270 by 80 the amount runs from 84 to 246.
        amountRect->setOffsetMin({place.size.y + 4, 0});
        amountRect->setOffsetMax({-24, 0});
        amount->font = style.boldFont;
        amount->color = menu::kGold;
        // Each chip has an updater of its own, so the counter in the store keeps up without being
        // the shared one.
        amount->gameObject().addComponent<CoinsUpdater>()->coinsText = amount;
        if (shared) store->coinsText = amount;
    }

    void buildMain() {
        // Needs menu, achievements, promo and backdrop to be set, because the buttons below copy
        // the pointers: one copied while null would stay null. The panel is left switched on,
        // while the mode, level, loading and store panels switch themselves off.
        mainPanel = ui::createRect(*canvas, "MainPanel", Place::fill());
        Transform& p = t(mainPanel);
        // The shadow is the same word in the same size, created before the title so that it lies
        // under it, and moved 6 right and 6 down, from (0, -40) to (6, -46).
        engine::Text* shadow =
            ui::createLabel(p, "TitleShadow", "SKYWAY", Place::at({0.5f, 1}, {6, -46}, {900, 120}), TextRole::Title);
        shadow->fontSize = 112;
        shadow->font = style.boldFont;
        shadow->color = {0.35f, 0.16f, 0.02f, 0.85f};
        engine::Text* title = ui::createLabel(p, "Title", "SKYWAY", Place::at({0.5f, 1}, {0, -40}, {900, 120}), TextRole::Title);
        title->fontSize = 112;
        title->font = style.boldFont;
        title->color = menu::kGold;
        menu::gradientTitle(title, {255, 236, 150, 255}, {238, 128, 24, 255});
        engine::Text* subtitle =
            ui::createLabel(p, "Subtitle", "STUNTS", Place::at({0.5f, 1}, {0, -150}, {600, 70}), TextRole::Title);
        subtitle->font = style.boldFont;
        subtitle->fontSize = 60;
        auto* cool = subtitle->gameObject().addComponent<TextGradient2>();
        cool->EndColor = {150, 205, 255, 255};

        Button* play = menu::button(p, "Play", "home.play", Place::center({440, 132}, {0, 10}));
        play->onClick.addListener([m = menu] { m->Play(); });
        // A button's first child is its caption. The mode, level, policy and controls builders
        // count on the same order.
        if (auto* caption = play->transform().children().front()->gameObject().getComponent<engine::Text>())
            caption->fontSize = 64;
        // A beat every few seconds draws the eye to Play.
        auto* pulse = play->gameObject().addComponent<engine::UiAnimator>();
        pulse->addTrigger("Animate", {engine::UiTween::scalePop(1.08f, 0.6f)});
        auto* beat = play->gameObject().addComponent<WaitAndAnimate>();
        beat->_animator = pulse;
        // Both times come from home.json. The interval is read with a lower limit of 0.1, so the
        // beat cannot be asked for without a pause.
        beat->waitTime = content.playPulseDelay;
        beat->repeateTime = content.playPulseInterval;

        // One button of the bottom row. The action is copied into the button's listener, so the
        // array itself may go when buildMain returns.
        struct Item {
            const char* name;
            const char* key;
            std::function<void()> action;
            const char* icon;  // of the interface icons, or none
        };
        // The order matters beyond the layout: the loop below picks out button 0 (green), 1
        // (badge), 4 (More Games) and 5 (danger) by position. Whoever adds, removes or moves an
        // entry must change those tests, the loop's limit and the 6 and 5 in `total`.
        const Item row[] = {
            {"Store", "store.title", [m = menu] { m->OpenStore(); }, "store"},
            {"Achievements", "achievements.title", [a = achievements] { a->OpenAchievements(); }, "achievements"},
            {"Settings", "settings.title",
             [m = menu, row = developerRow] {
                 m->OpenSettings();
                 // Checked at every opening, so the developer aids follow the current testing
                 // flag. The row does not exist yet when this handler is made; the handler shares
                 // the holder that buildSettings fills later, where a plain copied pointer would
                 // have stayed null.
                 show(*row, DatabaseManager::instance && DatabaseManager::instance->isTesting);
             },
             "settings"},
            {"RateUs", "home.rate_us", [m = menu] { m->RateUs(); }, "star"},
            {"MoreGames", "home.more_games", [p = promo] { p->MoreGames(); }, "play"},
            {"Quit", "home.quit", [m = menu] { m->Quit(); }, "back"},
        };
        // Six buttons of 186 and five gaps of 18 make 1206. Counted from the panel's middle the
        // row runs from -603 to 603, and the -603 comes back in the fitToWidth call at the end of
        // this method.
        const float width = 186, gap = 18, total = 6 * width + 5 * gap;
        std::vector<Button*> buttons;
        for (int i = 0; i < 6; ++i) {
            // The middle of button i: -603 + 93 = -510 for the first, then steps of 204, up to 510
            // for the last.
            const float x = -total / 2 + width / 2 + i * (width + gap);
            Button* b = menu::button(p, row[i].name, row[i].key, Place::at({0.5f, 0}, {x, 96}, {width, 100}),
                                     i == 0 ? ButtonKind::Primary : i == 5 ? ButtonKind::Danger : ButtonKind::Secondary);
            b->onClick.addListener(row[i].action);
            // Icons above the captions, so "Achievements" has the button's whole width.
            if (row[i].icon) menu::addButtonIconAbove(*b, row[i].icon, 36);
            buttons.push_back(b);
            // Kept for buildPromo, which hands it to PromoEntry to show and hide.
            if (i == 4) moreGamesButton = &b->gameObject();
            if (i == 0) b->gameObject().getComponent<Image>()->color = menu::kGreen;
            if (i == 1) {
                // The badge: something can be claimed.
                Image* badge = ui::createImage(b->transform(), "Badge", Place::at({1, 1}, {6, 6}, {40, 40}),
                                               style.danger, 20);
                badge->raycastTarget = false;
                engine::Text* mark = ui::createLabel(badge->transform(), "Mark", "!", Place::fill(), TextRole::Caption);
                mark->font = style.boldFont;
                // Hands the badge to the achievements manager, which holds it as its notification.
                achievements->notification = &badge->gameObject();
            }
        }
        // One size for the row, on one line under the icons: a long caption ("Weitere Spiele")
        // makes the whole row a little smaller.
        menu::sameTextSize(*mainPanel, buttons);
        Button* policy = menu::button(p, "PrivacyPolicy", "home.privacy_policy",
                                      Place::at({0, 0}, {24, 12}, {420, 60}), ButtonKind::Secondary);
        // The button's image becomes fully transparent but stays in place, so the button looks
        // like a plain line of text and can still be pressed.
        policy->gameObject().getComponent<Image>()->color = {0, 0, 0, 0};
        policy->onClick.addListener([m = menu] { m->OpenPrivacyPolicy(); });
        // Back on the main menu asks whether to quit.
        keysFor(mainPanel, play, [m = menu] { m->Quit(); });

        // The podium behind the menu (or the park, where the backdrop could not be drawn) turns
        // slowly on its own, and a drag across the menu turns it (only while the main panel shows).
        if (backdrop.podium) {
            // The turning area is a child of the main panel, so it is out of action whenever
            // another panel has replaced this one.
            auto* spin = ui::createRect(p, "ParkTurn", Place::fill())->addComponent<CamRotate>();
            spin->camObj = backdrop.podium;
            spin->target = backdrop.turntable;
            spin->speed = content.parkTurnSpeed;
            backdrop.vehicle->watched = mainPanel;  // back on the main menu: the vehicle as the garage left it
        }
        // The way for the park, searched among the scene's roots by name. build() has made the
        // backdrop or the park before this method runs, so the roots are already there. Without
        // such an object nothing turns, and the menu works as before.
        GameObject* pivot = nullptr;
        for (GameObject* root : scene.rootObjects())
            if (root->name == "CameraPivot") pivot = root;
        if (pivot && !backdrop.podium) {
            // An empty object at the pivot's position, so that the turn goes about the place where
            // the pivot stands.
            GameObject* turntable = scene.createObject("ParkTurntable");
            turntable->transform().setPosition(pivot->transform().position());
            auto* spin = ui::createRect(p, "ParkTurn", Place::fill())->addComponent<CamRotate>();
            spin->camObj = pivot;
            spin->target = turntable;
            spin->speed = content.parkTurnSpeed;
        }
        // The corner is the left end of the button row, 603 from the middle, and it has to stay 24
        // from the window's edge. That takes 627 on each side, so the panel begins to shrink when
        // the canvas is less than 1254 wide.
        fitToWidth(*mainPanel, {-603, 46}, {24, 46}, {0.5f, 0});
    }

    // Shrinks `panel` (about its middle) while the window is too narrow for it: a marker at the
    // panel's lower-left corner (`corner`, from `cornerAnchor` of the panel) is kept right of the
    // reference `margin` from the canvas's lower-left and no lower than it stands unscaled, so the
    // panel never grows past its own size. Settles after each change of the window's shape.
    void fitToWidth(GameObject& panel, glm::vec2 corner, glm::vec2 margin, glm::vec2 cornerAnchor,
                    glm::vec2 marginAnchor = {0, 0}) {
        // The marker is a child of the panel and moves inwards as the panel shrinks. The reference
        // below is a child of the canvas and stays where it is; comparing the two tells whether
        // the panel fits.
        GameObject* marker = ui::createRect(panel.transform(), "FitCorner", Place::at(cornerAnchor, corner, {0, 0}));
        // A hair below the unscaled corner: a corner level with it would leave the scale alone.
        GameObject* reference =
            ui::createRect(*canvas, panel.name + "FitReference", Place::at(marginAnchor, margin - glm::vec2(0, 1), {0, 0}));
        auto* scaler = marker->addComponent<SettingUIScale>();
        scaler->objectToScale = &panel;
        scaler->referenceObjectTransform = reference;
        scaler->scaleType = SettingUIScale::ScaleType::BottomLeft;
        // The same amount across and up, so the panel keeps its proportions.
        scaler->scaleVector = {0.005f, 0.005f, 0};
        marker->addComponent<FitWhenResized>()->scaler = scaler;
    }

    // A padlock: a shackle (a ring: a rounded bar with a hole of the lock's colour) over a body.
    void padlock(Transform& parent) {
        // Drawn from plain shapes in order. The shackle reaches from 2 to 86 above the middle and
        // the body from -43 to 43, so the body, created later, hides the shackle's lower half and
        // leaves an arch. The corner radius of 38 is half the shackle's width and makes its ends
        // round.
        const glm::vec4 metal = style.textMuted;
        Image* shackle = ui::createImage(parent, "Shackle", Place::center({76, 84}, {0, 44}), metal, 38);
        ui::createImage(shackle->transform(), "Hole", Place::center({44, 56}, {0, -6}), {0.06f, 0.07f, 0.11f, 1}, 22);
        Image* body = ui::createImage(parent, "Body", Place::center({112, 86}, {0, 0}), metal, 16);
        ui::createImage(body->transform(), "Keyhole", Place::center({18, 34}), {0.06f, 0.07f, 0.11f, 1}, 9);
        for (Image* i : {shackle, body}) i->raycastTarget = false;
    }

    // A panel's title and the back button every sub-panel has in its top-left corner.
    Button* header(Transform& p, const std::string& key) {
        // Returns the Back button without an action; the mode and level panels each attach their
        // own way back.
        engine::Text* title = menu::gradientTitle(menu::label(p, "Title", key, Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title));
        title->font = style.boldFont;
        return menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary);
    }

    void buildMode() {
        // Builds the choice between the two level sets, with a way into the garage below it. The
        // panel stays hidden until MainMenu shows it.
        modePanel = ui::createRect(*canvas, "ModePanel", Place::fill());
        Transform& p = t(modePanel);
        header(p, "mode.title")->onClick.addListener([m = menu] { m->BackFromModeSelection(); });
        struct Card {
            const char* name;
            const char* key;
            int mode;
            glm::vec4 color;
            float x;
        };
        // The stored mode numbers: 0 is the Mega Ramps set, 1 the GT Stunts set.
        Button* first = nullptr;
        // Cards of 460 centred at -250 and 250 span -480 to -20 and 20 to 480, which leaves 40
        // between them. The first card made also takes the focus.
        for (const Card& card : {Card{"MegaRamps", "mode.riveradu", 0, menu::kOrange, -250},
                                 Card{"GTStunts", "mode.rarizoru", 1, style.accent, 250}}) {
            Button* b = menu::button(p, card.name, card.key, Place::center({460, 330}, {card.x, 10}));
            if (!first) first = b;
            b->gameObject().getComponent<Image>()->color = card.color;
            auto* caption = b->transform().children().front()->gameObject().getComponent<engine::RectTransform>();
            // Lifts the caption's lower edge to 45% of the card, which clears the bottom for the
            // "Levels" line.
            caption->anchorMin = {0, 0.45f};
            if (auto* text = caption->gameObject().getComponent<engine::Text>()) text->fontSize = 54;
            menu::label(b->transform(), "Levels", "mode.levels", Place::at({0.5f, 0}, {0, 40}, {400, 60}));
            // The mode number is copied, because `card` is gone by the time somebody presses the
            // button.
            b->onClick.addListener([m = menu, mode = card.mode] { m->SelectMode(mode); });
        }
        menu::button(p, "Vehicles", "vehicles.title", Place::at({0.5f, 0}, {0, 50}, {420, 96}), ButtonKind::Secondary)
            ->onClick.addListener([m = menu] { m->OpenBikesPanel(); });
        keysFor(modePanel, first, [m = menu] { m->BackFromModeSelection(); });
        modePanel->setActive(false);
    }

    // The garage: its display spot in the park's scene and the vehicle selection with its panels.
    void buildVehicle() {
        // Called after the main and mode panels and before the levels, which fixes what the garage
        // covers on the canvas and what covers it.
        garage = buildGarage(scene, *canvas);
        vehiclePanel = garage.vehiclePanel;
    }

    void buildLevels() {
        levelPanel = ui::createRect(*canvas, "LevelSelectionPanel", Place::fill());
        Transform& p = t(levelPanel);
        // The component sits on the panel itself, and the handlers below hold its pointer. Its
        // links to the vehicle and loading panels are set at the end of build().
        auto* levels = levelPanel->addComponent<LevelSelection>();
        header(p, "levels.title")->onClick.addListener([levels] { levels->Back(); });
        // Taken from LevelSelection instead of being a number of its own, so the places of the
        // buttons and the distance that class counts with cannot drift apart.
        const float spacing = LevelSelection::kButtonSpacing;
        const glm::vec2 size = content.levelButtonSize;
        // Wide enough that the last level can glide to the left edge like the others.
        const float rowWidth = spacing * (content.levelsPerMode - 1) + 1280;
        Place area{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -10}, {-80, size.y + 60}};
        engine::ScrollRect* scroll = ui::createScrollArea(p, "Levels", area, {rowWidth, 0});
        // The scroll area shows no box of its own; the cards stand directly on the backdrop.
        scroll->gameObject().getComponent<Image>()->color = {0, 0, 0, 0};
        levels->scrollViewRect = scroll->gameObject().getComponent<engine::RectTransform>();
        levels->content = scroll->content;
        // Names and captions count from 1, everything else from 0: the button called "Level 1" is
        // levelButtons[0] and calls SelectLevel(0). The buttons must be added in this order for
        // the list and the number to agree.
        for (int i = 0; i < content.levelsPerMode; ++i) {
            Transform& row = scroll->content->transform();
            const std::string id = "Level " + std::to_string(i + 1);
            Button* b = ui::createButton(row, id, std::to_string(i + 1),
                                         Place::at({0, 0.5f}, {40 + i * spacing, 0}, size));
            b->gameObject().getComponent<Image>()->color = i % 2 ? style.accent : menu::kOrange;
            b->disabledColor = {1, 1, 1, 1};  // the lock image shows it isn't reached yet
            if (auto* number = b->transform().children().front()->gameObject().getComponent<engine::Text>())
                number->fontSize = 120;
            // "Level" above the number, inside the first child so that the lock covers it too.
            Transform& number = *b->transform().children().front();
            // Goes into the number's object and not beside it. As a further child of the button,
            // created before the lock, it would push the lock out of second place.
            menu::label(number, "Caption", "levels.level", Place::at({0.5f, 1}, {0, -6}, {300, 50}), TextRole::Heading);
            // The second child: the lock over a level not reached yet, one colour for every locked
            // card, its number still readable above the padlock.
            Image* lock = ui::createImage(b->transform(), "Lock", Place::fill(), {0.13f, 0.15f, 0.21f, 1},
                                          style.cornerRadius);
            lock->raycastTarget = false;
            engine::Text* lockedNumber = ui::createLabel(lock->transform(), "Number", std::to_string(i + 1),
                                                         Place::at({0.5f, 1}, {0, -10}, {300, 84}), TextRole::Title);
            lockedNumber->fontSize = 72;
            lockedNumber->font = style.boldFont;
            lockedNumber->color = style.textMuted;
            padlock(ui::createRect(lock->transform(), "Padlock", Place::center({120, 140}, {0, -36}))->transform());
            menu::label(lock->transform(), "Locked", "levels.locked", Place::at({0.5f, 0}, {0, 12}, {300, 50}),
                        TextRole::Heading)
                ->color = style.textMuted;
            // `levels` and `i` are copied, so each card keeps its own number after the loop has
            // moved on.
            b->onClick.addListener([levels, i] { levels->SelectLevel(i); });
            levels->levelButtons.push_back(b);
        }
        // The furthest playable level takes the focus (set as the row opens).
        keysFor(levelPanel, nullptr, [levels] { levels->Back(); });
        levelPanel->setActive(false);
    }

    void buildLoading() {
        // The screen shown while the driving scene loads. Its background is opaque and covers the
        // whole canvas.
        loadingPanel = ui::createRect(*canvas, "LoadingPanel", Place::fill());
        Transform& p = t(loadingPanel);
        ui::createImage(p, "Background", Place::fill(), {0.04f, 0.06f, 0.12f, 1});
        engine::Text* title = ui::createLabel(p, "Title", "SKYWAY STUNTS", Place::center({1000, 130}, {0, 120}), TextRole::Title);
        title->fontSize = 96;
        title->font = style.boldFont;
        title->color = menu::kGold;
        Image* track = ui::createImage(p, "Track", Place::center({900, 40}, {0, -40}), style.surface, 20);
        Image* bar = ui::createImage(track->transform(), "Bar", Place::fill(4), style.accent, 16);
        // The bar starts empty, in step with the 0% in the text; both are handed to the loader
        // below.
        bar->fillAmount = 0;
        engine::Text* value = ui::createLabel(p, "Value", "LOADING...     0%", Place::center({900, 60}, {0, -110}),
                                              TextRole::Heading);
        menu::label(p, "TapToContinueLabel", "loading.tap_to_continue", Place::at({0.5f, 0}, {0, 60}, {900, 60}))
            ->color = style.textMuted;
        // The button is the whole panel, so a tap anywhere counts. It has no target graphic,
        // because the whole screen should not change colour at a press.
        Button* tap = p.gameObject().addComponent<Button>();
        tap->targetGraphic = nullptr;
        auto* loader = loadingPanel->addComponent<SceneLoader>();
        loader->sceneName_s = content.drivingScene;
        // The loader begins in its start, and the panel is switched off at the end of this method.
        // Loading therefore waits until the panel is shown for the first time and does not begin
        // with the menu.
        loader->executeInStart = true;
        loader->waitTimeToLoad = content.loadingSeconds;
        loader->loadingBar_I = bar;
        loader->loadingValue_T = value;
        // The loader comes with fixed texts such as the "LOADING..." above; this function gives it
        // the same text in the player's language.
        loader->translate = [](std::string_view fixedText) { return localized(fixedText); };
        tap->onClick.addListener([loader] { loader->TapToContinue(); });
        keysFor(loadingPanel, tap, nullptr);  // Return or A taps
        loadingPanel->setActive(false);
    }

    void buildStore() {
        Image* panel = nullptr;
        // The dialog has two parts: the returned root, which is shown and hidden and carries the
        // components, and the framed panel written through the last argument, which takes the
        // contents. All dialogs below are built this way.
        storePanel = menu::dialog(*canvas, "StorePanel", content.dialogSize, &panel);
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "store.title", Place::top(80, 24), TextRole::Title))->font = style.boldFont;
        // Not the shared counter: with true here, store->coinsText would move from the corner chip
        // to this one, and the counting up would be seen only with the store open.
        coinChip(p, Place::at({1, 1}, {-24, -24}, {230, 72}), false);
        menu::coinIcon(p, "BigCoin", Place::center({120, 120}, {-250, 20}));
        engine::Text* offer = menu::label(p, "Offer", "store.video_offer", Place::center({440, 130}, {80, 30}),
                                          TextRole::Heading, TextAnchor::MiddleLeft);
        offer->wrap = true;
        // A long translation wraps and then shrinks, though not below the caption size, to stay
        // inside its 440 by 130 box.
        offer->bestFit = true;
        offer->minFontSize = style.captionSize;
        offer->color = style.text;
        Button* watch = menu::button(p, "WatchVideo", "common.watch_video", Place::at({0.5f, 0}, {-150, 36}, {360, 104}));
        watch->gameObject().getComponent<Image>()->color = menu::kGreen;
        watch->onClick.addListener([s = store] { s->ShowRewardedAdForCoins(); });
        // Offline, the video cannot come: the button rests until the store is opened online.
        storePanel->addComponent<PressableWhenOnline>()->button = watch;
        menu::button(p, "Close", "common.close", Place::at({0.5f, 0}, {210, 36}, {260, 104}), ButtonKind::Secondary)
            ->onClick.addListener([s = store] { s->CloseStore(); });
        store->storePanel = storePanel;
        keysFor(storePanel, watch, [s = store] { s->CloseStore(); });
        storePanel->setActive(false);
    }

    // Graphics, sound, language and fullscreen; the controls page opens from its bottom corner.
    void buildSettings() {
        Image* panel = nullptr;
        settingsPanel = menu::dialog(*canvas, "SettingsPanel", content.settingsSize, &panel);
        Transform& p = panel->transform();
        // Put on the dialog's root. It is also the object behind the controls page, which is a
        // dialog of its own.
        settings = settingsPanel->addComponent<Settings>();
        Settings* s = settings;
        menu::gradientTitle(menu::label(p, "Title", "settings.title", Place::top(80, 20), TextRole::Title))->font = style.boldFont;

        // Rows are 92 high and 100 apart, so 8 stays free between them. Quality is at -116, sound
        // at -216, language at -316 and ghosts at -416.
        const float firstY = -116, rowGap = 100;
        rowLabel(p, "QualityLabel", "settings.quality", firstY);
        const float y0 = firstY;
        Button* lower = ui::createButton(p, "DecreaseQuality", "\u25C0", Place::at({0, 1}, {300, y0}, {92, 92}), ButtonKind::Secondary);
        lower->onClick.addListener([s] { s->DecreaseQuality(); });
        // The three options share one text size. Across the row everything is 20 apart: the left
        // arrow ends at 392, Low runs from 412 to 602, Medium from 622 to 812, High from 832 to
        // 1022, and the right arrow starts at 1042.
        menu::sameTextSize(*settingsPanel,
                           {option(p, "Low", "settings.low", 412, y0, 190, s->lowQualityHover, [s] { s->SetLowQuality(); }),
                            option(p, "Medium", "settings.medium", 622, y0, 190, s->mediumQualityHover,
                                   [s] { s->SetMediumQuality(); }),
                            option(p, "High", "settings.high", 832, y0, 190, s->highQualityHover, [s] { s->SetHighQuality(); })});
        ui::createButton(p, "IncreaseQuality", "\u25B6", Place::at({0, 1}, {1042, y0}, {92, 92}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->IncreaseQuality(); });

        rowLabel(p, "SoundLabel", "settings.sound", firstY - rowGap);
        engine::Slider* slider = ui::createSlider(p, "Sound", Place::at({0, 1}, {300, firstY - rowGap - 16}, {800, 60}), 0, 1, 1);
        // The slider's value is dropped, since SetSound takes none; Settings holds the slider
        // itself through soundSlider. The listener is attached after the slider got its first
        // value, so building the panel does not count as a change of volume.
        slider->onValueChanged.addListener([s](float) { s->SetSound(); });
        s->soundSlider = slider;

        rowLabel(p, "LanguageLabel", "settings.language", firstY - 2 * rowGap);
        // The position in this list is the number given to ChangeLanguage: 0 is English, 4 is
        // German. The order must match the manager's numbering of languages. Each name is in its
        // own language, so a player can find it whatever is set now.
        engine::Dropdown* language = ui::createDropdown(p, "Language", Place::at({0, 1}, {300, firstY - 2 * rowGap}, {440, 92}),
                                                        {"English", "Fran\u00e7ais", "Espa\u00f1ol", "Italiano", "Deutsch"});
        s->languageDropdown = language;
        language->onValueChanged.addListener([](int value) {
            if (auto* l10n = LocalizationManager::Instance()) l10n->ChangeLanguage(value);
        });
        rowLabel(p, "GhostsLabel", "settings.ghosts", firstY - 3 * rowGap);
        option(p, "GhostsOn", "settings.on", 300, firstY - 3 * rowGap, 190, s->ghostsOnHover, [s] { s->SetGhosts(true); });
        option(p, "GhostsOff", "settings.off", 510, firstY - 3 * rowGap, 190, s->ghostsOffHover, [s] { s->SetGhosts(false); });
        // Created with an empty caption; the text comes from the LocalizedText put on its "Label"
        // child, so it changes with the language.
        engine::Toggle* fullscreen = ui::createToggle(p, "Fullscreen", "", Place::at({0, 1}, {790, firstY - 2 * rowGap}, {344, 92}));
        if (Transform* caption = fullscreen->transform().find("Label"))
            caption->gameObject().addComponent<LocalizedText>("settings.fullscreen");
        fullscreen->onValueChanged.addListener([s](bool on) { s->SetFullscreen(on); });
        // Settings keeps the toggle as it keeps the slider and the dropdown, so that it can reach
        // the control itself and not just hear of its changes.
        s->fullscreenToggle = fullscreen;

        menu::button(p, "Controls", "settings.controls", Place::at({0, 0}, {36, 36}, {360, 96}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->OpenControls(); });
        menu::button(p, "Back", "common.back", Place::at({1, 0}, {-36, 36}, {240, 96}))
            ->onClick.addListener([m = menu] { m->CloseSettings(); });
        keysFor(settingsPanel, lower, [m = menu] { m->CloseSettings(); });

        // Developer aids, shown only when testing: the ad network's diagnostics screen and a test
        // video (paid as the store's gift). They sit between Controls and Back, clear of both.
        GameObject* developer = ui::createRect(p, "Developer", Place::at({0, 0}, {408, 36}, {464, 96}));
        Button* debugger = ui::createButton(developer->transform(), "MediationDebugger", "Mediation Debugger",
                                            Place::at({0, 0.5f}, {0, 0}, {228, 88}), ButtonKind::Secondary);
        debugger->gameObject().addComponent<ShowMediationDebugger>();
        Button* testVideo = ui::createButton(developer->transform(), "TestVideo", "Test Video",
                                             Place::at({0, 0.5f}, {236, 0}, {228, 88}), ButtonKind::Secondary);
        // The test button has its own ad caller and does not go through the store's button, which
        // rests while offline.
        auto* caller = testVideo->gameObject().addComponent<AdCaller>();
        testVideo->onClick.addListener([caller] { caller->ShowRewardedAd(); });
        menu::sameTextSize(*developer, {debugger, testVideo}, true);
        *developerRow = developer;
        developer->setActive(false);
        settingsPanel->setActive(false);
    }

    // The control scheme, the tilt sensitivity and the driving bindings.
    void buildControlsPage() {
        Image* panel = nullptr;
        // A dialog beside the settings and not inside them, created later so that it is drawn over
        // them.
        GameObject* page = menu::dialog(*canvas, "ControlsPanel", content.settingsSize, &panel);
        controlsPanel = page;
        Transform& p = panel->transform();
        Settings* s = settings;
        // Settings opens and closes this page, so it has to know it; the pointer comes from
        // buildSettings, which must have run.
        s->controlsPage = page;
        auto* bindings = page->addComponent<ControlsPage>();
        menu::label(p, "Title", "settings.controls", Place::top(80, 16), TextRole::Title)->font = style.boldFont;

        // The three schemes fill the line from 300 to 1134 with gaps of 20: 300 to 550, 570 to 820
        // and 840 to 1134. The last is wider than the other two.
        const float y0 = -104;
        rowLabel(p, "SchemeLabel", "controls.scheme", y0);
        Button* buttons =
            option(p, "Buttons", "settings.buttons", 300, y0, 250, s->buttonsHover, [s] { s->SetButtonsControl(); });
        Button* tiltOption = option(p, "Tilt", "settings.tilt", 570, y0, 250, s->tiltHover, [s] { s->SetTiltControl(); });
        Button* wheel =
            option(p, "Steering", "settings.steering_wheel", 840, y0, 294, s->steeringHover, [s] { s->SetSteeringnsControl(); });
        menu::sameTextSize(*page, {buttons, tiltOption, wheel});

        const float y1 = -214;
        rowLabel(p, "TiltLabel", "controls.tilt_sensitivity", y1);
        // The limits and the starting value are named constants, the last one from the driving
        // code, so the slider starts where the driving code has its default.
        engine::Slider* tilt = ui::createSlider(p, "TiltSensitivity", Place::at({0, 1}, {300, y1 - 16}, {800, 60}),
                                                kTiltSensitivityMin, kTiltSensitivityMax, sdk::DriveControls::kDefaultTiltSensitivity);
        tilt->onValueChanged.addListener([s](float) { s->SetTiltSensitivity(); });
        s->tiltSlider = tilt;

        // One row an action: its name, two keys and the controller input, each a button that listens.
        const float columns[] = {370, 590, 830};
        const float widths[] = {200, 200, 260};
        // The empty middle heading is on purpose: "keys" stands over both key columns, and its 420
        // is 200 + 20 + 200, from 370 to 790.
        const char* headings[] = {"controls.keys", nullptr, "controls.controller"};
        for (int c = 0; c < 3; ++c)
            if (headings[c])
                menu::label(p, std::string("Heading") + std::to_string(c), headings[c],
                            Place::at({0, 1}, {columns[c] + 24, -292}, {c == 0 ? 420.0f : widths[c], 36}), TextRole::Caption,
                            TextAnchor::MiddleLeft)
                    ->color = style.textMuted;
        const float rowHeight = 66;
        // The window is 184 high and a row 66, so a little under three rows are in view and the
        // cut one shows that the list goes on. The content's height follows the number of actions.
        engine::ScrollRect* list = ui::createScrollArea(p, "Bindings", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -330}, {-48, 184}},
                                                         {0, rowHeight * kDriveActionCount + 8}, false);
        for (int a = 0; a < kDriveActionCount; ++a) {
            // Turns the counter into an action, which needs the values of DriveAction to run from
            // 0 without gaps up to kDriveActionCount.
            const auto action = static_cast<DriveAction>(a);
            Transform& row = ui::createRect(list->content->transform(), DriveBindings::actionName(action),
                                            Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -4 - rowHeight * a}, {-16, rowHeight - 8}})
                                 ->transform();
            menu::label(row, "Name", DriveBindings::labelKey(action), Place::at({0, 0.5f}, {16, 0}, {320, rowHeight - 8}),
                        TextRole::Body, TextAnchor::MiddleLeft);
            for (int c = 0; c < 3; ++c) {
                // Columns 0 and 1 are the first and second key. The third is the controller, which
                // has a slot number of its own in ControlsPage, so the column number cannot be
                // used for it.
                const int slot = c == 2 ? ControlsPage::kPadSlot : c;
                const std::string name = c == 2 ? "Pad" : "Key" + std::to_string(c);
                // Positions here count from the row, and the list is set in 24 from the panel's
                // edge (half of the 48 taken off its width). Hence the 24 taken off the column's
                // place.
                Button* b = ui::createButton(row, name, "", Place::at({0, 0.5f}, {columns[c] - 24, 0}, {widths[c], rowHeight - 8}),
                                             ButtonKind::Secondary);
                // Read before the push_back below, so it is the place the new slot is about to
                // get. With three slots an action, action 2 and column 1 give 7. The handler keeps
                // the number and not a pointer into the list, which may move as it grows.
                const int index = static_cast<int>(bindings->slots.size());
                b->onClick.addListener([bindings, index] { bindings->Listen(index); });
                auto* caption = b->transform().children().front()->gameObject().getComponent<engine::Text>();
                bindings->slots.push_back({action, slot, caption});
            }
        }
        bindings->hint = ui::createLabel(p, "Hint", "", Place::at({0.5f, 0}, {0, 140}, {700, 40}), TextRole::Body);
        bindings->hint->color = menu::kGold;
        menu::button(p, "ResetDefaults", "controls.reset_defaults", Place::at({0, 0}, {36, 36}, {360, 96}), ButtonKind::Secondary)
            ->onClick.addListener([bindings] { bindings->ResetToDefaults(); });
        menu::button(p, "Back", "common.back", Place::at({1, 0}, {-36, 36}, {240, 96}))
            ->onClick.addListener([s] { s->CloseControls(); });
        // While the page waits for a key or a controller input, Back must not close it, because
        // that press belongs to the binding. The page also keeps this panel in `keys`.
        bindings->keys = keysFor(page, buttons, [s, bindings] {
            if (!bindings->listening()) s->CloseControls();
        });
        page->setActive(false);
    }

    void buildAchievements() {
        Image* panel = nullptr;
        achievementsPanel = menu::dialog(*canvas, "AchievementsPanel", content.achievementsSize, &panel);
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "achievements.title", Place::top(80, 20), TextRole::Title))->font = style.boldFont;
        const float rowHeight = content.achievementRowHeight;
        // Of the dialog's height 240 is not for the list: 112 above it for the title and 128
        // below, where the Close button takes 28 + 96 = 124.
        const float listHeight = content.achievementsSize.y - 240;
        engine::ScrollRect* list = ui::createScrollArea(
            p, "List", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -112}, {-64, listHeight}},
            {0, rowHeight * static_cast<float>(content.achievements.size()) + 8}, false);
        // The number n joins three things: the entry in home.json, the place in
        // achievements->achievements and the number sent to ClaimAchievement. Every entry adds
        // exactly one record, so they stay in step; skipping an entry here would shift the later
        // ones.
        for (size_t n = 0; n < content.achievements.size(); ++n) {
            const AchievementEntry& entry = content.achievements[n];
            // Row n begins at 8 + n times the row height below the list's top. It is 12 lower than
            // that height, which leaves a gap to the next row.
            Image* row = ui::createImage(list->content->transform(), "Achievement " + std::to_string(n),
                                         Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -8 - rowHeight * n}, {-16, rowHeight - 12}},
                                         style.surface, style.smallCornerRadius);
            Transform& r = row->transform();
            // The title over the description, a line's gap between them.
            engine::Text* title = menu::label(r, "Title", entry.titleKey, Place{{0, 0.5f}, {0.62f, 1}, {0, 1}, {24, -6}, {-24, -10}},
                                              TextRole::Heading, TextAnchor::LowerLeft);
            title->font = style.boldFont;
            // With wrapping off, a long title gets smaller instead of breaking into a second line
            // that would run into the description.
            title->bestFit = true;
            title->wrap = false;
            title->minFontSize = style.captionSize;
            engine::Text* description = menu::label(r, "Description", entry.descriptionKey,
                                                    Place{{0, 0}, {0.62f, 0.5f}, {0, 0}, {24, 6}, {-24, -12}},
                                                    TextRole::Caption, TextAnchor::UpperLeft);
            description->color = style.textMuted;
            description->bestFit = true;
            description->wrap = false;
            description->minFontSize = style.captionSize * 0.75f;
            // The reward, and under it how far the player has come ("3 / 10").
            menu::coinIcon(r, "Coin", Place{{0.62f, 0.5f}, {0.62f, 0.5f}, {0, 0.5f}, {10, 16}, {40, 40}});
            engine::Text* reward = ui::createLabel(r, "Reward", std::to_string(entry.reward),
                                                   Place{{0.62f, 0.5f}, {0.62f, 0.5f}, {0, 0.5f}, {60, 16}, {170, 46}}, TextRole::Heading,
                                                   TextAnchor::MiddleLeft);
            reward->color = menu::kGold;
            reward->font = style.boldFont;
            // Left empty here and handed over as progressText, together with the keys, target and
            // divisor it is worked out from.
            engine::Text* progress = ui::createLabel(r, "Progress", "", Place{{0.62f, 0.5f}, {0.62f, 0.5f}, {0, 0.5f}, {12, -26}, {200, 34}},
                                                     TextRole::Caption, TextAnchor::MiddleLeft);
            progress->color = style.textMuted;
            progress->bestFit = true;
            progress->wrap = false;
            // The record the achievements manager works with. It is copied into the list at the
            // end of the loop, so every field has to be set before that; later changes to this `a`
            // would not reach the manager.
            Achievements a;
            a.reward = entry.reward;
            a.progressText = progress;
            a.progressKeys = entry.progressKeys;
            a.target = entry.target;
            a.divisor = entry.divisor;
            Button* claim = menu::button(r, "Claim", "common.claim", Place::at({1, 0.5f}, {-20, 0}, {200, 88}));
            claim->gameObject().getComponent<Image>()->color = menu::kGreen;
            // Inside the handler `a` is the manager and not the record of the same name around it.
            claim->onClick.addListener([a = achievements, n] { a->ClaimAchievement(static_cast<int>(n)); });
            a.claimButton = &claim->gameObject();
            // In exactly the same place as the Claim button, so the two are meant to take turns.
            // Both are given to the manager through the record.
            Image* claimed = ui::createImage(r, "Claimed", Place::at({1, 0.5f}, {-20, 0}, {200, 88}), {1, 1, 1, 0.08f},
                                             style.cornerRadius);
            claimed->raycastTarget = false;
            menu::label(claimed->transform(), "Label", "common.claimed", Place::fill(8), TextRole::Caption)->color =
                style.textMuted;
            a.claimedImage = &claimed->gameObject();
            // The button takes the 20 to 220 nearest the row's right edge; the tick starts at 236
            // and so stands clear of it by 16.
            Image* tick = ui::createImage(r, "Tick", Place::at({1, 0.5f}, {-236, 0}, {64, 64}), menu::kGreen, 32);
            tick->raycastTarget = false;
            ui::createLabel(tick->transform(), "Mark", "\u2713", Place::fill(), TextRole::Heading)->font = style.boldFont;
            a.tick = &tick->gameObject();
            achievements->achievements.push_back(a);
        }
        menu::button(p, "Close", "common.close", Place::at({0.5f, 0}, {0, 28}, {300, 96}), ButtonKind::Secondary)
            ->onClick.addListener([a = achievements] { a->CloseAchievements(); });
        keysFor(achievementsPanel, nullptr, [a = achievements] { a->CloseAchievements(); });
        achievements->achievementsPanel = achievementsPanel;
        achievementsPanel->setActive(false);
    }

    void buildQuit() {
        Image* panel = nullptr;
        // Only the width follows the common dialog size; a single question needs no more than 360
        // in height.
        quitPanel = menu::dialog(*canvas, "QuitPanel", {content.dialogSize.x, 360}, &panel);
        Transform& p = panel->transform();
        menu::label(p, "Message", "quit.message", Place::top(150, 40), TextRole::Heading);
        menu::button(p, "Yes", "common.yes", Place::at({0.5f, 0}, {-150, 40}, {260, 100}), ButtonKind::Danger)
            ->onClick.addListener([m = menu] { m->QuitYes(); });
        Button* no = menu::button(p, "No", "common.no", Place::at({0.5f, 0}, {150, 40}, {260, 100}));
        no->onClick.addListener([m = menu] { m->QuitNo(); });
        // Both the first focus and Back mean No, so a hasty Return or a second Back does not end
        // the game.
        keysFor(quitPanel, no, [m = menu] { m->QuitNo(); });
        quitPanel->setActive(false);
    }

    void buildPolicy() {
        Image* panel = nullptr;
        // 60 taller than the common dialog, to make room for the link between the message and the
        // two answers.
        policyPanel = menu::dialog(*canvas, "PolicyPanel", {content.dialogSize.x, content.dialogSize.y + 60}, &panel);
        Transform& p = panel->transform();
        menu::gradientTitle(menu::label(p, "Title", "policy.title", Place::top(80, 24), TextRole::Title))->font = style.boldFont;
        engine::Text* message = menu::label(p, "Message", "policy.message", Place::top(130, 116), TextRole::Body);
        message->bestFit = true;
        message->minFontSize = style.captionSize;
        Button* read = menu::button(p, "Read", "policy.read", Place::center({520, 76}, {0, -56}), ButtonKind::Secondary);
        // A transparent button with a coloured caption reads as a link, and does not compete with
        // Decline and Accept.
        read->gameObject().getComponent<Image>()->color = {0, 0, 0, 0};
        if (auto* caption = read->transform().children().front()->gameObject().getComponent<engine::Text>())
            caption->color = style.accent;
        read->onClick.addListener([m = menu] { m->OpenPrivacyPolicy(); });
        menu::button(p, "Decline", "policy.decline", Place::at({0.5f, 0}, {-170, 40}, {300, 100}), ButtonKind::Secondary)
            ->onClick.addListener([m = menu] { m->DeclinePolicy(); });
        Button* accept = menu::button(p, "Accept", "policy.accept", Place::at({0.5f, 0}, {170, 40}, {300, 100}));
        accept->gameObject().getComponent<Image>()->color = menu::kGreen;
        accept->onClick.addListener([m = menu] { m->AcceptPolicy(); });
        keysFor(policyPanel, accept, nullptr);  // a question to answer: Back does not skip it
    }

    // A red dot with a mark on a button's top-right corner.
    GameObject* badge(Button* b, const char* mark, glm::vec4 color) {
        // Returns the dot so that its owner can switch it on and off. It does not take the
        // pointer, so a press on it still reaches the button.
        Image* dot = ui::createImage(b->transform(), "Badge", Place::at({1, 1}, {6, 6}, {40, 40}), color, 20);
        dot->raycastTarget = false;
        ui::createLabel(dot->transform(), "Mark", mark, Place::fill(), TextRole::Caption)->font = style.boldFont;
        return &dot->gameObject();
    }

    // The calendar and the chest, their buttons on the main panel, and the coin label counting up.
    void buildRewards() {
        // Needs the main and policy panels and the shared coin counter, so build() calls it after
        // those are made.
        const sdk::RewardSettings settings = sdk::RewardSettings::load(engine::Engine::current().assetsFolder());
        const sdk::RewardPanels panels = sdk::buildRewardPanels(*canvas, settings);
        // Finds a label by the names on its way down from the canvas and lets it follow the
        // language. If the package's panels no longer have such a path, an error is logged with
        // the path, and the label keeps its built-in text.
        auto localize = [this](const std::string& path, const char* key) {
            if (Transform* found = canvas->find(path)) found->gameObject().addComponent<LocalizedText>(key);
            else engine::Console::error("Home scene: no label " + path + " to put in the player's language");
        };
        // Ends in a slash, because the names of the labels are added directly to it. The same
        // holds for the chest's path below.
        const std::string calendar = "DailyRewardsPanel/Dialog/Panel/";
        localize(calendar + "Title", "daily.title");
        localize(calendar + "Rules", "daily.rules");
        localize(calendar + "Claim/Label", "common.claim");
        // Days count from 1 up to and including kDays, in keeping with the names "Day 1", "Day 2"
        // and so on.
        for (int day = 1; day <= sdk::DailyRewards::kDays; ++day)
            localize(calendar + "Days/Day " + std::to_string(day) + "/Claimed/Label", "common.claimed");
        const std::string chest = "TimedRewardsPanel/Dialog/Panel/";
        localize(chest + "Title", "timed.title");
        localize(chest + "Open/Label", "timed.open");
        // By keys and controllers: the claim first (the close button when there is nothing to claim),
        // Back closes.
        auto calendarKeys = keysFor(panels.daily->panel.get(), panels.daily->claimButton.get(),
                                    [c = panels.daily] { c->Close(); });
        // The path must lead to an existing Close button: the result is used directly, without the
        // check that localize makes.
        calendarKeys->fallbackSelected = canvas->find(calendar + "Close")->gameObject().getComponent<Button>();
        auto chestKeys = keysFor(panels.timed->panel.get(), panels.timed->claimButton.get(),
                                 [c = panels.timed] { c->Close(); });
        chestKeys->fallbackSelected = canvas->find(chest + "Close")->gameObject().getComponent<Button>();

        Transform& p = t(mainPanel);
        // Placed from the panel's middle, where the 16:9 layout has its left edge: on a narrow
        // window the panel shrinks about its middle and they keep clear of the title.
        Button* daily = menu::button(p, "DailyRewards", "daily.title", Place::at({0.5f, 1}, {-501, -24}, {270, 92}),
                                     ButtonKind::Secondary);
        daily->gameObject().getComponent<Image>()->color = menu::kOrange;
        Button* gift = menu::button(p, "FreeGift", "timed.title", Place::at({0.5f, 1}, {-501, -130}, {270, 92}),
                                    ButtonKind::Secondary);
        gift->gameObject().getComponent<Image>()->color = {0.45f, 0.28f, 0.78f, 1};
        // Narrow corner buttons: their captions may get smaller than a button's usually do.
        for (Button* b : {daily, gift})
            if (auto* caption = b->transform().find("Label")->gameObject().getComponent<engine::Text>())
            {
                caption->bestFit = true;
                caption->minFontSize = style.captionSize * 0.75f;
            }
        // The two captions are matched after their smaller limit is set, and only with each other:
        // the bottom row has its own common size.
        menu::sameTextSize(*mainPanel, {daily, gift});
        engine::Text* countdown = ui::createLabel(p, "FreeGiftCountdown", "", Place::at({0.5f, 1}, {-501, -226}, {270, 36}),
                                                  TextRole::Caption);
        countdown->font = style.boldFont;
        countdown->color = menu::kGold;

        // On the canvas root and not on a panel, so it keeps running while the panels it watches
        // are hidden.
        auto* entry = canvas->gameObject().addComponent<RewardEntry>();
        entry->calendar = panels.daily;
        entry->chest = panels.timed;
        // The two dots belong to the entry, which can show one without the other.
        entry->calendarBadge = badge(daily, "!", style.danger);
        entry->chestBadge = badge(gift, "!", style.danger);
        entry->chestCaption = countdown;
        entry->mainPanel = mainPanel;
        entry->policyPanel = policyPanel;
        daily->onClick.addListener([entry] { entry->OpenCalendar(); });
        gift->onClick.addListener([entry] { entry->OpenChest(); });
        // True once the corner chip was made with shared = true. Without it the entry gets no
        // counter and the rest still works.
        if (store->coinsText) {
            auto* counter = store->coinsText->gameObject().addComponent<CoinCountUp>();
            counter->label = store->coinsText;
            entry->coinCounter = counter;
        }
        // Works on the same calendar and chest as the entry. The labels with fixed keys were
        // handled by localize above; this one writes those put together from words and numbers.
        auto* texts = canvas->gameObject().addComponent<RewardTexts>();
        texts->calendar = panels.daily;
        texts->chest = panels.timed;
        texts->entry = entry;

        // What the reward package hands out goes to the log as well.
        GameObject* log = scene.createObject("RewardLog");
        log->addComponent<IntegrationDailyRewards>();
        log->addComponent<IntegrationTimedRewards>();
    }

    // The strip of other games on the main panel's left and the promo banner over everything.
    void buildPromo() {
        const PromoSettings settings = PromoSettings::load(engine::Engine::current().assetsFolder());
        if (settings.nothingToFetch())
            engine::Console::info("Cross-promotion: settings/promo.json names no addresses; nothing is downloaded");
        // The strip's feed sits beside the panels so that it runs on behind them.
        const GameStrip strip = buildGameStrip(*canvas, Place::at({0, 0}, {24, 214}, {230, 234}), settings);
        strip.heading->gameObject().addComponent<LocalizedText>("home.more_games");
        // The banner's parts may be absent, so each is tested before use. PromoEntry gets the
        // whole record and makes its own test in bannerKnown().
        const PromoBanner banner = buildPromoBanner(*canvas, settings);
        if (banner.playNow) banner.playNow->gameObject().addComponent<LocalizedText>("promo.play_now");
        if (banner.root && banner.manager) {
            // The button to focus, found by its place under the banner's root. If it is not there,
            // the keys get no first button, but Back still closes the banner.
            Transform* play = banner.root->transform().find("Panel/PlayNow");
            keysFor(banner.root, play ? play->gameObject().getComponent<Button>() : nullptr,
                    [m = banner.manager] { m->CloseChartBoost(); });
        }
        // Completes the component that build() put on the canvas. The More Games button already
        // holds its pointer, so it works from here on without being touched again.
        promo->feed = strip.feed;
        promo->stripCard = strip.card;
        promo->mainPanel = mainPanel;
        promo->banner = banner;
        promo->moreGamesButton = moreGamesButton;
        promo->menu = menu;
    }

    // The notifications the menu schedules each time it loads.
    void buildNotifications() {
        for (const MenuNotification& n : content.notifications) {
            // One object for each notification, named after its number so that they can be told
            // apart in the scene.
            auto* instance = scene.createObject("Notification " + std::to_string(n.id))->addComponent<NotificationInstance>();
            instance->notificationTitle = n.title;
            instance->notificationSubtitleText = n.body;
            instance->uniqueId = n.id;
            instance->timeInHoursAndMinutesAndSeconds = n.time;
            // The flag set from "FixTime" in home.json decides how the three numbers are read: as
            // a time of day, or as a delay added to the present.
            instance->timeToTriggerType = n.timeOfDay ? TimeToTriggerType::FixTime : TimeToTriggerType::AdditiveTime;
            // The number is turned into the enum as it is, so the enum must keep the order that
            // HomeContent::load writes: 0 for the daily reward channel, 1 for the reminder, 2 for
            // the default.
            instance->notificationChannel_Type = static_cast<NotificationChannel_type>(n.channel);
            instance->doRepeat = n.repeat;
        }
    }

    // Developers' button, only in a testing run (--testing): the calendar clock a day on (daily
    // rewards, the chest, notifications). The mediation debugger is on the settings panel.
    void buildDeveloperPanel() {
        // On the main panel, under the coin counter.
        GameObject* panel = ui::createRect(t(mainPanel), "DeveloperPanel", Place::at({1, 1}, {-24, -124}, {300, 64}));
        ui::createButton(panel->transform(), "ClockPlusDay", "Clock +1 day", Place::fill(),
                         ButtonKind::Secondary)
            ->onClick.addListener([] {
                engine::WallClock& clock = engine::Engine::current().wallClock();
                // Adds to the present offset, so presses pile up: three of them put the clock 72
                // hours on. The log line divides seconds by 3600, so the first press from zero
                // reports 24 h.
                clock.setOffset(clock.offset() + std::chrono::hours(24));
                engine::Console::info("Clock offset: " + std::to_string(clock.offset().count() / 3600) + " h");
            });
    }

    // The order carries two rules. What is created later on the canvas is drawn over what came
    // before, and a method that reads a member must follow the one that sets it: the controls page
    // after the settings, the promo after the main panel, the rewards after the policy and the
    // shared coin chip.
    void build() {
        // The first object made, so that a run starting at the menu has its services asked for
        // before the panels are built.
        scene.createObject("GameServicesGuard")->addComponent<GameServicesGuard>();
        scene.createObject("ScreenShotTaker")->addComponent<ScreenShotTaker>();  // developers: L saves the frame
        // Before the canvas, because buildMain looks at the podium to decide what a drag should
        // turn.
        backdrop = buildMenuBackdrop(scene);
        // Where the backdrop cannot be drawn, the park: its display car to the right of the Play
        // button, in full view over the button row.
        if (!backdrop.podium)
            buildShowcaseScene(scene, ShowcaseOptions{.widgetPanel = false, .carSpot = content.displayCarSpot,
                                                      .carHeading = content.displayCarHeading, .swingingCamera = false,
                                                      .exhibits = false});

        GameObject* root = ui::createCanvas(scene);
        canvas = &root->transform();
        // These four components are added before any panel, as the buttons copy their pointers.
        // Their own references to panels are filled in later, which is fine because the handlers
        // reach the panels through the component.
        menu = root->addComponent<MainMenu>();
        store = root->addComponent<Store>();
        store->videoReward = content.storeVideoReward;
        achievements = root->addComponent<AchievementsManager>();
        promo = root->addComponent<PromoEntry>();

        // A soft shade over the backdrop so the panels read well.
        ui::createImage(*canvas, "Shade", Place::fill(), {0.02f, 0.04f, 0.10f, 0.35f})->raycastTarget = false;
        // The first panel on the canvas, so all the others lie over it.
        buildMain();
        buildMode();
        buildVehicle();
        buildLevels();
        // Comes after the main, mode, garage and level panels, so the coins show over them, and
        // before the dialogs, which are drawn over the coins.
        coinChip(*canvas, Place::at({1, 1}, {-24, -24}, {270, 80}), true);
        buildStore();
        buildSettings();
        buildControlsPage();
        buildAchievements();
        buildQuit();
        buildPromo();
        buildPolicy();
        buildRewards();
        // The last panel, so its opaque background covers the coins, the dialogs and the banner
        // while the game loads.
        buildLoading();
        // The shared coin counter sits in the corner the dialogs reach into: out of their way.
        auto* clear = root->addComponent<menu::ClearOfDialogs>();
        // Found by the name that coinChip gives it, directly under the canvas; the store's chip
        // has the same name but lies deeper. The name has to stay the same in both places.
        clear->piece = &canvas->find("Coins")->gameObject();
        // A new dialog that reaches into the corner has to be added to this list, or the coins
        // will stay on top of its place.
        for (GameObject* d : {storePanel, settingsPanel, controlsPanel, achievementsPanel, quitPanel, policyPanel})
            clear->dialogs.push_back(d);
        buildNotifications();
        // Decided once, when the menu is built, from the start options. The settings' developer
        // row instead asks the database manager at every opening.
        if (engine::Engine::current().options().testing) buildDeveloperPanel();

        // The links between panels are made last, when every panel exists. A panel forgotten here
        // would leave its button calling a MainMenu that has nothing to show.
        menu->policyPanel = policyPanel;
        menu->mainPanel = mainPanel;
        menu->modePanel = modePanel;
        menu->vehicleSelectionPanel = vehiclePanel;
        menu->storePanel = storePanel;
        menu->settingsPanel = settingsPanel;
        menu->quitPanel = quitPanel;
        // The garage leads back to the mode choice, on to the levels and across to the store, all
        // of them made outside buildGarage.
        garage.selection->modeSelectionPanel = modePanel;
        garage.selection->levelSelectionPanel = levelPanel;
        garage.selection->storePanel = storePanel;
        auto* levels = levelPanel->getComponent<LevelSelection>();
        levels->vehicleSelectionPanel = vehiclePanel;
        levels->loadingPanel = loadingPanel;
    }
};

}  // namespace

// Reads ui/home.json over the built-in values. A missing key is no error unless it is marked as
// required, and an empty document leaves the menu with its defaults.
HomeContent HomeContent::load(const std::filesystem::path& assetsFolder) {
    HomeContent c;
    // The file itself (missing, too big, not JSON) is reported by the settings reader.
    const nlohmann::json document = engine::readSettingsFile(assetsFolder, "ui/home.json");
    // With KeepDefault a value that cannot be used leaves the one passed in, which is the member's
    // own initial value. The reader also collects the problems, and the two loops below depend on
    // their count.
    const engine::JsonReader reader("ui/home.json", engine::JsonReader::Policy::KeepDefault);
    const engine::JsonValue root = reader.root(document);
    // Every line follows one pattern: the present value as the fallback, then the limits, here a
    // length of at most 64 characters and elsewhere the lowest and highest number.
    c.drivingScene = root["drivingScene"].asString(c.drivingScene, 64);
    c.loadingSeconds = root["loadingSeconds"].asFloat(c.loadingSeconds, 0, 600);
    // At least 1, so the level row has a button and its width of levels - 1 spacings does not go
    // negative.
    c.levelsPerMode = root["levelsPerMode"].asInt(c.levelsPerMode, 1, 15);
    c.storeVideoReward = root["storeVideoReward"].asInt(c.storeVideoReward, 0, 1000000);
    c.levelButtonSize = root["levelButtonSize"].asVec2(c.levelButtonSize, 1, 1280);
    c.dialogSize = root["dialogSize"].asVec2(c.dialogSize, 1, 1280);
    c.settingsSize = root["settingsSize"].asVec2(c.settingsSize, 1, 1280);
    c.achievementsSize = root["achievementsSize"].asVec2(c.achievementsSize, 1, 1280);
    c.achievementRowHeight = root["achievementRowHeight"].asFloat(c.achievementRowHeight, 1, 720);
    c.displayCarSpot = root["displayCarSpot"].asVec3(c.displayCarSpot, -1000, 1000);
    c.displayCarHeading = root["displayCarHeading"].asFloat(c.displayCarHeading, -360, 360);
    c.playPulseDelay = root["playPulseDelay"].asFloat(c.playPulseDelay, 0, 600);
    // The pause before the first beat may be 0, but the interval between beats may not.
    c.playPulseInterval = root["playPulseInterval"].asFloat(c.playPulseInterval, 0.1f, 600);
    c.parkTurnSpeed = root["parkTurnSpeed"].asFloat(c.parkTurnSpeed, -360, 360);
    const engine::JsonValue list = root["achievements"];
    // A missing list is fine and gives no achievements; only a value of another kind is reported.
    // The loop tests isArray() again, so an object is not walked through as if it were a list.
    if (list.present() && !list.isArray()) list.fail("must be a list of achievements");
    for (size_t i = 0; i < list.size() && list.isArray(); ++i) {
        // An entry with a problem is left out (and said why); the others still count.
        const engine::JsonValue item = list[i];
        // Remembers how many problems there were before this entry. Each failed read below adds to
        // the count, so one comparison at the end covers all the fields: 2 before and 3 after
        // means that this entry is left out.
        const size_t problems = reader.problems().size();
        if (!item.isObject()) {
            item.fail("must be an object with a \"title\" and a \"reward\"");
            continue;
        }
        // A title and a reward are required, a description is not. The two texts are keys for the
        // translation, since the panel passes them on as such.
        AchievementEntry entry{item["title"].required().asString("", 256), item["description"].asString("", 256),
                               item["reward"].required().asInt(0, 0, 100000000)};
        // How far the player has come: the stored counters it reads, its goal and its unit.
        const engine::JsonValue progress = item["progress"];
        // An entry without "progress" is complete as well; it keeps an empty key list and the
        // initial target and divisor.
        if (progress.present()) {
            const engine::JsonValue keys = progress["keys"].required();
            // Covers a value of the wrong kind and an empty list. A missing "keys" has been
            // reported by required() already, and the test for presence keeps it from being
            // reported twice.
            if (keys.present() && (!keys.isArray() || keys.size() == 0)) keys.fail("must be a list of stored counters");
            for (size_t k = 0; keys.isArray() && k < keys.size(); ++k) entry.progressKeys.push_back(keys[k].required().asString("", 64));
            // Target and divisor both start at 1, so neither can be read as zero. The divisor may
            // be left out and is then 1, which leaves the counters in their own unit.
            entry.target = progress["target"].required().asInt(1, 1, 100000000);
            entry.divisor = progress["divisor"].asInt(1, 1, 1000000);
        }
        // Unchanged count, sound entry. Leaving a bad one out moves the later entries up by one,
        // so an achievement's number is its place among the accepted ones and not in the file.
        if (reader.problems().size() == problems) c.achievements.push_back(std::move(entry));
    }
    const engine::JsonValue notifications = root["notifications"];
    if (notifications.present() && !notifications.isArray()) notifications.fail("must be a list of notifications");
    for (size_t i = 0; notifications.isArray() && i < notifications.size(); ++i) {
        // An entry with a problem is left out (and said why); the others still count.
        const engine::JsonValue item = notifications[i];
        // The same count-and-compare as for the achievements.
        const size_t problems = reader.problems().size();
        MenuNotification n;
        n.title = item["title"].required().asString("", 256);
        n.body = item["body"].required().asString("", 1024);
        n.id = item["id"].required().asInt(0, 0, 1000000);
        n.time = item["time"].required().asVec3(glm::vec3(0), 0, 1000000);
        // Both names may be left out and then mean a delay and the default channel. They are read
        // as text first so that a misspelled name can be reported with the allowed ones.
        const std::string type = item["type"].asString("AdditiveTime", 32);
        const std::string channel = item["channel"].asString("DefaultChannel", 32);
        if (type != "FixTime" && type != "AdditiveTime") item["type"].fail("must be \"AdditiveTime\" or \"FixTime\"");
        if (channel != "DailyRewardChannel" && channel != "ReminderToOpenGameChannel" && channel != "DefaultChannel")
            item["channel"].fail("must be \"DailyRewardChannel\", \"ReminderToOpenGameChannel\" or \"DefaultChannel\"");
        n.timeOfDay = type == "FixTime";
        // An unknown name would also come out as 2 here, but it was reported above, so such an
        // entry fails the count below and is not kept. The numbers are the ones buildNotifications
        // turns into the channel enum.
        n.channel = channel == "DailyRewardChannel" ? 0 : channel == "ReminderToOpenGameChannel" ? 1 : 2;
        n.repeat = item["repeat"].asBool(false);
        if (reader.problems().size() == problems) c.notifications.push_back(n);
    }
    return c;
}

// The builder is a temporary and is gone when the call returns. The scene then runs on the objects
// and handlers made, none of which refer back to the builder or to `content`.
void buildHomeScene(engine::Scene& scene, const HomeContent& content) { HomeBuilder{scene, content}.build(); }

void registerHomeScene(engine::SceneManager& scenes) {
    // The content is read inside the function, so home.json is loaded anew each time the scene is
    // built and not once at registration.
    scenes.registerScene(homeSceneName, [](engine::Scene& scene) {
        buildHomeScene(scene, HomeContent::load(engine::Engine::current().assetsFolder()));
    });
}

}  // namespace skyway
