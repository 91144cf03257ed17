// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The paint colour picker's model: one colour kept both as red, green, blue, alpha and as hue,
// saturation, value (all 0..1), converted whenever one side changes, every change announced. The
// picker's sliders, presets and preview read and write it only through the operations here.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "src/core/event.h"

namespace skyway {

enum class ColorValues { R = 0, G = 1, B = 2, A = 3, Hue = 4, Saturation = 5, Value = 6 };

// The hexcone conversions. Red, green and blue enter as whole steps of 255; hue comes out 0..1.
glm::vec3 rgbToHsv(float r, float g, float b);
glm::vec3 hsvToRgb(float h, float s, float v);

class ColorPickerHSV : public engine::Component {
public:
    enum HeaderMode { Hide = 0, ShowColor = 1, ShowColorCode = 2, ShowAll = 3 };
    struct Setup {
        bool showRgb = true, showHsv = false, showAlpha = false, showColorBox = true, showColorSliderToggle = true;
        int showHeader = ShowAll;
        engine::Ref<engine::GameObject> rgbSliders, hsvSliders, colorToggleButton, alphaSlider, header, colorCode,
            colorPreview, colorBox;
        engine::Ref<engine::Text> sliderToggleButtonText;
    } setup;

    Event<glm::vec4> onValueChanged;
    Event<float, float, float> onHSVChanged;
    glm::vec4 defaultColor{1, 1, 1, 1};

    glm::vec4 CurrentColor() const { return {_red, _green, _blue, _alpha}; }
    void SetCurrentColor(const glm::vec4& color);
    float R() const { return _red; }
    float G() const { return _green; }
    float B() const { return _blue; }
    float A() const { return _alpha; }
    float H() const { return _hue; }
    float S() const { return _saturation; }
    float V() const { return _brightness; }
    void SetR(float value);
    void SetG(float value);
    void SetB(float value);
    void SetA(float value);
    void SetH(float value);
    void SetS(float value);
    void SetV(float value);

    // Throws std::logic_error ("not implemented") for a selector outside ColorValues.
    float GetValue(ColorValues type) const;
    void AssignColor(ColorValues type, float value);  // other selectors do nothing
    void AssignColor(const glm::vec4& color) { SetCurrentColor(color); }
    void ToggleColorSliders();

    const char* typeName() const override { return "ColorPickerHSV"; }

protected:
    void awake() override;

private:
    void rgbChanged();
    void hsvChanged();
    void sendChangedEvent();
    void updateColorToggleText();

    float _hue = 0, _saturation = 0, _brightness = 0;
    float _red = 1, _green = 0, _blue = 0, _alpha = 1;
};

}  // namespace skyway
