// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The garage's rims and paint panels on the real menu scene, and the colour picker's model.
#include <stdexcept>

#include "src/garage/color_picker_hsv.h"
#include "src/garage/garage_panels.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

// Rim checks compare names: the object mounted on a wheel point must carry the name of the entry
// in the garage's rim list. The vehicle is looked up afresh on each call, so the helpers follow
// the current selection.
struct LooksTest : GarageTest {
    VehicleInfo& vehicle() { return *garage().vehiclesInfo[static_cast<size_t>(current())]; }
    // The rim model on a wheel point and whether it is turned half a turn about its vertical axis.
    std::string rimOn(size_t point) {
        engine::Transform* p = vehicle().wheelTransforms.at(point);
        // EXPECT and not ASSERT, since a fatal assertion needs a void function. The test therefore
        // runs on after a failure, and the check below keeps an empty point from being read.
        EXPECT_EQ(p->childCount(), 1u) << "one rim per wheel point";
        return p->childCount() ? p->child(0)->gameObject().name : "<none>";
    }
    // Needs a rim on the point, since the first child is read without a count check.
    bool turned(size_t point) {
        const glm::quat q = vehicle().wheelTransforms.at(point)->child(0)->localRotation();
        // A half turn about the vertical axis is w = cos 90° = 0 and y = sin 90° = 1. A quaternion
        // and its negative are the same rotation, so only magnitudes are compared.
        return std::abs(q.w) < 1e-4f && std::abs(std::abs(q.y) - 1) < 1e-4f;
    }
    std::string rimName(int n) { return garage().rimModels.at(static_cast<size_t>(n))->name; }
    // A failed ASSERT in here leaves only this helper; the calling test carries on.
    void openRims(int coins) {
        openSelection(coins);
        ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
        ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Rims"));
        ASSERT_TRUE(shown("Canvas/RimsPanel"));
    }
    // Stops at the Yes click without checking the outcome, so it serves both paid and refused
    // purchases.
    void applyWithConfirmation(const std::string& panel) {
        ASSERT_TRUE(click(panel + "/Apply"));
        ASSERT_TRUE(shown(panel + "/ConfirmationPanel"));
        ASSERT_TRUE(click(panel + "/ConfirmationPanel/Panel/Yes"));
    }
};

// Covers the three ways a rim gets onto the wheels: previewed by Next, bought by Apply, and put
// back by Back.
TEST_F(LooksTest, RimsPreviewTurnsTheEvenWheelsAndBackRestoresTheSavedRim) {
    openRims(1000);
    ASSERT_EQ(garage().rimModels.size(), 8u);
    EXPECT_EQ(rimOn(0), rimName(0));
    // Make rim 3 the saved one, paying exactly the price.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("Canvas/RimsPanel/Next"));
    EXPECT_EQ(rimOn(0), rimName(3));
    EXPECT_EQ(rimOn(1), rimName(3));
    EXPECT_TRUE(turned(0)) << "wheel point 0 is even";
    EXPECT_FALSE(turned(1));
    applyWithConfirmation("Canvas/RimsPanel");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(vehicle().LoadData()->currentRim, 3);
    EXPECT_FALSE(shown("Canvas/RimsPanel"));
    EXPECT_TRUE(shown("Canvas/MainCustomizationPanel"));

    // Each opening must start again from the saved rim: 3 plus two clicks is 5. Were the index
    // kept from the previous opening, the second pass would show rim 7.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Rims"));
        ASSERT_TRUE(click("Canvas/RimsPanel/Next"));
        ASSERT_TRUE(click("Canvas/RimsPanel/Next"));
        EXPECT_EQ(rimOn(0), rimName(5));
        ASSERT_TRUE(click("Canvas/RimsPanel/Back"));
        EXPECT_EQ(rimOn(0), rimName(3));
        EXPECT_FALSE(turned(0)) << "Back mounts without the turn";
        EXPECT_FALSE(turned(1));
        EXPECT_EQ(vehicle().LoadData()->currentRim, 3);
        EXPECT_EQ(coins(), 0) << "nothing paid";
    }
}

// The price is 1000, so 999 is the largest balance that must be refused.
TEST_F(LooksTest, RimsStopAtBothEndsAndTooFewCoinsKeepThePreviewUnsaved) {
    openRims(999);
    ASSERT_TRUE(click("Canvas/RimsPanel/Previous"));
    EXPECT_EQ(rimOn(0), rimName(0)) << "nothing before rim 0";
    // Seven clicks reach the last of the eight rims, index 7; the other two must do nothing.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(click("Canvas/RimsPanel/Next"));
    EXPECT_EQ(rimOn(0), rimName(7)) << "nothing after the last rim";
    applyWithConfirmation("Canvas/RimsPanel");
    EXPECT_TRUE(shown("Canvas/NotEnoughCoinsPanel"));
    EXPECT_TRUE(shown("Canvas/RimsPanel"));
    EXPECT_TRUE(shown("Canvas/RimsPanel/ConfirmationPanel"));
    EXPECT_EQ(rimOn(0), rimName(7)) << "the preview stays";
    EXPECT_EQ(vehicle().LoadData()->currentRim, 0);
    EXPECT_EQ(coins(), 999);
}

TEST_F(LooksTest, PaintFollowsThePickerOnlyWhileShownAndBackRestoresTheBody) {
    openSelection(1500);
    ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
    // A copy taken before the panel first opens, the reference for every later restore.
    const glm::vec4 original = vehicle().bodyMat->color();
    auto* paint = find("Canvas/BodyPaintPanel")->getComponent<BodyPaintPanel>();
    ColorPickerHSV& picker = *paint->colorPicker;
    // Repeated openings expose listeners left behind: one leaked per showing would make the count
    // below 13 instead of 8.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
        EXPECT_EQ(vehicle().bodyMat->color(), original) << "opening does not repaint";
        ASSERT_TRUE(click("Canvas/BodyPaintPanel/Back"));
    }
    EXPECT_EQ(picker.onValueChanged.listenerCount(), 1u + 6u + 1u) << "the preview, six sliders and the hex field, no panel listener";
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    EXPECT_EQ(picker.onValueChanged.listenerCount(), 1u + 6u + 1u + 1u) << "one listener for this showing";

    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ColorPicker/Preset4"));
    EXPECT_EQ(vehicle().bodyMat->color(), glm::vec4(0.15f, 0.4f, 0.95f, 1));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/Back"));
    EXPECT_EQ(vehicle().bodyMat->color(), original);
    EXPECT_EQ(coins(), 1500);

    // The second showing pays, with exactly the 1500 coins that Back left untouched.
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ColorPicker/Preset0"));
    applyWithConfirmation("Canvas/BodyPaintPanel");
    EXPECT_EQ(coins(), 0);
    // One copy of the stored record, so the three channels are checked against the same load.
    const PlayerData saved = *vehicle().LoadData();
    EXPECT_FLOAT_EQ(saved.bodyRColor, 0.9f);
    EXPECT_FLOAT_EQ(saved.bodyGColor, 0.1f);
    EXPECT_FLOAT_EQ(saved.bodyBColor, 0.1f);
    EXPECT_FALSE(shown("Canvas/BodyPaintPanel"));
    EXPECT_EQ(errors(), 0) << errorLines();
}

// The picker's model on its own object of the menu scene.
TEST_F(LooksTest, ThePickerConvertsAndRaisesItsEventsOnlyOnChanges) {
    openSelection(0);
    auto& picker = *find("Garage")->getComponent<ColorPickerHSV>();
    // Both events go into one list, so their order is checked as well as their number.
    std::vector<std::string> events;
    picker.onValueChanged.subscribe([&](glm::vec4) { events.push_back("value"); });
    picker.onHSVChanged.subscribe([&](float, float, float) { events.push_back("hsv"); });

    EXPECT_EQ(picker.CurrentColor(), glm::vec4(1)) << "the default colour, white";
    picker.SetH(picker.H());
    EXPECT_TRUE(events.empty()) << "the same hue";
    // The blue channel differs by about 1e-6, which squared is 1e-12 and so below the threshold.
    picker.SetCurrentColor({1, 1, 1 - 1e-6f, 1});
    EXPECT_TRUE(events.empty()) << "within 1e-10 squared";

    // A saturated colour is needed first: on white, with saturation 0, a new hue would leave the
    // colour unchanged.
    picker.SetCurrentColor({1, 0, 0, 0.5f});
    EXPECT_EQ(events, (std::vector<std::string>{"value", "hsv"}));
    events.clear();
    // Hue runs from 0 to 1 for the full circle, so a third is 120 degrees.
    picker.SetH(1.0f / 3);  // green
    EXPECT_EQ(events, (std::vector<std::string>{"value", "hsv"}));
    EXPECT_NEAR(picker.R(), 0, 1e-5);
    EXPECT_NEAR(picker.G(), 1, 1e-5);
    EXPECT_NEAR(picker.B(), 0, 1e-5);
    EXPECT_FLOAT_EQ(picker.A(), 0.5f) << "alpha untouched by hue";

    // Red 0.5 enters the conversion as 127 of 255.
    picker.AssignColor(glm::vec4(0.5f, 0, 0, 1));
    // 0.5 times 255 is 127.5, cut to 127, so the value comes out near 0.498 and not 0.5.
    EXPECT_FLOAT_EQ(picker.V(), 127.0f / 255);
    EXPECT_FLOAT_EQ(picker.H(), 0);
    // With equal channels there is no hue to compute, and 0 is reported.
    picker.AssignColor(glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(picker.S(), 0) << "a grey";
    EXPECT_FLOAT_EQ(picker.H(), 0);

    struct Case {
        ColorValues type;
        float value;
    };
    // The cases run on one picker, each starting from the colour the last one left. Single
    // channels skip the 255 steps: 0.25 would otherwise read back as 63/255, about 0.247.
    for (const Case c : {Case{ColorValues::R, 0.25f}, Case{ColorValues::G, 0.75f}, Case{ColorValues::B, 0.5f},
                         Case{ColorValues::A, 0.3f}, Case{ColorValues::Hue, 0.6f}, Case{ColorValues::Saturation, 0.4f},
                         Case{ColorValues::Value, 0.9f}}) {
        picker.AssignColor(c.type, c.value);
        EXPECT_FLOAT_EQ(picker.GetValue(c.type), c.value) << static_cast<int>(c.type);
    }
    // For an unknown type the setter does nothing, while the getter has no value to return and
    // throws.
    const glm::vec4 before = picker.CurrentColor();
    picker.AssignColor(static_cast<ColorValues>(7), 0.1f);
    EXPECT_EQ(picker.CurrentColor(), before);
    EXPECT_THROW(picker.GetValue(static_cast<ColorValues>(7)), std::logic_error);

    // Read from the paint panel's own picker, which this test never opens.
    EXPECT_EQ(text("Canvas/BodyPaintPanel/ColorPicker/Toggle/Label"), "RGB");
}

}  // namespace
}  // namespace skyway::test
