// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A system library opened at run time, the first time the game needs it, instead of at start-up: a
// run that never sends a web request or plays a sound (every headless run, every developer
// command) then never loads libcurl or SDL_mixer and the dozens of libraries they bring along,
// which otherwise take most of a short run's time.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the library by its file name ("libcurl.so.4"), found the way the system finds any.
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // True when the library and every symbol asked of it were found.
    bool ok() const { return handle_ && error_.empty(); }
    // What went wrong, for the console; empty when nothing did.
    const std::string& error() const { return error_; }

    // Sets `function` to the library's `name`; on failure leaves it null and records the error.
    template <class F>
    void bind(F*& function, const char* name) {
        function = reinterpret_cast<F*>(address(name));
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
