// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The strip of the maker's other games: one icon at a time, the next game every 4 s of game time,
// and a button that opens the store page of the game on show. On start it downloads the store links
// of games 1 to 4 (they replace the configured ones) and one picture per icon. Every instance is
// independent. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/graphic.h"

namespace skyway {

class JsonParsing : public engine::Component {
public:
    static constexpr double kSecondsPerGame = 4;

    std::string ServerUrlForLinks;
    std::string Game1UrlWithoutInternet;
    std::string Game2UrlWithoutInternet;
    std::string Game3UrlWithoutInternet;
    std::string Game4UrlWithoutInternet;
    std::string Game5UrlWithoutInternet;  // only ever the configured value
    std::vector<std::string> GameImagesURLs;
    std::vector<engine::Ref<engine::Image>> GameImageArray;
    engine::Ref<engine::GameObject> IconObject;
    std::string GenaricURL;
    // Every request's time limit.
    double requestTimeoutSeconds = 10;

    void DownloadImagesHandler();
    // Shows the strip and starts the game cycle at game 1 (with network only). A running cycle is
    // restarted, never doubled.
    void showIcons();
    void HideIcons();
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void ChangeGame4();
    void ChangeGame5();
    void ShowGame();
    void EnableDisableImages(int EnableIndex);

    // Which icon is on show (-1: none yet).
    int gameOnShow() const { return onShow_; }
    // Whether any store link is known (the strip has something to open).
    bool hasLinks() const;

    const char* typeName() const override { return "JsonParsing"; }

protected:
    void start() override;

private:
    engine::Sequence DownloadLinks();
    engine::Sequence DownloadImages();
    engine::Sequence Cycle(int game);
    // Puts game `game` (1..5) on show; the cycle goes on from it.
    void changeGame(int game);
    void show(int game);
    std::string& link(int game);

    engine::SequenceHandle cycle_;
    int onShow_ = -1;
};

}  // namespace skyway
