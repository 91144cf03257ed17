// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The ad services' settings (settings/ads.json): never crash, and every value kept is within its range.
#include "src/ads/ad_services.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    fuzz::writeFile("assets/settings/ads.json", fuzz::text(data, size));
    const skyway::AdsSettings s = skyway::AdsSettings::load(fuzz::scratch() / "assets");
    fuzz::check(s.requestTimeoutSeconds >= 0.1 && s.requestTimeoutSeconds <= 300);
    fuzz::check(s.maxDocumentBytes >= 1024 && s.maxDocumentBytes <= (64u << 20));
    const auto& m = s.mediationStandIn;
    fuzz::check(m.fillRate >= 0 && m.fillRate <= 1 && m.videoSeconds >= 0 && m.videoSeconds <= 3600);
    fuzz::check(!m.loadErrorCodes.empty() && m.loadErrorCodes.size() <= 64);
    return 0;
}
