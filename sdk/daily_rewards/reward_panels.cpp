// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The package's two panels: the seven-day calendar and the timed chest, drawn with the engine's
// interface widgets on the game's canvas.
#include <cctype>

#include "engine/ui/widgets.h"
#include "sdk/daily_rewards/daily_rewards.h"

namespace sdk {

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using ui::Place;
using ui::TextRole;

// Builds the widget trees of the calendar and the chest and hands their changing parts to the
// DailyRewards and TimedRewards components. buildRewardPanels calls one builder for each; both get
// their frame from dialog, add drawings made of plain coloured shapes, and connect the buttons to
// the component's Close and ClaimPrize. What is drawn from the settings is fixed at build time.
// Afterwards the components' refresh only switches marks, lids, texts and the claim button through
// the stored references, so each builder must fill those in before it returns.
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1};
constexpr glm::vec4 kDeepGold{0.93f, 0.62f, 0.08f, 1};
constexpr glm::vec4 kGreen{0.20f, 0.74f, 0.40f, 1};
constexpr glm::vec4 kWood{0.62f, 0.36f, 0.16f, 1};
constexpr glm::vec4 kDarkWood{0.45f, 0.24f, 0.10f, 1};

std::string upper(std::string text) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// 50000 → "50,000".
std::string grouped(int value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in 50000 that is
        // at i = 2, with three left. The test for '-' keeps -500 from becoming "-,500".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ',';
        out += digits[i];
    }
    return out;
}

Image* shape(Transform& parent, const std::string& name, const Place& place, glm::vec4 color, float radius = 0) {
    Image* image = ui::createImage(parent, name, place, color, radius);
    // These shapes are decoration, so they are taken out of pointer hits and cannot get in the way
    // of the buttons.
    image->raycastTarget = false;
    return image;
}

Text* text(Transform& parent, const std::string& name, const std::string& value, const Place& place, TextRole role,
           glm::vec4 color = ui::Style::standard().text, bool bold = false) {
    Text* label = ui::createLabel(parent, name, value, place, role);
    // Set after the label is made, so the colour given here replaces whatever the role chose.
    label->color = color;
    if (bold) label->font = ui::Style::standard().boldFont;
    return label;
}

void coin(Transform& parent, const Place& place) {
    // Half the width as corner radius turns a square place into a disc; a place that is not square
    // would give a rounded bar.
    Image* outer = shape(parent, "Coin", place, kGold, place.size.x / 2);
    shape(outer->transform(), "Inner", Place::fill(place.size.x * 0.16f), kDeepGold, place.size.x / 2);
}

void car(Transform& parent, const Place& place) {
    GameObject* group = ui::createRect(parent, "Car", place);
    Transform& g = group->transform();
    // Sizes and offsets below are fractions of the place, so the car scales as a whole. The cabin
    // reaches from -0.02 to 0.34 of the height and the body from -0.26 to 0.10, so the two overlap
    // and leave no gap.
    const glm::vec2 s = place.size;
    shape(g, "Cabin", Place::at({0.5f, 0.5f}, {0, s.y * 0.16f}, {s.x * 0.52f, s.y * 0.36f}), {0.75f, 0.88f, 1, 1}, s.y * 0.14f);
    shape(g, "Body", Place::at({0.5f, 0.5f}, {0, -s.y * 0.08f}, {s.x, s.y * 0.36f}), {0.96f, 0.33f, 0.24f, 1}, s.y * 0.14f);
    for (float x : {-0.3f, 0.3f}) {
        // Width and height both come from s.y, and the radius is half of that, so the wheels stay
        // round however wide the place is.
        Image* wheel = shape(g, x < 0 ? "RearWheel" : "FrontWheel",
                             Place::at({0.5f, 0.5f}, {s.x * x, -s.y * 0.28f}, {s.y * 0.34f, s.y * 0.34f}),
                             {0.12f, 0.13f, 0.17f, 1}, s.y * 0.17f);
        shape(wheel->transform(), "Hub", Place::fill(s.y * 0.1f), {0.8f, 0.82f, 0.86f, 1}, s.y * 0.1f);
    }
}

// What a record looks like: coins, vehicles, or a star for anything else.
void rewardIcon(Transform& parent, const RewardRecord& r, const Place& place) {
    // Matches part of the unit's name in any case, so "Vehicle" and "Vehicles" both give the car.
    // Coins are tested first and win if a name fits both.
    const std::string unit = upper(r.unit);
    if (unit.find("COIN") != std::string::npos) {
        // Two coins at 80% of the size, moved apart along a diagonal so that they read as a pile:
        // a 64 wide place gives discs of 51.2 with centres 20 apart across and 12 up. Only
        // anchorMin, position and size are carried over, so the place must be anchored at a point,
        // not stretched.
        coin(parent, Place::at(place.anchorMin, place.position + glm::vec2(-10, -6), place.size * 0.8f));
        coin(parent, Place::at(place.anchorMin, place.position + glm::vec2(10, 6), place.size * 0.8f));
    } else if (unit.find("VEHICLE") != std::string::npos || unit.find("CAR") != std::string::npos) {
        // A car is longer than it is high, so it gets 1.3 times the width: 83.2 by 64 for a 64
        // square.
        car(parent, Place::at(place.anchorMin, place.position, {place.size.x * 1.3f, place.size.y}));
    } else {
        Text* star = text(parent, "Star", "\u2605", place, TextRole::Title, kGold);
        // The star is a character, so its size comes from the font size, not from the place's box.
        star->fontSize = place.size.y;
    }
}

// An empty full-window object `name` that carries the package's component and stays active, with a
// child "Dialog" that is what shows: a dimmed backdrop and a centred solid panel ("Panel") with a
// title.
Image* dialog(Transform& canvas, const std::string& name, glm::vec2 size, const std::string& title, GameObject** holder,
              GameObject** root, glm::vec2 offset = {0, 0}) {
    *holder = ui::createRect(canvas, name, Place::fill());
    *root = ui::createRect((*holder)->transform(), "Dialog", Place::fill());
    // Made before the panel so that it lies behind it. The same order, back to front, is kept for
    // the drawings further down.
    ui::createBackdrop((*root)->transform(), "Backdrop");
    Image* panel = ui::createPanel((*root)->transform(), "Panel", Place::center(size, offset));
    // Makes the panel opaque whatever transparency its style colour has.
    panel->color.a = 1;
    Text* heading = text(panel->transform(), "Title", title, Place::top(76, 16), TextRole::Title, kGold, true);
    heading->fontSize = 54;
    return panel;
}

// Returned without a listener, because each builder connects it to the Close of its own component.
engine::Button* closeButton(Transform& panel) {
    engine::Button* close =
        ui::createButton(panel, "Close", "\u2715", Place::at({1, 1}, {-18, -18}, {92, 92}), ui::ButtonKind::Secondary);
    return close;
}

DailyRewards* buildCalendar(Transform& canvas, const RewardSettings& settings) {
    const ui::Style& style = ui::Style::standard();
    GameObject* holder = nullptr;
    GameObject* root = nullptr;
    // Low enough that a coin counter in the screen's top corner stays in sight while it counts.
    Image* panel = dialog(canvas, "DailyRewardsPanel", {1160, 580}, "DAILY REWARDS", &holder, &root, {0, -50});
    Transform& p = panel->transform();
    // The component sits on the holder, not on the dialog that gets hidden, so closing the panel
    // does not switch off the object that has to open it again.
    auto* calendar = holder->addComponent<DailyRewards>();
    // The component keeps its own copy for GetReward. The cells below are drawn once from the
    // parameter, so changing the component's settings later does not redraw them.
    calendar->settings = settings;
    calendar->panel = root;
    // Clear of the close button in the corner; two lines where a language needs them.
    text(p, "Rules", "One reward a day. Miss a day and your streak waits; miss two and it starts over.",
         Place::at({0.5f, 1}, {0, -92}, {920, 52}), TextRole::Caption, style.textMuted)
        ->bestFit = true;
    // The listener holds a plain pointer, so the button must not outlive the component. Both
    // belong to the same holder's tree.
    closeButton(p)->onClick.addListener([calendar] { calendar->Close(); });

    GameObject* days = ui::createRect(p, "Days", Place::at({0.5f, 0.5f}, {0, 22}, {1080, 250}));
    const float width = 140, gap = 14, height = 236;
    for (int i = 0; i < DailyRewards::kDays; ++i) {
        // Centres the row on 0: seven cards of 140 with six gaps of 14 make 1064, so the first
        // centre is -532 + 70 = -462 and each next one is 154 further, with day 4 at 0.
        const float x = -(DailyRewards::kDays * width + (DailyRewards::kDays - 1) * gap) / 2 + width / 2 + i * (width + gap);
        const std::string name = "Day " + std::to_string(i + 1);
        DailyRewards::DayCell cell;
        // A sibling behind the card, 14 larger each way, so a rim of 7 shows all round. At 154
        // wide, the glow just reaches its neighbours' without overlapping.
        Image* glow = shape(days->transform(), name + " Glow", Place::center({width + 14, height + 14}, {x, 0}), kGold, 26);
        cell.todayGlow = &glow->gameObject();
        const bool last = i == DailyRewards::kDays - 1;
        Image* card = shape(days->transform(), name, Place::center({width, height}, {x, 0}),
                            last ? glm::vec4{0.36f, 0.22f, 0.62f, 1} : style.surface, 20);
        cell.card = card;
        Transform& c = card->transform();
        Text* day = text(c, "Label", "DAY " + std::to_string(i + 1), Place::top(40, 10), TextRole::Caption, style.textMuted, true);
        day->wrap = false;  // one line, smaller where a language's word is longer
        day->bestFit = true;
        // A list shorter than seven gives an empty record, drawn as a star with amount 0, instead
        // of reading past the end.
        const RewardRecord r = i < static_cast<int>(settings.daily.size()) ? settings.daily[i] : RewardRecord{};
        rewardIcon(c, r, Place::at({0.5f, 0.5f}, {0, 22}, {64, 64}));
        cell.amount = text(c, "Amount", grouped(r.reward), Place::at({0.5f, 0}, {0, 62}, {width - 12, 44}),
                           TextRole::Heading, kGold, true);
        Text* unit = text(c, "Unit", upper(r.unit), Place::at({0.5f, 0}, {0, 28}, {width - 12, 30}), TextRole::Caption, style.text);
        unit->wrap = false;
        unit->bestFit = true;
        // A nearly opaque cover over the whole card. The tick and label are its children, so
        // refresh shows or hides all of it with one switch.
        Image* claimed = shape(c, "Claimed", Place::fill(), {0.10f, 0.42f, 0.24f, 0.82f}, 20);
        Image* tick = shape(claimed->transform(), "Tick", Place::center({76, 76}, {0, 8}), kGreen, 38);
        text(tick->transform(), "Mark", "\u2713", Place::fill(), TextRole::Title, {1, 1, 1, 1}, true)->fontSize = 52;
        text(claimed->transform(), "Label", "CLAIMED", Place::at({0.5f, 0}, {0, 18}, {width, 34}), TextRole::Caption,
             {1, 1, 1, 1}, true);
        cell.claimedMark = &claimed->gameObject();
        // More transparent than the claimed cover, so the reward of a locked day can still be read
        // through it.
        Image* lock = shape(c, "Locked", Place::fill(), {0.03f, 0.04f, 0.07f, 0.55f}, 20);
        cell.lock = &lock->gameObject();
        // Pushed in day order, which refresh relies on when it takes cells[i] as day i + 1. The
        // cell is copied in, so its references must be set before this line.
        calendar->cells.push_back(cell);
    }

    // Left blank here; refresh writes the text when the panel opens.
    calendar->countdownText =
        text(p, "Countdown", "", Place::at({0.5f, 0}, {0, 136}, {900, 46}), TextRole::Heading, style.text, true);
    engine::Button* claim = ui::createButton(p, "Claim", "CLAIM", Place::at({0.5f, 0}, {0, 26}, {380, 100}));
    claim->gameObject().getComponent<Image>()->color = kGreen;
    // The result can be ignored: ClaimPrize checks for itself whether a claim is due, reports a
    // failure on the console and refreshes the panel.
    claim->onClick.addListener([calendar] { calendar->ClaimPrize(); });
    calendar->claimButton = claim;
    // Starts hidden; Open switches this object on.
    root->setActive(false);
    return calendar;
}

TimedRewards* buildChest(Transform& canvas, const RewardSettings& settings) {
    const ui::Style& style = ui::Style::standard();
    GameObject* holder = nullptr;
    GameObject* root = nullptr;
    Image* panel = dialog(canvas, "TimedRewardsPanel", {760, 620}, "FREE CHEST", &holder, &root);
    Transform& p = panel->transform();
    auto* chest = holder->addComponent<TimedRewards>();
    chest->settings = settings;
    chest->panel = root;
    closeButton(p)->onClick.addListener([chest] { chest->Close(); });

    GameObject* art = ui::createRect(p, "Chest", Place::at({0.5f, 0.5f}, {0, 52}, {360, 260}));
    Transform& a = art->transform();
    // Everything that belongs to the open state hangs under one object, so refresh can swap it
    // with "Shut" as a whole. It is made before the body, so the glow lies behind the chest.
    GameObject* open = ui::createRect(a, "Open", Place::fill());
    shape(open->transform(), "Glow", Place::center({340, 220}, {0, 10}), {1.0f, 0.85f, 0.3f, 0.35f}, 110);
    shape(open->transform(), "Shine", Place::center({220, 150}, {0, 20}), {1.0f, 0.9f, 0.45f, 0.55f}, 75);
    // The raised lid's lower edge is at 68 and the body's top at 35, which leaves a gap of 33
    // where the glow shows through.
    Image* raised = shape(open->transform(), "Lid", Place::center({300, 64}, {0, 100}), kDarkWood, 22);
    shape(raised->transform(), "Band", Place::center({300, 16}, {0, -8}), kGold, 6);
    Image* body = shape(a, "Body", Place::center({280, 150}, {0, -40}), kWood, 18);
    shape(body->transform(), "Band", Place::center({280, 22}, {0, 30}), kGold, 6);
    shape(body->transform(), "Lock", Place::center({48, 58}, {0, 30}), kDeepGold, 10);
    GameObject* shut = ui::createRect(a, "Shut", Place::fill());
    // Reaches from 27 to 97, so it covers the top 8 of the body and the chest looks closed.
    Image* lid = shape(shut->transform(), "Lid", Place::center({300, 70}, {0, 62}), kDarkWood, 22);
    shape(lid->transform(), "Band", Place::center({300, 16}, {0, -14}), kGold, 6);
    // The group, not the lid image inside it, goes to the component. Refresh shows exactly one of
    // the two groups at a time.
    chest->lid = shut;
    chest->openLid = open;

    // One label for two uses: the record on offer while the chest is ready, the last prize while
    // it is shut.
    chest->rewardText =
        text(p, "Reward", "", Place::at({0.5f, 0}, {0, 188}, {640, 50}), TextRole::Heading, kGold, true);
    chest->countdownText =
        text(p, "Countdown", "", Place::at({0.5f, 0}, {0, 138}, {640, 44}), TextRole::Heading, style.text, true);
    engine::Button* claim = ui::createButton(p, "Open", "OPEN", Place::at({0.5f, 0}, {0, 30}, {340, 100}));
    claim->gameObject().getComponent<Image>()->color = kGreen;
    claim->onClick.addListener([chest] { chest->ClaimPrize(); });
    chest->claimButton = claim;
    root->setActive(false);
    return chest;
}

}  // namespace

// Both dialogs come back hidden. The pointers are plain references to components on the canvas's
// objects, so they are valid only as long as those objects exist.
RewardPanels buildRewardPanels(engine::Transform& canvas, const RewardSettings& settings) {
    RewardPanels panels;
    panels.daily = buildCalendar(canvas, settings);
    panels.timed = buildChest(canvas, settings);
    return panels;
}

}  // namespace sdk
