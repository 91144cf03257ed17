// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The stand-in SDK's on-screen video: a dark full-screen panel with a moving picture, a countdown to
// the reward, a progress bar and a close button; at the end it shows the reward, then goes away by
// itself (or when closed). Closing before the end skips the video and pays nothing. It also shows
// the mediation debugger's lines.
//
// Installed as the SDK's presenter when the game draws pixels (headless runs leave the SDK to finish
// videos by itself); its object survives scene changes. The countdown runs on real time: a paused
// game doesn't stop a video. The close button answers the pointer (a press inside it) and the back
// key (Escape); a press anywhere else on a playing video is a click on the advert.
//
// Like a real SDK's full-screen activity it covers the whole game, interface included: while it is
// up, the renderer draws its own interface list instead of the game's, and gets the game's back when
// it goes. Text is the renderer's built-in pixel font (the SDK's screen, not the game's). Main thread.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/scene/component.h"
#include "sdk/ads/ad_mediation.h"

namespace sdk {

class AdVideoOverlay : public engine::Component, public AdPresenter {
public:
    enum class State { Hidden, Playing, Rewarded, Debugger };

    // Seconds the reward stays on screen before the overlay closes by itself.
    double rewardCardSeconds = 2;
    // The close button's rectangle on the 1280x720 reference canvas (origin bottom-left).
    glm::vec2 closeButtonMin{1160, 630};
    glm::vec2 closeButtonMax{1250, 700};

    // Colours, straight alpha.
    static constexpr glm::vec4 kBackground{0.03f, 0.03f, 0.06f, 1};
    static constexpr glm::vec4 kCloseButton{0.85f, 0.2f, 0.2f, 1};
    static constexpr glm::vec4 kProgress{0.95f, 0.75f, 0.1f, 1};

    // The close button: before the end the video is skipped (no reward); afterwards the overlay
    // just goes.
    void Close();

    State state() const { return state_; }
    bool isVisible() const { return state_ != State::Hidden; }
    double secondsLeft() const { return secondsLeft_; }
    const std::string& countdownText() const { return countdown_; }
    const std::string& messageText() const { return message_; }
    // This frame's drawing (empty while hidden), in window pixels.
    const engine::UiDrawList& drawList() const { return drawList_; }

    // AdPresenter: called by the SDK on the main thread.
    void showVideo(const std::string& adUnitId, double seconds) override;
    void showDebugger(const std::vector<std::string>& lines) override;

    const char* typeName() const override { return "AdVideoOverlay"; }

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    enum class Press { Nothing, CloseButton, Video };
    Press pressed() const;
    void show();
    void hide();
    void draw();
    void drawText(const std::string& text, glm::vec2 center, float scale, const glm::vec4& color);

    State state_ = State::Hidden;
    double videoSeconds_ = 0;
    double secondsLeft_ = 0;
    double rewardCardLeft_ = 0;
    std::string countdown_;
    std::string message_;
    engine::UiDrawList drawList_;
    // The interface the renderer drew before the overlay came up, given back when it goes.
    const engine::UiDrawList* coveredList_ = nullptr;
};

}  // namespace sdk
