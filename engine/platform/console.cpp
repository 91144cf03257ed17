// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/console.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {
// Passes each logged line to the terminal, when echo is on, and then to the registered callbacks,
// all under one mutex so lines from different threads do not mix. That mutex also guards the
// callback table, the id counter and the echo flag, while the error count is atomic and is read
// without it. The mutex is not recursive, so a callback must not log, nor add or remove sinks. A
// capture is one such callback, storing copies under a mutex of its own.
std::map<int, Console::Sink>& sinks() {
    static std::map<int, Console::Sink> s;
    return s;
}
int nextSink = 1;
bool echo = true;
std::atomic<int> errors{0};
}  // namespace

// Built on first use, so a global constructor in another source file can already log.
std::mutex& Console::mutex() {
    static std::mutex m;
    return m;
}

void Console::write(LogLevel level, std::string_view text) {
    // The copy also supplies the terminating zero that "%s" needs, which a string_view does not
    // promise.
    LogLine line{level, std::string(text)};
    std::lock_guard lock(mutex());
    if (level == LogLevel::Error) ++errors;
    if (echo) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        std::fprintf(out, "%s%s\n", prefix, line.text.c_str());
        std::fflush(out);
    }
    for (auto& [id, sink] : sinks()) sink(line);
}

int Console::addSink(Sink sink) {
    std::lock_guard lock(mutex());
    // Ids are not reused, so removing an old id twice cannot detach a newer sink.
    int id = nextSink++;
    sinks().emplace(id, std::move(sink));
    return id;
}

void Console::removeSink(int id) {
    std::lock_guard lock(mutex());
    sinks().erase(id);
}

void Console::setEcho(bool on) {
    std::lock_guard lock(mutex());
    echo = on;
}

int Console::errorCount() { return errors.load(); }

ConsoleCapture::ConsoleCapture() {
    sink_ = Console::addSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

// removeSink waits for a write in progress, so the callback cannot run once the members are being
// destroyed.
ConsoleCapture::~ConsoleCapture() { Console::removeSink(sink_); }

std::vector<LogLine> ConsoleCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ConsoleCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

int ConsoleCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
