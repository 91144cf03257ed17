// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The controls shown while a run is watched: play and pause, slower and faster (0.25× to 4×), the
// chase or the orbit camera, a bar to jump anywhere in the race, the race time, and Back. The scene
// builds the widgets and binds their buttons to these operations.
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace skyway {

class ReplayPlayer;

class ReplayControls : public engine::Component {
public:
    ReplayPlayer* player = nullptr;
    engine::Text* timeText = nullptr;    // "0:12.3 / 0:45.1" of the race
    engine::Text* speedText = nullptr;   // "0.5×"
    engine::Text* playText = nullptr;    // the play button's sign: pause while playing, play otherwise
    engine::Text* cameraText = nullptr;  // the camera button's caption: the camera it switches to
    engine::Slider* scrubBar = nullptr;  // 0 the race start .. 1 the end
    float scrubSettleSeconds = 0.15f;    // a jump waits until the bar has rested this long (real time)

    void TogglePause();
    void Slower();
    void Faster();
    void ToggleCamera();
    void Back();
    // The bar was moved (by the player) to `value`.
    void Scrubbed(float value);

    const char* typeName() const override { return "ReplayControls"; }

protected:
    void update() override;
    void lateUpdate() override;

private:
    void holdOrbit();

    float scrubTo_ = -1;       // a jump waiting for the bar to rest
    double scrubbedAt_ = 0;    // real time of the bar's last move
    bool orbitHeld_ = false;   // the orbit camera is being held on the vehicle
};

// "0:12.3" of a time in seconds.
std::string raceClock(double seconds);

}  // namespace skyway
