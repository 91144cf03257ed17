// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/promo/promo_web.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/services.h"

namespace skyway {

namespace {

// Reads the promotion's settings, prepares limited download requests and opens store links.
// PromoSettings::load picks the file and leaves the reading to fromJson, which takes each field
// through a JsonReader that keeps defaults for bad values. The two request helpers add the byte
// and picture limits to whatever address and time limit they are given. The one piece of shared
// state is the static overrideFile, which has to be set before load to have an effect.
constexpr size_t kMaxAddressBytes = 2048;
constexpr size_t kGames = 5;

std::vector<std::string> readList(const engine::JsonValue& list) {
    std::vector<std::string> out;
    // An absent list is normal and goes unreported, unlike a value of the wrong kind or length.
    if (!list.present()) return out;
    // A list that is too long is dropped whole and not cut: six addresses give an empty list, five
    // are all read.
    if (!list.isArray() || list.size() > kGames) {
        list.fail("must be a list of at most 5 addresses");
        return out;
    }
    // Each entry keeps its position, because the position tells which game it belongs to.
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].asString("", kMaxAddressBytes));
    return out;
}

}  // namespace

PromoSettings PromoSettings::load(const std::filesystem::path& assetsFolder) {
    nlohmann::json json;
    std::string source = "settings/promo.json";
    if (!overrideFile.empty()) {
        source = overrideFile.string();
        json = engine::readSettingsFile(overrideFile.parent_path(), overrideFile.filename().string());
    } else {
        // Here source serves twice: as the path below the assets folder and as the name in
        // messages.
        json = engine::readSettingsFile(assetsFolder, source);
    }
    return fromJson(json, source);
}

PromoSettings PromoSettings::fromJson(const nlohmann::json& json, const std::string& source) {
    engine::JsonReader reader(source, engine::JsonReader::Policy::KeepDefault);
    const engine::JsonValue root = reader.root(json);
    PromoSettings s;
    s.linksUrl = root["linksUrl"].asString("", kMaxAddressBytes);
    s.iconUrls = readList(root["iconUrls"]);
    s.links = readList(root["links"]);
    s.bannerUrl = root["bannerUrl"].asString("", kMaxAddressBytes);
    s.bannerImageUrl = root["bannerImageUrl"].asString("", kMaxAddressBytes);
    s.bannerSecondImageUrl = root["bannerSecondImageUrl"].asString("", kMaxAddressBytes);
    s.requestTimeoutSeconds = root["requestTimeoutSeconds"].asDouble(10, 0.1, 120);
    // Pads the list so that links[0] to links[4] can be indexed unchecked: two configured links
    // leave three empty ones. readList has already ruled out more than five, so nothing is cut
    // off.
    s.links.resize(kGames);
    return s;
}

bool PromoSettings::nothingToFetch() const {
    // all_of is true for an empty list, so having no icon addresses counts the same as having only
    // empty ones.
    const bool noIcons = std::all_of(iconUrls.begin(), iconUrls.end(), [](const std::string& u) { return u.empty(); });
    return linksUrl.empty() && noIcons && bannerUrl.empty();
}

engine::WebRequest promoDocumentRequest(const std::string& url, double timeoutSeconds) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = kPromoDocumentBytes;
    return request;
}

engine::WebRequest promoPictureRequest(const std::string& url, double timeoutSeconds) {
    engine::WebRequest request = engine::WebRequest::GetTexture(url);
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = kPromoPictureBytes;
    request.maxImageSide = kPromoPictureSide;
    request.pngOrJpegOnly = true;
    return request;
}

bool networkReachable() {
    return engine::Engine::current().reachability().current() != engine::Reachability::NotReachable;
}

void openStoreLink(const std::string& link) {
    if (link.empty()) return;
    // Without a colon find gives npos and substr returns the whole link, so the bare word "https"
    // would match the scheme. The separate npos test below refuses it.
    std::string scheme = link.substr(0, link.find(':'));
    // Lower case makes "HTTPS:" match as well. The lambda takes unsigned char because tolower is
    // undefined for negative char values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (link.find(':') == std::string::npos || (scheme != "https" && scheme != "market")) {
        engine::Console::error("Not opening \"" + link + "\": only https: and market: links are opened");
        return;
    }
    engine::Engine::current().urlOpener().open(link);
}

}  // namespace skyway
