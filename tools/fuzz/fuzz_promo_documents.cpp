// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the cross-promotion's downloaded documents (the links and the banner): any
// body may come from the server. Reading must never crash; a refusal always says why, and links
// are never longer than the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/promo/promo_documents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto links = skyway::readLinksDocument(body, "links", error)) {
        for (const auto& link : *links)
            if (link.size() > 2048) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    error.clear();
    if (const auto banner = skyway::readBannerDocument(body, "banner", error)) {
        if (banner->gameUrl1.size() > 2048 || banner->gameUrl2.size() > 2048 || banner->firstGameBundleId.size() > 256)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
