// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The remote ad configuration fetched from a real loopback server, scanned and applied to the
// dispatcher on the real loop.
#include <atomic>
#include <optional>

#include "src/ads/show_ads_flag_server_download.h"
#include "tests/ads/ads_fixture.h"

using namespace skyway;
using skyway::test::LoopbackServer;
using skyway::test::pumpUntil;

namespace {

// The dispatcher's switches and delays, compared as a whole.
struct Switches {
    // The tests write expected values as brace lists in this order, so reordering the fields would
    // silently change their meaning: {false, false, true, false, false, false, 10, 45} has only
    // rewarded on, with delays of 10 and 45.
    bool interstitial, rewardedInterstitial, rewarded, banner, customNative, admobNative;
    float interstitialDelay, rewardedDelay;
    bool operator==(const Switches&) const = default;
};
// GoogleTest uses this to print both sides of a failed EXPECT_EQ by field name; without it the
// failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Switches& s) {
    return out << "{interstitial " << s.interstitial << ", rewardedInterstitial " << s.rewardedInterstitial
               << ", rewarded " << s.rewarded << ", banner " << s.banner << ", customNative " << s.customNative
               << ", admobNative " << s.admobNative << ", delays " << s.interstitialDelay << "/" << s.rewardedDelay
               << "}";
}
Switches read(const ShowAdsController& d) {
    return {d.showInterstitialAdsFlag, d.showRewardedInterstitialAdsFlag, d.showRewardedAdsFlag, d.showBannerAdsFlag,
            d.showCustomNativeAdsFlag, d.showAdmonNativeAdsFlag, d.interstitialAdDelayTime, d.rewardedAdDelayTime};
}
// The inverse of read(). A switch added to one has to be added to the other, or comparisons with
// kSceneValues stop covering it.
void write(ShowAdsController& d, const Switches& s) {
    d.showInterstitialAdsFlag = s.interstitial;
    d.showRewardedInterstitialAdsFlag = s.rewardedInterstitial;
    d.showRewardedAdsFlag = s.rewarded;
    d.showBannerAdsFlag = s.banner;
    d.showCustomNativeAdsFlag = s.customNative;
    d.showAdmonNativeAdsFlag = s.admobNative;
    d.interstitialAdDelayTime = s.interstitialDelay;
    d.rewardedAdDelayTime = s.rewardedDelay;
}

// Scene values that differ from everything a document can set, so any change shows.
const Switches kSceneValues{true, false, false, true, true, true, 1, 2};

// This app as the engine knows it (settings/app.json).
const std::string kApp = "com.skywaystunts.game";
const std::string kVersion = SKYWAY_VERSION;  // the build's version, sent with the request

// Puts `body` in as raw text, unescaped, so a case can pass broken JSON on purpose. The comma is
// added only for a non-empty body: entry("") gives an object with just the BundleId, which is
// still valid JSON.
std::string entry(const std::string& body) { return "{\"BundleId\":\"" + kApp + "\"" + (body.empty() ? "" : "," + body) + "}"; }
// The text ends in "}]}" when the last entry is complete: the final brace belongs to the wrapper,
// the one before it to the entry. A bare array lacks that extra brace, which is what the two
// bare-array cases are about.
std::string wrapped(const std::string& entries) { return "{\"games\":[" + entries + "]}"; }
std::string bareArray(const std::string& entries) {
    std::string out = "[";
    out += entries;
    out += "]";
    return out;
}

// A loopback configuration server and a game whose dispatcher starts from kSceneValues.
struct ConfigDownload {
    ConfigDownload() {
        // Runs on the server's side while the test pumps frames, and reads `document` and `status`
        // when a request arrives, so both must be set before the frame that sends it.
        server.routes().Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            lastQuery = req.get_param_value("time");
            sentExpect = req.has_header("Expect");
            res.status = status;
            res.set_content(document, "application/json");
        });
        server.stall("/never");
        server.start();
    }

    // Runs the download once with `body` as the answer; returns the dispatcher's switches after it.
    Switches download(std::string body, int httpStatus = 200, std::string path = "/config?time=") {
        document = std::move(body);
        status = httpStatus;
        auto& scene = ads.game.world().activeScene();
        dispatcher = scene.createObject("ShowAdsController")->addComponent<ShowAdsController>();
        write(*dispatcher, kSceneValues);
        config = scene.createObject("ShowAdsFlag_ServerDownload")->addComponent<ShowAdsFlag_ServerDownload>();
        config->serverUrlForLinks = server.url(path);
        // Keeps the never-answering case quick. The failure table expects this number in its
        // "timed out after 0.3 s" line, so the two have to change together.
        config->requestTimeoutSeconds = 0.3;
        auto& engine = ads.game.engine();
        // The documents address this app by bundle id and version. If the engine reported another
        // identity, the cases that expect no change would pass for the wrong reason.
        EXPECT_EQ(engine.appInfo().identifier, kApp);
        EXPECT_EQ(engine.appInfo().version, kVersion);
        engine.runFrame();  // the start step sends the request
        // Holds at once when nothing was sent, as in the test without a network, so this wait
        // doesn't prove that a request was made; `hits` does that.
        EXPECT_TRUE(pumpUntil(engine, [&] { return engine.webRequests().activeCount() == 0; }));
        engine.runFrame();
        return read(*dispatcher);
    }
    engine::ConsoleCapture& console() { return ads.game.console(); }
    // Counts over the whole console, so an unexpected second error fails a case even when the
    // expected text is there.
    int errors() {
        int n = 0;
        for (const auto& line : console().lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }

    LoopbackServer server;
    test::AdsGame ads;
    // Atomic because the server's handler raises it while the test thread polls it in a pump
    // condition.
    std::atomic<int> hits{0};
    std::string document;
    int status = 200;
    std::string lastQuery;
    // Starts true so that EXPECT_FALSE passes only if the handler ran and found no such header.
    bool sentExpect = true;
    ShowAdsController* dispatcher = nullptr;
    ShowAdsFlag_ServerDownload* config = nullptr;
};

// The constructor of ConfigDownload does the set-up, so no SetUp() is needed. The table tests
// create a ConfigDownload themselves instead, to get a new server and game for each case.
struct RemoteConfigTest : ::testing::Test, ConfigDownload {};

TEST_F(RemoteConfigTest, OneEntryForThisAppSetsTheRewardedVideoAndEndsTheUnusedFormatsOff) {
    const auto before = std::chrono::system_clock::now();
    const Switches after = download(wrapped(entry(R"("ShowRewardedAdsFlag":true,"RewardedAdDelayTime":"45")")));
    // The entry names only the rewarded video and its delay, yet the interstitial delay goes from
    // the scene's 1 to 10 and the scene's other switches go off: leaving a value out doesn't keep
    // the scene's.
    EXPECT_EQ(after, (Switches{false, false, true, false, false, false, 10, 45}));
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(sentExpect);
    // The address is the prefix followed directly by the Unix time in whole seconds.
    const long stamp = std::stol(lastQuery);
    // Cutting `before` down to whole seconds keeps the lower bound true within the same second: a
    // start at 100.9 becomes 100, and a stamp of 100 passes. The 5 s allowed above it are slack
    // for a slow run.
    const long unixNow = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
    EXPECT_GE(stamp, unixNow);
    EXPECT_LE(stamp, unixNow + 5);
    // std::stol stops at the first character that doesn't belong to the number, so "100.5" would
    // give 100 and pass the range checks. Turning the number back into text catches that.
    EXPECT_EQ(lastQuery, std::to_string(stamp));
    ASSERT_EQ(config->jsonAdIdsForGames.size(), 1u);
    EXPECT_EQ(config->jsonAdIdsForGames[0], entry(R"("ShowRewardedAdsFlag":true,"RewardedAdDelayTime":"45")"));
    EXPECT_EQ(errors(), 0);
}

TEST(RemoteConfig, DocumentsAreAppliedAsTheServerContractSays) {
    struct Case {
        const char* name;
        std::string document;
        std::optional<Switches> expected;  // none: nothing changes
        std::string error;                 // a console error containing this, or none when empty
    };
    const Switches unchanged = kSceneValues;
    // In a fully applied entry, missing fields leave rewarded on and the delays at 10 and 30,
    // unless the version switch turns the formats off. With " 12 " the spaces are dropped, giving
    // 12 and 30. Of two matching entries the later one decides: it doesn't mention the rewarded
    // switch, so rewarded ends on although the first entry set it to false.
    const Case cases[] = {
        {"the installed version switches every format off",
         wrapped(entry(R"("ShowRewardedAdsFlag":true,"ShowRewardedInterstitialAdsFlag":true,"BundleVersionCode":")" +
                       kVersion + "\"")),
         Switches{false, false, false, false, false, false, 10, 30}, ""},
        {"another version leaves them on",
         wrapped(entry(R"("ShowRewardedInterstitialAdsFlag":true,"BundleVersionCode":"0.0.9")")),
         Switches{false, true, true, false, false, false, 10, 30}, ""},
        {"an entry without the rewarded flag enables it", wrapped(entry(R"("InterstitialAdDelayTime":" 12 ")")),
         Switches{false, false, true, false, false, false, 12, 30}, ""},
        {"the second entry for this app stands",
         wrapped(entry(R"("ShowRewardedAdsFlag":false,"RewardedAdDelayTime":"45")") + "," +
                 entry(R"("RewardedAdDelayTime":"50")")),
         Switches{false, false, true, false, false, false, 10, 50}, ""},
        {"entries for other apps are ignored",
         wrapped(R"({"BundleId":"com.other.game","RewardedAdDelayTime":"5"},)" + entry(R"("RewardedAdDelayTime":"60")") +
                 R"(,{"BundleId":"COM.SKYWAYSTUNTS.GAME","ShowRewardedAdsFlag":false})"),
         Switches{false, false, true, false, false, false, 10, 60}, ""},
        {"no entry for this app", wrapped(R"({"BundleId":"com.other.game"})"), unchanged, ""},
        {"one empty object", "{}", unchanged, ""},
        {"closing braces only", "}}", unchanged, ""},
        {"no closing brace at all", "{\"games\":[", unchanged, "the response holds no closing brace"},
        {"an empty answer", "", unchanged, "the response holds no closing brace"},
        {"an entry left open",
         R"({"games":[)" + entry(R"("RewardedAdDelayTime":"45")") + R"(,{"BundleId":"x"])",
         unchanged, "entry 2 has no closing brace"},
        {"an entry that is not JSON", wrapped(entry(R"("ShowRewardedAdsFlag":tru)")), unchanged,
         "entry 1 can't be read: not a JSON object"},
        {"a flag of the wrong type", wrapped(entry(R"("ShowRewardedAdsFlag":"yes")")), unchanged,
         "entry 1 can't be read: ShowRewardedAdsFlag must be true or false"},
        {"a delay written as a number", wrapped(entry(R"("RewardedAdDelayTime":45)")), unchanged,
         "entry 1 can't be read: RewardedAdDelayTime must be a text"},
        {"a closing brace inside a string breaks the document",
         wrapped(R"({"BundleId":"a}b"},)" + entry(R"("RewardedAdDelayTime":"45")")), unchanged,
         "entry 2 is closed before it opens"},
        {"a bare array loses its only entry to the wrapper rule", bareArray(entry(R"("RewardedAdDelayTime":"45")")),
         unchanged, ""},
        {"a bare array of two entries", bareArray(entry("") + "," + entry(R"("RewardedAdDelayTime":"45")")),
         unchanged, "entry 1 is closed before it opens"},
        {"an unreadable later entry stops everything before anything is applied",
         wrapped(entry(R"("RewardedAdDelayTime":"45")") + R"(,{"BundleId":})"), unchanged, "entry 2 can't be read"},
        // A bad delay stops the step while the entry is applied: what was copied before it stays, the
        // version switch and the unused-format rule are skipped.
        {"a delay that is not a whole number",
         wrapped(entry(R"("ShowAdsFlag":true,"InterstitialAdDelayTime":"7","RewardedAdDelayTime":"4.5")")),
         Switches{true, false, true, true, false, false, 7, 2}, "RewardedAdDelayTime \"4.5\" is not a whole number"},
        {"an interstitial delay that is not a number stops before the rewarded delay",
         wrapped(entry(R"("InterstitialAdDelayTime":"soon","RewardedAdDelayTime":"45")")),
         Switches{false, false, true, true, false, false, 1, 2}, "InterstitialAdDelayTime \"soon\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDownload fresh;
        const Switches after = fresh.download(c.document);
        EXPECT_EQ(after, c.expected.value_or(unchanged));
        if (c.error.empty()) {
            EXPECT_EQ(fresh.errors(), 0);
        } else {
            // Exactly one error, so the first problem must not be followed by reports of others.
            // The table holds only a fragment of the line.
            EXPECT_EQ(fresh.errors(), 1);
            EXPECT_TRUE(fresh.console().contains(c.error));
        }
    }
}

TEST(RemoteConfig, FailedDownloadsReportTheRequestErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string path;
        int status;
        std::string body;
        std::string line;
    };
    // In the oversized case 2u << 20 is 2,097,152 spaces, exactly the limit, so the JSON around
    // them takes the body over it. Its entry is valid for this app and would change the switches
    // if it were applied.
    const Case cases[] = {
        {"HTTP error", "/config?time=", 404, "", "HTTP/1.1 404 Not Found"},
        {"server error", "/config?time=", 500, "", "HTTP/1.1 500 Internal Server Error"},
        {"body over the limit", "/config?time=", 200, wrapped(std::string(2u << 20, ' ') + entry("")),
         "Response body is larger than the limit of 2097152 bytes"},
        {"server never answers", "/never?time=", 200, "", "Request timed out after 0.3 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDownload fresh;
        EXPECT_EQ(fresh.download(c.body, c.status, c.path), kSceneValues);
        // The line says what was being fetched and from where, then what went wrong.
        const std::string address = fresh.server.url(c.path.substr(0, c.path.find('?')));
        // The expected address stops before the '?', so for "/config?time=" the message names
        // "/config" without the time stamp. A count of 1 also rules out the same failure being
        // reported twice.
        EXPECT_EQ(fresh.console().count("Could not fetch the ad configuration from " + address + ": " + c.line), 1);
        EXPECT_TRUE(fresh.config->jsonAdIdsForGames.empty());
    }
}

TEST_F(RemoteConfigTest, WithoutANetworkNothingIsRequested) {
    ads.game.engine().reachability().setOverride(engine::Reachability::NotReachable);
    EXPECT_EQ(download(wrapped(entry(R"("RewardedAdDelayTime":"45")"))), kSceneValues);
    // Further frames show that the request was dropped, not merely put off.
    ads.game.frames(60);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(read(*dispatcher), kSceneValues);
}

TEST_F(RemoteConfigTest, TheDocumentIsFetchedOncePerRunNotPerScene) {
    auto& scenes = ads.game.engine().scenes();
    scenes.registerScene("menu", [this](engine::Scene& scene) {
        auto* copy = scene.createObject("ShowAdsFlag_ServerDownload")->addComponent<ShowAdsFlag_ServerDownload>();
        // Lets the first copy outlive the second loadScene(), so that it is still there when the
        // new copy arrives.
        copy->keepAcrossScenes = true;
        copy->serverUrlForLinks = server.url("/config?time=");
    });
    document = wrapped(entry(R"("RewardedAdDelayTime":"45")"));
    scenes.loadScene("menu");
    ads.game.frames(2);
    // Both halves are needed: no request is active before the first one is sent, and `hits`
    // reaches 1 while the answer may still be on its way.
    ASSERT_TRUE(pumpUntil(ads.game.engine(), [&] { return hits == 1 && ads.game.engine().webRequests().activeCount() == 0; }));
    scenes.loadScene("menu");  // the revisited scene brings its own copy, which goes at once
    ads.game.frames(2);
    // Waits out a second request, if one was sent, so that it would be included in the count
    // below.
    ASSERT_TRUE(pumpUntil(ads.game.engine(), [&] { return ads.game.engine().webRequests().activeCount() == 0; }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ads.game.world().findAllOfType<ShowAdsFlag_ServerDownload>().size(), 1u);
}

}  // namespace
