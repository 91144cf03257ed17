// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the cross-promotion components share: their settings (assets/settings/promo.json), the
// checked requests they download with, and the one way they open a store link.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/web_request.h"

namespace skyway {

struct PromoSettings {
    // The links document and the strip's pictures (JsonParsing), in game order.
    std::string linksUrl;
    std::vector<std::string> iconUrls;
    // The store links of games 1 to 5 the strip opens until (and unless) the links document says
    // otherwise.
    std::vector<std::string> links;
    // The banner's document and its two pictures (ChartboostManager).
    std::string bannerUrl;
    std::string bannerImageUrl;
    std::string bannerSecondImageUrl;
    // Every request ends after this long.
    double requestTimeoutSeconds = 10;

    // Reads settings/promo.json of the assets (or the file given by `overrideFile`); missing values
    // are empty, bad ones a console error.
    static PromoSettings load(const std::filesystem::path& assetsFolder);
    // The same from a settings document; `source` names it in messages.
    static PromoSettings fromJson(const nlohmann::json& json, const std::string& source);
    // Developers: read the settings from this file instead (a test server's addresses).
    static inline std::filesystem::path overrideFile;
    // True when nothing at all is to be downloaded.
    bool nothingToFetch() const;
};

// Limits of everything downloaded for the cross-promotion: small documents, and pictures that are
// PNG or JPEG files of at most 2 MB and 2048 pixels a side (the size read from the file's header
// before anything is decoded).
inline constexpr size_t kPromoDocumentBytes = 64 * 1024;
inline constexpr size_t kPromoPictureBytes = 2u << 20;
inline constexpr int kPromoPictureSide = 2048;

engine::WebRequest promoDocumentRequest(const std::string& url, double timeoutSeconds);
engine::WebRequest promoPictureRequest(const std::string& url, double timeoutSeconds);

// Whether the platform reports any network.
bool networkReachable();

// Opens a store link through the platform when it is an https: or market: address; anything else
// is refused with a console line. An empty link does nothing.
void openStoreLink(const std::string& link);

}  // namespace skyway
