// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The languages the player set for the device, most preferred first.
#include <string>
#include <vector>

namespace engine {

// Lower-case language codes without their country ("fr" for fr_CA), most preferred first, each
// once; empty when the system names none. On Linux they come from LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG; on a phone from its language settings.
std::vector<std::string> preferredLanguages();

}  // namespace engine
