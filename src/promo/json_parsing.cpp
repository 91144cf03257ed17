// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/promo/json_parsing.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/promo/promo_documents.h"
#include "src/promo/promo_web.h"

namespace skyway {

namespace {

// The step after each one: games 1, 2 and 3 loop; 4 leads to 5, and 5 back to 1.
int nextGame(int game) {
    switch (game) {
        case 1: return 2;
        case 2: return 3;
        case 4: return 5;
        // Games 3 and 5 both land here, so a cycle started at 4 runs 4, 5, 1, 2, 3, 1 and does not
        // come back to 4.
        default: return 1;
    }
}

}  // namespace

void JsonParsing::start() {
    engine::Console::info("start from json parsing");
    // The two sequences are independent: a failed links document does not hold back the icons.
    startSequence(DownloadLinks());
    startSequence(DownloadImages());
}

void JsonParsing::DownloadImagesHandler() { startSequence(DownloadImages()); }

engine::Sequence JsonParsing::DownloadLinks() {
    if (!networkReachable() || ServerUrlForLinks.empty()) co_return;
    engine::WebRequest request = promoDocumentRequest(ServerUrlForLinks, requestTimeoutSeconds);
    co_await request.send();
    if (request.result() != engine::WebRequestResult::Success) {
        engine::Console::warning(request.failure("the cross-promotion links"));
        co_return;
    }
    std::string error;
    const auto links = readLinksDocument(request.text(), "Cross-promotion links from " + ServerUrlForLinks, error);
    if (!links) {
        engine::Console::error(error);
        co_return;
    }
    // Entries 0 to 3 go to games 1 to 4, and game 5 keeps its own link. GenaricURL is a copy, so a
    // new link takes effect at the next show.
    for (int i = 0; i < 4; ++i) link(i + 1) = (*links)[i];
}

engine::Sequence JsonParsing::DownloadImages() {
    if (!networkReachable()) {
        engine::Console::info("internet is not available for images downloading");
        co_return;
    }
    // Addresses and images pair up by index, and the shorter list sets the end. Requests run one
    // after another, and a failed one skips only its own icon.
    for (size_t i = 0; i < GameImagesURLs.size() && i < GameImageArray.size(); ++i) {
        if (GameImagesURLs[i].empty()) continue;
        engine::WebRequest request = promoPictureRequest(GameImagesURLs[i], requestTimeoutSeconds);
        co_await request.send();
        if (request.result() != engine::WebRequestResult::Success) {
            engine::Console::warning(request.failure("cross-promotion icon " + std::to_string(i + 1)));
            continue;
        }
        // The image is looked up after the wait because frames pass during the request; an empty
        // slot is skipped.
        if (engine::Image* image = GameImageArray[i].get()) image->picture = request.texture();
    }
}

void JsonParsing::showIcons() {
    if (!networkReachable()) return;
    if (IconObject) IconObject->setActive(true);
    // Restarts the rotation at game 1 each time the icons are shown.
    ChangeGame1();
}

void JsonParsing::HideIcons() {
    if (IconObject) IconObject->setActive(false);
}

void JsonParsing::ChangeGame1() { changeGame(1); }
void JsonParsing::ChangeGame2() { changeGame(2); }
void JsonParsing::ChangeGame3() { changeGame(3); }
void JsonParsing::ChangeGame4() { changeGame(4); }
void JsonParsing::ChangeGame5() { changeGame(5); }

// Returns a reference so that DownloadLinks can write through it and show can read it.
std::string& JsonParsing::link(int game) {
    switch (game) {
        case 1: return Game1UrlWithoutInternet;
        case 2: return Game2UrlWithoutInternet;
        case 3: return Game3UrlWithoutInternet;
        case 4: return Game4UrlWithoutInternet;
        default: return Game5UrlWithoutInternet;
    }
}

bool JsonParsing::hasLinks() const {
    for (const std::string* l : {&Game1UrlWithoutInternet, &Game2UrlWithoutInternet, &Game3UrlWithoutInternet,
                                 &Game4UrlWithoutInternet, &Game5UrlWithoutInternet})
        if (!l->empty()) return true;
    return false;
}

void JsonParsing::show(int game) {
    engine::Console::info("ChangeGame" + std::to_string(game));
    GenaricURL = link(game);
    // Games count from 1 and images from 0, so game 3 lights image 2.
    EnableDisableImages(game - 1);
}

void JsonParsing::changeGame(int game) {
    // Shown at once, since Cycle begins with a wait. On an inactive component the game is still
    // shown, but no rotation starts.
    show(game);
    // One cycle at a time: a new start replaces the one running.
    cycle_.stop();
    if (isActiveAndEnabled()) cycle_ = startSequence(Cycle(game));
}

engine::Sequence JsonParsing::Cycle(int game) {
    // Has no end of its own; changeGame stops it through cycle_ before starting another.
    for (;;) {
        co_await engine::WaitSeconds{kSecondsPerGame};
        game = nextGame(game);
        show(game);
    }
}

void JsonParsing::ShowGame() {
    // Without a link for the game on show, a tap does nothing.
    if (GenaricURL.empty()) return;
    engine::Console::info("GenaricURL" + GenaricURL);
    openStoreLink(GenaricURL);
}

void JsonParsing::EnableDisableImages(int EnableIndex) {
    onShow_ = EnableIndex;
    // An index beyond the array hides every image: with four images, game 5 gives index 4 and
    // matches none.
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (engine::Image* image = GameImageArray[i].get()) image->gameObject().setActive(static_cast<int>(i) == EnableIndex);
}

}  // namespace skyway
