// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The calendar clock: the local calendar through summer time, and the round-trip date-time text.
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include "tests/support/time_zone.h"

namespace {

using namespace std::chrono;
using engine::SystemTime;
using skyway::test::TimeZone;

// A UTC moment.
SystemTime utc(int y, int mo, int d, int h, int mi, int s) {
    // Built on sys_days, so the time zone a test sets has no influence on the expected moments.
    return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

TEST(WallClockTest, RoundTripTextCarriesTheLocalOffsetAndSevenDecimals) {
    TimeZone zone(skyway::test::kCentralEurope);
    const SystemTime winter = utc(2024, 3, 5, 13, 7, 9) + nanoseconds(123456789);
    EXPECT_EQ(engine::formatRoundTrip(winter), "2024-03-05T14:07:09.1234567+01:00");
    // The text holds steps of 100 ns and the rest is cut, not rounded: 123456789 ns is written as
    // .1234567, so reading it back loses 89 ns.
    EXPECT_EQ(engine::parseRoundTrip("2024-03-05T14:07:09.1234567+01:00"), winter - nanoseconds(89));
    const SystemTime summer = utc(2024, 7, 1, 22, 30, 0);
    // 22:30 UTC plus two hours is 00:30 on the next day, so the date moves along with the hour.
    EXPECT_EQ(engine::formatRoundTrip(summer), "2024-07-02T00:30:00.0000000+02:00");
    EXPECT_EQ(engine::parseRoundTrip(engine::formatRoundTrip(summer)), summer);
    EXPECT_EQ(engine::formatForPeople(summer), "2024-07-02 00:30:00");

    // On 5 March this zone is still on winter time, as its rule starts summer time on the second
    // Sunday of March: 13:07 UTC becomes 08:07.
    TimeZone west("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(engine::formatRoundTrip(winter), "2024-03-05T08:07:09.1234567-05:00");
}

TEST(WallClockTest, RoundTripTextIsReadInItsOtherFormsAndRefusedWhenBroken) {
    TimeZone zone(skyway::test::kCentralEurope);
    const SystemTime at = utc(2024, 3, 5, 13, 7, 9);
    EXPECT_EQ(engine::parseRoundTrip("2024-03-05T13:07:09Z"), at);
    EXPECT_EQ(engine::parseRoundTrip("2024-03-05T13:07:09.5Z"), at + milliseconds(500));
    EXPECT_EQ(engine::parseRoundTrip("2024-03-05T14:07:09"), at) << "no offset: local time";
    // A negative offset is added to reach UTC: 08:37 + 4:30 = 13:07.
    EXPECT_EQ(engine::parseRoundTrip("2024-03-05T08:37:09-04:30"), at);
    EXPECT_EQ(engine::parseRoundTrip("2024-02-29T00:00:00Z"), utc(2024, 2, 29, 0, 0, 0));

    // Years 1 and 9999 are well-formed dates, but a 64-bit count of nanoseconds reaches only from
    // about 1677 to 2262. The last entry begins with a full-width digit, which must not pass as a
    // plain one.
    for (const char* broken : {"", "garbage", "2024-03-05", "2024-03-05 14:07:09", "2024-03-05T14:07",
                               "2023-02-29T00:00:00Z", "2024-04-31T00:00:00Z", "2024-13-01T00:00:00Z",
                               "2024-03-05T24:00:00Z", "2024-03-05T14:60:00Z", "2024-03-05T14:07:09.Z",
                               "2024-03-05T14:07:09.12345678Z", "2024-03-05T14:07:09+1:00",
                               "2024-03-05T14:07:09+15:00", "2024-03-05T14:07:09Zjunk", "9999-12-31T23:59:59Z",
                               "0001-01-01T00:00:00Z", "-024-03-05T14:07:09Z", "２024-03-05T14:07:09Z"}) {
        EXPECT_EQ(engine::parseRoundTrip(broken), std::nullopt) << '"' << broken << '"';
    }
}

TEST(WallClockTest, LocalDaysCountCalendarDatesThroughSummerTime) {
    TimeZone zone(skyway::test::kCentralEurope);
    // 31 March 2024 has 23 hours, 27 October 25.
    const SystemTime beforeSpring = utc(2024, 3, 30, 22, 30, 0);  // 23:30 on the 30th
    const SystemTime afterSpring = utc(2024, 3, 31, 21, 30, 0);   // 23:30 on the 31st
    // The two moments are only 23 hours apart, so dividing the elapsed time by 24 hours would give
    // 0 days instead of 1.
    EXPECT_EQ(engine::localDayNumber(afterSpring) - engine::localDayNumber(beforeSpring), 1);
    EXPECT_EQ(engine::startOfNextLocalDay(beforeSpring), utc(2024, 3, 30, 23, 0, 0));
    // It is 01:30 local time, before the clocks go forward; the next midnight already has the +2
    // offset and so falls at 22:00 UTC.
    EXPECT_EQ(engine::startOfNextLocalDay(utc(2024, 3, 31, 0, 30, 0)), utc(2024, 3, 31, 22, 0, 0));
    // It is 02:30 in summer time, and the next midnight comes after the change back to +1, at
    // 23:00 UTC.
    EXPECT_EQ(engine::startOfNextLocalDay(utc(2024, 10, 27, 0, 30, 0)), utc(2024, 10, 27, 23, 0, 0));
    // A month and a year end roll over.
    EXPECT_EQ(engine::startOfNextLocalDay(utc(2024, 12, 31, 12, 0, 0)), utc(2024, 12, 31, 23, 0, 0));
    // Day 32 of January carries over to 1 February, and 20:00 local is 19:00 UTC.
    EXPECT_EQ(engine::fromLocal(2024, 1, 32, 20, 0, 0), utc(2024, 2, 1, 19, 0, 0));
    const engine::LocalTime local = engine::toLocal(utc(2024, 12, 31, 23, 30, 0));
    EXPECT_EQ(local.year, 2025);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.hour, 0);
    EXPECT_EQ(local.utcOffsetSeconds, 3600);
}

TEST(WallClockTest, APinnedClockMovesOnlyWhenToldAndTheOffsetShiftsIt) {
    engine::WallClock clock;
    const auto before = system_clock::now();
    EXPECT_GE(clock.now(), before);
    clock.setOffset(hours(24));
    EXPECT_GE(clock.now(), before + hours(24));
    // With no pinned moment, advance() adds to the offset: 24 + 1 = 25 hours.
    clock.advance(hours(1));
    EXPECT_EQ(clock.offset(), hours(25));

    const SystemTime at = utc(2024, 3, 5, 13, 0, 0);
    clock.pin(at);
    // Pinning replaces the running time but keeps the offset, which is still added on top.
    EXPECT_EQ(clock.now(), at + hours(25));
    // While pinned, advance() moves the pinned moment itself, backwards here, and leaves the
    // offset at 25 hours.
    clock.advance(seconds(-30));
    EXPECT_EQ(clock.now(), at + hours(25) - seconds(30));
    EXPECT_EQ(clock.offset(), hours(25));
}

}  // namespace
