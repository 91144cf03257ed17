#pragma once
// The stand-in SDK's on-screen video: a dark full-screen panel with a countdown to the reward and a
// close button; at the end it shows the reward, then goes away by itself (or when closed). Closing
// before the end skips the video and pays nothing. It also shows the mediation debugger's lines.
//
// Installed as the SDK's presenter when the game draws pixels (headless runs leave the SDK to finish
// videos by itself); its object survives scene changes. The countdown runs on real time: a paused game doesn't stop a video.
// The close button answers the pointer (a press inside it) and the back key (Escape); a press
// anywhere else on a playing video is a click on the advert. Main thread.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "sdk/ads/ad_mediation.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace sdk {

class AdVideoOverlay : public engine::Component, public AdPresenter {
public:
    enum class State { Hidden, Playing, Rewarded, Debugger };

    // Seconds the reward stays on screen before the overlay closes by itself.
    double rewardCardSeconds = 2;
    // The close button's rectangle on the 1280x720 reference canvas (origin bottom-left).
    glm::vec2 closeButtonMin{1140, 620};
    glm::vec2 closeButtonMax{1260, 700};

    // The close button: before the end the video is skipped (no reward); afterwards the overlay
    // just goes.
    void Close();

    State state() const { return state_; }
    double secondsLeft() const { return secondsLeft_; }
    const std::string& countdownText() const;
    const std::string& messageText() const;
    bool isVisible() const;

    // AdPresenter: called by the SDK on the main thread.
    void showVideo(const std::string& adUnitId, double seconds) override;
    void showDebugger(const std::vector<std::string>& lines) override;

    const char* typeName() const override { return "AdVideoOverlay"; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void hide();
    enum class Press { Nothing, CloseButton, Video };
    Press pressed() const;

    State state_ = State::Hidden;
    double secondsLeft_ = 0;
    double rewardCardLeft_ = 0;
    engine::GameObject* panel_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
};

}  // namespace sdk
