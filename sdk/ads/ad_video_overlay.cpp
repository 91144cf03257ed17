#include "sdk/ads/ad_video_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/widgets.h"

namespace sdk {

namespace {

constexpr glm::vec2 kCanvas{1280, 720};

engine::Text* addLabel(engine::GameObject& parent, const char* name, glm::vec2 at, float size, std::string text = {}) {
    auto* object = parent.world().createObject(name, &parent.transform());
    object->transform().setLocalPosition({at, 0});
    auto* label = object->addComponent<engine::Text>();
    label->fontSize = size;
    label->text = std::move(text);
    return label;
}

}  // namespace

void AdVideoOverlay::awake() {
    // Like the SDK it belongs to, the overlay outlives every scene.
    gameObject().world().keepAcrossScenes(gameObject());
    panel_ = gameObject().world().createObject("AdVideoPanel", &transform());
    auto* screen = panel_->addComponent<engine::Image>();
    screen->color = {0.02f, 0.02f, 0.05f, 0.96f};
    countdown_ = addLabel(*panel_, "Countdown", kCanvas / 2.0f, 64);
    message_ = addLabel(*panel_, "Message", kCanvas / 2.0f - glm::vec2(0, 90), 32);
    closeLabel_ = addLabel(*panel_, "CloseButton", (closeButtonMin + closeButtonMax) / 2.0f, 40, "X");
    panel_->setActive(false);
    AdMediation::shared().setPresenter(this);
}

void AdVideoOverlay::onDestroy() {
    // A video can't stay on the SDK's books with nothing left to end it.
    if (state_ == State::Playing) AdMediation::shared().closeVideo();
    if (AdMediation::shared().presenter() == this) AdMediation::shared().setPresenter(nullptr);
}

const std::string& AdVideoOverlay::countdownText() const { return countdown_->text; }
const std::string& AdVideoOverlay::messageText() const { return message_->text; }
bool AdVideoOverlay::isVisible() const { return panel_->activeSelf(); }

void AdVideoOverlay::showVideo(const std::string&, double seconds) {
    state_ = State::Playing;
    secondsLeft_ = std::max(0.0, seconds);
    countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
    message_->text = "Close now and you get no reward";
    panel_->setActive(true);
}

void AdVideoOverlay::showDebugger(const std::vector<std::string>& lines) {
    if (state_ == State::Playing || state_ == State::Rewarded) return;  // the video keeps the screen
    state_ = State::Debugger;
    countdown_->text = "Mediation debugger";
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    message_->text = text;
    panel_->setActive(true);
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
            countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
            return;
        }
        secondsLeft_ = 0;
        state_ = State::Rewarded;
        rewardCardLeft_ = rewardCardSeconds;
        countdown_->text = "Reward earned!";
        message_->text = "Thanks for watching";
        AdMediation::shared().finishVideo();
    } else if (state_ == State::Rewarded) {
        rewardCardLeft_ -= dt;
        if (rewardCardLeft_ <= 0) hide();
    }
}

void AdVideoOverlay::Close() {
    if (state_ == State::Playing) AdMediation::shared().closeVideo();
    hide();
}

void AdVideoOverlay::hide() {
    state_ = State::Hidden;
    panel_->setActive(false);
}

AdVideoOverlay::Press AdVideoOverlay::pressed() const {
    const auto& input = engine::Engine::current().input();
    if (input.getKeyDown(engine::Key::Escape)) return Press::CloseButton;
    if (!input.getMouseButtonDown(0)) return Press::Nothing;
    const glm::vec2 window{std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height())};
    const glm::vec2 at = input.mousePosition() * kCanvas / window;
    const bool onClose =
        glm::all(glm::greaterThanEqual(at, closeButtonMin)) && glm::all(glm::lessThanEqual(at, closeButtonMax));
    return onClose ? Press::CloseButton : Press::Video;
}

}  // namespace sdk
