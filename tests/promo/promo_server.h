// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The cross-promotion's test server: a real HTTP server on 127.0.0.1 serving a links document, five
// icons, a banner document and the banner's two pictures (the pictures are tests/promo/served/*.png).
// The tests use it, and `promo-server` (tools/promo-server) runs it by hand for the screenshots.
//
//   /links.json            {"Gameurl1": ..., "Gameurl4": ...}
//   /icons/1.png … 5.png
//   /banner.json           {"FirstGameBundleID": ..., "Gameurl1": ..., "Gameurl2": ...}
//   /banner_1.png, /banner_2.png
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/web/loopback_server.h"

namespace skyway::test {

inline std::string promoLink(int game) {
    static const char* const kNames[] = {"motojump", "truckhill", "kartrush", "skyplanes", "driftcity"};
    return std::string("https://store.example/apps/details?id=com.example.") + kNames[(game - 1) % 5];
}

inline std::string servedPicture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKYWAY_SOURCE_DIR) / "tests" / "promo" / "served" / name;
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PromoServer {
public:
    // The banner promotes game 1 unless told this app is game 1 (then it promotes game 2).
    std::string firstGameBundleId = "com.example.motojump";

    // The standard answers on every path; call before start().
    void serveStandard() {
        nlohmann::json links;
        for (int i = 1; i <= 4; ++i) links["Gameurl" + std::to_string(i)] = promoLink(i);
        server.serve("/links.json", links.dump());
        for (int i = 1; i <= 5; ++i)
            server.serve("/icons/" + std::to_string(i) + ".png", servedPicture("icon_" + std::to_string(i) + ".png"), 200,
                         "image/png");
        server.routes().Get("/banner.json", [this](const httplib::Request&, httplib::Response& res) {
            const nlohmann::json banner = {
                {"FirstGameBundleID", firstGameBundleId}, {"Gameurl1", promoLink(1)}, {"Gameurl2", promoLink(2)}};
            res.set_content(banner.dump(), "application/json");
        });
        server.serve("/banner_1.png", servedPicture("banner_1.png"), 200, "image/png");
        server.serve("/banner_2.png", servedPicture("banner_2.png"), 200, "image/png");
    }
    void start() {
        server.routes().set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.start();
    }

    // The settings a game uses with this server.
    nlohmann::json settings() const {
        nlohmann::json icons = nlohmann::json::array();
        for (int i = 1; i <= 5; ++i) icons.push_back(server.url("/icons/" + std::to_string(i) + ".png"));
        return {
            {"linksUrl", server.url("/links.json")},
            {"iconUrls", icons},
            {"links", nlohmann::json::array({"", "", "", "", ""})},
            {"bannerUrl", server.url("/banner.json")},
            {"bannerImageUrl", server.url("/banner_1.png")},
            {"bannerSecondImageUrl", server.url("/banner_2.png")},
            {"requestTimeoutSeconds", 10},
        };
    }

    LoopbackServer server;
    // Requests that have arrived so far.
    std::atomic<int> requests{0};
};

}  // namespace skyway::test
