// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The remote ad configuration document, as the download hands it over: never crashes; a document
// that can't be cut into entries, or an entry that can't be read, is an error on the console and
// leaves the dispatcher's switches as they were; whatever is applied keeps the formats this game
// never shows switched off.
#include <memory>

#include "engine/engine.h"
#include "src/ads/show_ads_controller.h"
#include "src/ads/show_ads_flag_server_download.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

struct Game {
    Game() {
        fuzz::quiet();
        engine::EngineOptions options;
        options.dataFolder = fuzz::scratch() / "data";
        engine = std::make_unique<engine::Engine>(options);
        auto& scene = engine->world().activeScene();
        dispatcher = scene.createObject("ShowAdsController")->addComponent<skyway::ShowAdsController>();
        config = scene.createObject("ShowAdsFlag_ServerDownload")->addComponent<skyway::ShowAdsFlag_ServerDownload>();
    }
    std::unique_ptr<engine::Engine> engine;
    skyway::ShowAdsController* dispatcher = nullptr;
    skyway::ShowAdsFlag_ServerDownload* config = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    auto& d = *game.dispatcher;
    d.showInterstitialAdsFlag = d.showBannerAdsFlag = d.showCustomNativeAdsFlag = d.showAdmonNativeAdsFlag = true;
    d.showRewardedAdsFlag = d.showRewardedInterstitialAdsFlag = true;
    d.interstitialAdDelayTime = -1;
    d.rewardedAdDelayTime = -1;
    game.config->initialAndFinalIndices.clear();  // one document per run, in the game
    game.config->jsonAdIdsForGames.clear();

    const int errorsBefore = engine::Console::errorCount();
    const bool cut = game.config->ParseJsonToArrays(std::string(fuzz::text(data, size)));
    const bool applied = cut && game.config->SettingGameAdIdsToDataBase();
    if (!cut || !applied) fuzz::check(engine::Console::errorCount() > errorsBefore);
    if (!cut) fuzz::check(d.showBannerAdsFlag && d.rewardedAdDelayTime == -1);
    if (applied && d.rewardedAdDelayTime != -1)
        fuzz::check(!d.showInterstitialAdsFlag && !d.showBannerAdsFlag && !d.showCustomNativeAdsFlag &&
                    !d.showAdmonNativeAdsFlag);
    return 0;
}
