// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ads/show_ads_flag_server_download.h"

#include <cctype>
#include <charconv>
#include <chrono>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "src/ads/show_ads_controller.h"

namespace skyway {

namespace {

// An entry's texts are a bundle id, a version or a few digits.
constexpr size_t kMaxTextBytes = 1024;

void configurationError(const std::string& text) { engine::Console::error("Ad configuration: " + text); }

// A whole number in decimal digits, optionally signed and surrounded by blanks, that fits an int.
std::optional<int> parseWholeNumber(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    // For " +30 " the blanks are gone by now, which leaves "+30", and "30" goes to the parser.
    if (begin < end && text[begin] == '+') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // Empty text, blanks alone and a lone plus all end here.
    if (first == last) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The error code catches a number too large for an int, and the pointer test catches
    // leftovers: "12.5" stops at the dot after 12 and is refused instead of being cut to 12.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

// Fills a local entry and returns it only when the reader reports no error, so the caller never
// receives a half-read one.
std::optional<AdsToShowFlagStruct> AdsToShowFlagStruct::FromJson(const std::string& text, std::string& error) {
    // No name of its own: the caller says which entry of which document this is.
    const engine::JsonReader reader("", engine::JsonReader::Policy::Refuse);
    const auto document = reader.parse(text);
    // Well-formed JSON of another kind, such as an array, is refused with the same message as
    // broken text.
    if (!document || !document->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const engine::JsonValue json = reader.root(*document);
    AdsToShowFlagStruct entry;
    // An absent key leaves its field alone, so BundleId and BundleVersionCode can stay empty
    // optionals. Once a read has failed the remaining keys are skipped, and the single check after
    // the last key reports the failure.
    auto text_ = [&](const char* key, auto& field) {
        if (json[key].present() && reader.ok()) field = json[key].asString({}, kMaxTextBytes);
    };
    // The field's current value goes in as the fallback, which is how the defaults declared in the
    // struct survive a missing key.
    auto flag = [&](const char* key, bool& field) {
        if (reader.ok()) field = json[key].asBool(field);
    };
    text_("BundleId", entry.BundleId);
    flag("ShowAdsFlag", entry.ShowAdsFlag);
    flag("ShowRewardedInterstitialAdsFlag", entry.ShowRewardedInterstitialAdsFlag);
    flag("ShowCustomNativeAdsFlag", entry.ShowCustomNativeAdsFlag);
    flag("ShowAdmobNativeAdsFlag", entry.ShowAdmobNativeAdsFlag);
    flag("ShowBannerAdsFlag", entry.ShowBannerAdsFlag);
    flag("ShowRewardedAdsFlag", entry.ShowRewardedAdsFlag);
    text_("BundleVersionCode", entry.BundleVersionCode);
    text_("InterstitialAdDelayTime", entry.InterstitialAdDelayTime);
    text_("RewardedAdDelayTime", entry.RewardedAdDelayTime);
    if (!reader.ok()) {
        error = reader.firstError();
        return std::nullopt;
    }
    return entry;
}

void ShowAdsFlag_ServerDownload::start() {
    if (Instance() != this) return;  // a copy on its way out fetches nothing
    startSequence(ReadJsonDataForAdIds());
}

std::string ShowAdsFlag_ServerDownload::getUTCTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

engine::Sequence ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
    // Without an address or a network the dispatcher simply keeps the switches and delays it
    // already has.
    if (serverUrlForLinks.empty() || !IsNetworkReachable()) {
        co_await engine::NextFrame{};
        co_return;
    }
    // The number differs from one second to the next, so a cache keyed by the full address won't
    // answer with the document of an earlier run.
    auto request = engine::WebRequest::Get(serverUrlForLinks + getUTCTime());
    request.useHttpContinue = false;
    request.timeoutSeconds = requestTimeoutSeconds;
    request.maxBodyBytes = maxDocumentBytes;
    co_await request.send();
    if (request.result() != engine::WebRequestResult::Success) {
        engine::Console::warning(request.failure("the ad configuration"));
        co_return;
    }
    // The entries are looked at only if the whole text could be cut; a failed cut leaves the
    // dispatcher untouched.
    if (ParseJsonToArrays(request.text())) SettingGameAdIdsToDataBase();
}

// Pairs braces by counting, not by nesting, which works only because entries are flat. In
// {"a":[{},{}]} the openings after the wrapper's lie at 6 and 9 and the closings at 7, 10 and 12.
// That gives the entries 6 to 7 and 9 to 10, and 12 stays unused. A wrapper without entries is a
// success with nothing to apply.
bool ShowAdsFlag_ServerDownload::ParseJsonToArrays(const std::string& response) {
    const std::string& text = response;
    const size_t n = text.size();
    // The first "{" opens the wrapper, never an entry.
    const size_t wrapper = text.find('{');
    const size_t p = wrapper == std::string::npos ? 0 : wrapper + 1;
    for (size_t i = p; i < n; ++i)
        if (text[i] == '{') initialAndFinalIndices.emplace_back(static_cast<int>(i), 0);

    const size_t q = text.find('}');
    if (q == std::string::npos) {
        configurationError("the response holds no closing brace");
        return false;
    }
    // The k-th "}" from the first one closes the k-th entry; the wrapper's own is left over.
    size_t k = 0;
    for (size_t i = q; i < n; ++i) {
        if (text[i] == '}' && k < initialAndFinalIndices.size()) {
            initialAndFinalIndices[k].SetEndIndex(static_cast<int>(i));
            ++k;
        }
    }
    jsonAdIdsForGames.assign(k, {});
    for (size_t j = 0; j < initialAndFinalIndices.size(); ++j) {
        const auto& span = initialAndFinalIndices[j];
        // Must come before the order test below: an entry without a closing brace still has the
        // end index 0, and would otherwise be reported as closed before it opens.
        if (j >= k) {
            configurationError("entry " + std::to_string(j + 1) + " has no closing brace");
            return false;
        }
        // Happens when a closing brace comes too early. In {}{} the wrapper closes at 1, the only
        // entry opens at 2, and the pairing gives that entry the end 1.
        if (span.GetEndIndex() < span.GetStartIndex()) {
            configurationError("entry " + std::to_string(j + 1) + " is closed before it opens");
            return false;
        }
        // Both indices point at braces that belong to the entry, hence the + 1: the entry from 6
        // to 7 is two characters long.
        jsonAdIdsForGames[j] = text.substr(span.GetStartIndex(), span.GetEndIndex() - span.GetStartIndex() + 1);
    }
    return true;
}

bool ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBase() {
    // All entries are read before the first is applied, so one unreadable entry, even one meant
    // for another app, leaves the dispatcher as it was.
    std::vector<AdsToShowFlagStruct> entries;
    for (size_t j = 0; j < jsonAdIdsForGames.size(); ++j) {
        std::string error;
        auto entry = AdsToShowFlagStruct::FromJson(jsonAdIdsForGames[j], error);
        if (!entry) {
            configurationError("entry " + std::to_string(j + 1) + " can't be read: " + error);
            return false;
        }
        entries.push_back(std::move(*entry));
    }
    auto* dispatcher = ShowAdsController::Instance();
    const auto& app = engine::Engine::current().appInfo();
    for (const auto& entry : entries) {
        // An entry without a BundleId holds an empty optional, which equals no identifier, so it
        // is passed over. The loop goes on after a match; with two entries for this app the later
        // one overwrites the earlier.
        if (entry.BundleId != app.identifier) continue;
        // Tested only for a matching entry, so a missing dispatcher is no error when the document
        // has nothing for this app.
        if (!dispatcher) {
            configurationError("there is no ad dispatcher to apply the entry to");
            return false;
        }
        // ShowAdsFlag feeds the interstitial switch alone and is no master switch: the rewarded
        // video follows its own flag below.
        dispatcher->showInterstitialAdsFlag = entry.ShowAdsFlag;
        dispatcher->showRewardedInterstitialAdsFlag = entry.ShowRewardedInterstitialAdsFlag;
        dispatcher->showCustomNativeAdsFlag = entry.ShowCustomNativeAdsFlag;
        dispatcher->showAdmonNativeAdsFlag = entry.ShowAdmobNativeAdsFlag;
        dispatcher->showBannerAdsFlag = entry.ShowBannerAdsFlag;
        dispatcher->showRewardedAdsFlag = entry.ShowRewardedAdsFlag;
        const auto interstitialDelay = parseWholeNumber(entry.InterstitialAdDelayTime);
        if (!interstitialDelay) {
            configurationError("InterstitialAdDelayTime \"" + entry.InterstitialAdDelayTime + "\" is not a whole number");
            return false;
        }
        dispatcher->interstitialAdDelayTime = static_cast<float>(*interstitialDelay);
        const auto rewardedDelay = parseWholeNumber(entry.RewardedAdDelayTime);
        if (!rewardedDelay) {
            configurationError("RewardedAdDelayTime \"" + entry.RewardedAdDelayTime + "\" is not a whole number");
            return false;
        }
        dispatcher->rewardedAdDelayTime = static_cast<float>(*rewardedDelay);
        // Has to follow the assignments above, since it overrides them. The comparison is on the
        // exact text, so "1.2" does not match "1.2.0", and an entry without a version code
        // switches nothing off here. The delays keep the values just set.
        if (entry.BundleVersionCode == app.version) {
            dispatcher->showInterstitialAdsFlag = false;
            dispatcher->showRewardedInterstitialAdsFlag = false;
            dispatcher->showCustomNativeAdsFlag = false;
            dispatcher->showAdmonNativeAdsFlag = false;
            dispatcher->showBannerAdsFlag = false;
            dispatcher->showRewardedAdsFlag = false;
        }
        // Formats this game never shows end off whatever the document says.
        dispatcher->showInterstitialAdsFlag = false;
        dispatcher->showCustomNativeAdsFlag = false;
        dispatcher->showAdmonNativeAdsFlag = false;
        dispatcher->showBannerAdsFlag = false;
    }
    return true;
}

}  // namespace skyway
