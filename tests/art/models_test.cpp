// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The committed models (assets/models, built by tools/art) against what the game expects of them:
// every file is a well-formed binary glTF with the nodes and materials its users look up, the wheel
// pivots sit where the physics puts the wheels, triangle counts stay within the art budgets, no
// texture is larger than 1024², and the whole folder stays under 40 MB.
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "src/scenes/driven_vehicle.h"
#include "src/vehicles/vehicle_templates.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the committed .glb files directly, without the engine's loader, and measures them against
// fixed tables and against the physics. Each test lists or names its files, passes them through
// readGlb and stops on a non-empty error, and then queries the JSON document by name, by index
// count or by node position. The binary chunk is needed for bounds checks and image headers. Only
// the wheel test starts a game, to get the wheel positions from the code that builds the vehicles.
// Files ending in _lod1 are the lighter versions and have budgets of their own.
const fs::path kModels = fs::path(SKYWAY_SOURCE_DIR) / "assets" / "models";

// A .glb split into its JSON document and binary chunk; `error` says what is wrong with the file.
struct Glb {
    json doc;
    // Stays empty when the file has no binary chunk, and then an accessor with data is reported as
    // reaching past it.
    std::vector<uint8_t> bin;
    // Empty means the file passed. Check it before using doc, which may be partly filled or
    // unparsed after a failure.
    std::string error;
};

// Copies four bytes, so the offset needs no alignment. glTF stores numbers little-endian and they
// are taken in the machine's own order, so this expects a little-endian host. The caller makes
// sure that at + 4 is within the data.
uint32_t word(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Checks from the outside in: file header, JSON chunk, binary chunk, then the accessors. Each step
// relies on lengths the one before has confirmed, so the order matters.
Glb readGlb(const fs::path& file) {
    Glb glb;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Twenty bytes are the 12-byte file header and the 8-byte head of the first chunk. The size
    // test comes first because the reads after it, up to byte 19, depend on it.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0 || word(bytes, 4) != 2 ||
        word(bytes, 8) != bytes.size())
        return glb.error = "not a glTF 2.0 binary file of the length it states", glb;
    const uint32_t jsonLength = word(bytes, 12);
    // The constant is "JSON" read as a little-endian word. The length is widened to size_t before
    // the addition, so that a huge stated length cannot wrap round in 32 bits and pass.
    if (word(bytes, 16) != 0x4E4F534A || 20 + size_t(jsonLength) > bytes.size())
        return glb.error = "no JSON chunk", glb;
    // The last argument turns exceptions off, so bad JSON gives a discarded value and becomes an
    // ordinary error text instead of ending the test program.
    glb.doc = json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength, nullptr, false);
    if (glb.doc.is_discarded()) return glb.error = "the JSON chunk does not parse", glb;
    // The stated JSON length includes its padding, so the next chunk starts right here: its length
    // first, its type four bytes later and its data after eight.
    const size_t binAt = 20 + jsonLength;
    if (binAt + 8 <= bytes.size() && word(bytes, binAt + 4) == 0x004E4942)
        glb.bin.assign(bytes.begin() + binAt + 8, bytes.begin() + binAt + 8 + word(bytes, binAt));
    // Every accessor's data must lie inside the binary chunk.
    for (const json& a : glb.doc.value("accessors", json::array())) {
        const json& view = glb.doc["bufferViews"][a["bufferView"].get<size_t>()];
        // A view may leave out its byteOffset, which then means 0. The test covers the whole view
        // an accessor points to, not just the part it uses.
        const size_t end = view.value("byteOffset", 0u) + view["byteLength"].get<size_t>();
        if (end > glb.bin.size()) return glb.error = "an accessor reaches past the binary chunk", glb;
    }
    return glb;
}

// A node without a name adds an empty string, so the list keeps the order and length of the nodes
// array. A document without nodes gives an empty list.
std::vector<std::string> nodeNames(const json& doc) {
    std::vector<std::string> names;
    for (const json& n : doc.value("nodes", json::array())) names.push_back(n.value("name", ""));
    return names;
}

std::vector<std::string> materialNames(const json& doc) {
    std::vector<std::string> names;
    for (const json& m : doc.value("materials", json::array())) names.push_back(m.value("name", ""));
    return names;
}

// Where a node lies in the file's root frame, composing its parents' translations and rotations.
std::optional<glm::vec3> nodePosition(const json& doc, const std::string& name) {
    const json& nodes = doc["nodes"];
    // glTF lists children and not parents, so the links are turned round first to let the walk
    // below climb from a node to its root.
    std::map<size_t, size_t> parent;
    for (size_t i = 0; i < nodes.size(); ++i)
        for (const json& c : nodes[i].value("children", json::array())) parent[c.get<size_t>()] = i;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].value("name", "") != name) continue;
        glm::vec3 p(0);
        // Climbs from the node to the root, turning and then shifting the point at each level.
        // With a node at (1, 0, 0) under a parent turned 90° about Y and placed at (0, 0, 5), the
        // point goes from (1, 0, 0) to (0, 0, -1) and ends at (0, 0, 4). Shifting before turning
        // would give another place.
        for (std::optional<size_t> at = i; at; at = parent.count(*at) ? std::optional(parent[*at]) : std::nullopt) {
            const json& n = nodes[*at];
            if (n.contains("rotation")) {
                const auto r = n["rotation"].get<std::array<float, 4>>();
                // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
                p = glm::quat(r[3], r[0], r[1], r[2]) * p;
            }
            if (n.contains("translation")) p += glm::vec3(n["translation"][0], n["translation"][1], n["translation"][2]);
        }
        return p;
    }
    return std::nullopt;
}

// Triangles of each mesh node, by node name.
std::map<std::string, size_t> triangles(const json& doc) {
    std::map<std::string, size_t> out;
    for (const json& n : doc["nodes"]) {
        if (!n.contains("mesh")) continue;
        size_t count = 0;
        // Counts indices in threes, so 36 indices are 12 triangles. This expects indexed triangle
        // lists, not strips.
        for (const json& p : doc["meshes"][n["mesh"].get<size_t>()]["primitives"])
            count += doc["accessors"][p["indices"].get<size_t>()]["count"].get<size_t>() / 3;
        // Adds instead of assigning, so nodes that share a name are summed, and a mesh used by two
        // nodes counts once for each, as it would be drawn.
        out[n.value("name", "")] += count;
    }
    return out;
}

std::vector<fs::path> modelFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kModels / folder))
        if (e.path().extension() == ".glb") files.push_back(e.path());
    // Directory order is unspecified. Sorting keeps failures in the same order on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The nodes and materials the game looks up in each kind of file.
struct Expected {
    const char* folder;
    size_t files;  // how many files the folder holds
    std::vector<std::string> nodes;
    std::vector<std::string> materials;
};

TEST(ModelsTest, EveryFileIsWholeAndHasTheNodesAndMaterialsItsUsersLookUp) {
    // File counts are exact, so adding or removing a model means changing this table. The 40
    // vehicle files are the 20 vehicles at two levels of detail. Worlds have empty lists because
    // their nodes differ from file to file and are checked further down.
    const std::vector<Expected> table = {
        {"vehicles", 40,
         {"vehicle", "body", "brake_lights", "wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR", "tyre_FL", "seat",
          "ik_hand_L", "ik_hand_R", "ik_foot_L", "ik_foot_R", "exhaust"},
         {"CarPaint", "Glass", "HeadLight", "TailLight", "BrakeLight", "Tyre"}},
        {"rims", 16, {"rim"}, {"Rim"}},
        {"drivers", 8, {"driver", "figure", "hand_L", "hand_R", "foot_L", "foot_R"}, {"Suit", "Helmet", "Visor"}},
        {"track", 2,
         {"road", "road.deck", "road.kerb_L", "road.kerb_R", "platform", "ramp", "ramp.slope", "wall", "scenery", "coin",
          "checkpoint", "slowMo", "hurdle", "bumper", "prop", "start", "finish", "sign"},
         {"Track", "Coin", "TrackGlow"}},
        {"worlds", 4, {}, {}},
    };
    for (const Expected& e : table) {
        const auto files = modelFiles(e.folder);
        EXPECT_EQ(files.size(), e.files) << e.folder;
        for (const fs::path& file : files) {
            const Glb glb = readGlb(file);
            // An assertion rather than an expectation, because the lookups below mean nothing on a
            // document that did not load.
            ASSERT_TRUE(glb.error.empty()) << file << ": " << glb.error;
            const auto nodes = nodeNames(glb.doc);
            const auto materials = materialNames(glb.doc);
            for (const auto& n : e.nodes) EXPECT_TRUE(contains(nodes, n)) << file.filename() << " has no node " << n;
            for (const auto& m : e.materials)
                EXPECT_TRUE(contains(materials, m)) << file.filename() << " has no material " << m;
        }
    }
    // The worlds each have their own points.
    const std::map<std::string, std::vector<std::string>> worlds = {
        {"canyon", {"world", "ground", "river", "mesas"}},
        {"sky", {"world", "islands", "clouds", "city"}},
        {"garage", {"turntable", "vehicle_spot", "driver_spot", "camera_home", "light_key"}},
        {"menu", {"podium", "vehicle_spot", "camera_home"}},
    };
    for (const auto& [world, wanted] : worlds) {
        const Glb glb = readGlb(kModels / "worlds" / (world + ".glb"));
        ASSERT_TRUE(glb.error.empty()) << world << ": " << glb.error;
        for (const auto& n : wanted) EXPECT_TRUE(contains(nodeNames(glb.doc), n)) << world << " has no node " << n;
    }
}

TEST(ModelsTest, WheelPivotsLieWithinTwoCentimetresOfThePhysicsWheels) {
    skyway::test::HeadlessGame game;
    auto catalogue = skyway::loadVehicleCatalogue(game.engine().assetsFolder() / skyway::kVehicleCatalogueFile);
    ASSERT_TRUE(catalogue);
    // The physics lists its wheels front left, front right, rear left, rear right (left is −X).
    const char* names[] = {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"};
    // The position in the catalogue ties a vehicle to its files: index 3 reads vehicle03.glb and
    // vehicle03_lod1.glb. Reordering the catalogue without renaming the models would compare the
    // wrong pairs.
    for (size_t i = 0; i < catalogue->vehicles.size(); ++i) {
        engine::GameObject* car =
            skyway::buildVehicleTemplate(game.world().activeScene(), catalogue->vehicles[i], static_cast<int>(i));
        const auto& wheels = car->getComponent<engine::RaycastVehicle>()->wheels;
        // The loop below indexes wheels 0 to 3 without further checks.
        ASSERT_EQ(wheels.size(), 4u);
        char file[32];
        for (const char* lod : {"", "_lod1"}) {
            std::snprintf(file, sizeof file, "vehicle%02zu%s.glb", i, lod);
            const Glb glb = readGlb(kModels / "vehicles" / file);
            ASSERT_TRUE(glb.error.empty()) << file << ": " << glb.error;
            for (int w = 0; w < 4; ++w) {
                // Wheel centre at rest: the mount point with the spring at its rest length.
                const glm::vec3 physics = wheels[w].mountPoint - glm::vec3(0, wheels[w].suspensionRestLength, 0);
                auto pivot = nodePosition(glb.doc, names[w]);
                ASSERT_TRUE(pivot) << file << " has no " << names[w];
                // The mirrored X brings both positions into one frame: a left pivot at +0.8 in the
                // file becomes -0.8, on the side where the physics has its left wheels.
                const glm::vec3 inGame(-pivot->x, pivot->y, pivot->z);  // glTF's +X is the game's left
                EXPECT_LT(glm::distance(inGame, physics), 0.02f)
                    << file << " " << names[w] << " at " << inGame.x << " " << inGame.y << " " << inGame.z
                    << ", the physics at " << physics.x << " " << physics.y << " " << physics.z;
            }
        }
    }
}

// The art budgets, in triangles (the highest detail and the `_lod1` files):
//   vehicle body with glass, lights  6000..15000, lighter ≤ 3000
//   rim + the largest tyre           ≤ 2000,      lighter ≤ 600
//   driver figure                    ≤ 3000
//   track piece: each part (a tile)  ≤ 500
//   world, garage, menu              ≤ 30000
TEST(ModelsTest, TriangleCountsStayWithinTheBudgets) {
    struct Budget {
        size_t lowest, highest;
    };
    // Index 0 is the highest detail and index 1 the lighter file, the same numbering lodOf
    // returns. The lower bound of 1 makes a lighter file without any body fail.
    const Budget body[] = {{6000, 15000}, {1, 3000}};
    const size_t wheel[] = {2000, 600};
    // Holds the largest tyre of all vehicles for each detail. The vehicle loop fills it and the
    // rim loop uses it, so the vehicles must come first.
    size_t tyre[] = {0, 0};
    auto lodOf = [](const fs::path& f) { return f.stem().string().ends_with("_lod1") ? 1 : 0; };
    for (const fs::path& file : modelFiles("vehicles")) {
        const int lod = lodOf(file);
        size_t bodyTriangles = 0;
        for (const auto& [node, n] : triangles(readGlb(file).doc)) {
            // Nodes are sorted by name alone: those starting with tyre_ compete for the maximum,
            // and everything else, lights and glass included, counts towards the body.
            if (node.starts_with("tyre_")) tyre[lod] = std::max(tyre[lod], n);
            else bodyTriangles += n;
        }
        EXPECT_GE(bodyTriangles, body[lod].lowest) << file.filename();
        EXPECT_LE(bodyTriangles, body[lod].highest) << file.filename();
    }
    // Being strict, this also fails when no full-detail tyre was found, which would leave the rim
    // check below without its tyre share.
    ASSERT_GT(tyre[0], tyre[1]) << "the lighter tyre is lighter";
    for (const fs::path& file : modelFiles("rims")) {
        const int lod = lodOf(file);
        size_t rim = 0;
        for (const auto& [node, n] : triangles(readGlb(file).doc)) rim += n;
        // Every rim is measured with the heaviest tyre, the worst case. If that tyre had 1200
        // triangles, a full-detail rim could have at most 800.
        EXPECT_LE(rim + tyre[lod], wheel[lod]) << file.filename() << " with its tyre";
    }
    auto total = [](const fs::path& f) {
        size_t sum = 0;
        for (const auto& [node, n] : triangles(readGlb(f).doc)) sum += n;
        return sum;
    };
    for (const fs::path& file : modelFiles("drivers")) EXPECT_LE(total(file), 3000u) << file.filename();
    for (const fs::path& file : modelFiles("worlds")) EXPECT_LE(total(file), 30000u) << file.filename();
    for (const fs::path& file : modelFiles("track"))
        for (const auto& [part, n] : triangles(readGlb(file).doc)) EXPECT_LE(n, 500u) << file.filename() << " " << part;
}

TEST(ModelsTest, TexturesAreAtMost1024SquareAndTheFolderUnder40Megabytes) {
    uintmax_t bytes = 0;
    size_t images = 0;
    for (const auto& e : fs::recursive_directory_iterator(kModels)) {
        if (!e.is_regular_file()) continue;
        // Added before the extension test, so files that are not models count towards the folder's
        // size too.
        bytes += e.file_size();
        if (e.path().extension() != ".glb") continue;
        const Glb glb = readGlb(e.path());
        ASSERT_TRUE(glb.error.empty()) << e.path() << ": " << glb.error;
        for (const json& image : glb.doc.value("images", json::array())) {
            ++images;
            ASSERT_EQ(image.value("mimeType", ""), "image/png") << e.path().filename();
            const json& view = glb.doc["bufferViews"][image["bufferView"].get<size_t>()];
            const size_t at = view.value("byteOffset", 0u);
            // A PNG starts with an 8-byte signature and an 8-byte chunk head, followed by width
            // and height of 4 bytes each. Width is therefore at 16, height at 20, and 24 bytes
            // must be present.
            ASSERT_GE(glb.bin.size(), at + 24);
            // A PNG's size is in its header chunk, big-endian, after the signature and chunk head.
            auto be = [&](size_t i) {
                // Each byte is widened before its shift, since a promoted int could overflow when
                // shifted by 24. The bytes 0, 0, 4, 0 give 4 × 256 = 1024, the largest size
                // allowed.
                return uint32_t(glb.bin[i]) << 24 | uint32_t(glb.bin[i + 1]) << 16 | uint32_t(glb.bin[i + 2]) << 8 |
                       uint32_t(glb.bin[i + 3]);
            };
            EXPECT_LE(be(at + 16), 1024u) << e.path().filename() << " " << image.value("name", "");
            EXPECT_LE(be(at + 20), 1024u) << e.path().filename() << " " << image.value("name", "");
        }
    }
    // Guards the checks above against passing because hardly any image was found.
    EXPECT_GT(images, 20u);
    // 40 shifted by 20 is 41,943,040 bytes, and the limit itself is already too much.
    EXPECT_LT(bytes, 40ull << 20);
}

}  // namespace
