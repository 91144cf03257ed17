// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Models: a small scene written through tinygltf's writer and loaded back (hierarchy, names, poses,
// materials, extras, primitives, textures present and missing), the instances game code makes of
// it, and broken files, each with its one clear error and its magenta fallback.
#include <cmath>
#include <cstring>
#include <fstream>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "engine/platform/console.h"
#include "engine/render/car_paint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/render/camera.h"
#include "tests/render/gl_game.h"
#include "tests/support/test_game.h"
#include "tools/modelgen/gltf_builder.h"

using namespace engine;
using skyway::modelgen::GltfBuilder;
using skyway::modelgen::MeshData;

namespace {

// A unit quad in the XY plane facing +Z (glTF axes), two triangles.
MeshData quad(float z = 0) {
    // Corners run anticlockwise seen from +Z, so the winding agrees with the normals. The top-left
    // corner (-0.5, 0.5) has UV {0, 0} and v grows downwards, while u grows along +x, which the
    // tangent check relies on.
    MeshData m;
    m.positions = {{-0.5f, -0.5f, z}, {0.5f, -0.5f, z}, {0.5f, 0.5f, z}, {-0.5f, 0.5f, z}};
    m.normals.assign(4, {0, 0, 1});
    m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// The bare minimum of a primitive: the loader has to supply the indices and a flat normal itself.
// The corners run anticlockwise, so that normal is +Z.
MeshData triangle() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return m;  // no normals, no indices
}

// One colour repeated as four bytes a pixel, so 4x2 gives 32 bytes.
std::vector<uint8_t> picture(int w, int h, glm::u8vec4 color) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    return rgba;
}

// body (posed, extras) ─ glass (mesh of two primitives) ─ wheel_FL (an empty with extras)
struct Fixture {
    GltfBuilder b;
    // These are positions in the builder's lists, not pointers, so they stay good while more nodes
    // and materials are added.
    int body, glass, wheel, paint, glassMaterial, textured;

    Fixture() {
        // The car paint is added first because the loading test reads it as material 0.
        paint = b.addMaterial("CarPaint", {0.2f, 0.4f, 0.8f, 1}, 0, 0.5f);
        // The fourth colour value is the opacity, 0.4; the last argument is the roughness, 0.1,
        // which should come back as a glossiness of 0.9.
        glassMaterial = b.addMaterial("Glass", {0.1f, 0.1f, 0.1f, 0.4f}, 0, 0.1f);
        b.material(glassMaterial).alphaMode = "BLEND";
        b.material(glassMaterial).doubleSided = true;
        textured = b.addMaterial("Decal", {1, 1, 1, 1}, 0.5f, 0.25f);
        // The order of the two textures matters: the picture that exists becomes texture 0, and
        // the missing one is last, where the models check test can pop it off.
        b.material(textured).pbrMetallicRoughness.baseColorTexture.index = b.addPngTexture(picture(4, 2, {255, 128, 0, 255}), 4, 2, "orange");
        b.material(textured).normalTexture.index = b.addFileTexture("missing.png");
        b.material(textured).emissiveFactor = {1.0, 0.5, 0.0};

        // A mesh index of -1 starts a new mesh and returns its index; handing that index back, as
        // the glass does below, adds a second primitive to the same mesh.
        const int bodyMesh = b.addPrimitive(-1, quad(), paint, "body");
        body = b.addNode("body", -1, bodyMesh);
        b.node(body).translation = {1, 2, 3};
        // 90 degrees about +Y: glTF's forward (+Z) turns to its +X, the model's left.
        b.node(body).rotation = {0, std::sin(glm::radians(45.0)), 0, std::cos(glm::radians(45.0))};
        b.node(body).scale = {2, 2, 2};
        tinygltf::Value::Object extras;
        extras["collider"] = tinygltf::Value(std::string("box"));
        extras["mass"] = tinygltf::Value(12.5);
        b.node(body).extras = tinygltf::Value(extras);

        int glassMesh = b.addPrimitive(-1, quad(0.1f), glassMaterial, "glass");
        b.addPrimitive(glassMesh, triangle(), textured);
        glass = b.addNode("glass", body, glassMesh);

        // Left without a mesh, so it checks that a bare node survives loading. Its offset is in
        // the body's space, and the body's turn and scale of 2 act on it on the way to the world.
        wheel = b.addNode("wheel_FL", body);
        b.node(wheel).translation = {0.8, -0.3, 1.2};
        tinygltf::Value::Object attach;
        attach["attach"] = tinygltf::Value(std::string("wheel"));
        b.node(wheel).extras = tinygltf::Value(attach);
    }
};

// A plate whose 8x8 PNG has a sound header and broken image data: loading finds nothing wrong,
// decoding does.
std::vector<uint8_t> brokenPictureModel() {
    GltfBuilder b;
    const int m = b.addMaterial("Sign", {1, 1, 1, 1}, 0, 1);
    b.material(m).pbrMetallicRoughness.baseColorTexture.index = b.addPngTexture(picture(8, 8, {0, 255, 0, 255}), 8, 8, "sign");
    b.addNode("plate", -1, b.addPrimitive(-1, quad(), m));
    // The PNG lies inside the model's first buffer, and the image's buffer view tells where. Only
    // bytes of that view are overwritten, so the mesh data stays intact.
    auto& buffer = b.model.buffers[0].data;
    const auto& view = b.model.bufferViews[static_cast<size_t>(b.model.images[0].bufferView)];
    // Past the signature and the IHDR chunk (8 + 25 bytes) and the next chunk's length and type.
    for (size_t i = view.byteOffset + 41; i < view.byteOffset + view.byteLength; ++i) buffer[i] = 0xFF;
    // Written out last, because the damage has to be in the buffer before the file's bytes are
    // made.
    return b.glb();
}

int errorLines(const ConsoleCapture& console) {
    int errors = 0;
    for (const auto& line : console.lines()) errors += line.level == LogLevel::Error;
    return errors;
}

// Takes the normal from the winding alone, so comparing it with the stored normals shows whether
// the two agree. Anticlockwise corners point towards the viewer; a triangle without area has no
// normal to give.
glm::vec3 faceNormal(const Mesh& m, size_t triangle) {
    const auto& a = m.vertices[m.indices[triangle * 3]].position;
    const auto& b = m.vertices[m.indices[triangle * 3 + 1]].position;
    const auto& c = m.vertices[m.indices[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

// Compares by distance, so the tolerance covers the three axes together.
bool near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) { return glm::length(a - b) < tolerance; }

}  // namespace

// The scene is written to bytes and parsed straight from them, without the cache. Expected values
// are the fixture's own put through the loader's conversions: x changes sign, roughness r becomes
// glossiness 1 - r, and linear colours become sRGB.
TEST(ModelLoading, TheFixtureSceneComesBackWithItsHierarchyPosesMaterialsAndExtras) {
    Fixture f;
    const auto bytes = f.b.glb();
    const auto model = parseModel(bytes, "fixture.glb");
    ASSERT_FALSE(model->failed) << model->problemSummary();

    // Hierarchy and names.
    ASSERT_EQ(model->roots.size(), 1u);
    const auto& body = model->nodes[static_cast<size_t>(model->roots[0])];
    EXPECT_EQ(body.name, "body");
    // Stops the test here when a child is lost, since the lines below index both children.
    ASSERT_EQ(body.children.size(), 2u);
    EXPECT_EQ(model->nodes[static_cast<size_t>(body.children[0])].name, "glass");
    EXPECT_EQ(model->nodes[static_cast<size_t>(body.children[1])].name, "wheel_FL");
    EXPECT_EQ(model->nodes[static_cast<size_t>(body.children[1])].mesh, -1);

    // Poses in the engine's axes: x mirrored, and the rotation turning forward to the model's left,
    // which in the engine is -x.
    EXPECT_TRUE(near(body.position, {-1, 2, 3}));
    EXPECT_TRUE(near(body.scale, glm::vec3(2)));
    EXPECT_TRUE(near(body.rotation * glm::vec3(0, 0, 1), {-1, 0, 0})) << glm::to_string(body.rotation * glm::vec3(0, 0, 1));
    // The pose is still relative to the body: 0.8 only changes sign, and the body's scale of 2 is
    // not worked in.
    EXPECT_TRUE(near(model->nodes[static_cast<size_t>(body.children[1])].position, {-0.8f, -0.3f, 1.2f}));

    // Extras.
    EXPECT_EQ(body.extras["collider"], "box");
    EXPECT_DOUBLE_EQ(body.extras["mass"].get<double>(), 12.5);
    EXPECT_EQ(model->nodes[static_cast<size_t>(body.children[1])].extras["attach"], "wheel");

    // Meshes: the glass has two primitives; triangles face the way their normals point after the mirror.
    const auto& glass = model->meshes[static_cast<size_t>(model->nodes[static_cast<size_t>(body.children[0])].mesh)];
    ASSERT_EQ(glass.primitives.size(), 2u);
    EXPECT_EQ(glass.primitives[0].mesh->triangleCount(), 2u);
    EXPECT_EQ(glass.primitives[1].mesh->triangleCount(), 1u);
    const Mesh& bodyMesh = *model->meshes[static_cast<size_t>(body.mesh)].primitives[0].mesh;
    // Mirroring x reverses a triangle's winding, so the loader has to reverse the index order too.
    // If it did not, the face normal would oppose the vertex normal and the dot product would be
    // near -1.
    for (size_t t = 0; t < bodyMesh.triangleCount(); ++t)
        EXPECT_GT(glm::dot(faceNormal(bodyMesh, t), bodyMesh.vertices[bodyMesh.indices[t * 3]].normal), 0.99f);
    // Checked before the first tangent is read, which would otherwise index an empty list.
    ASSERT_EQ(bodyMesh.tangents.size(), bodyMesh.vertices.size()) << "tangents are made from the UVs when absent";
    EXPECT_TRUE(near(glm::vec3(bodyMesh.tangents[0]), {-1, 0, 0})) << "+u ran along glTF's +x";
    // A primitive without normals is lit flat.
    const Mesh& flat = *glass.primitives[1].mesh;
    EXPECT_TRUE(near(flat.vertices[0].normal, faceNormal(flat, 0)));
    // The normal lies along z, so the x mirror leaves it as it was.
    EXPECT_TRUE(near(flat.vertices[0].normal, {0, 0, 1}));

    // Materials.
    const auto& paint = model->materials[0];
    EXPECT_EQ(paint->shaderName(), kCarPaintShader);
    // 0.2, 0.4 and 0.8 raised to 1 / 2.2 are about 0.48, 0.66 and 0.90.
    EXPECT_TRUE(near(glm::vec3(paint->color()), glm::pow(glm::vec3(0.2f, 0.4f, 0.8f), glm::vec3(1 / 2.2f)), 1e-3f))
        << "linear factors become sRGB colours";
    // The fixture sets no keywords, so the loader must have switched the reflection on for this
    // material.
    EXPECT_TRUE(paint->isKeywordEnabled("REF"));
    const auto& glassMaterial = *glass.primitives[0].material;
    EXPECT_EQ(glassMaterial.name, "Glass");
    EXPECT_EQ(glassMaterial.renderMode, RenderMode::Transparent);
    EXPECT_TRUE(glassMaterial.doubleSided);
    EXPECT_NEAR(glassMaterial.getFloat("_Glossiness"), 0.9f, 1e-5f);
    EXPECT_NEAR(glassMaterial.color().a, 0.4f, 1e-5f);
    const auto& decal = *glass.primitives[1].material;
    EXPECT_NEAR(decal.getFloat("_Metallic"), 0.5f, 1e-5f);
    EXPECT_NEAR(decal.getFloat("_Glossiness"), 0.75f, 1e-5f);
    ASSERT_TRUE(decal.mainTexture());
    // Size and pixels are filled in only by decoding, so this has to come before the lines that
    // read them.
    EXPECT_TRUE(decodeTexture(*decal.mainTexture()));
    EXPECT_EQ(decal.mainTexture()->width, 4);
    EXPECT_EQ(decal.mainTexture()->height, 2);
    // The picture was filled with {255, 128, 0, 255}, so the first two bytes are the first pixel's
    // red and green.
    EXPECT_EQ(decal.mainTexture()->pixels[0], 255);
    EXPECT_EQ(decal.mainTexture()->pixels[1], 128);
    EXPECT_TRUE(decal.isKeywordEnabled("EMISSION"));
    // The missing normal map: the checker, and the problem named.
    EXPECT_EQ(decal.getTexture("_BumpMap"), modelMissingTexture());
    // A missing picture is reported but does not make the model count as failed.
    ASSERT_EQ(model->problems.size(), 1u);
    EXPECT_NE(model->problems[0].find("missing.png"), std::string::npos) << model->problems[0];
    // Two triangles in the body, two in the glass's quad and one in its bare triangle.
    EXPECT_EQ(model->triangleCount(), 5u);
}

// The two pictures hold the same bytes and both exist on disk, so only where they lie can explain
// why one loads and the other is replaced.
TEST(ModelLoading, TextFilesReadTheirPicturesFromTheirOwnFolderOnly) {
    skyway::test::TempFolder folder;
    std::filesystem::create_directories(folder / "models");
    // A picture beside the model, and one outside its folder that the model reaches for.
    GltfBuilder pictureFile;
    // This builder serves only to encode a PNG: nothing else is added to it, so its first buffer
    // can be written out as a picture file.
    pictureFile.addPngTexture(picture(2, 2, {0, 255, 0, 255}), 2, 2);
    const auto& png = pictureFile.model.buffers[0].data;
    skyway::test::writeBytes(folder / "models/green.png", png);
    skyway::test::writeBytes(folder / "secret.png", png);

    GltfBuilder b;
    const int m = b.addMaterial("Two", {1, 1, 1, 1}, 0, 1);
    b.material(m).pbrMetallicRoughness.baseColorTexture.index = b.addFileTexture("green.png");
    b.material(m).emissiveTexture.index = b.addFileTexture("../secret.png");
    b.addNode("plate", -1, b.addPrimitive(-1, quad(), m));
    skyway::test::writeBytes(folder / "models/plate.gltf", b.gltf());

    const auto model = ModelCache::read(folder / "models/plate.gltf");
    // A refused picture is a problem of one texture; the rest of the model still loads.
    ASSERT_FALSE(model->failed) << model->problemSummary();
    ASSERT_EQ(model->textures.size(), 2u);
    EXPECT_TRUE(decodeTexture(*model->textures[0]));
    EXPECT_EQ(model->textures[0]->width, 2);
    EXPECT_EQ(model->textures[0]->pixels[1], 255);
    EXPECT_EQ(model->textures[1], modelMissingTexture()) << "outside the model's folder";
    ASSERT_EQ(model->problems.size(), 1u);
    EXPECT_NE(model->problems[0].find("secret.png"), std::string::npos);
}

TEST(ModelLoading, TexturesStayCompressedWhenNothingIsDrawn) {
    skyway::test::HeadlessGame game;
    ModelCache::clear();
    // The counter runs on across tests in the process, so only its change during this test means
    // anything.
    const uint64_t decodedBefore = textureDecodeCount();
    Fixture f;
    const ModelRef model = ModelCache::loadFromMemory(f.b.glb(), "compressed.glb");
    const ModelRef broken = ModelCache::loadFromMemory(brokenPictureModel(), "compressed-broken.glb");
    instantiateModel(model, game.world().activeScene());
    instantiateModel(broken, game.world().activeScene());
    game.frames(3);
    // Neither loading, instancing nor three headless frames may decode a picture.
    EXPECT_EQ(textureDecodeCount(), decodedBefore);
    const TextureRef& orange = model->textures[0];
    EXPECT_FALSE(orange->encoded.empty());
    EXPECT_TRUE(orange->pixels.empty());
    // The size is unknown until the data is decoded, so code that needs it must decode first.
    EXPECT_EQ(orange->width, 0);
    // The broken picture's data is only found out when it is decoded.
    EXPECT_TRUE(broken->ok()) << broken->problemSummary();
    EXPECT_EQ(errorLines(game.console()), 1) << "only the fixture's missing normal map";
    ModelCache::clear();
}

// Headless runs load models without their vertex data: everything but the vertices is as a full
// load makes it, and each primitive still knows its bounds.
TEST(ModelLoading, WithoutVertexDataAModelKeepsItsNodesMaterialsAndBounds) {
    // Walks both models side by side and compares by position, so the order of nodes, meshes and
    // primitives must match as well. The sizes are asserted before the loops that index by them; a
    // failed ASSERT leaves only this lambda, and the calling test goes on.
    auto expectSameButVertices = [](const Model& full, const Model& light) {
        ASSERT_EQ(light.nodes.size(), full.nodes.size());
        for (size_t i = 0; i < full.nodes.size(); ++i) {
            SCOPED_TRACE(full.nodes[i].name);
            EXPECT_EQ(light.nodes[i].name, full.nodes[i].name);
            EXPECT_EQ(light.nodes[i].parent, full.nodes[i].parent);
            EXPECT_EQ(light.nodes[i].mesh, full.nodes[i].mesh);
            EXPECT_EQ(light.nodes[i].position, full.nodes[i].position);
            EXPECT_EQ(light.nodes[i].rotation, full.nodes[i].rotation);
            EXPECT_EQ(light.nodes[i].extras, full.nodes[i].extras);
        }
        EXPECT_EQ(light.roots, full.roots);
        EXPECT_EQ(light.materials.size(), full.materials.size());
        EXPECT_EQ(light.textures.size(), full.textures.size());
        ASSERT_EQ(light.meshes.size(), full.meshes.size());
        for (size_t m = 0; m < full.meshes.size(); ++m) {
            ASSERT_EQ(light.meshes[m].primitives.size(), full.meshes[m].primitives.size());
            for (size_t p = 0; p < full.meshes[m].primitives.size(); ++p) {
                const auto& a = full.meshes[m].primitives[p];
                const auto& b = light.meshes[m].primitives[p];
                SCOPED_TRACE(a.mesh->name);
                EXPECT_EQ(b.mesh->name, a.mesh->name);
                EXPECT_EQ(b.material->name, a.material->name);
                EXPECT_TRUE(b.mesh->vertices.empty());
                EXPECT_TRUE(b.mesh->indices.empty());
                // The light model has no vertices to measure, yet its bounds must agree with the
                // full model's.
                EXPECT_TRUE(near(b.mesh->boundsMin, a.mesh->boundsMin, 1e-5f))
                    << glm::to_string(b.mesh->boundsMin) << " " << glm::to_string(a.mesh->boundsMin);
                EXPECT_TRUE(near(b.mesh->boundsMax, a.mesh->boundsMax, 1e-5f))
                    << glm::to_string(b.mesh->boundsMax) << " " << glm::to_string(a.mesh->boundsMax);
            }
        }
    };
    {
        SCOPED_TRACE("the fixture");
        Fixture f;
        const auto bytes = f.b.glb();
        const auto full = parseModel(bytes, "fixture.glb");
        // The trailing arguments ask for the load without vertex data; the bytes are the same as
        // for the full one.
        const auto light = parseModel(bytes, "fixture.glb", {}, false, false);
        ASSERT_FALSE(full->meshes.empty());
        // Guards the comparison: if the full load had no vertices either, it would prove nothing.
        EXPECT_FALSE(full->meshes[0].primitives[0].mesh->vertices.empty());
        // Leaving out the vertices must not hide or add a problem; the fixture has one, its
        // missing normal map.
        EXPECT_EQ(light->problems, full->problems);
        expectSameButVertices(*full, *light);
    }
    {
        SCOPED_TRACE("a vehicle of the game, through the cache as a headless run loads it");
        skyway::test::HeadlessGame game;
        ModelCache::clear();
        // A setting of the whole cache, not of one load, so it is turned back on straight after
        // the load for the tests that follow.
        ModelCache::setVertexData(false);
        const auto file = std::filesystem::path(SKYWAY_ASSETS_DIR) / "models/vehicles/vehicle00.glb";
        const ModelRef light = ModelCache::load(file);
        ModelCache::setVertexData(true);
        // The models check reads every vertex whatever the cache does.
        const auto full = ModelCache::read(file);
        ASSERT_TRUE(light && full);
        EXPECT_TRUE(light->ok()) << light->problemSummary();
        EXPECT_GT(full->triangleCount(), 0u);
        // The triangle count comes from the index data, so without it the count is zero although
        // the file does have triangles.
        EXPECT_EQ(light->triangleCount(), 0u);
        expectSameButVertices(*full, *light);
        GameObject* root = instantiateModel(light, game.world().activeScene());
        EXPECT_NE(findModelNode(*root, "wheel_FL"), nullptr);
        game.frames(2);
        EXPECT_EQ(errorLines(game.console()), 0);
        ModelCache::clear();
    }
}

// Follows one texture through its life: loaded without complaint, decoded when first drawn,
// reported once, then turned into the checker in place.
TEST(ModelLoading, APictureThatCannotBeDecodedSaysSoAndDrawsAsTheCheckerWhenFirstDrawn) {
    SKYWAY_GL_GAME(game);
    ModelCache::clear();
    auto* cameraObject = game.world().createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    // A blue background is neither magenta nor dark, so it cannot be mistaken for part of the
    // checker below.
    cameraObject->addComponent<Camera>()->clearColor = {0, 0, 1, 1};
    const ModelRef model = ModelCache::loadFromMemory(brokenPictureModel(), "broken-picture.glb");
    ASSERT_EQ(model->textures.size(), 1u);
    // Holds the same texture object the material uses, so what the renderer does to it can be seen
    // afterwards.
    const TextureRef texture = model->textures[0];
    EXPECT_EQ(errorLines(game.console()), 0);
    // Drawn unlit across the view so the checker reaches the pixels as it is.
    auto material = std::make_shared<Material>("Unlit");
    material->setTexture("_MainTex", texture);
    auto* box = game.world().createObject("Box");
    box->transform().setPosition({0, 0, 3});
    // Four units wide and centred three away, the box has its near face one unit from the camera
    // and reaches two units to each side, which fills the middle of the view.
    box->addComponent<MeshRenderer>(Mesh::box(glm::vec3(4)), material);
    game.frames(3);

    int errors = 0;
    for (const auto& line : game.console().lines())
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.text.find("broken-picture.glb"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("texture 0 ('sign')"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("cannot be decoded"), std::string::npos) << line.text;
        }
    // One error over three frames: the failed decode is not tried or reported again in each frame.
    EXPECT_EQ(errors, 1);
    // The useless compressed data is gone and the checker's pixels stand in its place, so there is
    // nothing left to decode.
    EXPECT_TRUE(texture->encoded.empty());
    EXPECT_EQ(texture->pixels, modelMissingTexture()->pixels);
    const auto file = std::filesystem::temp_directory_path() / "skyway-render-broken-picture.png";
    ASSERT_TRUE(game.renderer().saveScreenshot(file));
    skyway::test::Picture picture;
    ASSERT_TRUE(picture.load(file.string()));
    std::filesystem::remove(file);
    int magenta = 0, dark = 0;
    // Samples every fourth pixel of the middle half: at 1280x720 that is 160 by 90 points.
    for (int y = picture.height / 4; y < picture.height * 3 / 4; y += 4)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; x += 4) {
            const glm::ivec4 p = picture.at(x, y);
            magenta += p.r > 200 && p.g < 60 && p.b > 200;
            dark += p.r < 80 && p.g < 80 && p.b < 80;
        }
    // Both colours are needed, because a plain magenta surface or an unlit black one would pass
    // only one of the checks.
    EXPECT_GT(magenta, 10);
    EXPECT_GT(dark, 10);
    ModelCache::clear();
}

// Two instances are made from one cached model and stay joined through its meshes and materials.
// Asking one of them for its own material must split off that instance alone.
TEST(ModelInstances, ShareMeshesAndMaterialsUntilOneTakesItsOwnCopy) {
    skyway::test::HeadlessGame game;
    Fixture f;
    const auto bytes = f.b.glb();
    // Emptied first, so that the file name cannot match something an earlier test left in the
    // cache.
    ModelCache::clear();
    const ModelRef model = ModelCache::loadFromMemory(bytes, "fixture.glb");
    EXPECT_EQ(ModelCache::loadFromMemory(bytes, "fixture.glb"), model) << "parsed once";

    auto& scene = game.world().activeScene();
    GameObject* first = instantiateModel(model, scene);
    auto* holder = scene.createObject("Holder");
    GameObject* second = instantiateModel(model, holder->transform());
    ASSERT_TRUE(first && second);
    // The instance's root is an object of its own, named after the file without its extension; the
    // model's top node, the body, is found below it.
    EXPECT_EQ(first->name, "fixture");
    EXPECT_EQ(second->transform().parent(), &holder->transform());

    GameObject* wheel = findModelNode(*first, "wheel_FL");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->transform().parent()->gameObject().name, "body");
    EXPECT_EQ(modelNodeExtras(*wheel)["attach"], "wheel");
    // The root stands for the file and not for a node, so it has no extras and gives null.
    EXPECT_TRUE(modelNodeExtras(*first).is_null());
    GameObject* glass = first->getComponent<ModelInstance>()->findNode("glass");
    ASSERT_TRUE(glass);
    const auto renderers = glass->getComponents<MeshRenderer>();
    // One renderer for each of the glass's two primitives, both on the same object.
    ASSERT_EQ(renderers.size(), 2u);
    GameObject* otherBody = findModelNode(*second, "body");
    EXPECT_EQ(findModelNode(*first, "body")->getComponent<MeshRenderer>()->mesh,
              otherBody->getComponent<MeshRenderer>()->mesh);

    // The world pose follows the node's.
    const glm::vec3 wheelWorld = wheel->transform().position();
    // The body's pose is applied by hand: scale, turn, then move. The turn is -90 degrees because
    // the x mirror reverses turns about Y. The wheel's offset doubles to (-1.6, -0.6, 2.4), turns
    // to (-2.4, -0.6, -1.6) and, moved by (-1, 2, 3), ends at (-3.4, 1.4, 1.4).
    const glm::vec3 expected = glm::vec3(-1, 2, 3) + glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)) *
                                                         (2.0f * glm::vec3(-0.8f, -0.3f, 1.2f));
    EXPECT_TRUE(near(wheelWorld, expected, 1e-3f)) << glm::to_string(wheelWorld);

    // One instance repaints: the other keeps the shared paint.
    MaterialRef own = first->getComponent<ModelInstance>()->ownMaterial("CarPaint");
    ASSERT_TRUE(own);
    EXPECT_EQ(first->getComponent<ModelInstance>()->ownMaterial("CarPaint"), own) << "the same copy every time";
    own->setColor({0, 1, 0, 1});
    // Asking for the copy also puts it on the instance's renderers, so changing its colour is all
    // a repaint takes.
    EXPECT_EQ(findModelNode(*first, "body")->getComponent<MeshRenderer>()->sharedMaterial(), own);
    EXPECT_NE(otherBody->getComponent<MeshRenderer>()->sharedMaterial(), own);
    EXPECT_NE(otherBody->getComponent<MeshRenderer>()->sharedMaterial()->color(), own->color());
    // An unknown material name gives null, so callers have to check before they paint.
    EXPECT_EQ(first->getComponent<ModelInstance>()->ownMaterial("NoSuchMaterial"), nullptr);

    // A clone of a repainted instance gets a copy of its own, keeping the paint.
    GameObject* clone = game.world().instantiate(*first);
    auto cloneBody = findModelNode(*clone, "body")->getComponent<MeshRenderer>();
    EXPECT_NE(cloneBody->sharedMaterial(), own);
    EXPECT_EQ(cloneBody->sharedMaterial()->color(), own->color());
    // The clone already has its own copy, so asking for it returns that one and does not make
    // another.
    EXPECT_EQ(clone->getComponent<ModelInstance>()->ownMaterial("CarPaint"), cloneBody->sharedMaterial());
    ModelCache::clear();
}

namespace {

// The fixture, bent by `edit` before it is written.
std::vector<uint8_t> brokenFixture(void (*edit)(tinygltf::Model&)) {
    Fixture f;
    // The edit works on the builder's model before it is written, so the result is a well-formed
    // GLB container with wrong contents. As a plain function pointer it takes lambdas without
    // captures only.
    edit(f.b.model);
    return f.b.glb();
}

// One damaged file and what is expected of it. The problem text is searched for inside the error
// line, so it need not be the whole message.
struct Broken {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* problem;  // part of the error
    bool wholeFile;       // the whole file is the magenta box (else one primitive is)
};

// The cases go from files that cannot be read at all to files where only a part is wrong. Their
// order matters: the test below takes entry 4, accessor-past-buffer, by its position.
std::vector<Broken> brokenFiles() {
    Fixture f;
    const auto good = f.b.glb();
    std::vector<Broken> cases;
    cases.push_back({"truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "truncated", true});
    auto magic = good;
    // Changes the last of the four letters glTF that open a GLB file; the rest stays sound.
    magic[3] = 'X';
    cases.push_back({"bad-magic", magic, "bad magic", true});
    cases.push_back({"empty", {}, "empty", true});
    // JSON that breaks off inside its list of nodes.
    const std::string junk = "{ \"asset\": { \"version\": \"2.0\" }, \"nodes\": [ {";
    cases.push_back({"bad-json", {junk.begin(), junk.end()}, "cannot be parsed", true});
    // The quad has 4 positions of 12 bytes, 48 in all; claiming 400 would need 4800.
    cases.push_back({"accessor-past-buffer",
                     brokenFixture([](tinygltf::Model& m) { m.accessors[m.meshes[0].primitives[0].attributes["POSITION"]].count = 400; }),
                     "reads past its buffer view", false});
    // Three billion does not fit a signed 32-bit number, and at 12 bytes each the size of 36
    // billion bytes does not fit 32 bits either, so the count has to be refused before memory is
    // set aside for it.
    cases.push_back({"absurd-count",
                     brokenFixture([](tinygltf::Model& m) { m.accessors[m.meshes[0].primitives[0].attributes["POSITION"]].count = 3000000000u; }),
                     "absurd count", false});
    cases.push_back({"index-past-vertices",
                     brokenFixture([](tinygltf::Model& m) {
                         // Overwrites the first index in the buffer itself, leaving the accessor
                         // and its view correct, so only a check of the index values can find it.
                         auto& a = m.accessors[m.meshes[0].primitives[0].indices];
                         auto& view = m.bufferViews[a.bufferView];
                         uint32_t big = 0xFFFFFFFFu;  // found by the fuzzer: read through a float it was undefined
                         std::memcpy(&m.buffers[0].data[view.byteOffset], &big, 4);
                     }),
                     "index 4294967295 is past", false});
    cases.push_back({"view-past-buffer",
                     brokenFixture([](tinygltf::Model& m) {
                         // The view now claims 1 GiB, far more than the buffer holds, while the
                         // accessor's own count is still right.
                         m.bufferViews[m.accessors[m.meshes[0].primitives[0].attributes["POSITION"]].bufferView].byteLength = 1u << 30;
                     }),
                     "past the end of its buffer", false});
    // Nodes were added as body 0, glass 1 and wheel 2, so this makes the body a child of its own
    // child. Following the children without a check would never end.
    cases.push_back({"node-loop", brokenFixture([](tinygltf::Model& m) { m.nodes[2].children.push_back(0); }),
                     "already has a parent", false});
    return cases;
}

}  // namespace

// Each case is loaded, loaded again and instanced. Broken input must still give a model that game
// code can place, with the fault shown in the console once and on screen in magenta.
TEST(ModelLoading, BrokenFilesGiveOneClearErrorAndAMagentaFallback) {
    skyway::test::HeadlessGame game;
    ModelCache::clear();
    for (const auto& c : brokenFiles()) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the counts below belong to this file alone.
        game.console().clear();
        // A name for each case keeps the files apart in the cache and lets the error line be
        // traced to its file.
        const std::string name = std::string("broken-") + c.name + ".glb";
        const ModelRef model = ModelCache::loadFromMemory(c.bytes, name);
        ASSERT_TRUE(model);
        ASSERT_FALSE(model->problems.empty());
        EXPECT_EQ(model->failed, c.wholeFile) << model->problemSummary();
        int errors = 0;
        for (const auto& line : game.console().lines())
            if (line.level == LogLevel::Error) {
                ++errors;
                EXPECT_NE(line.text.find(name), std::string::npos) << line.text;
                EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
            }
        // The bent fixtures lack their normal map as well, so several problems of one file have to
        // share a single line.
        EXPECT_EQ(errors, 1);
        // Loading it again is quiet; instancing it draws magenta where it broke.
        ModelCache::loadFromMemory(c.bytes, name);
        // Counts lines of all levels, so the second load may not log even a warning.
        EXPECT_EQ(game.console().lines().size(), static_cast<size_t>(errors));
        GameObject* root = instantiateModel(model, game.world().activeScene());
        bool magenta = false;
        for (auto* r : root->getComponentsInChildren<MeshRenderer>())
            magenta = magenta || r->sharedMaterial() == modelFallbackMaterial();
        // The node loop is the exception: only the hierarchy is wrong there, so the meshes keep
        // their own materials.
        EXPECT_TRUE(magenta || std::string(c.name) == "node-loop");
    }
    // The fallback box of a broken primitive takes the bounds its accessor declared.
    const auto model = ModelCache::loadFromMemory(brokenFiles()[4].bytes, "broken-accessor-past-buffer.glb");
    const Mesh& box = *model->meshes[0].primitives[0].mesh;
    // The quad is flat, with z at 0 throughout; the tolerance of 0.02 leaves room for a box with a
    // little thickness.
    EXPECT_TRUE(near(box.boundsMin, {-0.5f, -0.5f, 0}, 0.02f)) << glm::to_string(box.boundsMin);
    EXPECT_TRUE(near(box.boundsMax, {0.5f, 0.5f, 0}, 0.02f)) << glm::to_string(box.boundsMax);
    // The broken instances are still in the scene, so this runs the game with them in it.
    game.frames(2);
    ModelCache::clear();
}

// Runs the program itself on a folder with one good model, one cut short and one whose picture
// cannot be decoded, and reads its output and exit code.
TEST(ModelsCheck, ListsEveryModelOfTheFolderAndFailsWhenOneIsBroken) {
    skyway::test::TempFolder assets;
    std::filesystem::create_directories(assets / "models/props");
    Fixture f;
    // Without the missing picture: a clean file.
    f.b.material(f.textured).normalTexture.index = -1;
    // The missing picture was added last, so popping the ends removes just that one. The
    // material's reference had to go first, or it would point past the list.
    f.b.model.textures.pop_back();
    f.b.model.images.pop_back();
    skyway::test::writeBytes(assets / "models/car.glb", f.b.glb());
    const auto truncated = f.b.glb();
    // The first 100 bytes keep the file's opening, so it is reported as truncated and not as some
    // other kind of file.
    skyway::test::writeBytes(assets / "models/props/cone.glb", {truncated.begin(), truncated.begin() + 100});
    // This one loads without a problem, so it is caught only because the check decodes the
    // pictures too.
    skyway::test::writeBytes(assets / "models/props/sign.glb", brokenPictureModel());

    std::string output;
    // One broken model is enough for exit code 1, but the others are still listed.
    EXPECT_EQ(skyway::test::runSkyway("models check --assets " + assets.path().string(), output), 1) << output;
    const std::string car = (assets / "models/car.glb").string(), cone = (assets / "models/props/cone.glb").string();
    // The fixture's body, glass and wheel, its 2 + 2 + 1 triangles, and the one texture left.
    EXPECT_NE(output.find(car + ": ok (3 nodes, 5 triangles, 1 textures)"), std::string::npos) << output;
    EXPECT_NE(output.find(cone + ": error: truncated"), std::string::npos) << output;
    const std::string sign = (assets / "models/props/sign.glb").string();
    EXPECT_NE(output.find(sign + ": error: texture 0 ('sign'): it cannot be decoded"), std::string::npos) << output;

    // Given a single file, the check looks at that file alone and succeeds although its neighbours
    // are broken.
    EXPECT_EQ(skyway::test::runSkyway("models check " + car, output), 0) << output;
    EXPECT_EQ(output.find("cone"), std::string::npos);
    // Exit code 2 sets a command it does not accept apart from 1, a broken model.
    EXPECT_EQ(skyway::test::runSkyway("models list", output), 2) << output;
}
