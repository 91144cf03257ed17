// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The two documents the cross-promotion downloads, read with the checked JSON reader: a body that
// is not a JSON object, or a known key that is not a string (or longer than 2048 bytes), refuses the
// whole document with the reason in `error`. Unknown keys are ignored; a missing one reads as empty.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skyway {

// The links document: "Gameurl1" … "Gameurl4".
std::optional<std::array<std::string, 4>> readLinksDocument(std::string_view body, const std::string& source,
                                                             std::string& error);

struct BannerDocument {
    std::string firstGameBundleId;  // "FirstGameBundleID"
    std::string gameUrl1;           // "Gameurl1"
    std::string gameUrl2;           // "Gameurl2"
};
std::optional<BannerDocument> readBannerDocument(std::string_view body, const std::string& source, std::string& error);

}  // namespace skyway
