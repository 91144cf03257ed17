// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The track kit in the levels: every level's drivable pieces (roads, platforms, ramps) drawn from
// its theme's kit lie within 2 cm of their colliders, the fitting keeps kerbs and tiles as modelled,
// and a level is drawn with a handful of merged meshes instead of one per piece.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "src/gameplay/level_info.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/level_builder.h"
#include "src/gameplay/level_file.h"
#include "src/gameplay/piece_shapes.h"
#include "src/gameplay/track_kit.h"
#include "tests/support/test_game.h"

using namespace skyway;

namespace {

TEST(TrackKitFit, EachLetterFitsItsAxisAsTheKitSays) {
    struct Case {
        char mode;
        float piece, reference, tile;
        AxisFit want;
    };
    const Case cases[] = {
        {'s', 16, 10, 0, {1, 1.6f, 0, 0}},        // stretches with the piece
        {'l', 16, 10, 0, {1, 1, -3, 0}},          // keeps its width, stays at the low edge
        {'h', 16, 10, 0, {1, 1, 3, 0}},           // … at the high edge
        {'c', 16, 10, 0, {1, 1, 0, 0}},
        {'r', 240, 20, 16, {15, 1, -112, 16}},    // fifteen whole 16 m tiles
        {'r', 20.5f, 20, 16, {1, 20.5f / 16, 0, 20.5f}},  // one tile, a little longer
        {'r', 9.5f, 20, 16, {1, 9.5f / 16, 0, 9.5f}},     // never none
        {'r', 40, 20, 16, {3, 40.0f / 48, -40.0f / 3, 40.0f / 3}},  // round(2.5) = 3, a little shorter
    };
    for (const Case& c : cases) {
        const AxisFit fit = fitAxis(c.mode, c.piece, c.reference, c.tile);
        EXPECT_EQ(fit.copies, c.want.copies) << c.mode << " " << c.piece;
        EXPECT_NEAR(fit.scale, c.want.scale, 1e-5f) << c.mode << " " << c.piece;
        EXPECT_NEAR(fit.offset, c.want.offset, 1e-4f) << c.mode << " " << c.piece;
        EXPECT_NEAR(fit.step, c.want.step, 1e-4f) << c.mode << " " << c.piece;
    }
}

// The height of a piece's collider top above a point (x, z) of the piece's own frame: the top of
// its box, or of the highest face of its collision mesh over that point; none when the point is
// off the collider.
std::optional<float> colliderTop(const engine::GameObject& piece, float x, float z) {
    constexpr float kEdge = 1e-3f;
    if (const auto* box = piece.getComponent<engine::BoxCollider>()) {
        const glm::vec3 h = box->size / 2.0f;
        if (std::abs(x - box->center.x) > h.x + kEdge || std::abs(z - box->center.z) > h.z + kEdge) return std::nullopt;
        return box->center.y + h.y;
    }
    const auto* hull = piece.getComponent<engine::MeshCollider>();
    if (!hull || !hull->mesh) return std::nullopt;
    std::optional<float> top;
    const auto& v = hull->mesh->vertices;
    const auto& ix = hull->mesh->indices;
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
        const glm::vec3 a = v[ix[t]], b = v[ix[t + 1]], c = v[ix[t + 2]];
        // Barycentric coordinates of (x, z) in the triangle seen from above.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-9f) continue;  // an upright face
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float w = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -kEdge || w < -kEdge || u + w > 1 + kEdge) continue;
        const float y = u * a.y + w * b.y + (1 - u - w) * c.y;
        if (!top || y > *top) top = y;
    }
    return top;
}

// Every upward-facing corner of the kit look of every road, platform and ramp of every level lies
// within 2 cm of the top of that piece's own collider, in the piece's frame.
TEST(TrackKitLevels, EveryDrivableTopLiesWithinTwoCentimetresOfItsCollider) {
    test::HeadlessGame game;
    const auto assets = game.engine().assetsFolder();
    std::string error;
    auto list = loadLevelList(assets, error);
    ASSERT_TRUE(list) << error;
    std::vector<std::filesystem::path> files = list->riveRadu;
    files.insert(files.end(), list->raRizoru.begin(), list->raRizoru.end());
    ASSERT_EQ(files.size(), 30u);
    int checked = 0;
    for (const auto& file : files) {
        auto level = loadLevelFile(file, error);
        ASSERT_TRUE(level) << file << ": " << error;
        auto kit = TrackKit::load(assets, level->theme);
        ASSERT_TRUE(kit) << file << ": no kit for theme " << level->theme;
        engine::GameObject* root = buildLevel(*level, game.world());
        for (const char* group : {"Static", "NonStatic"})
            for (engine::Transform* child : root->transform().find(group)->children()) {
                const auto* info = child->gameObject().getComponent<LevelPiece>();
                if (!info || (info->kind != "road" && info->kind != "platform" && info->kind != "ramp")) continue;
                MergedLook look;
                kit->build(info->kind, info->size, glm::mat4(1), look);
                ASSERT_FALSE(look.meshes.empty()) << info->kind;
                for (const auto& [material, mesh] : look.meshes)
                    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                        const glm::vec3 p[3] = {mesh->vertices[mesh->indices[t]].position,
                                                mesh->vertices[mesh->indices[t + 1]].position,
                                                mesh->vertices[mesh->indices[t + 2]].position};
                        const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
                        if (glm::length(n) < 1e-9f || glm::normalize(n).y < 0.5f) continue;  // sides, ends, bottoms
                        for (const glm::vec3& corner : p) {
                            const auto top = colliderTop(child->gameObject(), corner.x, corner.z);
                            ASSERT_TRUE(top) << file.filename() << " " << info->kind << ": the look reaches past its "
                                             << "collider at " << corner.x << " " << corner.z;
                            EXPECT_NEAR(corner.y, *top, 0.02f)
                                << file.filename() << " " << info->kind << " at " << corner.x << " " << corner.z;
                            ++checked;
                        }
                    }
            }
        game.world().destroy(root);
        game.frames(1);
    }
    EXPECT_GT(checked, 1000);
}

// The shaped pieces (slopes, mega and landing ramps, banked curves; loops too, though a loop is
// not looked at here) are drawn from the same sweep
// as their colliders: every upward-facing corner of their look lies on the collider's top.
TEST(TrackKitLevels, EveryShapedPieceIsDrawnOnItsCollider) {
    test::HeadlessGame game;
    const auto assets = game.engine().assetsFolder();
    std::string error;
    auto list = loadLevelList(assets, error);
    ASSERT_TRUE(list) << error;
    std::vector<std::filesystem::path> files = list->riveRadu;
    files.insert(files.end(), list->raRizoru.begin(), list->raRizoru.end());
    int checked = 0;
    std::set<std::string> kinds;
    for (const auto& file : files) {
        auto level = loadLevelFile(file, error);
        ASSERT_TRUE(level) << file << ": " << error;
        engine::GameObject* root = buildLevel(*level, game.world());
        for (engine::Transform* child : root->transform().find("Static")->children()) {
            const auto* info = child->gameObject().getComponent<LevelPiece>();
            // A loop's deck passes over itself, so "the top under this point" names no one deck there.
            if (!info || !isShapedPiece(info->kind) || info->kind == "loop") continue;
            const auto* renderer = child->gameObject().getComponent<engine::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh) << file.filename() << " " << info->kind << " has no look";
            const engine::Mesh& mesh = *renderer->mesh;
            kinds.insert(info->kind);
            for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                const glm::vec3 p[3] = {mesh.vertices[mesh.indices[t]].position, mesh.vertices[mesh.indices[t + 1]].position,
                                        mesh.vertices[mesh.indices[t + 2]].position};
                const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
                if (glm::length(n) < 1e-9f || std::abs(glm::normalize(n).y) < 0.5f) continue;
                if (glm::dot(n, mesh.vertices[mesh.indices[t]].normal) < 0 || mesh.vertices[mesh.indices[t]].normal.y < 0.5f)
                    continue;  // the underside
                for (const glm::vec3& corner : p) {
                    const auto top = colliderTop(child->gameObject(), corner.x, corner.z);
                    ASSERT_TRUE(top) << file.filename() << " " << info->kind << " at " << corner.x << " " << corner.z;
                    EXPECT_NEAR(corner.y, *top, 0.02f) << file.filename() << " " << info->kind << " at " << corner.x << " " << corner.z;
                    ++checked;
                }
            }
        }
        game.world().destroy(root);
        game.frames(1);
    }
    for (const char* kind : {"slope", "megaRamp", "landingRamp", "bankedCurve"}) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_GT(checked, 1000);
}

TEST(TrackKitLevels, ALevelDrawsItsStillPiecesAsAFewMergedMeshes) {
    test::HeadlessGame game;
    std::string error;
    auto level = loadLevelFile(game.engine().assetsFolder() / "levels" / "rarizoru_01.json", error);
    ASSERT_TRUE(level) << error;
    engine::GameObject* root = buildLevel(*level, game.world());
    engine::Transform* still = root->transform().find("Static");
    ASSERT_TRUE(still);
    int merged = 0, own = 0;
    for (engine::Transform* child : still->children()) {
        const std::string& name = child->gameObject().name;
        if (name == "Look") ++merged;
        else if ((name == "road" || name == "wall" || name == "ramp" || name == "platform") &&
                 child->gameObject().getComponentInChildren<engine::MeshRenderer>())
            ++own;
    }
    EXPECT_GE(merged, 1);
    EXPECT_LE(merged, 8) << "one mesh per kit material";
    EXPECT_EQ(own, 0) << "every still road, wall and ramp is in the merged meshes";
    // A coin keeps a look of its own (it spins).
    engine::Transform* coins = root->transform().find("Coins");
    ASSERT_TRUE(coins && coins->childCount() > 0);
    EXPECT_TRUE(coins->child(0)->find("Look"));
}

TEST(TrackKitLevels, TheSkyAndFogAreTheLevelWorlds) {
    // Each theme's world model gives its sky: the sky camera's zenith and horizon and the fog.
    struct Case {
        const char* level;
        glm::vec4 zenith, horizon, fog;
    };
    for (const Case& c : {Case{"rarizoru_01.json", {0.28f, 0.5f, 0.85f, 1}, {0.86f, 0.78f, 0.68f, 1}, {0.82f, 0.74f, 0.66f, 1}},
                          Case{"riveradu_01.json", {0.25f, 0.52f, 0.95f, 1}, {0.78f, 0.87f, 0.97f, 1}, {0.8f, 0.87f, 0.96f, 1}}}) {
        test::HeadlessGame game;
        std::string error;
        auto level = loadLevelFile(game.engine().assetsFolder() / "levels" / c.level, error);
        ASSERT_TRUE(level) << error;
        auto* settings = game.world().activeScene().createObject("RenderSettings")->addComponent<engine::RenderSettings>();
        auto* sky = game.world().activeScene().createObject("Camera")->addComponent<engine::Camera>();
        sky->clear = engine::CameraClear::Sky;
        auto* overlay = game.world().activeScene().createObject("Overlay")->addComponent<engine::Camera>();
        const glm::vec4 overlaySky = overlay->sky.zenith;
        buildLevel(*level, game.world());
        EXPECT_EQ(sky->sky.zenith, c.zenith) << c.level << " (" << level->theme << ")";
        EXPECT_EQ(sky->sky.horizon, c.horizon) << c.level;
        EXPECT_EQ(settings->fogColor, c.fog) << c.level;
        EXPECT_EQ(overlay->sky.zenith, overlaySky) << "a camera that draws no sky keeps its own";
    }
}

}  // namespace
