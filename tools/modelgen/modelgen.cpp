// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The model generator: writes the showcase's toy car (assets/models/showcase/toy_car.glb) and the
// model loader's fuzz seeds from code, through tinygltf's writer. The shapes come from the engine's
// own mesh generators; the output is the same bytes on every run.
//
//   skyway_modelgen assets/models/showcase          the toy car
//   skyway_modelgen --seeds tools/fuzz/seeds/model_loader   small files for the fuzzer to start from
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "tools/modelgen/gltf_builder.h"

namespace {

using skyway::modelgen::GltfBuilder;
using skyway::modelgen::MeshData;

// An engine mesh (left-handed, +X right) as glTF data (right-handed): x mirrored, triangles turned.
MeshData fromEngine(const engine::Mesh& mesh) {
    // Positions, normals and UVs grow together, one entry per engine vertex, so the indices stay
    // valid unchanged. UVs are copied as they are; mirroring x does not touch the picture.
    MeshData out;
    for (const auto& v : mesh.vertices) {
        out.positions.push_back({-v.position.x, v.position.y, v.position.z});
        out.normals.push_back({-v.normal.x, v.normal.y, v.normal.z});
        out.uvs.push_back(v.uv);
    }
    // Mirroring one axis reverses the winding, so the second and third index swap places to face
    // outwards again: 0, 1, 2 is written as 0, 2, 1. Without the swap, back-face culling would
    // show the inside. The bound leaves out an incomplete triangle at the end.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        out.indices.insert(out.indices.end(), {mesh.indices[t], mesh.indices[t + 2], mesh.indices[t + 1]});
    return out;
}

// Bakes the transform into a new mesh and leaves the source as it was. The transform is in engine
// space, so this has to happen before fromEngine mirrors x.
engine::MeshRef moved(const engine::MeshRef& mesh, const glm::mat4& transform) {
    auto out = std::make_shared<engine::Mesh>();
    out->append(*mesh, transform);
    return out;
}

// A node at an engine position (x mirrored for glTF).
int node(GltfBuilder& b, const std::string& name, int parent, glm::vec3 at, int mesh = -1) {
    const int n = b.addNode(name, parent, mesh);
    // A zero translation is left out, since glTF takes a missing one as zero. A wheel at engine x
    // -0.86 is stored at +0.86, which is the car's left in glTF when it faces +Z.
    if (at != glm::vec3(0)) b.node(n).translation = {-at.x, at.y, at.z};
    return n;
}

void extra(GltfBuilder& b, int n, const std::string& key, const std::string& value) {
    // Starts from the extras the node already has, so a second key joins the first; the same key
    // again replaces its value.
    tinygltf::Value::Object extras = b.node(n).extras.IsObject() ? b.node(n).extras.Get<tinygltf::Value::Object>()
                                                                  : tinygltf::Value::Object{};
    extras[key] = tinygltf::Value(value);
    b.node(n).extras = tinygltf::Value(extras);
}

// A yellow number plate reading "SKY 42" in a 3x5 pixel font, 128x32.
std::vector<uint8_t> plate() {
    constexpr int w = 128, h = 32, cell = 4;
    const char* glyphs[6][5] = {
        {"###", "#..", "###", "..#", "###"},  // S
        {"#.#", "#.#", "##.", "#.#", "#.#"},  // K
        {"#.#", "#.#", ".#.", ".#.", ".#."},  // Y
        {"...", "...", "...", "...", "..."},  // space
        {"#.#", "#.#", "###", "..#", "..#"},  // 4
        {"###", "..#", "###", "#..", "###"},  // 2
    };
    std::vector<uint8_t> rgba(w * h * 4);
    // Six glyphs at four cells each, less the last gap, make 23 cells or 92 pixels: left is (128 -
    // 92) / 2 = 18 and top is (32 - 20) / 2 = 6.
    const int left = (w - (6 * 4 - 1) * cell) / 2, top = (h - 5 * cell) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
            const int gx = (x - left) / cell, gy = (y - top) / cell;
            bool dark = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            // Integer division rounds towards zero, so x = 15 to 17 would also give gx = 0; the
            // tests against left and top keep those pixels out of the first glyph. The fourth cell
            // column is the gap: x = 30 gives gx = 3 and stays yellow, x = 34 gives gx = 4, the
            // first column of K.
            if (x >= left && y >= top && gy < 5 && gx < 6 * 4 && gx % 4 < 3)
                dark = dark || glyphs[gx / 4][gy][gx % 4] == '#';
            p[0] = dark ? 20 : 250;
            p[1] = dark ? 20 : 200;
            p[2] = dark ? 25 : 40;
            p[3] = 255;
        }
    return rgba;
}

// Materials come first because primitives refer to them by index. Positions are given in engine
// axes and mirrored by node() and fromEngine(), so no x here should be negated by hand. Children
// of the body are placed relative to its centre, not to the ground.
GltfBuilder toyCar() {
    GltfBuilder b;
    const int paint = b.addMaterial("CarPaint", {0.62f, 0.03f, 0.02f, 1}, 0.4f, 0.3f);
    const int glass = b.addMaterial("Glass", {0.02f, 0.025f, 0.035f, 1}, 0, 0.04f);
    const int trim = b.addMaterial("Trim", {0.05f, 0.05f, 0.055f, 1}, 0, 0.6f);
    const int rubber = b.addMaterial("Rubber", {0.02f, 0.02f, 0.02f, 1}, 0, 0.9f);
    const int chrome = b.addMaterial("Chrome", {0.9f, 0.9f, 0.92f, 1}, 1, 0.12f);
    const int headlight = b.addMaterial("Headlight", {1, 0.95f, 0.8f, 1}, 0, 0.2f);
    b.material(headlight).emissiveFactor = {1.0, 0.92, 0.7};
    const int taillight = b.addMaterial("Taillight", {0.6f, 0.02f, 0.02f, 1}, 0, 0.3f);
    b.material(taillight).emissiveFactor = {1.0, 0.05, 0.03};
    const int plateMaterial = b.addMaterial("Plate", {1, 1, 1, 1}, 0, 0.5f);
    // The plate's base colour is white because glTF multiplies it with the texture; another colour
    // would tint the picture.
    b.material(plateMaterial).pbrMetallicRoughness.baseColorTexture.index = b.addPngTexture(plate(), 128, 32, "plate");

    // Chunky toy proportions: a tall rounded body, a bubble cabin set back, big wheels.
    const int root = node(b, "ToyCar", -1, {0, 0, 0});
    const int bodyMesh = b.addPrimitive(-1, fromEngine(*engine::Mesh::roundedBox({1.8f, 0.62f, 3.6f}, 0.24f, 4)), paint, "body");
    const int body = node(b, "body", root, {0, 0.62f, 0}, bodyMesh);
    extra(b, body, "collider", "box");

    const int cabinMesh = b.addPrimitive(-1, fromEngine(*engine::Mesh::roundedBox({1.5f, 0.56f, 1.8f}, 0.26f, 4)), glass, "cabin");
    // A second primitive in the cabin's mesh gives one node two materials. Both share the node's
    // position, so the roof is lifted by 0.27 in its vertices instead. The call returns cabinMesh
    // again, so its result is not kept.
    b.addPrimitive(cabinMesh, fromEngine(*moved(engine::Mesh::roundedBox({1.56f, 0.12f, 1.6f}, 0.06f, 2), glm::translate(glm::mat4(1), {0, 0.27f, -0.05f}))), paint);
    node(b, "cabin", body, {0, 0.56f, -0.3f}, cabinMesh);

    const int bumperMesh = b.addPrimitive(-1, fromEngine(*engine::Mesh::roundedBox({1.86f, 0.22f, 0.3f}, 0.1f, 3)), trim, "bumper");
    // Both bumpers draw the same mesh, so its geometry is in the file once; a change to the mesh
    // shows at both ends.
    node(b, "bumper_front", body, {0, -0.22f, 1.78f}, bumperMesh);
    node(b, "bumper_rear", body, {0, -0.22f, -1.78f}, bumperMesh);

    const int headMesh = b.addPrimitive(-1, fromEngine(*engine::Mesh::roundedBox({0.36f, 0.16f, 0.08f}, 0.05f, 2)), headlight, "headlight");
    const int tailMesh = b.addPrimitive(-1, fromEngine(*engine::Mesh::roundedBox({0.36f, 0.14f, 0.08f}, 0.05f, 2)), taillight, "taillight");
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        node(b, "headlight_" + s, body, {side * 0.58f, 0.06f, 1.79f}, headMesh);
        node(b, "taillight_" + s, body, {side * 0.58f, 0.08f, -1.79f}, tailMesh);
    }
    engine::Mesh plateQuad;
    // Read from behind the car (looking along +Z, +X on the right): u runs with x, v down the picture.
    plateQuad.vertices = {{{-0.3f, -0.075f, 0}, {0, 0, -1}, {0, 1}, glm::vec4(1)},
                          {{0.3f, -0.075f, 0}, {0, 0, -1}, {1, 1}, glm::vec4(1)},
                          {{0.3f, 0.075f, 0}, {0, 0, -1}, {1, 0}, glm::vec4(1)},
                          {{-0.3f, 0.075f, 0}, {0, 0, -1}, {0, 0}, glm::vec4(1)}};
    plateQuad.indices = {0, 1, 2, 0, 2, 3};
    // This must come before fromEngine, which reverses whatever winding it is handed.
    plateQuad.orientTriangles();
    // The body is 3.6 long, so its rear is at z = -1.8; the plate sits 0.015 behind that, which
    // keeps the two surfaces from flickering through each other.
    const int plateNode = node(b, "plate", body, {0, 0.05f, -1.815f}, b.addPrimitive(-1, fromEngine(plateQuad), plateMaterial, "plate"));
    extra(b, plateNode, "decal", "number");

    // Wheels: pivots named as the game looks for them, each with its tyre and rim.
    const glm::mat4 axle = glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 0, 1});
    const int tyreMesh = b.addPrimitive(-1, fromEngine(*moved(engine::Mesh::torus(0.3f, 0.14f, 32, 14), axle)), rubber, "tyre");
    const int rimMesh = b.addPrimitive(-1, fromEngine(*moved(engine::Mesh::cylinder(0.22f, 0.24f, 20), axle)), chrome, "rim");
    struct Wheel {
        const char* name;
        glm::vec3 at;
    };
    for (const Wheel& w : {Wheel{"wheel_FL", {-0.86f, 0.44f, 1.15f}}, Wheel{"wheel_FR", {0.86f, 0.44f, 1.15f}},
                           Wheel{"wheel_RL", {-0.86f, 0.44f, -1.2f}}, Wheel{"wheel_RR", {0.86f, 0.44f, -1.2f}}}) {
        // The pivot has no mesh of its own: turning it turns the tyre and rim beneath it. It hangs
        // from the root rather than the body, so moving the body node leaves the wheels where they
        // are.
        const int pivot = node(b, w.name, root, w.at);
        extra(b, pivot, "attach", "wheel");
        node(b, std::string(w.name) + "_tyre", pivot, {0, 0, 0}, tyreMesh);
        node(b, std::string(w.name) + "_rim", pivot, {0, 0, 0}, rimMesh);
    }
    return b;
}

// Small files that reach most of the loader: a bare triangle, a textured quad with every map, and
// a text file with nested nodes and extras.
void writeSeeds(const std::filesystem::path& folder) {
    // The folder must exist by now, as an output stream does not create one; main makes it before
    // calling writeSeeds.
    auto save = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    };
    {
        GltfBuilder b;
        MeshData t;
        t.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // Material -1 means none. With normals, UVs and indices empty, the primitive carries
        // positions alone, the smallest form the builder writes.
        b.addNode("triangle", -1, b.addPrimitive(-1, t, -1));
        save("triangle.glb", b.glb());
    }
    {
        GltfBuilder b;
        std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        const int m = b.addMaterial("Maps", {1, 0.5f, 0.2f, 0.5f}, 0.5f, 0.5f);
        // This reference points into the model's material list, so no material may be added while
        // it is in use. Adding the texture below is fine, as that grows other lists.
        auto& mat = b.material(m);
        const int texture = b.addPngTexture(rgba, 4, 4, "grey");
        mat.pbrMetallicRoughness.baseColorTexture.index = texture;
        mat.pbrMetallicRoughness.metallicRoughnessTexture.index = texture;
        mat.normalTexture.index = texture;
        mat.occlusionTexture.index = texture;
        // Occlusion reads the second UV set while the other maps read the first, so the primitive
        // needs a TEXCOORD_1 as well.
        mat.occlusionTexture.texCoord = 1;
        mat.emissiveTexture.index = texture;
        mat.emissiveFactor = {1, 1, 1};
        mat.alphaMode = "MASK";
        MeshData q;
        q.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        q.normals.assign(4, {0, 0, 1});
        q.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        q.indices = {0, 1, 2, 0, 2, 3};
        const int mesh = b.addPrimitive(-1, q, m, "quad");
        auto& prim = b.model.meshes[0].primitives[0];
        // Both UV sets name the same accessor, so no data is written twice.
        prim.attributes["TEXCOORD_1"] = prim.attributes["TEXCOORD_0"];
        b.addNode("quad", -1, mesh);
        save("textured.glb", b.glb());
    }
    {
        GltfBuilder b;
        const int root = b.addNode("root");
        // A quaternion in x, y, z, w order: 0.7071 is the sine and cosine of 45 degrees, which
        // makes a 90 degree turn about Y.
        b.node(root).rotation = {0, 0.7071, 0, 0.7071};
        const int child = b.addNode("child", root);
        // Column by column: a scale of 2, then a move by (1, 2, 3). glTF allows a node either a
        // matrix or separate parts, so the root shows one form and the child the other.
        b.node(child).matrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
        tinygltf::Value::Object extras;
        extras["collider"] = tinygltf::Value(std::string("box"));
        // A list holding an integer and a fraction takes the extras beyond plain strings.
        extras["list"] = tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(1), tinygltf::Value(2.5)});
        b.node(child).extras = tinygltf::Value(extras);
        MeshData t;
        t.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        t.indices = {0, 1, 2};
        b.node(child).mesh = b.addPrimitive(-1, t, -1);
        save("tree.gltf", b.gltf());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--seeds") {
        std::filesystem::create_directories(argv[2]);
        writeSeeds(argv[2]);
        return 0;
    }
    // Anything but a single folder or the seeds form ends with the usage text and exit code 2,
    // before a folder is made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyway_modelgen OUT_DIR | --seeds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto bytes = toyCar().glb();
    std::ofstream(folder / "toy_car.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes\n", (folder / "toy_car.glb").string().c_str(), bytes.size());
    return 0;
}
