// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/replay_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/core/sound_manager.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/localization/localization_manager.h"
#include "src/replay/replay_player.h"

namespace skyway {

// Runs the on-screen controls of a replay. The buttons play a click and pass the press on to the
// ReplayPlayer, while Scrubbed only stores a position that update later turns into a seek. update
// then reads the player back into the texts and the bar, so the display follows the player's state
// and not the presses. lateUpdate switches the shared camera rig between chase and orbit. While
// player is null, the buttons only click and both updates do nothing.
std::string raceClock(double seconds) {
    seconds = std::max(0.0, seconds);
    // The small addend makes up for rounding in step counts times step length: 12.299999999 s
    // shows as 12.3 and not 12.2.
    const int tenths = static_cast<int>(std::floor(seconds * 10 + 1e-6));
    char text[32];
    // For 75.4 s tenths is 754: 754 / 600 = 1 minute, 75 % 60 = 15 seconds and 4 tenths, giving
    // "1:15.4".
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

void ReplayControls::TogglePause() {
    playOneShot(&SoundManager::buttonClickClip);
    if (player) player->togglePause();
}

void ReplayControls::Slower() {
    playOneShot(&SoundManager::buttonClickClip);
    if (player) player->slower();
}

void ReplayControls::Faster() {
    playOneShot(&SoundManager::buttonClickClip);
    if (player) player->faster();
}

void ReplayControls::ToggleCamera() {
    playOneShot(&SoundManager::buttonClickClip);
    if (player) player->setOrbit(!player->orbit());
}

void ReplayControls::Back() {
    playOneShot(&SoundManager::buttonClickClip);
    if (player) player->back();
}

// Each change of the bar restarts the wait in update, so a steady drag ends in one seek instead of
// one per movement. Unscaled time keeps the wait independent of the replay's speed.
void ReplayControls::Scrubbed(float value) {
    scrubTo_ = std::clamp(value, 0.0f, 1.0f);
    scrubbedAt_ = engine::Time::unscaledTime();
}

void ReplayControls::update() {
    if (!player || !player->ready()) return;
    const float step = engine::Time::fixedDeltaTime();
    const int start = player->raceStart(), end = player->lastStep();
    // At least 1, because the bar's value is divided by it even when the race start and the last
    // step coincide.
    const int span = std::max(1, end - start);

    if (scrubTo_ >= 0 && engine::Time::unscaledTime() - scrubbedAt_ >= scrubSettleSeconds) {
        // A bar at 0.25 with start 100 and end 600 seeks to step 100 + 125 = 225.
        player->seek(start + static_cast<int>(std::lround(scrubTo_ * static_cast<float>(span))));
        // -1 means no scrub is waiting, which lets the bar follow playback again.
        scrubTo_ = -1;
    }
    // During a seek the raw step is used and may lie before the race start; raceClock then shows
    // zero.
    const int now = player->seeking() ? player->step() : std::clamp(player->step(), start, end);
    if (timeText) timeText->text = raceClock((now - start) * step) + " / " + raceClock((end - start) * step);
    if (speedText) {
        char text[16];
        std::snprintf(text, sizeof text, "%g\u00D7", static_cast<double>(player->rate()));
        speedText->text = text;
    }
    if (playText) playText->text = player->paused() || player->ended() ? "\u25B6" : "II";
    if (cameraText) cameraText->text = localized(player->orbit() ? "replay.camera_chase" : "replay.camera_orbit");
    // The bar is left alone while a scrub waits or a seek runs, or it would jump back from where
    // the user put it. Setting it without notifying keeps playback from being taken for a drag.
    if (scrubBar && scrubTo_ < 0 && !player->seeking())
        scrubBar->setValueWithoutNotify(static_cast<float>(std::clamp(now - start, 0, span)) / static_cast<float>(span));
}

void ReplayControls::lateUpdate() { holdOrbit(); }

// The orbit camera chosen: it circles the vehicle, riding along with it, until the chase camera is
// chosen again or the level ends (the finish show takes the camera then).
void ReplayControls::holdOrbit() {
    auto* level = GameManager::instance;
    if (!player || !level || !level->followCamera || !level->bikeObj) return;
    sdk::FollowCamera* follow = level->followCamera;
    auto* orbit = follow->gameObject().getComponent<SlowMoCamera>();
    if (!orbit) return;
    engine::Transform& rig = follow->transform();
    engine::Transform& vehicle = level->bikeObj->transform();
    const bool wanted = player->orbit() && !level->levelOver();
    if (wanted) {
        // The chase camera goes off before the orbit goes on, so that the two do not both steer
        // the same rig.
        follow->setEnabled(false);
        orbit->target = level->bikeObj;
        orbit->setEnabled(true);
        // This branch runs every frame while orbit is chosen; the check makes the change of parent
        // happen only when needed.
        if (rig.parent() != &vehicle) rig.setParent(&vehicle, true);
        orbitHeld_ = true;
    } else if (orbitHeld_) {
        // The flag makes the hand-back happen once, and only after an orbit that was started here,
        // so a SlowMoCamera switched on elsewhere is not switched off.
        orbitHeld_ = false;
        if (level->levelOver()) return;  // the finish show has the camera
        orbit->setEnabled(false);
        // The rig is detached before the chase camera takes over, and only if it still hangs on
        // the vehicle, so a parent set elsewhere stays.
        if (rig.parent() == &vehicle) rig.setParent(nullptr, true);
        follow->setEnabled(true);
        follow->snap();
    }
}

}  // namespace skyway
