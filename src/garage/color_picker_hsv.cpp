// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/color_picker_hsv.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace skyway {

// Keeps the two descriptions of one colour in step and announces changes. A setter stores its
// value, has rgbChanged or hsvChanged recalculate the opposite side through the two free
// conversion functions, and raises the events last, so a listener that reads the picker finds both
// sides in agreement. The side that was written is not converted back. Writing a value equal to
// the stored one raises nothing, which ends the loop when a listener writes back what it was just
// told. At awake the default colour is applied before the widget groups are shown or hidden.
glm::vec3 rgbToHsv(float r, float g, float b) {
    // The casts drop the fraction, so 0.5 becomes step 127. Whole numbers make the equality tests
    // against max below exact.
    const int ri = static_cast<int>(r * 255), gi = static_cast<int>(g * 255), bi = static_cast<int>(b * 255);
    const int max = std::max({ri, gi, bi}), min = std::min({ri, gi, bi});
    const float delta = static_cast<float>(max - min);
    float hue = 0;  // greys have no hue
    if (delta > 0) {
        // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green:
        // steps (255, 0, 127) give -0.498 + 6 = 5.502, so about 330 degrees. Ties go to the
        // earlier branch; yellow (255, 255, 0) gives 7 mod 6 = 1, so 60 degrees.
        if (max == ri) hue = 60 * std::fmod(static_cast<float>(gi - bi) / delta + 6, 6.0f);
        else if (max == gi) hue = 60 * (static_cast<float>(bi - ri) / delta + 2);
        else hue = 60 * (static_cast<float>(ri - gi) / delta + 4);
    }
    // Black has max 0, and the test avoids dividing by it.
    const float saturation = max == 0 ? 0 : delta / static_cast<float>(max);
    return {hue / 360, saturation, static_cast<float>(max) / 255};
}

// Splits the colour into a strong part c, a middle part x and a grey floor m added to all three
// channels. For (0.5, 0.5, 0.8): 180 degrees is sector 3, c, x and m are each 0.4, and the result
// is (0.4, 0.8, 0.8).
glm::vec3 hsvToRgb(float h, float s, float v) {
    // A hue of 1 wraps to 0, so both ends of the range give red.
    const float degrees = std::fmod(h * 360, 360.0f);
    const float c = v * s;
    const float sector = (degrees < 0 ? degrees + 360 : degrees) / 60;
    const float x = c * (1 - std::fabs(std::fmod(sector, 2.0f) - 1));
    const float m = v - c;
    glm::vec3 rgb;
    // The remainder catches a tiny negative hue whose wrapped angle rounds up to 360, which would
    // otherwise be sector 6.
    switch (static_cast<int>(sector) % 6) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return rgb + glm::vec3(m);
}

void ColorPickerHSV::awake() {
    SetCurrentColor(defaultColor);
    auto show = [](const engine::Ref<engine::GameObject>& group, bool on) {
        if (group) group->setActive(on);
    };
    show(setup.alphaSlider, setup.showAlpha);
    show(setup.colorToggleButton, setup.showColorSliderToggle);
    show(setup.rgbSliders, setup.showRgb);
    show(setup.hsvSliders, setup.showHsv);
    show(setup.colorBox, setup.showColorBox);
    // With the header hidden, its preview is left as it is; otherwise the preview shows in every
    // mode but ShowColorCode.
    if (setup.showHeader == Hide) {
        show(setup.header, false);
    } else {
        show(setup.header, true);
        show(setup.colorPreview, setup.showHeader != ShowColorCode);
    }
    updateColorToggleText();
    // If the default equals the initial red, SetCurrentColor above returns early and hue,
    // saturation and value would still be zero. This call fills them in without raising an event.
    rgbChanged();
}

void ColorPickerHSV::SetCurrentColor(const glm::vec4& color) {
    const glm::vec4 d = color - CurrentColor();
    // Compares the squared distance, so colours closer than about 0.00001 count as equal. A single
    // 1/255 step in one channel is about 0.000015 squared and still passes.
    if (glm::dot(d, d) < 1e-10f) return;
    _red = color.r;
    _green = color.g;
    _blue = color.b;
    _alpha = color.a;
    rgbChanged();
    sendChangedEvent();
}

void ColorPickerHSV::SetR(float value) {
    if (_red == value) return;
    _red = value;
    rgbChanged();
    sendChangedEvent();
}
void ColorPickerHSV::SetG(float value) {
    if (_green == value) return;
    _green = value;
    rgbChanged();
    sendChangedEvent();
}
void ColorPickerHSV::SetB(float value) {
    if (_blue == value) return;
    _blue = value;
    rgbChanged();
    sendChangedEvent();
}
// Alpha has no counterpart in hue, saturation and value, so nothing is converted, yet both events
// are still raised.
void ColorPickerHSV::SetA(float value) {
    if (_alpha == value) return;
    _alpha = value;
    sendChangedEvent();
}
void ColorPickerHSV::SetH(float value) {
    if (_hue == value) return;
    _hue = value;
    hsvChanged();
    sendChangedEvent();
}
// Only red, green and blue are recalculated, so the hue survives a saturation of 0. Going to grey
// through SetR, SetG or SetB instead resets it to 0.
void ColorPickerHSV::SetS(float value) {
    if (_saturation == value) return;
    _saturation = value;
    hsvChanged();
    sendChangedEvent();
}
void ColorPickerHSV::SetV(float value) {
    if (_brightness == value) return;
    _brightness = value;
    hsvChanged();
    sendChangedEvent();
}

float ColorPickerHSV::GetValue(ColorValues type) const {
    switch (type) {
        case ColorValues::R: return _red;
        case ColorValues::G: return _green;
        case ColorValues::B: return _blue;
        case ColorValues::A: return _alpha;
        case ColorValues::Hue: return _hue;
        case ColorValues::Saturation: return _saturation;
        case ColorValues::Value: return _brightness;
    }
    // Reached only by a number cast to ColorValues that names none of its entries.
    throw std::logic_error("ColorPickerHSV::GetValue: not implemented for selector " +
                           std::to_string(static_cast<int>(type)));
}

void ColorPickerHSV::AssignColor(ColorValues type, float value) {
    switch (type) {
        case ColorValues::R: SetR(value); break;
        case ColorValues::G: SetG(value); break;
        case ColorValues::B: SetB(value); break;
        case ColorValues::A: SetA(value); break;
        case ColorValues::Hue: SetH(value); break;
        case ColorValues::Saturation: SetS(value); break;
        case ColorValues::Value: SetV(value); break;
    }
}

void ColorPickerHSV::ToggleColorSliders() {
    setup.showRgb = !setup.showRgb;
    setup.showHsv = !setup.showHsv;
    if (setup.hsvSliders) setup.hsvSliders->setActive(setup.showHsv);
    if (setup.rgbSliders) setup.rgbSliders->setActive(setup.showRgb);
    updateColorToggleText();
}

void ColorPickerHSV::updateColorToggleText() {
    if (!setup.sliderToggleButtonText) return;
    // With both flags set the second assignment wins and the text reads HSV; with neither set the
    // text stays as it was.
    if (setup.showRgb) setup.sliderToggleButtonText->text = "RGB";
    if (setup.showHsv) setup.sliderToggleButtonText->text = "HSV";
}

void ColorPickerHSV::rgbChanged() {
    const glm::vec3 hsv = rgbToHsv(_red, _green, _blue);
    _hue = hsv.x;
    _saturation = hsv.y;
    _brightness = hsv.z;
}

void ColorPickerHSV::hsvChanged() {
    const glm::vec3 rgb = hsvToRgb(_hue, _saturation, _brightness);
    _red = rgb.r;
    _green = rgb.g;
    _blue = rgb.b;
}

void ColorPickerHSV::sendChangedEvent() {
    // Listeners to the whole colour are raised first; the hue, saturation and value passed next
    // are read after that raise returns.
    onValueChanged.raise(CurrentColor());
    onHSVChanged.raise(_hue, _saturation, _brightness);
}

}  // namespace skyway
