// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/locale.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

namespace engine {

// Copies SDL's list into lower-cased strings, keeping its order but dropping repeats and entries
// that name no language, then frees it.
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return codes;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
        // "C" and "POSIX" name no language.
        if (code.empty() || code == "c" || code == "posix") continue;
        // en_US followed by en_GB gives one "en", at the earlier place.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    SDL_free(locales);
    return codes;
}

}  // namespace engine
