// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The five interface languages. A language's number is the index into every translation entry.
#include <array>

namespace skyway {

enum class Languages { English = 0, French = 1, Spanish = 2, Italian = 3, German = 4 };

inline constexpr int kLanguageCount = 5;

// The languages' codes, in table order (ISO 639-1, as devices and translation services name them).
inline constexpr std::array<const char*, kLanguageCount> kLanguageCodes = {"en", "fr", "es", "it", "de"};

}  // namespace skyway
