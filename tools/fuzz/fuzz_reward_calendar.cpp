// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the daily-reward calendar's stored keys: any text may sit under
// "LastRewardTime" and any number under "LastReward" (an edited save, a broken clock). The rules must
// never crash and always land on a day of the week; a refusal always says why.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/daily_rewards/calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    std::int32_t lastReward = 0;
    std::uint64_t nowSeconds = 0;
    std::memcpy(&lastReward, data, 4);
    std::memcpy(&nowSeconds, data + 4, 8);
    // Moments from 1900 to 2200, as the clock could stand.
    const long long since1970 = static_cast<long long>(nowSeconds % (300ULL * 365 * 86400)) - 70LL * 365 * 86400;
    const engine::SystemTime now{std::chrono::seconds(since1970)};
    const std::string text(reinterpret_cast<const char*>(data + 12), size - 12);
    std::string problem;
    const sdk::CalendarState s = sdk::calendarStateAt(text, lastReward, now, &problem);
    if (s.dayToClaim < 1 || s.dayToClaim > sdk::kCalendarDays) __builtin_trap();
    if (s.claimedInStreak < 0 || s.claimedInStreak > sdk::kCalendarDays) __builtin_trap();
    // A claim not possible now becomes possible later, never in the past.
    if (!s.claimable && !(now < s.nextClaimAt)) __builtin_trap();
    if (s.claimable && s.claimedInStreak != s.dayToClaim - 1) __builtin_trap();
    // A value that restarts the calendar restarts it.
    if (!problem.empty() && !(s.claimable && s.dayToClaim == 1)) __builtin_trap();
    return 0;
}
