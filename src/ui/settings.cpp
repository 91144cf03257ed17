#include "src/ui/settings.h"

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

engine::Preferences& prefs() { return engine::Engine::current().preferences(); }



}  // namespace

void applyQualityPreset(int preset) { engine::Engine::current().renderer().setQualityLevel(preset); }

void applyControlScheme(int scheme) {
    sdk::DriveControls::mobileControlMode = static_cast<sdk::MobileControlMode>(scheme);
}
int currentControlScheme() { return static_cast<int>(sdk::DriveControls::mobileControlMode); }

void restoreControlScheme() {
    const int stored = prefs().getInt(keys::kControls);
    if (stored >= 0 && stored <= 2) applyControlScheme(stored);
}

void Settings::start() {
    qualityLevel = prefs().getInt(keys::kQualityLevel, 2);
    applyLevel(qualityLevel);
    if (auto* slider = soundSlider.get()) slider->setValueWithoutNotify(prefs().getFloat(keys::kSound, 0));
    if (auto* picker = languageDropdown.get(); picker && LocalizationManager::Instance())
        picker->setValueWithoutNotify(LocalizationManager::Instance()->currentLanguage);
    // The scheme in use is the stored one (restored at start-up); show it chosen.
    const int scheme = prefs().getInt(keys::kControls);
    show(buttonsHover, scheme == 0);
    show(tiltHover, scheme == 1);
    show(steeringHover, scheme == 2);
}

void Settings::applyLevel(int level) {
    if (level == 3) SetHighQuality();
    else if (level == 2) SetMediumQuality();
    else if (level == 1) SetLowQuality();
}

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
    qualityLevel = qualityLevel - 1 < 1 ? 1 : qualityLevel - 1;
    applyLevel(qualityLevel);
}

void Settings::IncreaseQuality() {
    qualityLevel = qualityLevel + 1 > 3 ? 3 : qualityLevel + 1;
    applyLevel(qualityLevel);
}

void Settings::SetSound() {
    if (!soundSlider) return;
    const float volume = soundSlider->value();
    prefs().setFloat(keys::kSound, volume);
    engine::Engine::current().setMasterVolume(volume);
}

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

void Settings::Back() { gameObject().setActive(false); }

void SettingUIScale::update() {
    engine::Transform& marker = m_Transform ? m_Transform->transform() : transform();
    const glm::vec3 at = marker.position();
    if (debugMode) engine::Console::error("SettingUIScale marker at " + std::to_string(at.x) + ", " + std::to_string(at.y));
    if (!_enabled || !objectToScale || !referenceObjectTransform) return;
    const glm::vec3 ref = referenceObjectTransform->transform().position();
    if (at.x == ref.x || at.y == ref.y) return;
    const bool right = at.x > ref.x, above = at.y > ref.y;
    const bool grow = scaleType == ScaleType::BottomLeft ? (right && above) : (!right && !above);
    engine::Transform& scaled = objectToScale->transform();
    scaled.setLocalScale(scaled.localScale() + (grow ? scaleVector : -scaleVector));
}

void HeightAndWidthMatcher::update() {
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
    rect->sizeDelta = {parentHeight, rect->sizeDelta.y};
    isSetted = true;
}

}  // namespace skyway
