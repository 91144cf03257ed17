// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the daily-reward timer package a phone build links: a seven-day reward calendar and a
// timed reward (a chest that opens again after a number of hours), their panels, and a static event
// for each claim. The game pays what a claim is worth; the package only decides when a claim is
// possible, keeps its own history and says what was claimed.
//
// Its keys in the preferences store (the game never reads or writes them):
//   "LastReward"        int     the day (1..7) claimed last
//   "LastRewardTime"    string  when, as ISO 8601 round-trip text ("2024-03-05T14:07:09.1234567+01:00")
//   "TimedRewardsTime"  string  when the chest was opened last, the same way
//
// The calendar's rules:
// - One claim per local calendar day: a claim is possible when no claim was made yet, or when today's
//   local date is later than the date of the last claim. The next claim opens at the first moment of
//   the local day after the last claim (midnight, whatever summer time does); the panel counts down to
//   it.
// - The day claimed is one more than the last (1 for the first claim). A streak survives one missed
//   day (last claim the day before yesterday: the next day follows on); after two or more missed
//   days it starts again at day 1. After day 7 the calendar starts again at day 1.
// - A clock moved backwards (a "LastRewardTime" later than now) never allows another claim: the
//   next one opens on the day after the recorded claim, as the clock then tells it.
// - A "LastRewardTime" that cannot be read, or a "LastReward" outside 1..7, restarts the calendar at
//   day 1, with a console warning (once per broken value).
// - A claim writes both keys and raises the claim event inside one preferences transaction, so what
//   the event's handlers write (the game's payout) and the claim itself are saved together or not at
//   all; a claim that could not be saved says so on the console and leaves the day claimable.
//
// The timed reward's rules: the chest is ready when it was never opened, or when `intervalHours`
// have passed since it was opened last; a time in the future keeps it shut until that time plus the
// interval (no extra chests by turning the clock back). Opening it raises the timed claim event with
// the index of the record on offer: the records take turns, one per interval of the calendar clock.
//
// All time comes from the engine's calendar clock (engine::WallClock), so tests and the developer
// option `--clock-offset` move days. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/preferences.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "sdk/daily_rewards/calendar.h"

namespace engine {
class Button;
class Image;
class Text;
}

namespace sdk {

// A static multicast event: handlers run in the order they subscribed.
template <class... Args>
class ClaimEvent {
public:
    using Handler = std::function<void(Args...)>;
    int subscribe(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void raise(Args... args) const {
        const auto current = handlers_;  // handlers may unsubscribe while called
        for (const auto& [id, handler] : current) handler(args...);
    }
    size_t handlerCount() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

// A reward record: what a day or a chest gives, in words.
struct RewardRecord {
    std::string unit;
    int reward = 0;
};

// The records and the chest's interval, from assets/settings/daily_rewards.json.
struct RewardSettings {
    std::vector<RewardRecord> daily;  // day 1 first; exactly seven
    std::vector<RewardRecord> timed;  // at least one
    double intervalHours = 4;

    // A missing file or a bad value is a console error and keeps the defaults for what could not be read.
    static RewardSettings load(const std::filesystem::path& assetsFolder);
    static RewardSettings defaults();
};

class DailyRewards : public engine::Component {
public:
    static inline constexpr int kDays = 7;
    static inline DailyRewards* instance = nullptr;
    // Raised once per claim with the claimed day.
    static inline ClaimEvent<int> onClaimPrize;

    RewardSettings settings = RewardSettings::defaults();

    // The calendar now, and at any moment for a given store.
    CalendarState state() const;
    static CalendarState stateAt(const engine::Preferences& prefs, engine::SystemTime now);
    bool canClaim() const { return state().claimable; }
    // Claims today's reward; false when none is due or the claim could not be saved.
    bool ClaimPrize();
    // The record of a day (1..7); an empty record for any other day.
    RewardRecord GetReward(int day) const;

    // The panel: shown by the game (a menu button, or by itself once a day).
    void Open();
    void Close();
    bool isOpen() const;
    // The panel's widgets (built by buildDailyRewardsPanel).
    engine::Ref<engine::GameObject> panel;
    struct DayCell {
        engine::Ref<engine::Image> card;
        engine::Ref<engine::GameObject> claimedMark;
        engine::Ref<engine::GameObject> todayGlow;
        engine::Ref<engine::GameObject> lock;
        engine::Ref<engine::Text> amount;
    };
    std::vector<DayCell> cells;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> countdownText;
    // Texts the game may put in its own language; "{}" stands for the time left ("05:12:33").
    std::string nextRewardFormat = "Next reward in {}";
    std::string readyText = "Your reward is ready!";

    const char* typeName() const override { return "DailyRewards"; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void refresh();
};

class TimedRewards : public engine::Component {
public:
    static inline TimedRewards* instance = nullptr;
    // Raised once per opened chest with the index of the record it gave.
    static inline ClaimEvent<int> onClaimPrize;

    RewardSettings settings = RewardSettings::defaults();

    bool isReady() const;
    // When the chest opens again (now when it is ready).
    engine::SystemTime readyAt() const;
    // The index of the record on offer now.
    int rewardIndex() const;
    // Opens the chest; false when it is shut or the claim could not be saved.
    bool ClaimPrize();
    RewardRecord GetReward(int index) const;

    void Open();
    void Close();
    bool isOpen() const;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> lid;      // the shut lid, on show while the chest is shut
    engine::Ref<engine::GameObject> openLid;  // the lifted lid and the glow, while it is ready
    std::string opensInFormat = "Opens in {}";
    std::string readyText = "Ready to open!";
    std::string foundFormat = "You found {}!";
    // How a record reads on the panel ("5 Stars" unless the game words it otherwise).
    std::function<std::string(const RewardRecord&)> describe;
    // What the last opening gave, shown on the panel ("" before any).
    std::string lastPrize;

    const char* typeName() const override { return "TimedRewards"; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void refresh();
};

// "05:12:33" (hours may pass 99: "123:00:00"); a moment already passed is "00:00:00".
std::string countdownText(engine::SystemTime from, engine::SystemTime to);

// The two panels on a canvas: objects "DailyRewardsPanel" and "TimedRewardsPanel" carrying the
// components, each with a "Dialog" child (a panel over a dimmed backdrop) hidden until opened, e.g.
// "Canvas/DailyRewardsPanel/Dialog/Panel/Claim" and ".../TimedRewardsPanel/Dialog/Panel/Open".
struct RewardPanels {
    DailyRewards* daily = nullptr;
    TimedRewards* timed = nullptr;
};
RewardPanels buildRewardPanels(engine::Transform& canvas, const RewardSettings& settings);

}  // namespace sdk
