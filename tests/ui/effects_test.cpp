// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The interface effects through the real frame loop: gradients on drawn text and images, one-tap
// material swatches, and a trigger fired on a fixed schedule while its animator shows.
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "src/ui/ui_effects.h"
#include "tests/ui/ui_fixture.h"

namespace skyway::test {
namespace {

using engine::UiVertex;

// Vertices at heights 0, 25, 50, 75 and 100 (and one on the x axis for the horizontal case).
std::vector<UiVertex> column() {
    std::vector<UiVertex> v;
    for (float y : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) v.push_back({{y * 2, y}, {0, 0}, {1, 1, 1, 1}});
    return v;
}

glm::ivec4 bytes(const UiVertex& v) { return glm::ivec4(glm::round(v.color * 255.0f)); }

struct EffectsTest : UiTest {
    TextGradient* gradient = nullptr;
    void onLabel() {
        build([&](engine::Transform& root) {
            engine::Text* text = engine::ui::createLabel(root, "Title", "Skyway", engine::ui::Place::center({600, 120}));
            gradient = text->gameObject().addComponent<TextGradient>();
        });
    }
};

// Default colours: black at the bottom, white at the top, 127 in the middle (the channel is cut,
// not rounded), alpha 255 throughout; the offset shifts the gradient.
TEST_F(EffectsTest, GradientValuesAlongTheElement) {
    onLabel();
    struct Case {
        float offset;
        TextGradient::Type type;
        int expected[5];  // red channel at 0, 25, 50, 75, 100 %
    };
    const Case cases[] = {
        {0, TextGradient::Type::Vertical, {0, 63, 127, 191, 255}},
        {0.5f, TextGradient::Type::Vertical, {0, 0, 0, 63, 127}},      // the lower half stays at EndColor
        {-0.5f, TextGradient::Type::Vertical, {127, 191, 255, 255, 255}},  // the upper half is StartColor
        {0, TextGradient::Type::Horizontal, {0, 63, 127, 191, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        gradient->Offset = c.offset;
        gradient->GradientType = c.type;
        std::vector<UiVertex> v = column();
        gradient->ModifyMesh(v);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bytes(v[i]).r, c.expected[i]) << "vertex " << i;
            EXPECT_EQ(bytes(v[i]).g, c.expected[i]);
            EXPECT_EQ(bytes(v[i]).a, 255);
            EXPECT_EQ(v[i].position, column()[i].position) << "positions stay";
        }
    }
    // Colours of its own, and a type it does not know: unchanged.
    gradient->Offset = 0;
    gradient->GradientType = TextGradient::Type::Vertical;
    gradient->StartColor = {255, 200, 0, 255};
    gradient->EndColor = {200, 0, 40, 128};
    std::vector<UiVertex> v = column();
    gradient->ModifyMesh(v);
    EXPECT_EQ(bytes(v[2]), glm::ivec4(227, 100, 20, 191));
    gradient->GradientType = static_cast<TextGradient::Type>(2);
    v = column();
    gradient->ModifyMesh(v);
    EXPECT_EQ(v[2].color, glm::vec4(1));
    // Switched off: unchanged.
    gradient->GradientType = TextGradient::Type::Vertical;
    gradient->setEnabled(false);
    v = column();
    gradient->ModifyMesh(v);
    EXPECT_EQ(v[0].color, glm::vec4(1));
}

// On the drawn text: the lowest glyph corners are black, the highest white; a fade of the canvas
// group above still shows through the gradient.
TEST_F(EffectsTest, GradientOnADrawnTitleKeepsItsFade) {
    onLabel();
    game.frames(1);
    const auto& list = ui().drawList();
    ASSERT_GE(list.vertices.size(), 24u) << "six glyphs";
    float low = 1e9f, high = -1e9f;
    for (const auto& v : list.vertices) {
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    for (const auto& v : list.vertices) {
        if (v.position.y == low) {
            EXPECT_EQ(bytes(v), glm::ivec4(0, 0, 0, 255));
        }
        if (v.position.y == high) {
            EXPECT_EQ(bytes(v), glm::ivec4(255, 255, 255, 255));
        }
    }
    canvas->addComponent<engine::CanvasGroup>()->alpha = 0.5f;
    game.frames(1);
    for (const auto& v : ui().drawList().vertices) EXPECT_NEAR(v.color.a, 0.5f, 1e-3);
}

// A swatch puts its material on every listed part and on nothing else.
TEST_F(EffectsTest, AOneTapSwatchPutsItsMaterialOnTheParts) {
    Buttons* swatch = nullptr;
    std::vector<engine::MeshRenderer*> parts;
    engine::MeshRenderer* bystander = nullptr;
    auto old = std::make_shared<engine::Material>();
    build([&](engine::Transform& root) {
        engine::Button* b = engine::ui::createButton(root, "Swatch", "", engine::ui::Place::center({100, 100}));
        swatch = b->gameObject().addComponent<Buttons>();
        swatch->Mat = std::make_shared<engine::Material>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* part = root.gameObject().scene()->createObject("Part" + std::to_string(i));
            parts.push_back(part->addComponent<engine::MeshRenderer>(engine::Mesh::box(), old));
            swatch->PaintObject.push_back(part);
        }
        bystander = root.gameObject().scene()->createObject("Bystander")->addComponent<engine::MeshRenderer>(engine::Mesh::box(), old);
    });
    EXPECT_TRUE(ui().click("Canvas/Swatch"));
    for (auto* p : parts) EXPECT_EQ(p->sharedMaterial(), swatch->Mat);
    EXPECT_EQ(bystander->sharedMaterial(), old);
}

// Every 5 s from 2 s: 2, 7, 12 … A tick while the animated object is hidden does nothing and is
// not made up when it shows again.
TEST_F(EffectsTest, WaitAndAnimateFiresOnItsScheduleOnlyWhileShown) {
    WaitAndAnimate* repeat = nullptr;
    engine::UiAnimator* animator = nullptr;
    std::vector<double> fired;
    build([&](engine::Transform& root) {
        engine::Button* play = engine::ui::createButton(root, "Play", "Play", engine::ui::Place::center({300, 100}));
        animator = play->gameObject().addComponent<engine::UiAnimator>();
        animator->addTrigger("Animate", {engine::UiTween::scalePop(1.1f, 0.5f)});
        // On the button itself: the schedule runs on while the button is hidden.
        repeat = play->gameObject().addComponent<WaitAndAnimate>();
        repeat->_animator = animator;
        repeat->waitTime = 2;
        repeat->repeateTime = 5;
    });
    const double started = engine::Time::time();
    auto runTo = [&](double seconds) {
        while (engine::Time::time() - started < seconds) {
            const int before = repeat->firedCount();
            game.frames(1);
            if (repeat->firedCount() > before) fired.push_back(engine::Time::time() - started);
        }
    };
    runTo(12.5);
    ASSERT_EQ(fired.size(), 3u);
    const double expected[] = {2, 7, 12};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fired[i], expected[i], 1.0 / 60 + 1e-6) << "call " << i;
    EXPECT_EQ(animator->playingTrigger(), "Animate");

    // Hidden over the tick at 17 s; shown again at 18 s: nothing until 22 s.
    animator->gameObject().setActive(false);
    runTo(16.5);
    runTo(18);
    animator->gameObject().setActive(true);
    runTo(21.9);
    EXPECT_EQ(fired.size(), 3u) << "the hidden tick is not made up";
    runTo(22.1);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_NEAR(fired.back(), 22, 1.0 / 60 + 1e-6);
    // A paused game holds the schedule.
    engine::Time::setTimeScale(0);
    game.frames(600);
    EXPECT_EQ(fired.size(), 4u);
}

}  // namespace
}  // namespace skyway::test
