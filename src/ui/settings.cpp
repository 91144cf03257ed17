// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/settings.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"
#include "src/localization/localization_manager.h"

namespace skyway {

namespace {

// Lets the player choose settings, stores each choice, and puts the stored ones back at start-up.
// The panel's setters apply a value and write it under a preference key; the keeper reads most of
// the same keys in its `awake`, checks their ranges and applies them, then watches the window for
// changes made outside the panel. Both sides must agree on what each stored number means. The
// remaining components fit interface pieces to the window, one of them switching the scaling on
// for a limited number of frames.
engine::Preferences& prefs() { return engine::Engine::current().preferences(); }



}  // namespace

void applyQualityPreset(int preset) { engine::Engine::current().renderer().setQualityLevel(preset); }

// The number is cast straight to the enum, so callers check the range first, and the enum's values
// must keep matching the stored 0, 1 and 2.
void applyControlScheme(int scheme) {
    sdk::DriveControls::mobileControlMode = static_cast<sdk::MobileControlMode>(scheme);
}
int currentControlScheme() { return static_cast<int>(sdk::DriveControls::mobileControlMode); }

// A stored value outside 0 to 2 is passed over without a message, leaving the current mode.
void restoreControlScheme() {
    const int stored = prefs().getInt(keys::kControls);
    if (stored >= 0 && stored <= 2) applyControlScheme(stored);
}

void Settings::start() {
    // The preset itself was applied when the game started; opening the panel only shows it.
    qualityLevel = prefs().getInt(keys::kQualityLevel, 2);
}

// Reads the stored or live values afresh each time the panel is shown. Controls are set without
// notifying, so showing a value is not taken for the player changing it.
void Settings::onEnable() {
    const int level = prefs().getInt(keys::kQualityLevel, 2);
    // An out-of-range level leaves the three highlights as they were.
    if (level >= 1 && level <= 3) {
        show(lowQualityHover, level == 1);
        show(mediumQualityHover, level == 2);
        show(highQualityHover, level == 3);
    }
    if (auto* slider = soundSlider.get()) slider->setValueWithoutNotify(prefs().getFloat(keys::kSound, 0));
    if (auto* picker = languageDropdown.get(); picker && LocalizationManager::Instance())
        picker->setValueWithoutNotify(LocalizationManager::Instance()->currentLanguage);
    if (auto* toggle = fullscreenToggle.get()) toggle->setIsOnWithoutNotify(engine::Engine::current().window().fullscreen());
    if (auto* slider = tiltSlider.get()) slider->setValueWithoutNotify(sdk::DriveControls::tiltSensitivity);
    // The scheme in use is the stored one (restored at start-up); show it chosen.
    const int scheme = prefs().getInt(keys::kControls);
    show(buttonsHover, scheme == 0);
    show(tiltHover, scheme == 1);
    show(steeringHover, scheme == 2);
    // Ghosts count as on until the player has chosen.
    const bool ghosts = prefs().getInt(keys::kGhosts, 1) != 0;
    show(ghostsOnHover, ghosts);
    show(ghostsOffHover, !ghosts);
}

void Settings::applyLevel(int level) {
    if (level == 3) SetHighQuality();
    else if (level == 2) SetMediumQuality();
    else if (level == 1) SetLowQuality();
}

// `stored` runs from 1 to 3 and `preset` from 0 to 2. The pairs must stay one apart, because the
// keeper gets the preset back by subtracting 1: high is stored as 3 and restored as preset 2.
void Settings::chooseQuality(int stored, int preset) {
    playOneShot(&SoundManager::buttonClickClip);
    show(lowQualityHover, stored == 1);
    show(mediumQualityHover, stored == 2);
    show(highQualityHover, stored == 3);
    prefs().setInt(keys::kQualityLevel, stored);
    applyQualityPreset(preset);
}

void Settings::SetLowQuality() { chooseQuality(1, 0); }
void Settings::SetMediumQuality() { chooseQuality(2, 1); }
void Settings::SetHighQuality() { chooseQuality(3, 2); }

void Settings::DecreaseQuality() {
    // Stops at the lowest level: from 1 it stays 1, and that level is still applied and stored
    // again.
    qualityLevel = qualityLevel - 1 < 1 ? 1 : qualityLevel - 1;
    applyLevel(qualityLevel);
}

void Settings::IncreaseQuality() {
    // Stops at the highest level in the same way: 2 becomes 3, and 3 stays 3.
    qualityLevel = qualityLevel + 1 > 3 ? 3 : qualityLevel + 1;
    applyLevel(qualityLevel);
}

void Settings::SetSound() {
    if (!soundSlider) return;
    // The value is stored unclamped, so the slider's range must lie within 0 to 1; the keeper
    // refuses anything else at the next start.
    const float volume = soundSlider->value();
    prefs().setFloat(keys::kSound, volume);
    engine::Engine::current().setMasterVolume(volume);
}

// One path for the three schemes, so the highlight, the live mode and the stored number can't
// drift apart.
void Settings::chooseControls(int scheme) {
    playOneShot(&SoundManager::buttonClickClip);
    show(buttonsHover, scheme == 0);
    show(tiltHover, scheme == 1);
    show(steeringHover, scheme == 2);
    applyControlScheme(scheme);
    prefs().setInt(keys::kControls, scheme);
}

void Settings::SetButtonsControl() { chooseControls(0); }
void Settings::SetTiltControl() { chooseControls(1); }
void Settings::SetSteeringnsControl() { chooseControls(2); }

void Settings::SetGhosts(bool on) {
    playOneShot(&SoundManager::buttonClickClip);
    show(ghostsOnHover, on);
    show(ghostsOffHover, !on);
    prefs().setInt(keys::kGhosts, on ? 1 : 0);
}

void Settings::SetFullscreen(bool on) {
    playOneShot(&SoundManager::buttonClickClip);
    engine::Window& window = engine::Engine::current().window();
    window.setFullscreen(on);
    // Stores what the window reports after the switch, not what was asked for, so a switch that
    // didn't happen isn't remembered as done.
    prefs().setInt(keys::kFullscreen, window.fullscreen() ? 1 : 0);
}

void Settings::SetTiltSensitivity() {
    if (!tiltSlider) return;
    // Clamped to the range the keeper accepts at start-up, so a slider reading of 7 is used and
    // stored as 5.
    sdk::DriveControls::tiltSensitivity = std::clamp(tiltSlider->value(), kTiltSensitivityMin, kTiltSensitivityMax);
    prefs().setFloat(keys::kTiltSensitivity, sdk::DriveControls::tiltSensitivity);
}

void Settings::OpenControls() {
    playOneShot(&SoundManager::buttonClickClip);
    show(controlsPage, true);
}

void Settings::CloseControls() {
    playOneShot(&SoundManager::buttonClickClip);
    show(controlsPage, false);
}

void Settings::Back() { gameObject().setActive(false); }

// ---- Settings that last ------------------------------------------------------------------------

void SettingsKeeper::awake() {
    auto& engine = engine::Engine::current();
    auto& p = engine.preferences();
    const auto bad = [](const char* key, const std::string& value) {
        engine::Console::error(std::string("Preferences: \"") + key + "\" holds " + value + ", which is not a setting; left as it is");
    };
    // Each setting is applied only if its key exists; without one, the value already in force
    // stays.
    if (p.hasKey(keys::kQualityLevel)) {
        const int level = p.getInt(keys::kQualityLevel);
        if (level >= 1 && level <= 3) applyQualityPreset(level - 1);
        else bad(keys::kQualityLevel, std::to_string(level));
    }
    if (p.hasKey(keys::kSound)) {
        const float volume = p.getFloat(keys::kSound);
        if (volume >= 0 && volume <= 1) engine.setMasterVolume(volume);
        else bad(keys::kSound, std::to_string(volume));
    }
    if (p.hasKey(keys::kControls)) {
        const int scheme = p.getInt(keys::kControls);
        if (scheme >= 0 && scheme <= 2) applyControlScheme(scheme);
        else bad(keys::kControls, std::to_string(scheme));
    }
    if (p.hasKey(keys::kTiltSensitivity)) {
        const float tilt = p.getFloat(keys::kTiltSensitivity);
        if (tilt >= kTiltSensitivityMin && tilt <= kTiltSensitivityMax) sdk::DriveControls::tiltSensitivity = tilt;
        else bad(keys::kTiltSensitivity, std::to_string(tilt));
    }
    engine::Window& window = engine.window();
    if (p.hasKey(keys::kWindowWidth) || p.hasKey(keys::kWindowHeight)) {
        const glm::ivec2 size{p.getInt(keys::kWindowWidth), p.getInt(keys::kWindowHeight)};
        // Width and height pass or fail together: 300 x 600 is refused whole because 300 is under
        // 320.
        if (size.x >= 320 && size.y >= 240 && size.x <= 16384 && size.y <= 16384) window.setSize(size);
        else bad(keys::kWindowWidth, std::to_string(size.x) + " x " + std::to_string(size.y));
    }
    if (p.hasKey(keys::kFullscreen)) window.setFullscreen(p.getInt(keys::kFullscreen) != 0);
    // Taken after the restore, so that `update` compares against the restored window and doesn't
    // take the restore itself for a change by the player.
    size_ = window.size();
    fullscreen_ = window.fullscreen();
}

void SettingsKeeper::update() {
    engine::Window& window = engine::Engine::current().window();
    // A switch of mode stores just the flag. The size is stored only for a change while windowed,
    // which keeps the fullscreen size from replacing the windowed one, and a size with a zero side
    // is not stored.
    if (window.fullscreen() != fullscreen_) {
        fullscreen_ = window.fullscreen();
        prefs().setInt(keys::kFullscreen, fullscreen_ ? 1 : 0);
    } else if (!fullscreen_ && window.size() != size_ && window.size().x > 0 && window.size().y > 0) {
        prefs().setInt(keys::kWindowWidth, window.size().x);
        prefs().setInt(keys::kWindowHeight, window.size().y);
    }
    // Refreshed whichever branch ran, so a size change that came with a mode switch isn't seen as
    // a resize on the next frame.
    size_ = window.size();
}

void SettingUIScale::update() {
    engine::Transform& marker = m_Transform ? m_Transform->transform() : transform();
    const glm::vec3 at = marker.position();
    if (debugMode) engine::Console::error("SettingUIScale marker at " + std::to_string(at.x) + ", " + std::to_string(at.y));
    // The debug message above comes out even while scaling is off.
    if (!_enabled || !objectToScale || !referenceObjectTransform) return;
    const glm::vec3 ref = referenceObjectTransform->transform().position();
    // Meeting the reference on either axis is enough to hold still. The comparison is exact, so a
    // step that jumps past the reference is answered by a step back.
    if (at.x == ref.x || at.y == ref.y) return;
    const bool right = at.x > ref.x, above = at.y > ref.y;
    // A bottom-left marker that is right of and above the reference means the object is too small.
    // With the marker at (10, 10) and the reference at (4, 4), a scale of 1 becomes 1.01; in other
    // positions it shrinks.
    const bool grow = scaleType == ScaleType::BottomLeft ? (right && above) : (!right && !above);
    engine::Transform& scaled = objectToScale->transform();
    scaled.setLocalScale(scaled.localScale() + (grow ? scaleVector : -scaleVector));
}

void FitWhenResized::update() {
    SettingUIScale* s = scaler.get();
    if (!s) return;
    const glm::ivec2 size = engine::Engine::current().window().size();
    // The remembered size starts at -1 x -1, so the first update counts as a change. A further
    // resize while settling starts the count again.
    if (size != lastSize_) {
        lastSize_ = size;
        framesLeft_ = settleFrames;
    }
    // Written each frame, so this component owns the flag and a value set elsewhere doesn't last.
    // With 90 settle frames, scaling is on for exactly 90 updates.
    s->_enabled = framesLeft_ > 0;
    if (framesLeft_ > 0) --framesLeft_;
}

void HeightAndWidthMatcher::update() {
    // The work is retried each frame until both the image and its rectangle are found, then never
    // repeated unless the flag is cleared.
    if (isSetted) return;
    if (!_image) _image = gameObject().getComponent<engine::Image>();
    engine::Image* image = _image.get();
    if (!image) return;
    image->preserveAspect = true;
    auto* rect = image->gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    // The parent's own size values (those of a fixed-size rectangle are its size).
    float parentHeight = 0;
    if (engine::Transform* parent = image->transform().parent()) {
        auto* parentRect = parent->gameObject().getComponent<engine::RectTransform>();
        parentHeight = parentRect ? parentRect->sizeDelta.y : engine::rectOf(parent->gameObject()).height();
    }
    // Under a parent with a height value of 120, an image of 50 x 80 becomes 120 x 80. Without a
    // parent the width becomes 0.
    rect->sizeDelta = {parentHeight, rect->sizeDelta.y};
    isSetted = true;
}

}  // namespace skyway
