// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The daily-reward calendar's rules (see daily_rewards.h) as one function of what the package keeps
// and the moment: no preferences, no engine, so that any stored text can be tried against it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/wall_clock.h"

namespace sdk {

enum class DayState { Claimed, Today, Locked };

// Where the calendar stands at one moment.
struct CalendarState {
    bool claimable = false;
    int dayToClaim = 1;                // the day a claim now (or the next one) gives, 1..7
    int claimedInStreak = 0;           // days of the current run already claimed (0..7)
    engine::SystemTime nextClaimAt{};  // when not claimable: when the next claim opens
    DayState day(int n) const;         // n = 1..7
};

inline constexpr int kCalendarDays = 7;

// `lastRewardTime` is the stored "LastRewardTime" (none: never claimed), `lastReward` the stored
// "LastReward". A value that restarts the calendar puts its reason in `problem` (the key first).
CalendarState calendarStateAt(std::optional<std::string_view> lastRewardTime, int lastReward, engine::SystemTime now,
                              std::string* problem = nullptr);

}  // namespace sdk
