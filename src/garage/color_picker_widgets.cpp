// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/color_picker_widgets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/ui/navigation.h"
#include "src/garage/color_picker_hsv.h"

namespace skyway {

// Turns colours into hexadecimal text and back, and gives the paint picker its gradient, its
// saturation/value box and its typed colour field. Input goes one way, from a press or typed
// digits into the picker's AssignColor; display comes back the other way, when the picker's events
// call refresh or showText. Box and field subscribe in awake and unsubscribe in onDestroy, because
// their listeners hold a plain pointer to the widget. The field has two states, showing and
// entering, and while entering its label shows the typed digits instead of the picker's colour.
std::string hexText(const glm::vec4& color) {
    auto step = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", step(color.r), step(color.g), step(color.b));
    return text;
}

std::optional<glm::vec3> parseHexColor(std::string_view text) {
    // Only one leading # is dropped; the empty test comes first because front() needs a character.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    unsigned value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not a hex digit, so "12G456" would read as
    // 0x12; requiring it to reach the end refuses such text. Six digits always fit in an unsigned.
    if (const auto read = std::from_chars(text.data(), end, value, 16); read.ec != std::errc{} || read.ptr != end)
        return std::nullopt;
    // Red is the top byte: "FF8000" gives 255, 128, 0, so about (1, 0.502, 0).
    return glm::vec3((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF) / 255.0f;
}

// ---- gradient ------------------------------------------------------------------------------------

void GradientTint::modifyMesh(std::vector<engine::UiVertex>& vertices) {
    if (vertices.empty()) return;
    const int axis = vertical ? 1 : 0;
    float lo = vertices.front().position[axis], hi = lo;
    for (const auto& v : vertices) {
        lo = std::min(lo, v.position[axis]);
        hi = std::max(hi, v.position[axis]);
    }
    // A mesh with no extent along the axis keeps its colours, as the blend below would divide by
    // zero.
    if (hi <= lo) return;
    // Multiplying keeps the tint a vertex already has. On a mesh from 0 to 200, a vertex at 50
    // gets a quarter of the way from `from` to `to`.
    for (auto& v : vertices) v.color *= glm::mix(from, to, (v.position[axis] - lo) / (hi - lo));
}

// ---- saturation/value box ------------------------------------------------------------------------

void ColorBox::awake() {
    if (!picker) return;
    listener_ = picker->onHSVChanged.subscribe([this](float, float, float) { refresh(); });
    refresh();
}

void ColorBox::onDestroy() {
    // A listener_ of 0 means awake never subscribed, because it had no picker.
    if (picker && listener_) picker->onHSVChanged.unsubscribe(listener_);
}

void ColorBox::refresh() {
    if (!picker) return;
    // Full saturation and value give the pure hue, whatever the marker's position.
    if (hueLayer) hueLayer->to = glm::vec4(hsvToRgb(picker->H(), 1, 1), 1);
    if (marker) marker->anchorMin = marker->anchorMax = glm::vec2(picker->S(), picker->V());
}

void ColorBox::pick(glm::vec2 windowPoint) {
    if (!picker) return;
    const glm::vec2 local{transform().worldToLocal() * glm::vec4(windowPoint, 0, 1)};
    const engine::UiRect r = engine::rectOf(gameObject());
    if (r.width() <= 0 || r.height() <= 0) return;
    // The clamp lets a drag that leaves the box run on along its edge. In a box 200 wide, a point
    // 50 from the left gives saturation 0.25.
    const glm::vec2 t = glm::clamp((local - r.min) / r.size(), 0.0f, 1.0f);
    // These are two separate writes, so a diagonal drag announces twice, the first time with the
    // new saturation and the old value.
    picker->AssignColor(ColorValues::Saturation, t.x);
    picker->AssignColor(ColorValues::Value, t.y);
}

// ---- hexadecimal field ---------------------------------------------------------------------------

void HexColorField::awake() {
    if (picker) listener_ = picker->onValueChanged.subscribe([this](glm::vec4) { showText(); });
    if (keyPad) keyPad->setActive(false);
    showText();
}

void HexColorField::onDestroy() {
    if (picker && listener_) picker->onValueChanged.unsubscribe(listener_);
}

void HexColorField::showText() {
    if (!label) return;
    // Pads the typed digits to six places, so "1A" shows as "#1A____". The min keeps the unsigned
    // subtraction from wrapping.
    if (entering_) label->text = "#" + typed_ + std::string(6 - std::min<size_t>(typed_.size(), 6), '_');
    else if (picker) label->text = hexText(picker->CurrentColor());
}

void HexColorField::Open() {
    entering_ = true;
    typed_.clear();
    // The panel is added on the first opening only; later openings reuse it, so its Back listener
    // is not added twice.
    if (engine::GameObject* pad = keyPad.get(); pad && !pad->getComponent<engine::UiPanel>()) {
        // While the pad is open the keyboard types into the field (Return applies, Escape closes);
        // a controller moves over the pad's keys, and its Back closes it too.
        auto* panel = pad->addComponent<engine::UiPanel>();
        panel->keyboardTyping = true;
        // The listener lives on the pad's panel, so it holds a Ref and tests it at the call
        // instead of relying on the field still being there.
        panel->onBack.addListener([self = engine::Ref<HexColorField>(this)] {
            if (HexColorField* field = self.get()) field->Cancel();
        });
    }
    if (keyPad) keyPad->setActive(true);
    showText();
}

void HexColorField::Type(char digit) {
    // The cast to unsigned char is required: isxdigit and toupper are undefined for negative char
    // values.
    if (!entering_ || typed_.size() >= 6 || !std::isxdigit(static_cast<unsigned char>(digit))) return;
    typed_ += static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    showText();
}

void HexColorField::Erase() {
    if (!entering_ || typed_.empty()) return;
    typed_.pop_back();
    showText();
}

void HexColorField::Cancel() {
    // Also called from onDisable and after a successful Submit, so it must do nothing when no
    // entry is open.
    if (!entering_) return;
    entering_ = false;
    typed_.clear();
    if (keyPad) keyPad->setActive(false);
    showText();
}

void HexColorField::Submit() {
    if (!entering_) return;
    // A refused entry stays open, so the player can finish or correct it.
    if (!Enter(typed_)) return;
    // Closing also puts the picker's colour back on the label. The change event alone could not,
    // since it arrives while the field is still entering and is not raised at all for an unchanged
    // colour.
    Cancel();
}

bool HexColorField::Enter(std::string_view text) {
    const auto rgb = parseHexColor(text);
    if (!rgb) {
        engine::Console::error("Colour picker: \"" + std::string(text) +
                               "\" is not a colour (six hex digits, #RRGGBB); the colour stays as it was");
        return false;
    }
    if (picker) picker->AssignColor(glm::vec4(*rgb, picker->A()));
    return true;
}

void HexColorField::update() {
    if (!entering_) return;
    const engine::Input& input = engine::Engine::current().input();
    // Relies on the Key values for 0 to 9, and below for A to F, being consecutive.
    for (int i = 0; i < 10; ++i)
        if (input.getKeyDown(static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + i))) Type(static_cast<char>('0' + i));
    for (int i = 0; i < 6; ++i)
        if (input.getKeyDown(static_cast<engine::Key>(static_cast<int>(engine::Key::A) + i))) Type(static_cast<char>('A' + i));
    if (input.getKeyDown(engine::Key::Backspace)) Erase();
    // Digits and Backspace are handled first, so a digit pressed in the same frame as Return is
    // part of the entry. Return wins over Escape.
    if (input.getKeyDown(engine::Key::Return)) Submit();
    else if (input.getKeyDown(engine::Key::Escape)) Cancel();
}

}  // namespace skyway
