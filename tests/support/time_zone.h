// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Runs a test in a given local time zone (a POSIX TZ rule), restoring the previous one after.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace skyway::test {

// Central European time: UTC+1, summer time UTC+2 from the last Sunday of March (02:00 → 03:00) to
// the last Sunday of October (03:00 → 02:00).
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class TimeZone {
public:
    explicit TimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace skyway::test
