// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/promo/chartboost_manager.h"

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/promo/promo_documents.h"
#include "src/promo/promo_web.h"

namespace skyway {

// Downloads a small banner document at start, takes from it the store link and the choice between
// two pictures, then fetches that picture for a panel that opens on request. The link and the
// choice are set before the picture download is asked for, because the download reads the choice.
// A show request without a picture starts a download instead of opening the panel, so the panel
// needs a later request. Openers reach a manager by its number in the shared container.
void ChartboostManager::start() { startSequence(DownloadDocument()); }

engine::Sequence ChartboostManager::DownloadDocument() {
    if (!networkReachable() || serverlink.empty()) co_return;
    engine::WebRequest request = promoDocumentRequest(serverlink, requestTimeoutSeconds);
    co_await request.send();
    if (request.result() != engine::WebRequestResult::Success) {
        engine::Console::warning(request.failure("the promo banner document"));
        co_return;
    }
    std::string error;
    const auto document = readBannerDocument(request.text(), "Promo banner document from " + serverlink, error);
    if (!document) {
        engine::Console::error(error);
        co_return;
    }
    // Link and picture must switch together: when this app is the first game, gameUrl2 goes with
    // ChartboostSecondImageLink.
    const bool thisIsTheFirstGame = document->firstGameBundleId == engine::Engine::current().appInfo().identifier;
    GameURL = thisIsTheFirstGame ? document->gameUrl2 : document->gameUrl1;
    firstChartboostImageFlag = !thisIsTheFirstGame;
    beginPictureDownload();
}

void ChartboostManager::beginPictureDownload() {
    // A finished or failed download no longer counts as running, so a later call can try again.
    if (picture_.running() || !isActiveAndEnabled()) return;
    picture_ = startSequence(DownloadPicture());
}

engine::Sequence ChartboostManager::DownloadPicture() {
    if (!networkReachable()) {
        engine::Console::info("internet is not available for images downloading");
        co_return;
    }
    const std::string& url = firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink;
    if (url.empty()) co_return;
    engine::WebRequest request = promoPictureRequest(url, requestTimeoutSeconds);
    co_await request.send();
    if (request.result() != engine::WebRequestResult::Success) {
        engine::Console::warning(request.failure("the promo banner picture"));
        co_return;
    }
    if (ChartboostImage) ChartboostImage->picture = request.texture();
    // The early exits leave this flag as it was, so after a failed first download the next show
    // asks again.
    isImageDownloaded = true;
}

void ChartboostManager::showchartBoost() {
    if (!networkReachable()) {
        engine::Console::info("internet is not available");
        return;
    }
    if (isImageDownloaded) {
        if (ChartboostBg) ChartboostBg->setActive(true);
        return;
    }
    beginPictureDownload();
}

void ChartboostManager::GoToPlayStore() {
    if (ChartboostBg) ChartboostBg->setActive(false);
    openStoreLink(GameURL);
}

void ChartboostManager::CloseChartBoost() {
    if (ChartboostBg) ChartboostBg->setActive(false);
}

void ShowNativeChartboost::onEnable() {
    // Only 0 and 1 override listNoToGo; with 5 here, a listNoToGo of 3 stays 3.
    if (customPrmotionalListNo == 0 || customPrmotionalListNo == 1) listNoToGo = customPrmotionalListNo;
    auto* container = CustomCrossPromotionalReferenceContainer::Instance();
    if (!container) {
        engine::Console::warning("ShowNativeChartboost: no cross-promotion container in the scene");
        return;
    }
    const auto& managers = container->chartboostManagersArray;
    // The range tests come first because the last one indexes the array; it catches a slot with no
    // manager.
    if (listNoToGo < 0 || listNoToGo >= static_cast<int>(managers.size()) || !managers[listNoToGo]) {
        engine::Console::warning("ShowNativeChartboost: no banner manager number " + std::to_string(listNoToGo));
        return;
    }
    managers[listNoToGo]->showchartBoost();
}

}  // namespace skyway
