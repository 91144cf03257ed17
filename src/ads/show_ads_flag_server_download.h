// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The remote ad configuration: once per run a small JSON document is fetched from the maker's
// configuration server; the entry for this app decides which ad formats the dispatcher may use and
// the spacing between two ads, and can switch every format off for the installed version.
//
// The document is cut into entry texts by a character scanner (the contract with the server: one
// wrapper object holding flat entry objects, no braces anywhere else), and each entry text is then
// read on its own as a JSON object.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/web_request.h"
#include "src/core/singleton.h"

namespace skyway {

// One entry of the document. Absent keys keep these defaults.
struct AdsToShowFlagStruct {
    std::optional<std::string> BundleId;
    bool ShowAdsFlag = false;
    bool ShowRewardedInterstitialAdsFlag = false;
    bool ShowCustomNativeAdsFlag = false;
    bool ShowAdmobNativeAdsFlag = false;
    bool ShowBannerAdsFlag = true;
    bool ShowRewardedAdsFlag = true;
    std::optional<std::string> BundleVersionCode;
    std::string InterstitialAdDelayTime = "10";  // whole seconds, as a string
    std::string RewardedAdDelayTime = "30";

    // Reads one entry text. Fails (with the reason in `error`) when it isn't a JSON object or a known
    // key holds a value of the wrong type; other keys are ignored.
    static std::optional<AdsToShowFlagStruct> FromJson(const std::string& text, std::string& error);
};

// Where one entry lies in the response text.
class JsonStringInitialAndFinalIndex {
public:
    JsonStringInitialAndFinalIndex(int startIndex, int finalIndex) : startIndex(startIndex), finalIndex(finalIndex) {}
    void SetStartIndex(int i) { startIndex = i; }
    void SetEndIndex(int i) { finalIndex = i; }
    int GetStartIndex() const { return startIndex; }
    int GetEndIndex() const { return finalIndex; }

    int startIndex;
    int finalIndex;  // 0 until a closing brace is assigned
};

class ShowAdsFlag_ServerDownload : public Singleton<ShowAdsFlag_ServerDownload> {
public:
    // Address prefix of the document; the request goes to this prefix followed directly by the
    // current Unix time, so it must end with whatever the server expects before the number. Empty:
    // nothing is fetched.
    std::string serverUrlForLinks;
    double requestTimeoutSeconds = engine::WebRequest::kDefaultTimeoutSeconds;
    size_t maxDocumentBytes = engine::WebRequest::kDefaultMaxDocumentBytes;

    std::vector<JsonStringInitialAndFinalIndex> initialAndFinalIndices;  // never cleared
    std::vector<std::string> jsonAdIdsForGames;

    // Seconds since 1970-01-01 UTC, whole, as decimal digits.
    static std::string getUTCTime();
    // The scanner. Returns false after writing the error when the text can't be cut into entries.
    bool ParseJsonToArrays(const std::string& response);
    // Reads every entry, then applies the ones for this app to the dispatcher. Returns false after
    // writing the error when an entry can't be read or a delay isn't a whole number.
    bool SettingGameAdIdsToDataBase();

    // The download sequence started by the start step.
    engine::Sequence ReadJsonDataForAdIds();

    const char* typeName() const override { return "ShowAdsFlag_ServerDownload"; }

protected:
    void start() override;
};

}  // namespace skyway
