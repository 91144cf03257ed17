// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// promo-server: the cross-promotion's test server, by hand. Serves the links document, five icons,
// the banner document and its pictures on 127.0.0.1 (a port the system picks) and writes the game's
// settings for it, then runs until interrupted:
//
//   build/tools/promo-server/promo-server [--settings FILE] [--this-app-first]
//   build/skyway --promo-settings FILE
//
// FILE defaults to promo-settings.json in the current folder. With --this-app-first the banner
// document names this game as the first game, so the banner promotes the second one.
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/promo/promo_server.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string settingsFile = "promo-settings.json";
    bool thisAppFirst = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--settings" && i + 1 < argc) settingsFile = argv[++i];
        else if (a == "--this-app-first") thisAppFirst = true;
        else {
            std::cerr << "usage: promo-server [--settings FILE] [--this-app-first]\n";
            return 2;
        }
    }
    skyway::test::PromoServer promo;
    if (thisAppFirst) promo.firstGameBundleId = "com.skywaystunts.game";
    promo.serveStandard();
    promo.start();
    std::ofstream(settingsFile) << promo.settings().dump(2) << "\n";
    std::cout << "Serving the cross-promotion on http://127.0.0.1:" << promo.server.port() << "/\n"
              << "Settings written to " << settingsFile << "; run: skyway --promo-settings " << settingsFile << "\n"
              << "Ctrl-C stops." << std::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::cout << promo.requests << " requests answered" << std::endl;
    return 0;
}
