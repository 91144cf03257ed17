// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The car-paint editor built by its real builder on a small scene: a painted body, a second model
// sharing its material, the garage's orbit camera host and a park camera, through real taps and
// the real frame loop.
#include <sstream>

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/car_paint.h"
#include "engine/render/mesh_renderer.h"
#include "src/garage/runtime_edit.h"
#include "src/gameplay/my_camera.h"
#include "src/scenes/paint_editor_builder.h"
#include "src/ui/ui_effects.h"
#include "tests/support/test_game.h"

namespace skyway::test {
namespace {

// The car paint with every layer on, and its float properties at a value of our own.
engine::MaterialRef carPaint() {
    auto m = std::make_shared<engine::Material>(engine::kCarPaintShader);
    for (const engine::CarPaintProperty& p : engine::carPaintProperties())
        if (p.kind == engine::CarPaintProperty::Kind::Float) m->setFloat(p.name, 0.25f);
    m->enableKeyword("FLAKES");
    m->enableKeyword("DECALS");
    m->enableKeyword("REF");
    return m;
}

struct PaintEditorTest : ::testing::Test {
    HeadlessGame game;
    engine::GameObject* body = nullptr;
    engine::GameObject* other = nullptr;  // another model with the same material
    MyCamera* orbitHost = nullptr;
    PaintEditorParts parts;
    PaintEditorContent content = PaintEditorContent::load(game.engine().assetsFolder());
    engine::MaterialRef shared = carPaint();
    static constexpr const char* kEditor = "Canvas/PaintEditor/";

    void SetUp() override {
        game.engine().scenes().registerScene("studio", [this](engine::Scene& s) {
            // The park's camera carries the main-camera tag too, without an orbit host.
            auto* park = s.createObject("ParkCamera");
            park->tag = "MainCamera";
            park->addComponent<engine::Camera>();
            body = s.createObject("Body");
            body->addComponent<engine::MeshRenderer>(engine::Mesh::box({2, 1, 4}), shared);
            body->addComponent<engine::BoxCollider>()->size = {2, 1, 4};
            other = s.createObject("Other");
            other->transform().setPosition({10, 0, 0});
            other->addComponent<engine::MeshRenderer>(engine::Mesh::box({2, 1, 4}), shared);
            auto* camera = s.createObject("GarageCamera");
            camera->tag = "MainCamera";
            camera->addComponent<engine::Camera>();
            camera->transform().setPosition({0, 2, -9});
            orbitHost = camera->addComponent<MyCamera>();
            orbitHost->Rotation.targetObject = body;
            orbitHost->Rotation.Frame = everyFrameOptions::PerFrame;
            engine::GameObject* canvas = engine::ui::createCanvas(s);
            engine::GameObject* studio = engine::ui::createRect(canvas->transform(), "Studio", engine::ui::Place::fill());
            parts = buildPaintEditor(*studio, canvas->transform(), content, *shared);
            editPaintOf(parts, body);
        });
        game.engine().scenes().loadScene("studio");
        game.frames(2);
    }

    engine::UiSystem& ui() { return engine::UiSystem::of(game.engine()); }
    RuntimeEdit& editor() { return *parts.editor; }
    engine::Material& mat() { return *body->getComponent<engine::MeshRenderer>()->sharedMaterial(); }
    engine::GameObject* find(const std::string& path) { return game.world().findByPath(path); }
    bool shown(const std::string& path) {
        engine::GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    bool click(const std::string& path) {
        const bool ok = ui().click(path);
        game.frames(1);
        return ok;
    }
    void openEditor(const std::string& tab) {
        if (!parts.canvas->activeSelf()) {
            ASSERT_TRUE(click("Canvas/PaintSettings"));
        }
        ASSERT_TRUE(click(kEditor + tab + "Tab"));
    }
    void refresh() { game.seconds(1.05); }
    engine::Dropdown& list(const std::string& path) { return *find(kEditor + path)->getComponent<engine::Dropdown>(); }
    engine::Toggle& toggle(const std::string& path) { return *find(kEditor + path)->getComponent<engine::Toggle>(); }
};

// Every slider writes its own property; the Power slider writes "_ReflectionExponent" and no
// property of its own name. The edits reach the body's own copy, never the shared material.
TEST_F(PaintEditorTest, EachSliderWritesItsPropertyOfTheBodysOwnMaterial) {
    struct Case {
        const char* slider;
        const char* property;
    };
    const Case cases[] = {{"Base/Metallic", "_Metallic"},
                          {"Base/Glossiness", "_Glossiness"},
                          {"Base/FresnelScale", "_FresnelScale"},
                          {"Base/FresnelPaintExponent", "_FresnelPaintExponent"},
                          {"Flakes/FlakesQuantity", "_FlakesQuantity"},
                          {"Flakes/FlakesMetallic", "_FlakesMetallic"},
                          {"Flakes/FlakesSmoothness", "_FlakesSmoothness"},
                          {"Flakes/FlakesSize", "_FlakesSize"},
                          {"Flakes/FlakesDistance", "_FlakesDistance"},
                          {"Reflection/ReflectionIntensity", "_ReflectionIntensity"},
                          {"Reflection/ReflectionStrength", "_ReflectionStrength"},
                          {"Reflection/ReflectionPower", "_ReflectionExponent"},
                          {"Reflection/ReflectionBlur", "_ReflectionBlur"},
                          {"Reflection/ClearCoatSmoothness", "_ClearCoatSmoothness"},
                          {"Reflection/ClearCoatNormalScale", "_ClearCoatNormalScale"}};
    ASSERT_NE(&mat(), shared.get()) << "the editor took the body's own instance";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        auto* slider = find(kEditor + std::string(c.slider))->getComponent<engine::Slider>();
        const PaintEditorContent::Range range = content.rangeOf(c.property);
        EXPECT_EQ(slider->minValue, range.min);
        EXPECT_EQ(slider->maxValue, range.max);
        const float value = range.min + (range.max - range.min) * 0.8f;
        slider->setValue(value);
        EXPECT_FLOAT_EQ(mat().getFloat(c.property), value);
        EXPECT_FLOAT_EQ(shared->getFloat(c.property), 0.25f) << "other models keep theirs";
    }
    EXPECT_FALSE(mat().floats().count("_ReflectionPower"));

    // A real drag of the metallic slider to its right end.
    openEditor("Base");
    auto* metallic = find(kEditor + std::string("Base/Metallic"));
    const engine::UiRect r = engine::screenRectOf(*metallic);
    std::ostringstream drag;
    drag << "+1 pointer_down " << r.min.x + 30 << " " << r.center().y << "\n+2 pointer_move " << r.max.x + 40 << " "
         << r.center().y << "\n+3 pointer_up " << r.max.x + 40 << " " << r.center().y;
    game.play(drag.str());
    EXPECT_FLOAT_EQ(mat().getFloat("_Metallic"), content.rangeOf("_Metallic").max);
}

// The material is the truth: changes made elsewhere show in the controls at the next refresh, and
// a flag shows on only when it is exactly 1.
TEST_F(PaintEditorTest, TheRefreshShowsTheMaterialWithinASecond) {
    openEditor("Flakes");
    mat().setFloat("_FlakesSize", 0.7f);
    mat().setFloat("_FlakesColorOverride", 0.5f);
    mat().setFloat("_ReflectionColorOverride", 1);
    mat().disableKeyword("REF");
    game.frames(1);
    EXPECT_NE(find(kEditor + std::string("Flakes/FlakesSize"))->getComponent<engine::Slider>()->value(), 0.7f) << "not yet";
    refresh();
    EXPECT_FLOAT_EQ(find(kEditor + std::string("Flakes/FlakesSize"))->getComponent<engine::Slider>()->value(), 0.7f);
    EXPECT_FALSE(toggle("Flakes/FlakesColorOverride").isOn()) << "0.5 is not on";
    EXPECT_FLOAT_EQ(mat().getFloat("_FlakesColorOverride"), 0.5f) << "and the refresh wrote nothing back";
    EXPECT_TRUE(toggle("Reflection/ReflectionColorOverride").isOn());
    EXPECT_TRUE(find(kEditor + std::string("Reflection/ReflectionColor"))->activeSelf()) << "its swatches show";
    EXPECT_FALSE(toggle("Reflection/ClearCoatEnabled").isOn());

    // The override toggle switches its swatches at once.
    openEditor("Reflection");
    ASSERT_TRUE(click(kEditor + std::string("Reflection/ReflectionColorOverride")));
    EXPECT_EQ(mat().getFloat("_ReflectionColorOverride"), 0);
    EXPECT_FALSE(shown(kEditor + std::string("Reflection/ReflectionColor")));
}

// Flakes off hides the decals-over list at the next refresh; the reflection-over list stays while
// decals are on and takes the flakes wording when only flakes are left; with neither it hides.
TEST_F(PaintEditorTest, TheOverUnderListsFollowTheLayersAtTheNextRefresh) {
    openEditor("Flakes");
    refresh();
    EXPECT_TRUE(find(kEditor + std::string("Decals/DecalsColorOver"))->activeSelf());
    EXPECT_EQ(list("Reflection/ReflectionColorOver").options, (std::vector<std::string>{"Over Decals", "Under Decals"}));

    ASSERT_TRUE(click(kEditor + std::string("Flakes/FlakesEnabled")));
    EXPECT_FALSE(mat().isKeywordEnabled("FLAKES"));
    EXPECT_TRUE(find(kEditor + std::string("Decals/DecalsColorOver"))->activeSelf()) << "until the refresh";
    refresh();
    EXPECT_FALSE(find(kEditor + std::string("Decals/DecalsColorOver"))->activeSelf());
    EXPECT_TRUE(find(kEditor + std::string("Reflection/ReflectionColorOver"))->activeSelf()) << "decals are still on";

    // Flakes back on, decals off: the flakes wording.
    ASSERT_TRUE(click(kEditor + std::string("Flakes/FlakesEnabled")));
    openEditor("Decals");
    ASSERT_TRUE(click(kEditor + std::string("Decals/DecalsEnabled")));
    refresh();
    EXPECT_EQ(list("Reflection/ReflectionColorOver").options, (std::vector<std::string>{"Over Flakes", "Under Flakes"}));
    // Neither: hidden.
    mat().disableKeyword("FLAKES");
    refresh();
    EXPECT_FALSE(find(kEditor + std::string("Reflection/ReflectionColorOver"))->activeSelf());
}

// "Under Decals" enables REF_Under, the first entry disables it; the decals list sets DECALS_Under.
TEST_F(PaintEditorTest, ChoosingUnderSwitchesTheUnderKeywords) {
    openEditor("Reflection");
    const std::string path = kEditor + std::string("Reflection/ReflectionColorOver");
    ASSERT_TRUE(click(path));
    ASSERT_TRUE(click(path + "/List/Content/Item 1"));
    EXPECT_TRUE(mat().isKeywordEnabled("REF_Under"));
    EXPECT_EQ(list("Reflection/ReflectionColorOver").value(), 1);
    refresh();
    EXPECT_EQ(list("Reflection/ReflectionColorOver").value(), 1) << "the refresh keeps the choice";
    ASSERT_TRUE(click(path));
    ASSERT_TRUE(click(path + "/List/Content/Item 0"));
    EXPECT_FALSE(mat().isKeywordEnabled("REF_Under"));

    openEditor("Decals");
    list("Decals/DecalsColorOver").setValue(1);
    EXPECT_TRUE(mat().isKeywordEnabled("DECALS_Under"));
    // The layer toggles switch their keywords.
    ASSERT_TRUE(click(kEditor + std::string("Decals/DecalsEnabled")));
    EXPECT_FALSE(mat().isKeywordEnabled("DECALS"));
    openEditor("Reflection");
    ASSERT_TRUE(click(kEditor + std::string("Reflection/ClearCoatEnabled")));
    EXPECT_FALSE(mat().isKeywordEnabled("REF"));
}

// A swatch copies its colour into its property; the page tabs show one page at a time.
TEST_F(PaintEditorTest, SwatchesPaintAndTabsShowOnePage) {
    openEditor("Base");
    ASSERT_TRUE(click(kEditor + std::string("Base/BaseColor/Swatch3")));
    EXPECT_EQ(mat().getColor("_Color"), content.swatches.at("_Color")[3]);
    EXPECT_NE(shared->getColor("_Color"), content.swatches.at("_Color")[3]);
    openEditor("Decals");
    ASSERT_TRUE(click(kEditor + std::string("Decals/DecalColor4/Swatch2")));
    EXPECT_EQ(mat().getColor("_4DecalColor"), content.swatches.at("decals")[2]);
    for (const char* tab : {"Base", "Flakes", "Decals", "Reflection"}) {
        openEditor(tab);
        int pages = 0;
        for (const char* page : {"Base", "Flakes", "Decals", "Reflection"}) pages += shown(kEditor + std::string(page));
        EXPECT_EQ(pages, 1) << tab;
        EXPECT_TRUE(shown(kEditor + std::string(tab)));
    }
}

// While the editor shows, drags no longer turn the orbit camera; closing it gives them back.
TEST_F(PaintEditorTest, TheOpenEditorStopsOrbitDrags) {
    CamRotation& orbit = orbitHost->Rotation;
    orbit.idleRotation = false;
    ASSERT_TRUE(game.runUntil([&] { return !orbit.Arrange; }, 2000));
    EXPECT_TRUE(orbit.GetInput) << "the editor starts hidden";
    auto drag = [&] {
        const float yaw = orbit.RoationMinMax.x;
        // The pointer comes to the start first: a press where it already is.
        game.play("+1 pointer_move 300 200\n+2 pointer_down 300 200\n+3 pointer_move 340 200\n+4 pointer_move 380 200\n+5 pointer_up 380 200");
        return orbit.RoationMinMax.x - yaw;
    };
    ASSERT_TRUE(click("Canvas/PaintSettings"));
    EXPECT_TRUE(parts.canvas->activeSelf());
    EXPECT_FALSE(orbit.GetInput);
    EXPECT_EQ(drag(), 0);
    ASSERT_TRUE(click("Canvas/PaintSettings"));
    EXPECT_FALSE(parts.canvas->activeSelf());
    EXPECT_TRUE(orbit.GetInput);
    EXPECT_GT(drag(), 1);
}

// A finish is one tap: its material goes on the body, and the controls show it at the next refresh.
TEST_F(PaintEditorTest, AFinishPutsItsMaterialOnTheBody) {
    ASSERT_FALSE(content.finishes.empty());
    const PaintEditorContent::Finish& chrome = content.finishes.back();
    openEditor("Base");
    ASSERT_TRUE(click(kEditor + std::string("Base/Finishes/") + chrome.name));
    auto* renderer = body->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), parts.finishes.back()->Mat);
    EXPECT_EQ(other->getComponent<engine::MeshRenderer>()->sharedMaterial(), shared) << "only the edited part";
    refresh();
    EXPECT_FLOAT_EQ(find(kEditor + std::string("Base/Metallic"))->getComponent<engine::Slider>()->value(),
                    chrome.floats.at("_Metallic"));
    // Editing after a finish changes the body's own copy, not the finish every later tap puts on.
    find(kEditor + std::string("Base/Glossiness"))->getComponent<engine::Slider>()->setValue(0.1f);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->getFloat("_Glossiness"), 0.1f);
    EXPECT_NE(parts.finishes.back()->Mat->getFloat("_Glossiness"), 0.1f);
}

}  // namespace
}  // namespace skyway::test
