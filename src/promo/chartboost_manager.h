// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The promo banner: a full-screen panel promoting one of the maker's other games with a downloaded
// picture, a button to its store page and a close button, driven by a small JSON document. An app
// that is itself the document's first game promotes the second instead. Openers ask a numbered
// banner manager of the scene's container to show its banner. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/graphic.h"
#include "src/core/singleton.h"

namespace skyway {

class ChartboostManager : public engine::Component {
public:
    std::string serverlink;
    std::string ChartboostImageLink;
    std::string ChartboostSecondImageLink;
    engine::Ref<engine::Image> ChartboostImage;
    std::string GameURL;
    engine::Ref<engine::GameObject> ChartboostBg;
    bool isImageDownloaded = false;
    bool firstChartboostImageFlag = true;
    // Every request's time limit.
    double requestTimeoutSeconds = 10;

    void showchartBoost();
    void GoToPlayStore();
    void CloseChartBoost();

    // A picture request under way (a second show doesn't start another).
    bool downloadingPicture() const { return picture_.running(); }

    const char* typeName() const override { return "ChartboostManager"; }

protected:
    void start() override;

private:
    engine::Sequence DownloadDocument();
    engine::Sequence DownloadPicture();
    void beginPictureDownload();

    engine::SequenceHandle picture_;
};

// The scene's banner managers by number.
class CustomCrossPromotionalReferenceContainer : public Singleton<CustomCrossPromotionalReferenceContainer> {
public:
    std::vector<engine::Ref<ChartboostManager>> chartboostManagersArray;

    const char* typeName() const override { return "CustomCrossPromotionalReferenceContainer"; }
};

// Whenever its object becomes active, asks banner manager `listNoToGo` to show its banner.
class ShowNativeChartboost : public engine::Component {
public:
    int customPrmotionalListNo = 0;
    int listNoToGo = 0;

    const char* typeName() const override { return "ShowNativeChartboost"; }

protected:
    void onEnable() override;
};

}  // namespace skyway
