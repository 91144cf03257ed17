// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) {
    handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = std::string(fileName) + " couldn't be loaded (" + (why ? why : "no reason given") + ")";
    }
}

// Kept loaded to the end of the process: libraries like libcurl start threads and keep state that
// must not vanish under them.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (!found && error_.empty()) error_ = std::string(name) + " is missing from the library";
    return found;
}

}  // namespace engine
