// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The real window and GL renderer, run under the offscreen video driver: what reaches the pixels.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_effects.h"
#include "engine/render/ui_draw_list.h"
#include "tests/render/gl_game.h"

using namespace engine;
using skyway::test::GlGame;
using skyway::test::Picture;

namespace {

// A camera at the origin looking along +Z at a flat grey backdrop.
Camera* addCamera(GlGame& game, glm::vec4 clearColor) {
    auto* object = game.world().createObject("Main Camera");
    object->tag = "MainCamera";
    auto* camera = object->addComponent<Camera>();
    camera->clearColor = clearColor;
    return camera;
}

// Each call makes a new material, so two boxes share one only when the caller passes the same
// reference to both. Scene lights are not set up by the tests that compare these colours, which is
// why they can expect the given colour back almost exactly.
MaterialRef unlit(glm::vec4 color) {
    auto material = std::make_shared<Material>("Unlit");
    material->setColor(color);
    return material;
}

// The material is taken by value and moved on, so a caller that keeps its own reference still
// points at the same material the renderer was given. The ownership test relies on this to watch
// the shared colour after drawing.
MeshRenderer* addBox(GlGame& game, const std::string& name, glm::vec3 position, MaterialRef material) {
    auto* object = game.world().createObject(name);
    object->transform().setPosition(position);
    return object->addComponent<MeshRenderer>(Mesh::box(glm::vec3(1.6f)), std::move(material));
}

// Goes through a real PNG on disk, so saving is tested along with drawing. The name becomes part
// of the file name, and the file is deleted once loaded. The checks are EXPECT rather than ASSERT
// because ASSERT cannot be used in a function that returns a value; after a failed load the caller
// still gets a Picture back.
Picture shot(GlGame& game, const std::string& name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("skyway-render-" + name + ".png");
    EXPECT_TRUE(game.renderer().saveScreenshot(file));
    Picture picture;
    EXPECT_TRUE(picture.load(file.string()));
    std::filesystem::remove(file);
    return picture;
}

// Compares a 0-255 pixel with a 0-1 colour, channel by channel. Adding 0.5 before the cast rounds
// to nearest: 0.5 becomes 127.5 + 0.5 = 128, so with the default tolerance 120 to 136 passes.
bool near(glm::ivec4 pixel, glm::vec4 color, int tolerance = 8) {
    // Stops after red, green and blue; alpha is ignored, so the fourth component of an expected
    // colour has no effect.
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - static_cast<int>(color[i] * 255 + 0.5f)) > tolerance) return false;
    return true;
}

}  // namespace

TEST(Renderer, ClearColourAndUnlitBoxReachThePixels) {
    SKYWAY_GL_GAME(game);
    addCamera(game, {1, 0, 0, 1});
    addBox(game, "Box", {0, 0, 5}, unlit({0, 0, 1, 1}));
    game.frames(2);
    const Picture picture = shot(game, "clear");
    // A fatal check, so that no pixel is looked up in a picture that failed to load.
    ASSERT_GT(picture.width, 0);
    // Picture rows go top to bottom; the corner is background, the centre is the box.
    EXPECT_TRUE(near(picture.at(2, 2), {1, 0, 0, 1})) << picture.at(2, 2).r;
    EXPECT_TRUE(near(picture.at(picture.width / 2, picture.height / 2), {0, 0, 1, 1}));
}

TEST(Renderer, EditingOneRenderersOwnMaterialLeavesTheSharedOneAlone) {
    SKYWAY_GL_GAME(game);
    addCamera(game, {0, 0, 0, 1});
    auto shared = unlit({0, 1, 0, 1});
    auto* left = addBox(game, "Left", {-1.5f, 0, 6}, shared);
    auto* right = addBox(game, "Right", {1.5f, 0, 6}, shared);
    // Asking a renderer for its material gives it a private copy to edit, so yellow lands on the
    // left box only. The right box and the shared material stay green, which is checked on the
    // objects first and then in the pixels.
    left->material()->setColor({1, 1, 0, 1});
    game.frames(2);

    EXPECT_TRUE(left->hasOwnMaterial());
    EXPECT_FALSE(right->hasOwnMaterial());
    EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
    const Picture picture = shot(game, "materials");
    const int y = picture.height / 2;
    // Left-handed camera looking along +Z: -X is on the left of the picture.
    EXPECT_TRUE(near(picture.at(picture.width / 2 - picture.width / 8, y), {1, 1, 0, 1}));
    // An eighth of the width either side of the centre falls on each box: in a picture 1280 wide,
    // x = 480 and x = 800.
    EXPECT_TRUE(near(picture.at(picture.width / 2 + picture.width / 8, y), {0, 1, 0, 1}));
}

TEST(Renderer, ProgramsAreSharedPerKeywordSet) {
    SKYWAY_GL_GAME(game);
    addCamera(game, {0, 0, 0, 1});
    auto plain = std::make_shared<Material>("Standard");
    addBox(game, "A", {-2, 0, 8}, plain);
    addBox(game, "B", {0, 0, 8}, std::make_shared<Material>(*plain));
    game.frames(1);
    // The baseline is read after a frame has drawn A and B, so whatever programs they need are
    // already counted and later growth comes from the new materials.
    const size_t programs = game.renderer().programCount();

    auto glowing = std::make_shared<Material>("Standard");
    glowing->enableKeyword("EMISSION");
    EXPECT_NE(glowing->variantKey(), plain->variantKey());
    addBox(game, "C", {2, 0, 8}, glowing);
    game.frames(1);
    EXPECT_EQ(game.renderer().programCount(), programs + 1);

    // A separate material object with the same keyword as C. The count staying put shows that
    // programs are matched by variant key, not by material identity.
    auto alsoGlowing = std::make_shared<Material>("Standard");
    alsoGlowing->enableKeyword("EMISSION");
    addBox(game, "D", {0, 2, 8}, alsoGlowing);
    game.frames(1);
    EXPECT_EQ(game.renderer().programCount(), programs + 1);
}

TEST(Renderer, InterfaceTrianglesDrawOverTheSceneInWindowPixelsFromBottomLeft) {
    SKYWAY_GL_GAME(game);
    addCamera(game, {0, 0, 0, 1});
    addBox(game, "Box", {0, 0, 3}, unlit({0, 0, 1, 1}));
    UiDrawList ui;
    const int w = Screen::width(), h = Screen::height();
    // A white square in the bottom-left corner, and one clipped to nothing.
    ui.addRect({0, 0, 0, 0}, {0, 0}, {100, 100}, {1, 1, 1, 1});
    // The clip starts at x = w - 10 while the square ends at x = 100, so they do not overlap and
    // no green may show.
    ui.addRect({w - 10, h - 10, 1, 1}, {0, h - 100.0f}, {100, static_cast<float>(h)}, {0, 1, 0, 1});
    game.renderer().setUiDrawList(&ui);
    game.frames(2);
    const Picture picture = shot(game, "ui");
    // The renderer was given the address of a local list, which is destroyed before the game, so
    // it must be detached before the test ends.
    game.renderer().setUiDrawList(nullptr);

    // Interface y counts up from the bottom and picture rows count down from the top, so the
    // middle of the 100-pixel square is at row height - 50.
    EXPECT_TRUE(near(picture.at(50, picture.height - 50), {1, 1, 1, 1}));  // bottom-left in the picture
    EXPECT_TRUE(near(picture.at(50, 50), {0, 0, 0, 1}));                    // clipped away
    EXPECT_GE(game.renderer().stats().uiDrawCalls, 1);
}

TEST(Renderer, ParticlesAndScreenEffectsDraw) {
    SKYWAY_GL_GAME(game);
    auto* camera = addCamera(game, {0.1f, 0.1f, 0.1f, 1});
    auto* emitter = game.world().createObject("Sparks");
    emitter->transform().setPosition({0, 0, 6});
    emitter->addComponent<ParticleSystem>(ParticleSettings::confetti());
    addBox(game, "Box", {0, -2, 8}, unlit({1, 1, 1, 1}));
    game.frames(30);
    EXPECT_GT(game.renderer().stats().particles, 0);
    const Picture sharp = shot(game, "sharp");

    camera->gameObject().addComponent<ScreenBlur>();
    game.frames(1);
    const Picture blurred = shot(game, "blur");
    // The blur pass runs: the box's hard edges no longer come through unchanged.
    EXPECT_NE(sharp.rgba, blurred.rgba);
}

TEST(Renderer, ScreenshotFromTheCommandLineShowsTheShowcase) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "skyway-render-cli.png";
    // Clears a leftover from an earlier run, which would otherwise pass for a fresh screenshot.
    std::filesystem::remove(file);
    std::string output;
    const int code = skyway::test::runSkyway("--scene showcase --frames 20 --screenshot " + file.string(), output);
    Picture picture;
    // Tested before the exit code, so a machine that cannot open a window skips the test instead
    // of failing it.
    if (!picture.load(file.string())) GTEST_SKIP() << "no window could be opened here: " << output;
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Screenshot saved: " + file.string()), std::string::npos) << output;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    // A blank or single-colour picture would have one distinct colour; more than 200 means a scene
    // was really drawn.
    EXPECT_GT(picture.distinctColors(0, 0, picture.width, picture.height), 200);
    std::filesystem::remove(file);
}

TEST(Renderer, QualityPresetsChangeResolutionShadowsParticlesAndEffects) {
    SKYWAY_GL_GAME(game);
    auto* camera = addCamera(game, {0.1f, 0.1f, 0.1f, 1});
    camera->gameObject().addComponent<ScreenBlur>();
    auto* sun = game.world().createObject("Sun")->addComponent<Light>();
    sun->shadows = true;
    sun->transform().setEulerAngles({50, 30, 0});
    auto* emitter = game.world().createObject("Sparks");
    emitter->transform().setPosition({0, 0, 6});
    // Two hundred long-lived particles, so every preset sees the same ones.
    ParticleSettings sparks;
    // With automatic play off, the emit call below is the only source of particles, and a lifetime
    // of 100 outlasts the few frames drawn here, so the count stays at 200.
    sparks.playOnAwake = false;
    sparks.lifetime = {100, 100};
    sparks.speed = {0, 0.2f};
    auto* system = emitter->addComponent<ParticleSystem>(sparks);
    auto lit = std::make_shared<Material>();
    addBox(game, "Box", {0, -1, 6}, lit);
    auto* floor = game.world().createObject("Floor");
    floor->transform().setPosition({0, -3, 8});
    floor->addComponent<MeshRenderer>(Mesh::box({20, 0.5f, 20}), lit);
    game.frames(1);
    system->emit(200);
    game.frames(1);

    struct Seen {
        RenderStats stats;
        Picture picture;
    };
    std::vector<Seen> seen;
    for (int level : {0, 1, 2}) {
        game.renderer().setQualityLevel(level);
        // A frame has to be drawn after the level changes, or the stats and picture would still
        // describe the previous preset.
        game.frames(1);
        seen.push_back({game.renderer().stats(), shot(game, "quality" + std::to_string(level))});
    }
    const int w = Screen::width(), h = Screen::height();
    for (const Seen& s : seen) {
        // Whatever the preset, the picture (and the interface on it) has the window's size.
        EXPECT_EQ(s.picture.width, w);
        EXPECT_EQ(s.picture.height, h);
    }
    EXPECT_EQ(seen[0].stats.shadowDrawCalls, 0) << "low draws no shadows";
    EXPECT_GT(seen[1].stats.shadowDrawCalls, 0);
    EXPECT_GT(seen[2].stats.shadowDrawCalls, 0);
    EXPECT_LT(seen[0].stats.particles, seen[1].stats.particles);
    EXPECT_LT(seen[1].stats.particles, seen[2].stats.particles);
    EXPECT_EQ(seen[2].stats.particles, 200);
    // Low draws 70 of the 200 live particles, or 35%, and high draws them all. The middle preset
    // is only required to fall strictly between the two, so its share can be tuned without
    // touching this test.
    EXPECT_EQ(seen[0].stats.particles, 70);
    // Low and high both differ from each other in what reaches the pixels.
    EXPECT_NE(seen[0].picture.rgba, seen[2].picture.rgba);
}
