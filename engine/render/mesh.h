// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Triangle meshes in local space, shared between renderers through MeshRef. The renderer uploads a
// mesh when first drawn and again whenever `version` changes.
//
// The procedural shapes are centred on the origin (the wedge and the plane sit on it, see below);
// cylinders, capsules and tori stand along +Y. Triangles face outwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
    glm::vec4 color{1};  // multiplies the material colour (two-tone props in one mesh)
};

class Mesh;
using MeshRef = std::shared_ptr<Mesh>;

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // Optional per-vertex streams: empty, or one entry per vertex.
    std::vector<glm::vec4> tangents;  // xyz along +u of the first UV set, w the bitangent's sign
    std::vector<glm::vec2> uv2;       // a second UV set (occlusion maps, decals)
    uint32_t version = 1;           // bump after editing the arrays
    glm::vec3 boundsMin{0}, boundsMax{0};

    size_t triangleCount() const { return indices.size() / 3; }
    void recalculateBounds();
    // Turns every triangle to face the way its vertex normals point (generators build on this).
    void orientTriangles();
    // Appends `other`, moved by `transform`, with its vertex colours multiplied by `tint`.
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1), const glm::vec4& tint = glm::vec4(1));
    void setColor(const glm::vec4& color);
    // Fills `tangents` from the positions, normals and first UV set (normal maps need them).
    void generateTangents();

    // A box of `size`, centred.
    static MeshRef box(glm::vec3 size = glm::vec3(1));
    // A ramp: the bottom is size.x by size.z, centred; the top slopes up along +Z from height 0 at
    // the back (-z) to size.y at the front (+z).
    static MeshRef wedge(glm::vec3 size = glm::vec3(1));
    static MeshRef cylinder(float radius = 0.5f, float height = 1, int segments = 24);
    static MeshRef cone(float radius = 0.5f, float height = 1, int segments = 24);
    static MeshRef sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A flat square in the XZ plane facing +Y, `subdivisions` quads along each side.
    static MeshRef plane(glm::vec2 size = glm::vec2(10), int subdivisions = 1);
    // A box with edges rounded to `radius` (vehicle bodies, cabins, soft props).
    static MeshRef roundedBox(glm::vec3 size = glm::vec3(1), float radius = 0.1f, int segments = 3);
    // A cylinder with half-sphere ends; `height` is end to end.
    static MeshRef capsule(float radius = 0.5f, float height = 2, int segments = 20);
    // A ring around +Y (tyres, hoops): `radius` to the middle of the tube.
    static MeshRef torus(float radius = 0.5f, float tube = 0.2f, int segments = 32, int sides = 16);
};

}  // namespace engine
