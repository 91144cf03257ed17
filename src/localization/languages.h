// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The five interface languages. A language's number is the index into every translation entry.
namespace skyway {

enum class Languages { English = 0, French = 1, Spanish = 2, Italian = 3, German = 4 };

inline constexpr int kLanguageCount = 5;

}  // namespace skyway
