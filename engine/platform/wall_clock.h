// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The device's calendar clock ("now" as the phone's clock shows it) and the local calendar: what
// daily rewards and scheduled notifications are timed by. Game time (engine/time) is a different
// thing: it stops while paused and never jumps; this clock jumps when the player sets the phone's
// clock, which is why everything timed by it must cope with a clock that moved backwards.
//
// The clock is the system's, moved by a developer offset (`--clock-offset HOURS`); tests pin it to a
// moment and move it by hand. Local time follows the process's time zone (TZ), daylight saving
// time included.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

class WallClock {
public:
    SystemTime now() const;

    // A developer's shift of the whole clock (added to the system's time, or to a pinned moment).
    void setOffset(std::chrono::seconds offset) { offset_ = offset; }
    std::chrono::seconds offset() const { return offset_; }

    // Tests: the clock stands at `moment` (plus the offset) until moved or unpinned.
    void pin(SystemTime moment) { pinned_ = moment; }
    void unpin() { pinned_.reset(); }
    // Moves the clock: a pinned clock's moment, otherwise the offset.
    void advance(std::chrono::seconds by);

private:
    std::optional<SystemTime> pinned_;
    std::chrono::seconds offset_{0};
};

// A moment on the local calendar.
struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int ticks = 0;                        // 100 ns units within the second, 0..9'999'999
    int utcOffsetSeconds = 0;             // local time minus UTC at that moment
    int weekday = 4;                      // 0 Sunday .. 6 Saturday
};

LocalTime toLocal(SystemTime moment);
// The moment a local date and time of day names. Fields out of range roll over (day 32 of a month
// is the first of the next, hour 24 the next midnight); a time that the change to summer time skips
// is taken an hour later.
SystemTime fromLocal(int year, int month, int day, int hour, int minute, int second);
// The local calendar date of `moment` as days since 1970-01-01: two moments are on consecutive local
// days exactly when these differ by one, daylight saving changes or not.
long localDayNumber(SystemTime moment);
// The first moment of the local day after the one `moment` falls on.
SystemTime startOfNextLocalDay(SystemTime moment);

// ISO 8601 date-time text in the round-trip form: local time with seven decimals and the UTC
// offset, "2024-03-05T14:07:09.1234567+01:00".
std::string formatRoundTrip(SystemTime moment);
// Reads the round-trip form back (also with "Z" or no offset at all, the latter read as local
// time; fewer decimals or none). Anything else, impossible dates and years outside 1900..2200
// included, is nullopt.
std::optional<SystemTime> parseRoundTrip(std::string_view text);
// "2024-03-05 14:07:09", local time, for people.
std::string formatForPeople(SystemTime moment);

}  // namespace engine
