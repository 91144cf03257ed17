// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ads/ad_services.h"

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "sdk/ads/ad_video_overlay.h"
#include "engine/platform/json_reader.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/ads/show_ads_controller.h"
#include "src/ads/show_ads_flag_server_download.h"

namespace skyway {

namespace {

// The host of an address ("https://host:port/path" → "host"; "[::1]" → "::1").
std::string hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    // A bracketed IPv6 host has to be taken before the general search, which would stop at its
    // first colon. For "[::1]:8080" the closing bracket is at 4, so three characters from 1 give
    // "::1"; with no closing bracket the host is empty.
    if (from < url.size() && url[from] == '[') {
        const size_t close = url.find(']', from);
        return close == std::string::npos ? std::string() : url.substr(from + 1, close - from - 1);
    }
    const size_t to = url.find_first_of(":/?#", from);
    return url.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

bool onThisMachine(const std::string& host) {
    // Given position 0, rfind can match only at the very start, so this is a prefix test and does
    // not search the rest of the host.
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

// Each read passes the field's present value as its fallback, so the defaults in the struct are
// the only copy of them. Both early returns hand back those defaults untouched.
AdsSettings AdsSettings::load(const std::filesystem::path& assetsFolder) {
    AdsSettings s;
    const engine::JsonReader reader("settings/ads.json", engine::JsonReader::Policy::KeepDefault);
    const auto document = reader.parseFile(assetsFolder / "settings/ads.json");
    if (!document) return s;
    const engine::JsonValue json = reader.root(*document);
    if (!json.isObject()) {
        json.fail("must be a JSON object; using no settings from it");
        return s;
    }
    s.configUrl = json["configUrl"].asString(s.configUrl, 2048);
    s.requestTimeoutSeconds = json["requestTimeoutSeconds"].asDouble(s.requestTimeoutSeconds, 0.1, 300);
    // The bounds are in bytes: 1024 is 1 KiB and 64 << 20 is 67108864, or 64 MiB. The default of 2
    // MiB lies between them.
    s.maxDocumentBytes = static_cast<size_t>(
        json["maxDocumentBytes"].asInt64(static_cast<long long>(s.maxDocumentBytes), 1024, 64 << 20));
    s.mediationSdkKey = json["mediationSdkKey"].asString(s.mediationSdkKey, 1024);
    s.rewardedAdUnitId = json["rewardedAdUnitId"].asString(s.rewardedAdUnitId, 1024);
    s.showRewardedAdsFlag = json["showRewardedAdsFlag"].asBool(s.showRewardedAdsFlag);
    s.mediationStandIn = sdk::AdMediationSettings::fromJson(json["mediationStandIn"]);
    return s;
}

void buildAdServices(engine::Scene& scene, const AdsSettings& settings) {
    // Comes before the adapter is created, because the adapter's start() initializes this same
    // shared SDK.
    sdk::AdMediation::shared().configure(settings.mediationStandIn);

    auto* dispatcher = scene.createObject("ShowAdsController")->addComponent<ShowAdsController>();
    dispatcher->keepAcrossScenes = true;
    dispatcher->showRewardedAdsFlag = settings.showRewardedAdsFlag;

    auto* configuration = scene.createObject("ShowAdsFlag_ServerDownload")->addComponent<ShowAdsFlag_ServerDownload>();
    configuration->keepAcrossScenes = true;
    configuration->serverUrlForLinks = settings.configUrl;
    // Tests and headless runs stay on this machine: a public configuration server is not asked
    // (the ads keep their built-in flags, as when the server cannot be reached).
    const std::string host = hostOf(settings.configUrl);
    // An empty address is left out of this test: its host would be empty too, which does not count
    // as this machine, and the log would report a refusal of nothing. The message names the host
    // alone, not the full address.
    if (engine::Engine::current().options().thisMachineOnly && !settings.configUrl.empty() && !onThisMachine(host)) {
        engine::Console::info("Ad configuration: this run stays on this machine; " + host + " is not asked");
        configuration->serverUrlForLinks.clear();
    }
    configuration->requestTimeoutSeconds = settings.requestTimeoutSeconds;
    configuration->maxDocumentBytes = settings.maxDocumentBytes;

    auto* adapter = scene.createObject("ApplovinAdsController")->addComponent<ApplovinAdsController>();
    adapter->keepAcrossScenes = true;
    // These are set after the component is added, so its awake() cannot rely on them. The key must
    // be in place before start() runs, which passes it to the SDK.
    adapter->mediationSdkKey = settings.mediationSdkKey;
    adapter->RewardedAdUnitId = settings.rewardedAdUnitId;

    // On screen a video is the stand-in's overlay; headless, the SDK plays it out by itself.
    if (engine::Engine::current().renderer().drawsPixels()) {
        scene.createObject("AdVideoOverlay")->addComponent<sdk::AdVideoOverlay>();
    }
}

}  // namespace skyway
