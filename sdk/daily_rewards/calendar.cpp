// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/daily_rewards/calendar.h"

namespace sdk {

DayState CalendarState::day(int n) const {
    if (n <= claimedInStreak) return DayState::Claimed;
    return claimable && n == dayToClaim ? DayState::Today : DayState::Locked;
}

CalendarState calendarStateAt(std::optional<std::string_view> lastRewardTime, int lastReward, engine::SystemTime now,
                              std::string* problem) {
    CalendarState fresh;
    fresh.claimable = true;
    fresh.dayToClaim = 1;
    if (!lastRewardTime) return fresh;
    const auto last = engine::parseRoundTrip(*lastRewardTime);
    if (!last) {
        if (problem) *problem = "\"LastRewardTime\" is not a date and time (\"" + std::string(*lastRewardTime) + "\")";
        return fresh;
    }
    if (lastReward < 1 || lastReward > kCalendarDays) {
        if (problem) *problem = "\"LastReward\" is " + std::to_string(lastReward) + ", not a day from 1 to 7";
        return fresh;
    }
    const long daysSince = engine::localDayNumber(now) - engine::localDayNumber(*last);
    CalendarState s;
    if (daysSince <= 0) {
        // Claimed today, or the clock stands before the last claim: wait for the day after it.
        s.claimable = false;
        s.claimedInStreak = lastReward;
        s.dayToClaim = lastReward % kCalendarDays + 1;
        s.nextClaimAt = engine::startOfNextLocalDay(*last);
        return s;
    }
    if (daysSince > 2 || lastReward == kCalendarDays) return fresh;  // two days missed, or the week is done
    s.claimable = true;
    s.dayToClaim = lastReward + 1;
    s.claimedInStreak = lastReward;
    return s;
}

}  // namespace sdk
