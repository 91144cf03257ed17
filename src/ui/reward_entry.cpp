// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/reward_entry.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"

namespace skyway {

namespace {
// Runs the menu's daily calendar and chest buttons with their badges, and animates the coin label
// after a daily payout. A claim event sets a flag; the next late update compares the balance with
// the one seen a frame earlier and, if it rose, hands both numbers to the counter, which rewrites
// the label over the following frames. Without a database the balance reads as 0.
int balance() { return DatabaseManager::instance ? DatabaseManager::instance->coins : 0; }
}  // namespace

// ---- CoinCountUp ----

void CoinCountUp::countFrom(int from, int to) {
    // A balance that stays or falls starts no count, and one already running goes on.
    if (to <= from || !label) return;
    from_ = from;
    to_ = to;
    elapsed_ = 0;
    counting_ = true;
    write(from);
    playOneShot(&SoundManager::coinsCounting);
}

void CoinCountUp::write(int value) {
    written_ = std::to_string(value);
    if (label) label->text = written_;
}

void CoinCountUp::lateUpdate() {
    if (!counting_) return;
    // `written_` holds the last text this count wrote, so a different text means another writer.
    if (!label || label->text != written_) {  // someone else wrote the label: their value stands
        counting_ = false;
        return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    // The 0.01 floor keeps a zero `seconds` from dividing by zero.
    const float t = std::clamp(elapsed_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
    // Fast at first, slowing to the end: from 100 to 300, half the time gives 1 - 0.25 = 0.75, so
    // the label reads 250.
    const float eased = 1 - (1 - t) * (1 - t);
    write(from_ + static_cast<int>(std::lround(static_cast<double>(to_ - from_) * eased)));
    if (t >= 1) counting_ = false;
}

// ---- RewardEntry ----

void RewardEntry::onEnable() {
    subscription_ = sdk::DailyRewards::onClaimPrize.subscribe([this](int) { claimed_ = true; });
}

void RewardEntry::onDisable() { sdk::DailyRewards::onClaimPrize.unsubscribe(subscription_); }

void RewardEntry::OpenCalendar() {
    if (calendar) calendar->Open();
}

void RewardEntry::OpenChest() {
    if (chest) chest->Open();
}

void RewardEntry::update() {
    const bool claimable = calendar && calendar->canClaim();
    if (calendarBadge) calendarBadge->setActive(claimable);
    if (chest) {
        const bool ready = chest->isReady();
        if (chestBadge) chestBadge->setActive(ready);
        if (chestCaption)
            chestCaption->text =
                ready ? readyText : sdk::countdownText(engine::Engine::current().wallClock().now(), chest->readyAt());
    }
    // Once a day, on the first visit of the menu with a claim ready.
    const bool menuInView = mainPanel && mainPanel->activeInHierarchy() && !(policyPanel && policyPanel->activeInHierarchy());
    // `claimable` can be true only with a calendar set, so the pointer needs no check here.
    if (claimable && menuInView && !calendar->isOpen()) {
        const long today = engine::localDayNumber(engine::Engine::current().wallClock().now());
        if (autoOpenedOnDay != today) {
            autoOpenedOnDay = today;
            calendar->Open();
        }
    }
}

void RewardEntry::lateUpdate() {
    const int coins = balance();
    // A daily payout counts the label up from the balance before it.
    if (claimed_ && coinCounter && coinsSeen_ >= 0 && coins > coinsSeen_) coinCounter->countFrom(coinsSeen_, coins);
    // Cleared even when no count started, so later coins from another source don't animate as a
    // payout.
    claimed_ = false;
    coinsSeen_ = coins;
}

}  // namespace skyway
