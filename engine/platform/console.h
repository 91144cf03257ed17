// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The engine console: every info, warning and error line the game writes goes through here.
// Lines go to stdout/stderr and to any attached sinks (tests attach one to read what was logged).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Console {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Sinks are called under the console's lock, from whichever thread logged.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Echo to the terminal (on by default; tests and quiet tools switch it off).
    static void setEcho(bool echo);
    static int errorCount();

private:
    static std::mutex& mutex();
};

// Collects every line logged while it lives; used by tests and by the headless summary.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(std::string_view text) const;  // any line containing `text`
    int count(std::string_view text) const;       // lines equal to `text`
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
