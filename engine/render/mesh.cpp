// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Builds triangle meshes: the shape generators fill vertices and indices through addQuad,
// addTriangle, addGrid and addDisc, then hand the mesh to finish(). Winding is settled there
// rather than by the generators: orientTriangles() compares each triangle with its vertex normals,
// so a generator has to get its normals right but may list corners in either order. The editing
// methods work on an existing mesh and keep its parallel arrays in step with the vertices.
// append(), generateTangents() and setColor() also raise the version, while orientTriangles() and
// recalculateBounds() leave it alone.
constexpr float kTau = glm::two_pi<float>();

MeshRef newMesh(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    return mesh;
}

// Returns the new vertex's index, which callers use as the base for their indices. The white
// colour is neutral: multiplied with a material colour or a tint, it leaves that unchanged.
uint32_t addVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back(MeshVertex{p, n, uv, glm::vec4(1)});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A flat quad a-b-c-d (in order around its edge) with one normal.
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // The first edge a-b gets v = 1, the bottom row of a picture, and c-d gets v = 0. Callers that
    // want a picture upright therefore start with the lower edge.
    const uint32_t i = addVertex(m, a, n, {0, 1});
    addVertex(m, b, n, {1, 1});
    addVertex(m, c, n, {1, 0});
    addVertex(m, d, n, {0, 0});
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
    const uint32_t i = addVertex(m, a, n, {0, 1});
    addVertex(m, b, n, {1, 1});
    addVertex(m, c, n, {0.5f, 0});
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

// A grid of (columns+1) x (rows+1) vertices made by `point(u, v)`; quads between neighbours.
template <class Point>
void addGrid(Mesh& m, int columns, int rows, Point point) {
    // Indices are offset by the vertices already present, so several grids and discs can share one
    // mesh. Both counts must be at least 1, because they divide the uv below; the generators clamp
    // their arguments for this.
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const glm::vec2 uv{static_cast<float>(c) / columns, static_cast<float>(r) / rows};
            MeshVertex v;
            v.uv = uv;
            point(c, r, v);
            m.vertices.push_back(v);
        }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With columns = 2, rows = 1 and first = 0 the stride is 3, so the first cell has a =
            // 0, b = 1, d = 3, e = 4 and gives triangles 0-1-4 and 0-4-3.
            const uint32_t a = first + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
        }
}

void addDisc(Mesh& m, float radius, float y, int segments, bool up) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    // The rim has segments + 1 vertices, the last repeating the first, so the fan below needs no
    // wrap-around: with 3 segments its final triangle is centre, centre + 3, centre + 4.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        addVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

MeshRef finish(MeshRef mesh) {
    mesh->orientTriangles();
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0);
        return;
    }
    // Starts from a real vertex and not from zero, which would stretch the box to the origin for a
    // mesh lying away from it. An empty mesh gets a zero-sized box at the origin.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// Expects indices that lie inside vertices. A triangle without area, such as those at a cone's
// tip, has a zero cross product and keeps its order; leftover indices that make no full triangle
// are ignored.
void Mesh::orientTriangles() {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by
    // 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform's 3x3
    // part must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (MeshVertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1));
        v.normal = glm::normalize(normalMatrix * v.normal);
        v.color *= tint;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
    // The optional streams stay one per vertex: a side without one gets zeros.
    if (!tangents.empty() || !other.tangents.empty()) {
        // base is the vertex count from before the append, so this pads the old vertices with
        // zeros and the pushes below line up with the new ones.
        tangents.resize(base, glm::vec4(0));
        const glm::mat3 linear(transform);
        // A mirror reverses the cross product of normal and tangent relative to the surface, so
        // the bitangent sign in w has to flip too. Tangents lie along the surface and therefore
        // move with the plain matrix, not the normal matrix.
        const float mirror = glm::determinant(linear) < 0 ? -1.0f : 1.0f;
        for (size_t i = 0; i < other.vertices.size(); ++i) {
            const glm::vec4 t = i < other.tangents.size() ? other.tangents[i] : glm::vec4(0);
            const glm::vec3 moved = linear * glm::vec3(t);
            const float length = glm::length(moved);
            tangents.push_back(length > 0 ? glm::vec4(moved / length, t.w * mirror) : glm::vec4(0));
        }
    }
    if (!uv2.empty() || !other.uv2.empty()) {
        uv2.resize(base, glm::vec2(0));
        for (size_t i = 0; i < other.vertices.size(); ++i) uv2.push_back(i < other.uv2.size() ? other.uv2[i] : glm::vec2(0));
    }
    // A mirroring transform turns the triangles inside out; face them outwards again.
    if (glm::determinant(glm::mat3(transform)) < 0) orientTriangles();
    // Covers the old and the new vertices together; the version rises once for the whole append.
    recalculateBounds();
    ++version;
}

// Solves each triangle for the directions in which u and v grow, sums them per vertex, then makes
// the u direction perpendicular to the normal. Vertices shared by several triangles get a blend;
// an earlier tangent array is replaced.
void Mesh::generateTangents() {
    std::vector<glm::vec3> alongU(vertices.size(), glm::vec3(0)), alongV(vertices.size(), glm::vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
        const MeshVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        const glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        // The determinant is twice the signed area of the triangle in UV space. Near zero the UVs
        // give no direction and dividing would blow up, so the triangle adds nothing to its
        // vertices.
        if (std::abs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        const glm::vec3 u = (e1 * d2.y - e2 * d1.y) * r;
        const glm::vec3 v = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t i : {i0, i1, i2}) {
            alongU[i] += u;
            alongV[i] += v;
        }
    }
    tangents.assign(vertices.size(), glm::vec4(0));
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 n = vertices[i].normal;
        // Removes the part of the sum that runs along the normal. What is left can vanish, for
        // instance when mirrored UVs cancel out at a shared vertex, which is what the next test
        // catches.
        glm::vec3 t = alongU[i] - n * glm::dot(n, alongU[i]);
        if (glm::dot(t, t) < 1e-20f) {
            // No usable UVs here: any direction across the normal will do.
            t = glm::cross(n, std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
            // Still zero when the normal itself is zero; the vertex then keeps the zero tangent
            // assigned above.
            if (glm::dot(t, t) < 1e-20f) continue;
        }
        t = glm::normalize(t);
        // The bitangent points up the picture, the way a normal map's green channel does; image
        // rows run top to bottom, so that is against +v.
        const float w = glm::dot(glm::cross(n, t), -alongV[i]) < 0 ? -1.0f : 1.0f;
        tangents[i] = glm::vec4(t, w);
    }
    ++version;
}

void Mesh::setColor(const glm::vec4& color) {
    for (auto& v : vertices) v.color = color;
    ++version;
}

// Four vertices per face, 24 in all, so that corners are not shared and each face keeps its flat
// normal and a full picture.
MeshRef Mesh::box(glm::vec3 size) {
    auto m = newMesh("Box");
    const glm::vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z faces.
    addQuad(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
    addQuad(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
    addQuad(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
    return finish(m);
}

MeshRef Mesh::wedge(glm::vec3 size) {
    auto m = newMesh("Wedge");
    const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
    // The ramp runs along (0, size.y, size.z), and this is perpendicular to it: size.y = 3 and
    // size.z = 4 give (0, 0.8, -0.6). There is no back wall, as the height there is 0.
    const glm::vec3 slope = glm::normalize(glm::vec3(0, size.z, -size.y));
    addQuad(*m, {-x, 0, -z}, {x, 0, -z}, {x, y, z}, {-x, y, z}, slope);                   // ramp surface
    addQuad(*m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, -1, 0});              // bottom
    addQuad(*m, {x, 0, z}, {-x, 0, z}, {-x, y, z}, {x, y, z}, {0, 0, 1});                 // front wall
    addTriangle(*m, {x, 0, -z}, {x, 0, z}, {x, y, z}, {1, 0, 0});                          // sides
    addTriangle(*m, {-x, 0, z}, {-x, 0, -z}, {-x, y, z}, {-1, 0, 0});
    return finish(m);
}

MeshRef Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = newMesh("Cylinder");
    const float h = height * 0.5f;
    // The last column repeats angle 0 with u = 1, so a texture wraps without running backwards
    // across the final strip. The caps add their own vertices, which keeps the rim a hard edge.
    addGrid(*m, segments, 1, [&](int c, int r, MeshVertex& v) {
        const float a = kTau * c / segments;
        v.normal = {std::cos(a), 0, std::sin(a)};
        v.position = {v.normal.x * radius, r == 0 ? -h : h, v.normal.z * radius};
    });
    addDisc(*m, radius, h, segments, true);
    addDisc(*m, radius, -h, segments, false);
    return finish(m);
}

MeshRef Mesh::cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = newMesh("Cone");
    const float h = height * 0.5f;
    // The y part of the side normal before normalizing. Radius 3 and height 4 give 0.75, so the
    // normal is 0.8 outwards and 0.6 up, perpendicular to the side. The height must not be 0.
    const float slope = radius / height;
    addGrid(*m, segments, 1, [&](int c, int r, MeshVertex& v) {
        const float a = kTau * c / segments;
        v.normal = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        // The top row collapses to the tip but keeps one vertex per column, each with the normal
        // of its own side.
        const float ring = r == 0 ? radius : 0.0f;
        v.position = {std::cos(a) * ring, r == 0 ? -h : h, std::sin(a) * ring};
    });
    addDisc(*m, radius, -h, segments, false);
    return finish(m);
}

MeshRef Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = newMesh("Sphere");
    addGrid(*m, segments, rings, [&](int c, int r, MeshVertex& v) {
        const float a = kTau * c / segments;
        const float polar = glm::pi<float>() * r / rings;  // 0 at the bottom pole
        v.normal = {std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        v.position = v.normal * radius;
    });
    return finish(m);
}

MeshRef Mesh::plane(glm::vec2 size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    auto m = newMesh("Plane");
    addGrid(*m, subdivisions, subdivisions, [&](int c, int r, MeshVertex& v) {
        v.position = {(static_cast<float>(c) / subdivisions - 0.5f) * size.x, 0,
                      (static_cast<float>(r) / subdivisions - 0.5f) * size.y};
        v.normal = {0, 1, 0};
    });
    return finish(m);
}

MeshRef Mesh::roundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // With no radius the normal further down would come from a zero-length vector, so a sharp box
    // is returned instead.
    if (radius <= 1e-5f) return box(size);
    segments = std::max(1, segments);
    auto m = newMesh("RoundedBox");
    // Grid lines along one axis: the rounded band at each end sampled by angle, one span between.
    auto lines = [&](float half) {
        std::vector<float> out;
        // For half = 0.5, radius = 0.1 and 3 segments the lines fall at -0.5, -0.487, -0.45 and
        // -0.4, then mirrored from 0.4 to 0.5: 8 lines, with the flat middle as a single span.
        const float inner = half - radius;
        for (int k = 0; k <= segments; ++k)
            out.push_back(-inner - radius * std::cos(glm::half_pi<float>() * k / segments));
        for (int k = segments; k >= 0; --k)
            out.push_back(inner + radius * std::cos(glm::half_pi<float>() * k / segments));
        return out;
    };
    const std::vector<float> lx = lines(h.x), ly = lines(h.y), lz = lines(h.z);
    const glm::vec3 inner = h - glm::vec3(radius);
    // Each face: a grid over the two other axes, pushed out onto the rounded surface.
    auto face = [&](int axis, float sign) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const std::vector<float>* all[3] = {&lx, &ly, &lz};
        const std::vector<float>& us = *all[ua];
        const std::vector<float>& vs = *all[va];
        addGrid(*m, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, [&](int c, int r, MeshVertex& v) {
            glm::vec3 q;
            q[axis] = sign * h[axis];
            q[ua] = us[c];
            q[va] = vs[r];
            // core is the nearest point of the box shrunk by the radius, and the surface lies one
            // radius from it. With half size 0.5 and radius 0.1, q = (0.5, 0.45, 0) has core (0.4,
            // 0.4, 0) and lands near (0.489, 0.445, 0). Neighbouring faces start from the same q
            // along their common edge, so they meet there without a gap.
            const glm::vec3 core = glm::clamp(q, -inner, inner);
            v.normal = glm::normalize(q - core);
            v.position = core + v.normal * radius;
        });
    };
    for (int axis = 0; axis < 3; ++axis) {
        face(axis, 1);
        face(axis, -1);
    }
    return finish(m);
}

MeshRef Mesh::capsule(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = newMesh("Capsule");
    // Half the length of the straight part. A height below twice the radius gives 0, and the shape
    // becomes a plain sphere.
    const float middle = std::max(0.0f, height * 0.5f - radius);
    const int half = std::max(2, segments / 4);
    const int rings = half * 2 + 1;  // one extra ring splits the two halves for the straight middle
    addGrid(*m, segments, rings, [&](int c, int r, MeshVertex& v) {
        const float a = kTau * c / segments;
        // The equator is used twice, once for each half. With 20 segments half is 5, so rows 5 and
        // 6 both sit at polar = pi/2, one at -middle and one at +middle, and the quads between
        // them form the straight wall.
        const int ringOnSphere = r <= half ? r : r - 1;
        const float polar = glm::pi<float>() * ringOnSphere / (half * 2);
        v.normal = {std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        v.position = v.normal * radius + glm::vec3(0, r <= half ? -middle : middle, 0);
    });
    return finish(m);
}

MeshRef Mesh::torus(float radius, float tube, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    auto m = newMesh("Torus");
    addGrid(*m, segments, sides, [&](int c, int r, MeshVertex& v) {
        const float a = kTau * c / segments, b = kTau * r / sides;
        const glm::vec3 around{std::cos(a), 0, std::sin(a)};
        // around and +Y are perpendicular unit vectors, so this has length 1 already. b = 0 faces
        // away from the hole: the defaults reach 0.7 there and 0.3 on the inner side.
        v.normal = around * std::cos(b) + glm::vec3(0, std::sin(b), 0);
        v.position = around * radius + v.normal * tube;
    });
    return finish(m);
}

}  // namespace engine
