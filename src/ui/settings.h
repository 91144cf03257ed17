// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The settings panel: three graphics-quality levels, the master volume, the interface language,
// fullscreen and whether the best run's ghost drives beside the player, and its controls page: the
// touch control scheme, the tilt sensitivity and the driving bindings. Each choice is stored and
// applied at once, and every stored setting is put back when the game starts (`SettingsKeeper`). And
// two small layout helpers that fit interface pieces to the screen.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

// Switches the renderer to quality preset 0 (low), 1 (medium) or 2 (high).
void applyQualityPreset(int preset);
// Sets the drive buttons' mobile control mode: 0 touch buttons, 1 tilt, 2 steering wheel.
void applyControlScheme(int scheme);
// The mobile control mode set last.
int currentControlScheme();

class Settings : public engine::Component {
public:
    engine::Ref<engine::GameObject> lowQualityHover, mediumQualityHover, highQualityHover;
    engine::Ref<engine::GameObject> tiltHover, buttonsHover, steeringHover;
    engine::Ref<engine::GameObject> ghostsOnHover, ghostsOffHover;
    engine::Ref<engine::Slider> soundSlider;
    // The language picker; shows the language in use when the panel opens.
    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<engine::Toggle> fullscreenToggle;
    engine::Ref<engine::Slider> tiltSlider;  // steering per g of tilt
    engine::Ref<engine::GameObject> controlsPage;
    // The level (1..3) the two step operations start from.
    int qualityLevel = 2;

    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void DecreaseQuality();
    void IncreaseQuality();
    void SetSound();
    void SetButtonsControl();
    void SetTiltControl();
    void SetSteeringnsControl();
    void SetGhosts(bool on);
    void SetFullscreen(bool on);
    void SetTiltSensitivity();
    void OpenControls();
    void CloseControls();
    void Back();

    const char* typeName() const override { return "Settings"; }

protected:
    void start() override;
    // Every control shows the setting as it stands (the window may have gone fullscreen by F11).
    void onEnable() override;

private:
    void chooseQuality(int stored, int preset);
    void chooseControls(int scheme);
    void applyLevel(int level);
};

// Turns the stored control scheme back on when the game starts, so that the drive buttons follow
// the player's last choice (its highlight too, once the settings panel opens).
void restoreControlScheme();

// The tilt sensitivity's range on its slider.
inline constexpr float kTiltSensitivityMin = 0.5f, kTiltSensitivityMax = 5;

// Puts every stored setting back as the player left it, when the game's services start: the
// quality preset, the master volume, the control scheme, the tilt sensitivity, fullscreen and the
// window's size (the language is the translation manager's own). From then on it keeps the window's
// size and fullscreen as the player leaves them (a resize, F11). A stored value out of its range is
// a console error and changes nothing.
class SettingsKeeper : public engine::Component {
public:
    const char* typeName() const override { return "SettingsKeeper"; }

protected:
    void awake() override;
    void update() override;

private:
    glm::ivec2 size_{0};
    bool fullscreen_ = false;
};

// Nudges `objectToScale` one step a frame until the corner marker (its own object) meets the
// reference point.
class SettingUIScale : public engine::Component {
public:
    enum class ScaleType { BottomLeft = 0, TopRight = 1 };
    bool _enabled = false;
    bool debugMode = false;
    engine::Ref<engine::GameObject> objectToScale;
    ScaleType scaleType = ScaleType::BottomLeft;
    // The reference point: this object's position.
    engine::Ref<engine::GameObject> referenceObjectTransform;
    // The marker, standing for a corner of the scaled object; its own object when not set.
    engine::Ref<engine::GameObject> m_Transform;
    glm::vec3 scaleVector{0.01f, 0.01f, 0.01f};

    const char* typeName() const override { return "SettingUIScale"; }

protected:
    void update() override;
};

// Lets a SettingUIScale work for a while whenever the window changes shape (and when it starts):
// the object settles to fit, then holds still instead of wavering by a step every frame.
class FitWhenResized : public engine::Component {
public:
    engine::Ref<SettingUIScale> scaler;
    int settleFrames = 90;

    const char* typeName() const override { return "FitWhenResized"; }

protected:
    void update() override;

private:
    glm::ivec2 lastSize_{-1, -1};
    int framesLeft_ = 0;
};

// Makes an image as wide as its parent is tall (keeping its own height), once.
class HeightAndWidthMatcher : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    bool isSetted = false;

    const char* typeName() const override { return "HeightAndWidthMatcher"; }

protected:
    void update() override;
};

}  // namespace skyway
