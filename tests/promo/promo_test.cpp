// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Cross-promotion against a real loopback server: the strip's downloads and its game cycle, the
// banner's document, pictures and openers, links that are refused, no network at all, and what the
// server can do wrong (each leaves the strip and the banner as they were, with one console line,
// while the frame loop runs on).
#include <stb_image_write.h>

#include "engine/platform/console.h"
#include "engine/ui/widgets.h"
#include "src/promo/promo_panels.h"
#include "tests/promo/promo_server.h"
#include "tests/support/test_game.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// Drives the game strip and the promo banner inside a headless game that downloads from a
// PromoServer in the same process. The usual order is to lay down the routes, start the server,
// build both panels from its settings, and pump the frame loop until no request is active; the
// results are then read from the panels' fields and from the console. The banner works in two
// stages, its document giving the link and its picture coming afterwards, so several tests break
// one stage and check the other. The PNG helpers make pictures in memory, so odd sizes and damaged
// files need no stored samples.
std::string png(int width, int height) {
    // Four bytes for each pixel. The cast comes first so that the whole product is worked out in
    // size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    std::string out;
    // The encoder hands its bytes to the callback, with `out` passed through as the context
    // pointer. The last argument is the length of a row in bytes.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size); },
                           &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// A PNG that says it is `width` x `height` (its header only: no picture data follows).
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    // 8 bytes of signature, then 4 of length, 4 of type, 13 of data and 4 of checksum make 33. The
    // width therefore starts at byte 16 and the height at byte 20.
    std::string header = png(1, 1).substr(0, 33);  // signature and the IHDR chunk
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first, so the shift runs 24, 16, 8, 0: a width
        // of 10000 becomes the bytes 00 00 27 10.
        header[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        header[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return header;
}

// `strip` and `banner` hold nothing until build() has run, so a test that does not call it must
// not use them or the helpers that read them. `game` is declared first and so outlives the server
// and both panels.
struct PromoTest : ::testing::Test {
    HeadlessGame game;
    PromoServer promo;
    GameStrip strip;
    PromoBanner banner;

    // Fixes the answer to "is there a network", so the tests run the same on a machine that has
    // none.
    void SetUp() override { game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork); }

    // The server has to be started before this, because the downloads begin as the panels start
    // up. The one frame at the end matters to downloadsDone(): with no request begun yet, it would
    // find none active and return at once.
    void build(const nlohmann::json& settings) {
        auto* canvas = engine::ui::createCanvas(game.world().activeScene());
        const PromoSettings s = PromoSettings::fromJson(settings, "test settings");
        strip = buildGameStrip(canvas->transform(), engine::ui::Place::center({240, 290}), s);
        banner = buildPromoBanner(canvas->transform(), s);
        game.frames(1);
    }
    void startStandard() {
        promo.serveStandard();
        promo.start();
        build(promo.settings());
        // A failed ASSERT in a helper leaves the helper only; the calling test goes on to its next
        // statement.
        ASSERT_TRUE(downloadsDone());
    }
    // Runs the loop until no download is under way.
    bool downloadsDone(double seconds = 10) {
        return pumpUntil(game.engine(), [&] { return game.engine().webRequests().activeCount() == 0; }, seconds);
    }
    engine::Image* icon(int i) { return strip.feed->GameImageArray[i].get(); }
    bool shown(int i) { return icon(i)->gameObject().activeSelf(); }
    // A downloaded picture carries the address it came from as its name, while an icon still on
    // its packaged picture has just a texture. One string therefore tells which of the two is in
    // use.
    std::string pictureOf(int i) { return icon(i)->picture ? icon(i)->picture->name : icon(i)->texture; }
    int opened(const std::string& link) { return game.console().count("Open URL: " + link); }
};

TEST_F(PromoTest, TheStripCyclesThroughTheDownloadedIconsAndOpensTheGameOnShow) {
    startStandard();
    EXPECT_TRUE(game.console().contains("start from json parsing"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pictureOf(i), promo.server.url("/icons/" + std::to_string(i + 1) + ".png"));
        EXPECT_EQ(icon(i)->picture->width, 256);
    }
    EXPECT_EQ(strip.feed->Game1UrlWithoutInternet, promoLink(1));
    EXPECT_EQ(strip.feed->Game4UrlWithoutInternet, promoLink(4));

    strip.feed->showIcons();
    // The cycle covers the first three games and then returns to the first; games 4 and 5 are left
    // out of it.
    const int expected[] = {0, 1, 2, 0, 1};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int game1 = expected[step];
        EXPECT_EQ(strip.feed->gameOnShow(), game1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(i), i == game1) << "icon " << i;
        // Positions in the strip count from 0 and promoLink() from 1, hence the added one.
        EXPECT_EQ(strip.feed->GenaricURL, promoLink(game1 + 1));
        ASSERT_TRUE(engine::UiSystem::of(game.engine()).click("Canvas/MoreGamesStrip/Card/Icons/Hit"));
        // Steps 0 to 2 open each game for the first time; steps 3 and 4 come back to games 1 and
        // 2, whose links then stand in the console twice.
        EXPECT_EQ(opened(promoLink(game1 + 1)), step < 3 ? 1 : 2);
        EXPECT_TRUE(game.console().contains("GenaricURL" + promoLink(game1 + 1)));
        game.seconds(JsonParsing::kSecondsPerGame);
        // One more frame, so that a change due right at the end of the interval has been carried
        // out before the next check.
        game.frames(1);
    }
    // Game 1 is put on show at steps 0 and 3, and game 2 at steps 1 and 4.
    EXPECT_EQ(game.console().count("ChangeGame1"), 2);
    EXPECT_EQ(game.console().count("ChangeGame2"), 2);
}

TEST_F(PromoTest, GamesFourAndFiveShowOnlyWhenCalledAndLeadBackToGameOne) {
    startStandard();
    strip.feed->ChangeGame4();
    EXPECT_EQ(strip.feed->gameOnShow(), 3);
    // The extra 0.05 s carries the loop just past the moment of the change.
    game.seconds(JsonParsing::kSecondsPerGame + 0.05);
    EXPECT_EQ(strip.feed->gameOnShow(), 4);
    EXPECT_EQ(strip.feed->GenaricURL, "") << "game 5 keeps the configured link, empty here";
    game.seconds(JsonParsing::kSecondsPerGame);
    EXPECT_EQ(strip.feed->gameOnShow(), 0);
}

TEST_F(PromoTest, ANewShowRestartsTheCycleInsteadOfStartingASecondOne) {
    startStandard();
    strip.feed->showIcons();
    game.seconds(2);
    strip.feed->showIcons();
    // By now 4.05 s have passed since the first show but only 2.05 s since the second. A cycle
    // left over from the first show would already have moved on to game 2.
    game.seconds(2.05);
    EXPECT_EQ(strip.feed->gameOnShow(), 0) << "restarted at game 1: 2 s into its 4";
    game.seconds(2);
    EXPECT_EQ(strip.feed->gameOnShow(), 1);
    EXPECT_EQ(game.console().count("ChangeGame2"), 1);
    // This reaches about 44 s after the restart. Game 2 comes up after roughly 4, 16, 28 and 40 s,
    // which makes four; a second cycle running alongside would add more.
    game.seconds(40);
    EXPECT_EQ(game.console().count("ChangeGame2"), 4) << "one step every 4 s, no more";
    strip.feed->HideIcons();
    game.seconds(4);
    EXPECT_EQ(game.console().count("ChangeGame3"), 4) << "the cycle goes on behind a hidden strip";
}

TEST_F(PromoTest, ALinksDocumentWithTwoGamesLeavesTheOthersEmpty) {
    // Only the links document gets a route here. The icons and the banner are answered with an
    // error, which has no bearing on what this test checks.
    promo.server.serve("/links.json", nlohmann::json{{"Gameurl1", promoLink(1)}, {"Gameurl2", promoLink(2)},
                                                     {"Other", "ignored"}}.dump());
    promo.start();
    nlohmann::json settings = promo.settings();
    settings["links"] = {"https://packaged.example/1", "https://packaged.example/2", "https://packaged.example/3",
                         "https://packaged.example/4", "https://packaged.example/5"};
    build(settings);
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(strip.feed->Game3UrlWithoutInternet, "") << "a missing key replaces the packaged link too";
    EXPECT_EQ(strip.feed->Game4UrlWithoutInternet, "");
    // The links document has no say over game 5, so its packaged link stays, unlike those of games
    // 3 and 4.
    EXPECT_EQ(strip.feed->Game5UrlWithoutInternet, "https://packaged.example/5");
    strip.feed->ChangeGame3();
    // Cleared after ChangeGame3() has logged its own lines, so that anything found below must come
    // from ShowGame().
    game.console().clear();
    strip.feed->ShowGame();
    EXPECT_TRUE(game.console().lines().empty()) << "an empty link does nothing";
}

TEST_F(PromoTest, OnlyHttpsAndStoreLinksAreOpened) {
    promo.server.serve("/links.json", nlohmann::json{{"Gameurl1", "file:///etc/passwd"},
                                                     {"Gameurl2", "javascript:alert(1)"},
                                                     {"Gameurl3", "http://plain.example/game"},
                                                     {"Gameurl4", "market://details?id=com.example.kartrush"}}
                                          .dump());
    promo.start();
    build(promo.settings());
    ASSERT_TRUE(downloadsDone());
    // The links are put in place by hand, one after the other, instead of waiting for the cycle,
    // which would not reach game 4.
    for (int game1 = 1; game1 <= 4; ++game1) {
        strip.feed->EnableDisableImages(game1 - 1);
        strip.feed->GenaricURL = game1 == 1   ? strip.feed->Game1UrlWithoutInternet
                                 : game1 == 2 ? strip.feed->Game2UrlWithoutInternet
                                 : game1 == 3 ? strip.feed->Game3UrlWithoutInternet
                                              : strip.feed->Game4UrlWithoutInternet;
        strip.feed->ShowGame();
    }
    EXPECT_EQ(game.console().count("Open URL: market://details?id=com.example.kartrush"), 1);
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://plain.example/game"}) {
        // A refusal must name the address in the console, and the line that marks a real opening
        // must be absent.
        EXPECT_TRUE(game.console().contains(std::string("Not opening \"") + refused)) << refused;
        EXPECT_FALSE(game.console().contains(std::string("Open URL: ") + refused)) << refused;
    }
}

// Each pass creates its own game and server, so the second starts without the picture and link
// fetched in the first.
TEST(PromoBannerTest, ThePromotedGameIsTheFirstOrTheSecondWhenThisAppIsTheFirst) {
    for (const bool thisAppIsFirst : {false, true}) {
        SCOPED_TRACE(thisAppIsFirst ? "this app is the first game" : "another app is the first game");
        HeadlessGame fresh;
        fresh.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
        PromoServer server;
        server.serveStandard();
        // The banner route reads this field when a request arrives, not when the route is set up.
        // Changing it after serveStandard() therefore works, as long as it is done before the
        // server starts answering.
        server.firstGameBundleId = thisAppIsFirst ? fresh.engine().appInfo().identifier : "com.example.motojump";
        server.start();
        auto* canvas = engine::ui::createCanvas(fresh.world().activeScene());
        const PromoBanner b = buildPromoBanner(canvas->transform(), PromoSettings::fromJson(server.settings(), "test"));
        fresh.frames(1);
        // Waits for the picture itself and not for idle requests, because the picture is the
        // second of two downloads and the document has to arrive first.
        ASSERT_TRUE(pumpUntil(fresh.engine(), [&] { return b.manager->isImageDownloaded; }));
        EXPECT_EQ(b.manager->GameURL, promoLink(thisAppIsFirst ? 2 : 1));
        EXPECT_EQ(b.manager->firstChartboostImageFlag, !thisAppIsFirst);
        EXPECT_EQ(b.manager->ChartboostImage->picture->name, server.server.url(thisAppIsFirst ? "/banner_2.png" : "/banner_1.png"));
        EXPECT_FALSE(b.root->activeSelf()) << "never shown by itself";

        openPromoBanner(b);
        EXPECT_TRUE(b.root->activeSelf());
        ASSERT_TRUE(engine::UiSystem::of(fresh.engine()).click("Canvas/CrossPromotion/PromoBanner/Panel/PlayNow"));
        EXPECT_FALSE(b.root->activeSelf());
        EXPECT_EQ(fresh.console().count("Open URL: " + promoLink(thisAppIsFirst ? 2 : 1)), 1);
        // PlayNow has closed the banner, so it is opened again to try the Close button.
        openPromoBanner(b);
        ASSERT_TRUE(engine::UiSystem::of(fresh.engine()).click("Canvas/CrossPromotion/PromoBanner/Panel/Close"));
        EXPECT_FALSE(b.root->activeSelf());
    }
}

TEST_F(PromoTest, TheFirstShowBeforeThePictureOnlyFetchesItAndTheNextShowsIt) {
    promo.serveStandard();
    // Atomic because the server's handler reads it on another thread while the test changes it.
    std::atomic<bool> pictureBroken{true};
    promo.server.routes().Get("/late.png", [&](const httplib::Request&, httplib::Response& res) {
        if (pictureBroken) res.status = 503;
        else res.set_content(servedPicture("banner_1.png"), "image/png");
    });
    promo.start();
    nlohmann::json settings = promo.settings();
    settings["bannerImageUrl"] = promo.server.url("/late.png");
    build(settings);
    ASSERT_TRUE(downloadsDone());
    // The document arrived, so the link is known even though the picture failed; the two are kept
    // separately.
    EXPECT_EQ(banner.manager->GameURL, promoLink(1));
    EXPECT_FALSE(banner.manager->isImageDownloaded);
    EXPECT_TRUE(game.console().contains("503"));

    pictureBroken = false;
    // The server's counter runs from the start, so the presses below are measured as a difference
    // from this value.
    const int before = promo.requests;
    banner.manager->showchartBoost();
    banner.manager->showchartBoost();  // a second press while it is fetched starts nothing more
    EXPECT_FALSE(banner.root->activeSelf());
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(promo.requests - before, 1);
    EXPECT_TRUE(banner.manager->isImageDownloaded);
    EXPECT_FALSE(banner.root->activeSelf()) << "the fetch itself shows nothing";
    // The picture is there now, so this press shows the banner without another fetch.
    banner.manager->showchartBoost();
    EXPECT_TRUE(banner.root->activeSelf());
}

// Sets up two managers and one opener by hand, without a server. The order of the openWith() calls
// at the end matters, because the opener remembers which manager it used last.
TEST_F(PromoTest, AnOpenerUsesManagerZeroOrOneAndKeepsItsLastForOtherNumbers) {
    auto* canvas = engine::ui::createCanvas(game.world().activeScene());
    auto* holder = game.world().createObject("Container", &canvas->transform());
    auto* container = holder->addComponent<CustomCrossPromotionalReferenceContainer>();
    std::vector<engine::GameObject*> panels;
    for (int i = 0; i < 2; ++i) {
        auto* manager = game.world().createObject("Manager" + std::to_string(i))->addComponent<ChartboostManager>();
        auto* panel = game.world().createObject("Banner" + std::to_string(i));
        panel->setActive(false);
        manager->ChartboostBg = panel;
        // Marked as already downloaded, so that the manager shows its panel at once instead of
        // starting a fetch. The panel that becomes active then tells which manager was asked.
        manager->isImageDownloaded = true;
        container->chartboostManagersArray.push_back(manager);
        panels.push_back(panel);
    }
    auto* openerObject = game.world().createObject("Opener");
    // Switched off before the component is added, so that the opener does its work when openWith()
    // switches the object on and not earlier.
    openerObject->setActive(false);
    auto* opener = openerObject->addComponent<ShowNativeChartboost>();
    game.frames(1);
    auto openWith = [&](int number) {
        // Both panels are hidden first; otherwise one left open by the previous call could be
        // taken for this call's answer.
        for (auto* p : panels) p->setActive(false);
        opener->customPrmotionalListNo = number;
        openerObject->setActive(false);
        openerObject->setActive(true);
        // Gives the number of the manager whose panel is showing, or -1 if neither is.
        return panels[0]->activeSelf() ? 0 : panels[1]->activeSelf() ? 1 : -1;
    };
    EXPECT_EQ(openWith(5), 0) << "the first time: manager 0";
    EXPECT_EQ(openWith(1), 1);
    EXPECT_EQ(openWith(5), 1) << "any other number keeps the last";
    EXPECT_EQ(openWith(-3), 1);
    EXPECT_EQ(openWith(0), 0);
}

TEST_F(PromoTest, WithoutNetworkNothingIsFetchedShownOrCycled) {
    promo.serveStandard();
    // The server is running and would answer, so a request count of zero means that the game did
    // not ask.
    promo.start();
    // Replaces the value from SetUp() and has to come before build(), where the downloads would
    // otherwise begin.
    game.engine().reachability().setOverride(engine::Reachability::NotReachable);
    build(promo.settings());
    game.frames(30);
    EXPECT_EQ(promo.requests, 0);
    EXPECT_TRUE(game.console().contains("internet is not available for images downloading"));
    // Read before HideIcons() changes it: being offline does not hide the strip at the start, but
    // showIcons() does not bring it back once it is hidden.
    const bool wasShown = strip.feed->IconObject->activeSelf();
    strip.feed->HideIcons();
    strip.feed->showIcons();
    EXPECT_FALSE(strip.feed->IconObject->activeSelf());
    EXPECT_EQ(strip.feed->gameOnShow(), -1);
    EXPECT_FALSE(game.console().contains("ChangeGame1"));
    EXPECT_TRUE(wasShown);
    banner.manager->showchartBoost();
    EXPECT_TRUE(game.console().contains("internet is not available"));
    EXPECT_FALSE(banner.root->activeSelf());
    // With nothing downloaded, each icon is still on its packaged texture.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pictureOf(i), "promo/game_" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(promo.requests, 0);
}

TEST_F(PromoTest, AFailedDownloadSaysWhatWasFetchedAndFromWhere) {
    // The pattern matches every path, so all requests get the same failure.
    promo.server.routes().Get(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    promo.start();
    const nlohmann::json settings = promo.settings();
    build(settings);
    ASSERT_TRUE(downloadsDone());
    // The failed document never led to a request for a picture, so one press is needed to produce
    // the third line expected below.
    banner.manager->showchartBoost();  // the first picture fails too
    ASSERT_TRUE(downloadsDone());

    std::vector<std::string> expected = {
        "Could not fetch the cross-promotion links from " + promo.server.url("/links.json"),
        "Could not fetch the promo banner document from " + promo.server.url("/banner.json"),
        "Could not fetch the promo banner picture from " + promo.server.url("/banner_1.png"),
    };
    for (int i = 1; i <= 5; ++i)
        expected.push_back("Could not fetch cross-promotion icon " + std::to_string(i) + " from " +
                           promo.server.url("/icons/" + std::to_string(i) + ".png"));
    // Each line must appear exactly once, with the server's status after the address; a silent
    // retry would raise the count.
    for (const std::string& line : expected)
        EXPECT_EQ(game.console().count(line + ": HTTP/1.1 500 Internal Server Error"), 1) << line;
}

TEST(PromoFaultTest, WhateverTheServerGetsWrongTheStripAndBannerStayAsTheyWereWithOneLineEach) {
    struct Fault {
        const char* name;
        std::function<void(httplib::Response&)> answer;  // nullptr: the server never answers
        const char* line;                                 // what each console line starts with or holds
    };
    // Cut to 3 x 1048576 bytes, with zeros after the real picture. The start is a valid PNG, so it
    // is the size that gets it refused.
    const std::string bigPicture = [] {
        std::string p = png(4, 4);
        p.resize(3u << 20, '\0');  // a real PNG start, then 3 MB
        return p;
    }();
    // 33 bytes that announce 100 million pixels, or 400 MB at four bytes each, so the size has to
    // be checked from the header before any memory is set aside.
    const std::string hugeHeader = pngHeaderOnly(10000, 10000);
    const std::string truncated = png(64, 64).substr(0, 120);
    // A complete and valid file of a single row, which leaves its width as the reason for refusing
    // it.
    const std::string wide = png(2049, 1);
    std::string bmp;
    // 2 x 2 pixels of 3 bytes each make the 12 bytes.
    const uint8_t pixel[12] = {};
    stbi_write_bmp_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size); },
                           &bmp, 2, 2, 3, pixel);
    // The picture answers refer to the strings above and do not copy them, so those strings must
    // stay alive for as long as this table is used.
    const Fault faults[] = {
        {"404", [](httplib::Response& r) { r.status = 404; }, "404"},
        {"500", [](httplib::Response& r) { r.status = 500; }, "500"},
        {"a body that is not JSON", [](httplib::Response& r) { r.set_content("<html>oops</html>", "text/html"); }, ""},
        {"a JSON array", [](httplib::Response& r) { r.set_content("[\"https://a.example\"]", "application/json"); }, ""},
        {"a 3 MB picture", [&](httplib::Response& r) { r.set_content(bigPicture, "image/png"); }, "larger than the limit"},
        {"a 10000x10000 PNG header", [&](httplib::Response& r) { r.set_content(hugeHeader, "image/png"); }, ""},
        {"a PNG 2049 pixels wide", [&](httplib::Response& r) { r.set_content(wide, "image/png"); }, ""},
        {"a truncated PNG", [&](httplib::Response& r) { r.set_content(truncated, "image/png"); }, ""},
        {"a BMP picture (the decoder reads it, but only PNG and JPEG are taken)",
         [&](httplib::Response& r) { r.set_content(bmp, "image/bmp"); }, ""},
        {"a picture that is really HTML",
         [](httplib::Response& r) { r.set_content("<!doctype html><p>not a picture</p>", "image/png"); }, ""},
        {"a server that never answers", nullptr, "timed out"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        HeadlessGame g;
        g.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
        PromoServer server;
        // An entry without an answer function stands for the silent server, whose requests end
        // only through the game's own timeout.
        if (fault.answer) {
            // Every path gives the same wrong answer, so the links and the banner document are
            // also answered with pictures, and the icons with HTML or JSON.
            server.server.routes().Get(".*", [&](const httplib::Request&, httplib::Response& res) { fault.answer(res); });
        } else {
            server.server.stall(".*");
        }
        server.start();
        nlohmann::json settings = server.settings();
        // Half a second keeps the case of the silent server short; the standard settings would
        // wait 10 seconds.
        settings["requestTimeoutSeconds"] = 0.5;
        // One packaged link is filled in, so that a link kept after a failure can be told from one
        // that was wiped.
        settings["links"] = {"https://packaged.example/1", "", "", "", ""};
        auto* canvas = engine::ui::createCanvas(g.world().activeScene());
        const PromoSettings s = PromoSettings::fromJson(settings, "test settings");
        GameStrip st = buildGameStrip(canvas->transform(), engine::ui::Place::center({240, 290}), s);
        PromoBanner b = buildPromoBanner(canvas->transform(), s);
        g.frames(1);

        // The loop runs on while the requests are under way.
        const int64_t first = g.engine().clock().frameCount();
        // The frames must go by while requests are open; a download that blocked the loop would
        // hold them up.
        g.frames(20);
        EXPECT_EQ(g.engine().clock().frameCount() - first, 20);
        ASSERT_TRUE(pumpUntil(g.engine(), [&] { return g.engine().webRequests().activeCount() == 0; }, 20));
        b.manager->showchartBoost();  // asks for the first picture, which fails the same way
        ASSERT_TRUE(pumpUntil(g.engine(), [&] { return g.engine().webRequests().activeCount() == 0; }, 20));
        g.frames(2);

        // A links document that cannot be used changes nothing, whereas a valid one with a missing
        // key does replace the packaged link.
        EXPECT_EQ(st.feed->Game1UrlWithoutInternet, "https://packaged.example/1");
        EXPECT_EQ(st.feed->Game2UrlWithoutInternet, "");
        for (auto& image : st.feed->GameImageArray) EXPECT_FALSE(image->picture) << "the packaged picture stays";
        EXPECT_EQ(b.manager->GameURL, "");
        EXPECT_FALSE(b.manager->isImageDownloaded);
        EXPECT_FALSE(b.root->activeSelf());
        EXPECT_FALSE(b.manager->ChartboostImage->picture);

        // One line per request: the links, five icons, the banner's document and its picture.
        int lines = 0;
        for (const auto& line : g.console().lines()) {
            // Information lines are left out, so what is counted are the warnings and errors.
            if (line.level == engine::LogLevel::Info) continue;
            ++lines;
            EXPECT_NE(line.text.find(fault.line), std::string::npos) << line.text;
        }
        // Requests are counted before they are routed, so those left unanswered are included: 1 +
        // 5 + 1 + 1 = 8. The banner's second picture is not among them.
        EXPECT_EQ(server.requests, 8);
        EXPECT_EQ(lines, 8);
        server.server.stop();
    }
}

}  // namespace
