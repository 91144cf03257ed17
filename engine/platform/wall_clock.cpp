// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/wall_clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end. 1970-01-01 becomes year
    // 1969: era 4, year of era 369, day of year 306, day of era 135,080; and 4 * 146,097 + 135,080
    // - 719,468 = 0.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted by 399 first to land in the era
    // below.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day within the March-based year, from 0 on 1 March. The factor 153/5 spreads the 30- and
    // 31-day months, five of which make 153 days.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table; parseRoundTrip checks the month before it calls
// this.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `at`; false when they are not all digits.
bool digits(std::string_view text, size_t& at, size_t count, int& out) {
    // `at` moves past the digits only on success, while `out` may hold a partial number after a
    // failure.
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

// The offset applies to a pinned moment as well as to the system's time.
SystemTime WallClock::now() const {
    const SystemTime base = pinned_ ? *pinned_ : std::chrono::system_clock::now();
    return base + offset_;
}

// A pinned clock keeps its offset and moves its moment, so unpinning drops that movement. An
// unpinned clock keeps the movement in its offset.
void WallClock::advance(std::chrono::seconds by) {
    if (pinned_) *pinned_ += by;
    else offset_ += by;
}

LocalTime toLocal(SystemTime moment) {
    // Rounds down, not toward zero, so moments before 1970 work too: -0.25 s is second -1 plus
    // 7,500,000 ticks, and `ticks` is never negative.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
    const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm parts{};
    localtime_r(&t, &parts);
    LocalTime local;
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    local.ticks = static_cast<int>(std::chrono::floor<Ticks>(moment - seconds).count());
    // Holds the offset in force at that moment, summer time included.
    local.utcOffsetSeconds = static_cast<int>(parts.tm_gmtoff);
    local.weekday = parts.tm_wday;
    return local;
}

SystemTime fromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // mktime decides whether summer time applies and brings fields out of range back into range,
    // which startOfNextLocalDay relies on.
    parts.tm_isdst = -1;  // whatever the date says
    const std::time_t t = std::mktime(&parts);
    return SystemTime(std::chrono::seconds(t));
}

// Counts calendar dates instead of dividing elapsed seconds, since a local day may last 23 or 25
// hours.
long localDayNumber(SystemTime moment) {
    const LocalTime local = toLocal(moment);
    return static_cast<long>(daysFromCivil(local.year, static_cast<unsigned>(local.month), static_cast<unsigned>(local.day)));
}

SystemTime startOfNextLocalDay(SystemTime moment) {
    const LocalTime local = toLocal(moment);
    // 31 January asks for day 32, which comes out as 1 February. Adding 24 hours instead would
    // miss midnight on days when the clocks change.
    return fromLocal(local.year, local.month, local.day + 1, 0, 0, 0);
}

std::string formatRoundTrip(SystemTime moment) {
    const LocalTime l = toLocal(moment);
    // The sign is printed separately, so the division works on the absolute value: -12,600 seconds
    // gives 210 minutes and the text "-03:30".
    const int offsetMinutes = std::abs(l.utcOffsetSeconds) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d", l.year, l.month, l.day, l.hour,
                  l.minute, l.second, l.ticks, l.utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60,
                  offsetMinutes % 60);
    return text;
}

std::string formatForPeople(SystemTime moment) {
    const LocalTime l = toLocal(moment);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute,
                  l.second);
    return text;
}

std::optional<SystemTime> parseRoundTrip(std::string_view text) {
    // The reading position, moved on by digits() and expect(); the chain below stops at the first
    // part that doesn't fit.
    size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) ||
        !expect(text, at, '-') || !digits(text, at, 2, day) || !expect(text, at, 'T') ||
        !digits(text, at, 2, hour) || !expect(text, at, ':') || !digits(text, at, 2, minute) ||
        !expect(text, at, ':') || !digits(text, at, 2, second))
        return std::nullopt;
    // The clock counts nanoseconds in 64 bits: years far from now do not fit, and no clock shows them.
    if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    long long ticks = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int count = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // More than seven decimals are refused, not rounded.
            if (++count > 7) return std::nullopt;
            ticks = ticks * 10 + (text[at++] - '0');
        }
        if (count == 0) return std::nullopt;
        // Pads to seven places, so the digits count as 100 ns units: ".5" becomes 5,000,000 ticks.
        for (; count < 7; ++count) ticks *= 10;
    }

    // Stays empty when the text names no offset, which is different from an offset of zero.
    std::optional<int> offsetSeconds;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
        offsetSeconds = 0;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!digits(text, at, 2, oh) || !expect(text, at, ':') || !digits(text, at, 2, om) || oh > 14 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike: "-03:30" gives -(10,800 + 1,800) = -12,600.
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    // Anything left over after the offset makes the whole text invalid.
    if (at != text.size()) return std::nullopt;

    SystemTime whole;
    if (offsetSeconds) {
        const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
        // UTC is local time minus the offset: 14:07 at +01:00 is 13:07 UTC. The process's time
        // zone plays no part on this path.
        whole = SystemTime(std::chrono::seconds(days * 86400 + hour * 3600 + minute * 60 + second - *offsetSeconds));
    } else {
        whole = fromLocal(year, month, day, hour, minute, second);
    }
    // The fraction is added last, one tick being 100 ns.
    return whole + std::chrono::duration_cast<SystemTime::duration>(Ticks(ticks));
}

}  // namespace engine
