// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Physically based materials on the real GL renderer: sky reflections, the tone map, the car
// paint's layers, the quality presets' material, and models on screen.
#include <cstdlib>
#include <filesystem>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include <gtest/gtest.h>

#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/car_paint.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "tests/render/gl_game.h"
#include "tests/support/temp_folder.h"
#include "tools/modelgen/gltf_builder.h"

using namespace engine;
using skyway::test::GlGame;
using skyway::test::Picture;

namespace {

// Draws spheres and loaded models under a plain sky, saves the frame as a PNG and judges materials
// by the pixels read back. studio() sets up the camera and the ambient light, sun() and sphere()
// add to that world, and shot() takes the picture once frames have run. pixelOf() finds where a
// world point landed, and mean colours, difference counts and colour counts are measured there.
// The checks are thresholds and comparisons between pictures taken in the same test, not stored
// reference images. The blue sky and the brown ground are told apart by whether blue or red is
// stronger.
constexpr glm::vec4 kZenith{0.1f, 0.3f, 0.9f, 1};
constexpr glm::vec4 kHorizon{0.85f, 0.9f, 0.95f, 1};
constexpr glm::vec4 kGround{0.5f, 0.3f, 0.1f, 1};

// A camera at the origin looking along +Z at a blue sky over a brown ground; no sun unless asked.
Camera* studio(GlGame& game) {
    auto* object = game.world().createObject("Main Camera");
    object->tag = "MainCamera";
    auto* camera = object->addComponent<Camera>();
    camera->clear = CameraClear::Sky;
    camera->sky.zenith = kZenith;
    camera->sky.horizon = kHorizon;
    camera->sky.sunGlow = 0;
    auto* settings = game.world().createObject("Settings")->addComponent<RenderSettings>();
    settings->ambientGroundColor = kGround;
    settings->ambientIntensity = 1;
    settings->fog = false;
    return camera;
}

// The light is given no position, so looking at the normalised direction as a point turns it to
// shine that way: {0, 0, 1} shines the way the camera looks, onto the side of a sphere the camera
// sees. A zero direction cannot be normalised.
Light* sun(GlGame& game, float intensity, glm::vec3 direction) {
    auto* object = game.world().createObject("Sun");
    object->transform().lookAt(glm::normalize(direction));
    auto* light = object->addComponent<Light>();
    light->color = {1, 1, 1, 1};
    light->intensity = intensity;
    light->shadows = false;
    return light;
}

MeshRenderer* sphere(GlGame& game, glm::vec3 at, MaterialRef material, float radius = 0.5f) {
    auto* object = game.world().createObject("Sphere");
    object->transform().setPosition(at);
    return object->addComponent<MeshRenderer>(Mesh::sphere(radius, 64, 48), std::move(material));
}

// The rim is set to zero so that spheres from here differ only in metallic, glossiness and colour.
MaterialRef standard(float metallic, float glossiness, glm::vec4 color = glm::vec4(1)) {
    auto m = std::make_shared<Material>("Standard");
    m->setColor(color);
    m->setFloat("_Metallic", metallic);
    m->setFloat("_Glossiness", glossiness);
    m->setFloat("_RimStrength", 0);
    return m;
}

// The frame as a picture; with SKYWAY_TEST_PICTURES=DIR the pictures are kept there to look at.
Picture shot(GlGame& game, const std::string& name) {
    const char* keep = std::getenv("SKYWAY_TEST_PICTURES");
    const auto folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    const auto file = folder / ("skyway-material-" + name + ".png");
    EXPECT_TRUE(game.renderer().saveScreenshot(file));
    Picture picture;
    EXPECT_TRUE(picture.load(file.string()));
    if (!keep) std::filesystem::remove(file);
    return picture;
}

// Where a world point lands in the picture (rows top to bottom).
glm::ivec2 pixelOf(const Camera& camera, const Picture& picture, glm::vec3 world) {
    const glm::vec3 s = camera.worldToScreenPoint(world);
    // Saved pictures can differ in size from the screen, so points are scaled by the width ratio,
    // and rows are flipped because screen y runs upwards. With a 1280x720 screen and a 640x360
    // picture the scale is 0.5: screen point (640, 360) lands in column 320, row 360 - 1 - 180 =
    // 179.
    const float scale = static_cast<float>(picture.width) / static_cast<float>(Screen::width());
    return {static_cast<int>(s.x * scale), picture.height - 1 - static_cast<int>(s.y * scale)};
}

// Averages a square of 2 * half + 1 pixels a side, 9x9 by default; the + 1 is there because
// meanColor leaves out its right and bottom edges. Pixel lookups have no range check, so the
// square must lie inside the picture.
glm::vec3 meanAround(const Picture& p, glm::ivec2 at, int half = 4) {
    return p.meanColor(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1);
}

// Counts pixels whose largest red, green or blue difference is above the tolerance; alpha is left
// out. At the default 6, a difference of (3, 7, 0) counts and (6, 6, 6) does not, and a tolerance
// of 0 asks for identical colours. Both pictures are read at the same coordinates, so both must
// contain the rectangle.
int differingPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance = 6) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec4 d = glm::abs(a.at(x, y) - b.at(x, y));
            n += std::max({d.r, d.g, d.b}) > tolerance;
        }
    return n;
}

}  // namespace

TEST(Materials, AMirrorSphereShowsTheSkyAndTheGroundARoughOneBlursThemTogether) {
    SKYWAY_GL_GAME(game);
    Camera* camera = studio(game);
    // The spheres stand mirrored about the camera's axis, so both are seen at the same angle and
    // differ only in glossiness. Centres 1.4 apart with radius 0.5 leave a gap of 0.4 between
    // them.
    const glm::vec3 mirrorAt{-0.7f, 0, 3}, roughAt{0.7f, 0, 3};
    sphere(game, mirrorAt, standard(1, 1));
    sphere(game, roughAt, standard(1, 0));
    game.frames(2);
    const Picture p = shot(game, "mirror");
    ASSERT_GT(p.width, 0);

    // The sky itself, and the mirror's top (reflecting the sky above) and bottom (the ground).
    const glm::vec3 sky = meanAround(p, {p.width / 2, 10});
    // The offset (0, 0.4, -0.2) is about 0.45 long, just under the radius of 0.5, and leans
    // towards the camera. The point is therefore inside the sphere and its pixel falls on the
    // disc, high up where the surface tilts towards the sky.
    const glm::vec3 mirrorTop = meanAround(p, pixelOf(*camera, p, mirrorAt + glm::vec3(0, 0.4f, -0.2f)));
    const glm::vec3 mirrorBottom = meanAround(p, pixelOf(*camera, p, mirrorAt + glm::vec3(0, -0.4f, -0.2f)));
    const glm::vec3 roughTop = meanAround(p, pixelOf(*camera, p, roughAt + glm::vec3(0, 0.4f, -0.2f)));
    const glm::vec3 roughBottom = meanAround(p, pixelOf(*camera, p, roughAt + glm::vec3(0, -0.4f, -0.2f)));

    EXPECT_GT(mirrorTop.b, mirrorTop.r + 60) << "the blue sky shows in the mirror's top";
    EXPECT_LT(glm::length(mirrorTop - sky) , 120.0f) << "…in colours close to the sky's";
    EXPECT_GT(mirrorBottom.r, mirrorBottom.b + 30) << "the brown ground shows in its bottom";
    // The rough sphere's top and bottom are far closer to each other than the mirror's.
    EXPECT_LT(glm::length(roughTop - roughBottom), 0.5f * glm::length(mirrorTop - mirrorBottom));
    // And its surface is smooth: blurred light, no picture of the sky.
    const glm::ivec2 c = pixelOf(*camera, p, roughAt);
    // Both windows are 40 pixels square on the same rows, as the two spheres share their height
    // and depth. The mirror's middle holds the horizon and so many shades.
    EXPECT_LT(p.distinctColors(c.x - 20, c.y - 20, c.x + 20, c.y + 20),
              p.distinctColors(pixelOf(*camera, p, mirrorAt).x - 20, c.y - 20, pixelOf(*camera, p, mirrorAt).x + 20, c.y + 20));
}

TEST(Materials, TheToneMapKeepsAVeryBrightSunBelowClipping) {
    SKYWAY_GL_GAME(game);
    Camera* camera = studio(game);
    sun(game, 10, {0, 0, 1});  // from behind the camera onto the sphere's face
    sphere(game, {0, 0, 3}, standard(0, 0.2f, {1, 1, 1, 1}));
    game.frames(2);
    const Picture p = shot(game, "bright");
    const glm::ivec2 c = pixelOf(*camera, p, {0, 0, 3});
    // Red alone is enough, since the sphere and the sun are both white. Both limits below are
    // needed: a dark picture would pass the upper one by itself.
    int brightest = 0;
    for (int y = c.y - 40; y <= c.y + 40; ++y)
        for (int x = c.x - 40; x <= c.x + 40; ++x) brightest = std::max(brightest, p.at(x, y).r);
    EXPECT_GT(brightest, 225) << "very bright";
    EXPECT_LT(brightest, 255) << "but not clipped";
}

namespace {

// The paint is the very material the sphere draws with, so a keyword or colour changed here shows
// in the next frame.
struct PaintedSphere {
    Camera* camera;
    MaterialRef paint;
    glm::ivec4 box;  // x0, y0, x1, y1 around the sphere in the picture
};

PaintedSphere paintedSphere(GlGame& game) {
    PaintedSphere s;
    s.camera = studio(game);
    sun(game, 1.2f, {0.4f, -0.6f, 1});
    s.paint = std::make_shared<Material>(kCarPaintShader);
    sphere(game, {0, 0, 2.2f}, s.paint);
    const int w = Screen::width(), h = Screen::height();
    // The sphere sits on the camera's axis, so its box is centred: a 1280x720 screen gives 490,
    // 210, 790, 510.
    s.box = {w / 2 - 150, h / 2 - 150, w / 2 + 150, h / 2 + 150};
    return s;
}

}  // namespace

// Layers are switched on one at a time against a plain picture, and switched off again before the
// next one, so a difference can be put down to a single layer.
TEST(Materials, EachCarPaintLayerAndTheReflectionExponentChangeThePicture) {
    SKYWAY_GL_GAME(game);
    PaintedSphere s = paintedSphere(game);
    auto picture = [&](const std::string& name) {
        // A change to the paint reaches the screenshot only after another frame has been drawn.
        game.frames(1);
        return shot(game, name);
    };
    const Picture plain = picture("plain");
    const auto& b = s.box;

    s.paint->enableKeyword("FLAKES");
    const Picture flakes = picture("flakes");
    EXPECT_GT(differingPixels(plain, flakes, b.x, b.y, b.z, b.w), 2000) << "FLAKES on";
    EXPECT_GT(flakes.distinctColors(b.x, b.y, b.z, b.w), plain.distinctColors(b.x, b.y, b.z, b.w)) << "they sparkle";
    s.paint->disableKeyword("FLAKES");
    // With tolerance 0 this also shows that two frames of an unchanged scene are identical, which
    // lets the later steps go on comparing with the plain picture.
    EXPECT_EQ(differingPixels(plain, picture("flakes-off"), b.x, b.y, b.z, b.w, 0), 0) << "FLAKES off again";

    s.paint->enableKeyword("REF");
    const Picture coat = picture("coat");
    EXPECT_GT(differingPixels(plain, coat, b.x, b.y, b.z, b.w), 5000) << "REF on";
    s.paint->setFloat("_ReflectionExponent", 1.0f);
    const Picture exponent = picture("exponent");
    EXPECT_GT(differingPixels(coat, exponent, b.x, b.y, b.z, b.w), 5000) << "_ReflectionExponent";
    EXPECT_GT(exponent.meanColor(b.x, b.y, b.z, b.w).b, coat.meanColor(b.x, b.y, b.z, b.w).b)
        << "a low exponent reflects more of the sky";

    // REF and the low exponent are still set, so the tint is compared with the exponent picture
    // and not with the plain one.
    s.paint->setFloat("_ReflectionColorOverride", 1);
    EXPECT_GT(differingPixels(exponent, picture("tint"), b.x, b.y, b.z, b.w), 2000) << "_ReflectionColor tints it";
    // The reflection goes off here because the decals are compared with the plain picture.
    s.paint->disableKeyword("REF");

    s.paint->enableKeyword("DECALS");
    EXPECT_GT(differingPixels(plain, picture("decals"), b.x, b.y, b.z, b.w), 2000) << "DECALS on (the default masks)";
    s.paint->disableKeyword("DECALS");

    s.paint->setColor("_SecondaryPaint", {0, 1, 0, 1});
    const Picture twoTone = picture("two-tone");
    EXPECT_GT(twoTone.meanColor(b.x, b.y, b.z, b.w).g, plain.meanColor(b.x, b.y, b.z, b.w).g + 3) << "green at the edges";
    // At the middle the surface faces the camera, where the second colour should hardly show. The
    // pictures are of one size, so the pixel found in one serves for the other.
    const glm::ivec2 centre = pixelOf(*s.camera, twoTone, {0, 0, 2.2f});
    EXPECT_LT(glm::length(meanAround(twoTone, centre) - meanAround(plain, centre)), 12.0f) << "but not head-on";
}

// The keywords pile up, so pictures are compared with the one before: first only DECALS_Under is
// new, then only REF_Under.
TEST(Materials, DecalsAndTheReflectionGoUnderOrOverTheFlakes) {
    SKYWAY_GL_GAME(game);
    PaintedSphere s = paintedSphere(game);
    const auto& b = s.box;
    s.paint->enableKeyword("FLAKES");
    s.paint->enableKeyword("DECALS");
    s.paint->enableKeyword("REF");
    auto picture = [&](const std::string& name) {
        game.frames(1);
        return shot(game, name);
    };
    const Picture over = picture("decals-over");
    s.paint->enableKeyword("DECALS_Under");
    const Picture decalsUnder = picture("decals-under");
    EXPECT_GT(differingPixels(over, decalsUnder, b.x, b.y, b.z, b.w), 300) << "flakes now sparkle on the decals";
    s.paint->enableKeyword("REF_Under");
    EXPECT_GT(differingPixels(decalsUnder, picture("ref-under"), b.x, b.y, b.z, b.w), 300)
        << "the clear coat goes under the decals and flakes";
}

TEST(Materials, LowQualityLeavesTheFlakesOutAndReadsOneBlurredSkyLevel) {
    SKYWAY_GL_GAME(game);
    PaintedSphere s = paintedSphere(game);
    const auto& b = s.box;
    game.renderer().setQualityLevel(0);
    game.frames(1);
    const Picture plain = shot(game, "low-plain");
    s.paint->enableKeyword("FLAKES");
    game.frames(1);
    // Tolerance 0: on this level the keyword must not alter a single pixel of the box.
    EXPECT_EQ(differingPixels(plain, shot(game, "low-flakes"), b.x, b.y, b.z, b.w, 0), 0);

    // A mirror on Low reads one blurred level of the sky: the horizon in it is a soft band where
    // High shows a sharp line. Measured down the sphere's middle as the steepest change from sky to
    // ground per sphere height (the presets draw at different sizes).
    auto horizonSharpness = [&](int level) {
        // The same sphere is turned into a Standard mirror by changing its material in place. All
        // settings are made again on every call, so the order of the levels does not matter.
        game.renderer().setQualityLevel(level);
        s.paint->disableKeyword("FLAKES");
        s.paint->setShader("Standard");
        s.paint->setFloat("_Metallic", 1);
        s.paint->setFloat("_Glossiness", 1);
        s.paint->setFloat("_RimStrength", 0);
        s.paint->setColor({1, 1, 1, 1});
        game.frames(1);
        const Picture p = shot(game, "low-mirror" + std::to_string(level));
        const glm::ivec2 top = pixelOf(*s.camera, p, {0, 0.45f, 2.2f}), bottom = pixelOf(*s.camera, p, {0, -0.45f, 2.2f});
        int steepest = 0;
        for (int y = top.y; y < bottom.y; ++y) {
            const glm::ivec4 a = p.at(top.x, y), b = p.at(top.x, y + 1);
            // Blue minus red is high in the sky and negative in the ground, so it drops at the
            // horizon. Neighbouring rows of 150 and -60 give a step of 210.
            steepest = std::max(steepest, std::abs((b.b - b.r) - (a.b - a.r)));
        }
        // Multiplying by the height cancels the drawing size. A step of 30 a row on a sphere 200
        // rows high scores 30 * 200 / 255, about 23.5; the same band drawn twice as large steps 15
        // a row over 400 rows and scores the same.
        return static_cast<float>(steepest) * static_cast<float>(bottom.y - top.y) / 255.0f;
    };
    s.camera->sky.horizon = s.camera->sky.zenith;  // an even blue sky meeting the brown ground: a sharp horizon
    const float low = horizonSharpness(0), high = horizonSharpness(2);
    EXPECT_GT(high, low * 2) << "low " << low << ", high " << high;
}

TEST(Materials, ALoadedModelDrawsAndABrokenOneDrawsMagenta) {
    SKYWAY_GL_GAME(game);
    Camera* camera = studio(game);
    sun(game, 1, {0.3f, -0.5f, 1});
    skyway::modelgen::GltfBuilder b;
    const int red = b.addMaterial("Red", {0.8f, 0.02f, 0.02f, 1}, 0, 0.9f);
    skyway::modelgen::MeshData quad;
    quad.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    quad.normals.assign(4, {0, 0, 1});
    quad.indices = {0, 1, 2, 0, 2, 3};
    const int node = b.addNode("panel", -1, b.addPrimitive(-1, quad, red));
    // glTF's front (+Z) faces the camera once the panel is turned round.
    b.node(node).rotation = {0, 1, 0, 0};
    auto good = ModelCache::loadFromMemory(b.glb(), "red-panel.glb");
    instantiateModel(good, game.world().activeScene())->transform().setPosition({-0.8f, 0, 3});
    const std::vector<uint8_t> junk = {'n', 'o', 'p', 'e'};
    auto broken = ModelCache::loadFromMemory(junk, "junk.glb");
    instantiateModel(broken, game.world().activeScene())->transform().setPosition({0.8f, 0, 3});
    game.frames(2);
    const Picture p = shot(game, "models");
    const glm::vec3 panel = meanAround(p, pixelOf(*camera, p, {-0.8f, 0, 3}));
    const glm::vec3 box = meanAround(p, pixelOf(*camera, p, {0.8f, 0, 2.5f}));
    // Red must beat twice the green by 40, so a bright but grey panel fails: 200 is not above 440.
    EXPECT_GT(panel.r, 2 * panel.g + 40) << glm::to_string(panel);
    // Magenta is strong red and blue with hardly any green; all three are checked because a white
    // box would pass the first two.
    EXPECT_GT(box.r, 200);
    EXPECT_GT(box.b, 200);
    EXPECT_LT(box.g, 40);
    // The cache outlives this game, so it is emptied for the tests that follow.
    ModelCache::clear();
}

namespace {

// The mirror, a rough sphere and a car-paint one: a frame that needs several programs.
Picture programScene(GlGame& game, const std::string& name) {
    studio(game);
    sun(game, 1, {0.3f, -0.5f, 1});
    sphere(game, {-1, 0, 3}, standard(1, 1));
    sphere(game, {0, 0, 3}, standard(0, 0.3f, {0.8f, 0.2f, 0.1f, 1}));
    auto paint = std::make_shared<Material>(kCarPaintShader);
    enableDefaultCarPaintLayers(*paint);
    sphere(game, {1, 0, 3}, paint);
    game.frames(2);
    return shot(game, name);
}

// With the error code passed in, a missing shader-cache folder gives an empty list instead of an
// exception. The order of the files is whatever the folder yields, so callers use only their paths
// and number.
std::vector<std::filesystem::path> cacheFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder / "shader-cache", ec)) files.push_back(e.path());
    return files;
}

}  // namespace

// Four games start one after another on one data folder: the first fills the cache, the second
// reads it, the third meets damaged files and the fourth shows that they were replaced. The folder
// is declared outside the blocks so that it outlives the games, and each block shuts its engine
// down before the next start.
TEST(ProgramCache, ALaterStartTakesLinkedProgramsFromTheDataFolderAndRebuildsOnesTheDriverRefuses) {
    skyway::test::TempFolder data;
    Picture first;
    {
        GlGame game(data.path());
        if (!game.ok()) GTEST_SKIP() << "no GL context: " << game.whyNot();
        first = programScene(game, "cache-first");
        if (!game.renderer().cachesPrograms()) GTEST_SKIP() << "this driver offers no program binaries";
        // The folder is new, so nothing can have come from it yet.
        EXPECT_EQ(game.renderer().programsFromCache(), 0);
    }
    const auto files = cacheFiles(data.path());
    ASSERT_GE(files.size(), 5u);
    {
        GlGame game(data.path());
        const Picture again = programScene(game, "cache-again");
        // One program per file: a lower number would mean that some were built from source again.
        EXPECT_EQ(game.renderer().programsFromCache(), static_cast<int>(files.size()));
        EXPECT_EQ(again.rgba, first.rgba) << "the same picture from cached programs";
    }
    // Damaged files (or a driver that no longer takes them): built from source, quietly, and kept anew.
    for (const auto& f : files) skyway::test::writeBytes(f, {'S', 'K', 'Y', 'P', 'R', 'O', 'G', '1', 1, 2, 3, 4, 5, 6, 7, 8, 9});
    {
        GlGame game(data.path());
        const Picture rebuilt = programScene(game, "cache-rebuilt");
        EXPECT_EQ(game.renderer().programsFromCache(), 0);
        EXPECT_EQ(rebuilt.rgba, first.rgba);
        // Refused files are an expected event, so falling back to the source must not log an
        // error.
        for (const auto& line : game.console().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    GlGame game(data.path());
    programScene(game, "cache-last");
    // The full number again proves that the third start wrote usable files over the damaged ones.
    EXPECT_EQ(game.renderer().programsFromCache(), static_cast<int>(files.size()));
}
