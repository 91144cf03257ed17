// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The paint picker's saturation/value box and hex field on the real menu scene: pressed, dragged
// and typed into as a player would, each change reaching the body through the picker's model.
#include <string>

#include "engine/ui/rect_transform.h"
#include "src/garage/color_picker_hsv.h"
#include "src/garage/color_picker_widgets.h"
#include "src/garage/garage_panels.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

// Drives the colour box, presets, hex pad and keyboard with taps and input scripts, then compares
// three views of one colour: the picker's own values, the body material and the hex label. Each
// fixture test opens the paint panel first, through openPaint() or its own taps, because picker
// stays null until then. body() returns a copy, so a colour read before a step can be compared
// with the one after it. The text conversion test needs no scene.
struct PickerWidgetsTest : GarageTest {
    static constexpr const char* kPicker = "Canvas/BodyPaintPanel/ColorPicker/";
    ColorPickerHSV* picker = nullptr;

    // ASSERT_TRUE needs a function returning void, so the picker is handed over in the field.
    void openPaint() {
        openSelection(0);
        ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
        ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
        picker = find("Canvas/BodyPaintPanel")->getComponent<BodyPaintPanel>()->colorPicker.get();
        ASSERT_TRUE(picker);
    }
    glm::vec4 body() { return garage().vehiclesInfo[static_cast<size_t>(current())]->bodyMat->color(); }
    // A window point at a fraction of the colour box (0,0 bottom-left, 1,1 top-right).
    glm::vec2 inBox(glm::vec2 at) {
        const engine::UiRect r = find(std::string(kPicker) + "ColorBox")->getComponent<engine::RectTransform>()->screenRect();
        // The fraction is not clamped, so values below 0 or above 1 give points outside the box,
        // which the drag test relies on.
        return r.min + r.size() * at;
    }
    static std::string xy(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void typeOnPad(const std::string& digits) {
        for (char d : digits) ASSERT_TRUE(click(std::string(kPicker) + "HexPad/Key" + d)) << d;
    }
    std::string hexLabel() { return text(std::string(kPicker) + "Header/Hex/Label"); }
};

TEST(HexColorText, ReadsSixDigitsWithOrWithoutTheHashAndNothingElse) {
    // Channels are rounded, not cut: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex. Parsing
    // gives 128/255 back, so a trip through text is not exact.
    EXPECT_EQ(hexText({1, 0.5f, 0, 1}), "#FF8000");
    EXPECT_EQ(hexText({0.1f, 0.1f, 0.12f, 0.3f}), "#1A1A1F") << "alpha left out";
    EXPECT_EQ(parseHexColor("#ff8000"), glm::vec3(1, 128 / 255.0f, 0));
    EXPECT_EQ(parseHexColor("00FF00"), glm::vec3(0, 1, 0));
    // Covers no digits, too few, too many, a letter past F, a space inside, a doubled hash and a
    // sign in the sixth place.
    for (const char* bad : {"", "#", "#FFF", "#FF80001", "#GG0000", "FF 800", "##FF8000", "#FF800-"})
        EXPECT_FALSE(parseHexColor(bad).has_value()) << bad;
}

TEST_F(PickerWidgetsTest, PressingAndDraggingTheBoxSetsSaturationAndValueAtTheHue) {
    openPaint();
    // This colour has saturation and value both at 1, so the press at (0.25, 0.75) has to change
    // both.
    picker->AssignColor(glm::vec4(0, 0.5f, 1, 1));
    const float hue = picker->H();
    // The script ends with the pointer still down; the moves below carry on the same press.
    play("+1 pointer_down " + xy(inBox({0.25f, 0.75f})));
    EXPECT_NEAR(picker->S(), 0.25f, 0.01f);
    EXPECT_NEAR(picker->V(), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(picker->H(), hue) << "the hue stays";
    EXPECT_EQ(body(), picker->CurrentColor()) << "the body follows the picker";
    auto* marker = find(std::string(kPicker) + "ColorBox/Marker")->getComponent<engine::RectTransform>();
    // The marker is placed by anchors, which are fractions of the box, so saturation and value
    // serve as its x and y directly.
    EXPECT_EQ(marker->anchorMin, glm::vec2(picker->S(), picker->V()));

    // Dragged out past the bottom-right corner: full saturation, no value.
    play("+1 pointer_move " + xy(inBox({0.6f, 0.5f})) + "\n+2 pointer_move " + xy(inBox({1.4f, -0.3f})) + "\n+3 pointer_up " +
         xy(inBox({1.4f, -0.3f})));
    // The point (1.4, -0.3) is clamped to (1, 0). Value 0 is black at any hue or saturation.
    EXPECT_FLOAT_EQ(picker->S(), 1);
    EXPECT_FLOAT_EQ(picker->V(), 0);
    EXPECT_EQ(body(), glm::vec4(0, 0, 0, 1));
    EXPECT_NE(find("Canvas/CameraDragPanel")->getComponent<engine::DragArea>()->dragging(), true)
        << "the box took the drag, not the camera";

    // The hue slider tints the box.
    picker->AssignColor(ColorValues::Hue, 1.0f / 3);
    auto* tint = find(std::string(kPicker) + "ColorBox")->getComponent<GradientTint>();
    // Hue 1/3 is pure green. The tint shows it at full strength although the drag left the value
    // at 0.
    EXPECT_NEAR(tint->to.r, 0, 1e-5f);
    EXPECT_NEAR(tint->to.g, 1, 1e-5f);
    EXPECT_EQ(errors(), 0) << errorLines();
}

TEST_F(PickerWidgetsTest, ThePickerOpensAtTheBodysOwnColour) {
    openSelection(0);
    const glm::vec4 own = body();
    // On a white body, a picker that merely started at white would pass the checks below.
    ASSERT_NE(own, glm::vec4(1)) << "the catalogue's paint, not white";
    ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    picker = find("Canvas/BodyPaintPanel")->getComponent<BodyPaintPanel>()->colorPicker.get();
    const glm::vec4 opened = picker->CurrentColor();
    // The tolerance allows for rounding between RGB and HSV; the body itself is compared exactly
    // below, as opening must not write to it.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(opened[c], own[c], 1e-3f) << c;
    EXPECT_EQ(hexLabel(), hexText(own));
    EXPECT_EQ(body(), own) << "opening repaints nothing";
    // Another colour tried and taken back: the next opening starts from the body again.
    ASSERT_TRUE(click(std::string(kPicker) + "Preset4"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/Back"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    EXPECT_NEAR(picker->CurrentColor().b, own.b, 1e-3f);
}

TEST_F(PickerWidgetsTest, TheHexFieldShowsTheColourAndTakesSixDigitsFromThePadOrTheKeyboard) {
    openPaint();
    ASSERT_TRUE(click(std::string(kPicker) + "Preset0"));
    EXPECT_EQ(hexLabel(), "#E61A1A");
    EXPECT_FALSE(shown(std::string(kPicker) + "HexPad"));

    ASSERT_TRUE(click(std::string(kPicker) + "Header/Hex"));
    ASSERT_TRUE(shown(std::string(kPicker) + "HexPad"));
    typeOnPad("FF80");
    // Typing starts from an empty entry, and the places still to fill show as underscores.
    EXPECT_EQ(hexLabel(), "#FF80__");
    ASSERT_TRUE(click(std::string(kPicker) + "HexPad/Erase"));
    // Erase left FF8, so 8, 0, 0 complete FF8800 and the last 0 already finds the entry full, as
    // the 7 does.
    typeOnPad("8000");
    typeOnPad("7");  // a seventh digit is not taken
    EXPECT_EQ(hexLabel(), "#FF8800");
    ASSERT_TRUE(click(std::string(kPicker) + "HexPad/OK"));
    EXPECT_FALSE(shown(std::string(kPicker) + "HexPad"));
    EXPECT_EQ(body(), glm::vec4(1, 136 / 255.0f, 0, 1));
    EXPECT_EQ(hexLabel(), "#FF8800");

    // The keyboard types into the open field; Return applies.
    ASSERT_TRUE(click(std::string(kPicker) + "Header/Hex"));
    // The entry starts empty again, or the six digits of FF8800 would leave no room. 00CC00 gives
    // green 204/255.
    play("+1 key_tap 0\n+2 key_tap 0\n+3 key_tap C\n+4 key_tap C\n+5 key_tap 0\n+6 key_tap 0\n+8 key_tap Return");
    EXPECT_EQ(body(), glm::vec4(0, 204 / 255.0f, 0, 1));
    EXPECT_EQ(errors(), 0) << errorLines();
}

TEST_F(PickerWidgetsTest, ABadHexEntryIsRefusedAndLeavesTheColourAsItWas) {
    openPaint();
    ASSERT_TRUE(click(std::string(kPicker) + "Preset4"));
    const glm::vec4 before = body();
    ASSERT_TRUE(click(std::string(kPicker) + "Header/Hex"));
    typeOnPad("12A");
    ASSERT_TRUE(click(std::string(kPicker) + "HexPad/OK"));
    EXPECT_EQ(body(), before);
    EXPECT_TRUE(shown(std::string(kPicker) + "HexPad")) << "left open to finish";
    // The count runs on through the test: one error here, and a second from #GG0000 below.
    ASSERT_EQ(errors(), 1);
    EXPECT_NE(errorLines().find("\"12A\" is not a colour"), std::string::npos) << errorLines();
    ASSERT_TRUE(click(std::string(kPicker) + "HexPad/Cancel"));
    EXPECT_FALSE(shown(std::string(kPicker) + "HexPad"));
    // Cancel drops the unfinished 12A, and the label goes back to the body's colour.
    EXPECT_EQ(hexLabel(), hexText(before));

    auto* field = find(std::string(kPicker) + "Header/Hex")->getComponent<HexColorField>();
    // Enter() is called directly with the pad closed; its result tells whether the text was taken,
    // and lower case digits are accepted.
    EXPECT_FALSE(field->Enter("#GG0000"));
    EXPECT_TRUE(field->Enter("#00ff00"));
    EXPECT_EQ(body(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(errors(), 2) << errorLines();
}

}  // namespace
}  // namespace skyway::test
