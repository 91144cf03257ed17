// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The translation service's answer: never crashes, and an answer that is not one always says why.
#include "src/localization/localization_helper.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::string error;
    const std::string translation = skyway::translationInAnswer(std::string(fuzz::text(data, size)), error);
    if (!error.empty()) fuzz::check(translation.empty());
    fuzz::check(translation.size() <= size);
    return 0;
}
