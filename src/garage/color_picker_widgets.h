// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Two of the paint picker's widgets, which read and write the colour only through the picker's
// operations: the saturation/value box and the hexadecimal field with its key pad.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

namespace skyway {

class ColorPickerHSV;

// "#RRGGBB" of a colour's red, green and blue, each rounded to the nearest of 255 steps.
std::string hexText(const glm::vec4& color);
// Red, green and blue from "#RRGGBB" or "RRGGBB" (either case); none for anything else.
std::optional<glm::vec3> parseHexColor(std::string_view text);

// Tints a graphic with a straight blend from `from` to `to`, left to right or bottom to top.
class GradientTint : public engine::MeshModifier {
public:
    glm::vec4 from{1}, to{1};
    bool vertical = false;
    void modifyMesh(std::vector<engine::UiVertex>& vertices) override;
    const char* typeName() const override { return "GradientTint"; }
};

// The saturation/value box: across is saturation, up is value, at the picker's hue. A press or a
// drag writes saturation, then value; the marker shows the picker's own values.
class ColorBox : public engine::UiComponent {
public:
    engine::Ref<ColorPickerHSV> picker;
    engine::Ref<GradientTint> hueLayer;         // white to the pure hue, left to right
    engine::Ref<engine::RectTransform> marker;  // placed at (saturation, value)

    // Moves the marker and the hue to the picker's values (its listener does this on every change).
    void refresh();

    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    bool dragsImmediately() const override { return true; }
    void onPointerDown(const engine::PointerEventData& e) override { pick(e.position); }
    void onDrag(const engine::PointerEventData& e) override { pick(e.position); }
    const char* typeName() const override { return "ColorBox"; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void pick(glm::vec2 windowPoint);
    int listener_ = 0;
};

// The hexadecimal field: shows "#RRGGBB" of the picker's colour. Tapping it opens a key pad (the
// keyboard's 0-9, A-F, Backspace, Return and Escape work too); "OK" writes the six digits as the
// picker's colour, keeping its alpha. Anything but six hex digits is refused with a console line
// and the colour stays as it was.
class HexColorField : public engine::Component {
public:
    engine::Ref<ColorPickerHSV> picker;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::GameObject> keyPad;  // shown while entering

    void Open();
    void Type(char digit);  // 0-9, A-F; ignored past six digits or for other characters
    void Erase();
    void Submit();  // applies what was typed, or refuses it
    void Cancel();
    // Writes a hex colour text as the picker's colour; false (with a console line) when it isn't one.
    bool Enter(std::string_view text);

    bool entering() const { return entering_; }
    const std::string& typed() const { return typed_; }
    const char* typeName() const override { return "HexColorField"; }

protected:
    void awake() override;
    void update() override;
    void onDisable() override { Cancel(); }
    void onDestroy() override;

private:
    void showText();
    bool entering_ = false;
    std::string typed_;
    int listener_ = 0;
};

}  // namespace skyway
