// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The ad services' settings (settings/ads.json) and the persistent objects that carry them: the ad
// dispatcher, the remote ad configuration and the mediation adapter, all kept across scenes. The
// consent question belongs to the menu scene, whose panel it shows.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/scene/world.h"
#include "sdk/ads/ad_mediation.h"

namespace skyway {

struct AdsSettings {
    // Address prefix of the remote ad configuration; the Unix time is appended.
    std::string configUrl;
    double requestTimeoutSeconds = 15;
    size_t maxDocumentBytes = 2u << 20;
    // Issued by the mediation service and supplied with the build; never logged.
    std::string mediationSdkKey;
    std::string rewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    // The dispatcher's rewarded switch until (or unless) the remote configuration says otherwise.
    bool showRewardedAdsFlag = true;
    // How the stand-in mediation SDK behaves in this build.
    sdk::AdMediationSettings mediationStandIn;

    // Reads settings/ads.json of the assets folder; a missing file or a key of the wrong type is a
    // console error and leaves the defaults above.
    static AdsSettings load(const std::filesystem::path& assetsFolder);
};

// Creates the persistent ad objects in `scene` and sets the stand-in SDK's behaviour; when the game
// draws pixels, also the overlay that shows the stand-in's videos.
void buildAdServices(engine::Scene& scene, const AdsSettings& settings);

}  // namespace skyway
