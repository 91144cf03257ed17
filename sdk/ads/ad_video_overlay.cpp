// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/ads/ad_video_overlay.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_easy_font.h>

#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace sdk {

namespace {

constexpr glm::vec2 kCanvas{1280, 720};

glm::vec2 windowSize() {
    return {std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height())};
}
// Reference-canvas point to window pixels.
glm::vec2 toWindow(glm::vec2 canvasPoint) { return canvasPoint * windowSize() / kCanvas; }

std::string countdownFor(double seconds) {
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

void AdVideoOverlay::awake() {
    // Like the SDK it belongs to, the overlay outlives every scene.
    gameObject().world().keepAcrossScenes(gameObject());
    AdMediation::shared().setPresenter(this);
}

void AdVideoOverlay::onDestroy() {
    // A video can't stay on the SDK's books with nothing left to end it.
    if (state_ == State::Playing) AdMediation::shared().closeVideo();
    hide();
    if (AdMediation::shared().presenter() == this) AdMediation::shared().setPresenter(nullptr);
}

void AdVideoOverlay::showVideo(const std::string&, double seconds) {
    state_ = State::Playing;
    videoSeconds_ = secondsLeft_ = std::max(0.0, seconds);
    countdown_ = countdownFor(secondsLeft_);
    message_ = "Close now and you get no reward";
    show();
}

void AdVideoOverlay::showDebugger(const std::vector<std::string>& lines) {
    if (state_ == State::Playing || state_ == State::Rewarded) return;  // the video keeps the screen
    state_ = State::Debugger;
    countdown_ = "Mediation debugger";
    message_.clear();
    for (const auto& line : lines) {
        if (!message_.empty()) message_ += '\n';
        message_ += line;
    }
    show();
}

void AdVideoOverlay::update() {
    if (state_ == State::Hidden) return;
    switch (pressed()) {
        case Press::CloseButton: Close(); return;
        case Press::Video:
            if (state_ == State::Playing) AdMediation::shared().clickVideo();  // the advert's own link
            break;
        case Press::Nothing: break;
    }
    const double dt = engine::Time::unscaledDeltaTime();
    if (state_ == State::Playing) {
        secondsLeft_ -= dt;
        if (secondsLeft_ > 0) {
            countdown_ = countdownFor(secondsLeft_);
            return;
        }
        secondsLeft_ = 0;
        state_ = State::Rewarded;
        rewardCardLeft_ = rewardCardSeconds;
        countdown_ = "Reward earned!";
        message_ = "Thanks for watching";
        AdMediation::shared().finishVideo();
    } else if (state_ == State::Rewarded) {
        rewardCardLeft_ -= dt;
        if (rewardCardLeft_ <= 0) hide();
    }
}

void AdVideoOverlay::lateUpdate() {
    if (state_ == State::Hidden) return;
    // The game's interface may have installed its list since the overlay came up: keep covering it.
    auto& renderer = engine::Engine::current().renderer();
    if (renderer.uiDrawList() != &drawList_) {
        coveredList_ = renderer.uiDrawList();
        renderer.setUiDrawList(&drawList_);
    }
    draw();
}

void AdVideoOverlay::Close() {
    if (state_ == State::Playing) AdMediation::shared().closeVideo();
    hide();
}

void AdVideoOverlay::show() {
    auto& renderer = engine::Engine::current().renderer();
    if (renderer.uiDrawList() != &drawList_) {
        coveredList_ = renderer.uiDrawList();
        renderer.setUiDrawList(&drawList_);
    }
    draw();
}

void AdVideoOverlay::hide() {
    state_ = State::Hidden;
    drawList_.clear();
    if (!engine::Engine::exists()) return;
    auto& renderer = engine::Engine::current().renderer();
    if (renderer.uiDrawList() == &drawList_) renderer.setUiDrawList(coveredList_);
    coveredList_ = nullptr;
}

AdVideoOverlay::Press AdVideoOverlay::pressed() const {
    const auto& input = engine::Engine::current().input();
    if (input.getKeyDown(engine::Key::Escape)) return Press::CloseButton;
    if (!input.getMouseButtonDown(0)) return Press::Nothing;
    const glm::vec2 at = input.mousePosition() * kCanvas / windowSize();
    const bool onClose =
        glm::all(glm::greaterThanEqual(at, closeButtonMin)) && glm::all(glm::lessThanEqual(at, closeButtonMax));
    return onClose ? Press::CloseButton : Press::Video;
}

void AdVideoOverlay::draw() {
    drawList_.clear();
    const glm::ivec4 noClip{0, 0, 0, 0};
    const glm::vec2 size = windowSize();
    drawList_.addRect(noClip, {0, 0}, size, kBackground);

    if (state_ == State::Playing || state_ == State::Rewarded) {
        // The "video": colour bars drifting across the middle of the screen.
        const double watched = videoSeconds_ - secondsLeft_;
        constexpr int kBars = 8;
        for (int i = 0; i < kBars; ++i) {
            const float phase = static_cast<float>(watched * 0.7 + i * 0.125);
            const glm::vec4 color{0.5f + 0.4f * std::sin(6.2832f * phase), 0.5f + 0.4f * std::sin(6.2832f * (phase + 0.33f)),
                                  0.5f + 0.4f * std::sin(6.2832f * (phase + 0.67f)), 1};
            const float x0 = 240 + i * 100.0f;
            drawList_.addRect(noClip, toWindow({x0, 470}), toWindow({x0 + 100, 600}), color);
        }
        // Progress along the bottom.
        const float done = videoSeconds_ > 0 ? static_cast<float>(1 - secondsLeft_ / videoSeconds_) : 1;
        drawList_.addRect(noClip, toWindow({40, 30}), toWindow({1240, 44}), {0.25f, 0.25f, 0.3f, 1});
        drawList_.addRect(noClip, toWindow({40, 30}), toWindow({40 + 1200 * done, 44}), kProgress);
    }

    drawList_.addRect(noClip, toWindow(closeButtonMin), toWindow(closeButtonMax), kCloseButton);
    drawText("X", toWindow((closeButtonMin + closeButtonMax) / 2.0f), 4, {1, 1, 1, 1});
    const bool debugger = state_ == State::Debugger;
    drawText(countdown_, toWindow({640, debugger ? 640.0f : 390.0f}), 5, {1, 1, 1, 1});
    drawText(message_, toWindow({640, debugger ? 420.0f : 300.0f}), 2, {0.8f, 0.8f, 0.85f, 1});
}

// The text centred on `center` (window pixels), `scale` window pixels per font pixel at 720 lines.
void AdVideoOverlay::drawText(const std::string& text, glm::vec2 center, float scale, const glm::vec4& color) {
    if (text.empty()) return;
    struct FontVertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    static FontVertex buffer[6000];  // ~250 characters a call; longer text is cut
    std::string printable = text;
    const int quads = stb_easy_font_print(0, 0, printable.data(), nullptr, buffer, sizeof buffer);
    scale *= windowSize().y / kCanvas.y;
    // The font's sizes count the space after the last letter and below the last line: leave them
    // out so the letters themselves sit centred.
    const float width = static_cast<float>(std::max(0, stb_easy_font_width(printable.data()) - 1)) * scale;
    const float height = static_cast<float>(std::max(0, stb_easy_font_height(printable.data()) - 5)) * scale;
    // The font counts y downwards from the top-left of the text.
    const glm::vec2 topLeft{center.x - width / 2, center.y + height / 2};
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int q = 0; q < quads; ++q) {
        engine::UiVertex corners[4];
        for (int c = 0; c < 4; ++c) {
            const FontVertex& v = buffer[q * 4 + c];
            corners[c] = {{topLeft.x + v.x * scale, topLeft.y - v.y * scale}, {0, 0}, color};
        }
        drawList_.addTriangles(nullptr, {0, 0, 0, 0}, corners, kQuad);
    }
}

}  // namespace sdk
