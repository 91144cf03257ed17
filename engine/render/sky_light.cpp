// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/sky_light.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Gathers camera, sun and ambient settings into a linear-light SkyDescription, whose radiance() is
// then integrated in two ways: projected onto nine harmonics for diffuse light, and averaged over
// GGX lobes into a cube map for reflections. brdfTable() works out the other factor of the split
// sum and needs no sky. The functions keep no state between calls, and their sample directions are
// fixed rather than random, so a result depends on the arguments alone.
glm::vec3 toLinear(const glm::vec4& c) { return glm::pow(glm::max(glm::vec3(c), glm::vec3(0)), glm::vec3(2.2f)); }

// The real spherical harmonics up to the second band: normalisation and polynomial.
constexpr float kBasis[9] = {0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                             1.092548f, 0.315392f, 1.092548f, 0.546274f};

// The order must match kBasis, kBand and the shader's formula, since all are indexed alike. `n`
// must have unit length: 3z² - 1 is the harmonic's shape only on the unit sphere.
std::array<float, 9> polynomials(const glm::vec3& n) {
    return {1.0f, n.y, n.z, n.x, n.x * n.y, n.y * n.z, 3 * n.z * n.z - 1, n.x * n.z, n.x * n.x - n.y * n.y};
}

// Mirrors the 32 bits by swapping halves, then single bits, pairs, nibbles and bytes, and scales
// by 2^-32: 1 gives 0.5, 2 gives 0.25, 3 gives 0.75. Paired with i / samples this spreads the
// points evenly.
float radicalInverse(uint32_t bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return static_cast<float>(bits) * 2.3283064365386963e-10f;
}

}  // namespace

SkyDescription SkyDescription::of(const Camera* camera, const Light* sun, const RenderSettings& settings) {
    SkyDescription s;
    const float intensity = std::max(0.0f, settings.ambientIntensity);
    if (camera && camera->clear == CameraClear::Sky) {
        s.zenith = toLinear(camera->sky.zenith);
        s.horizon = toLinear(camera->sky.horizon);
        if (sun) s.sunGlow = toLinear(sun->color) * camera->sky.sunGlow;
    } else {
        // Zenith and horizon are equal here and sunGlow stays zero, so the upper half is one flat
        // colour. A null camera ends up here too.
        s.zenith = s.horizon = toLinear(settings.ambientSkyColor);
    }
    s.ground = toLinear(settings.ambientGroundColor);
    s.zenith *= intensity;
    s.horizon *= intensity;
    s.ground *= intensity;
    s.sunGlow *= intensity;
    if (sun) s.sunDirection = glm::normalize(sun->transform().forward());
    return s;
}

glm::vec3 SkyDescription::radiance(const glm::vec3& d) const {
    const float up = d.y;
    // Both branches give the horizon colour at 0, so there is no seam. Exponents below 1 make the
    // colour change fastest near the horizon: at up = 0.1 it is already 28% of the way to the
    // zenith. The min() keeps a rounded length above 1 from overshooting the end colours.
    glm::vec3 c = up >= 0 ? glm::mix(horizon, zenith, std::pow(std::min(up, 1.0f), 0.55f))
                          : glm::mix(horizon, ground, std::pow(std::min(-up, 1.0f), 0.35f));
    // The sun is seen against the way its light travels, hence the minus. Without the clamp the
    // even power would draw a second halo opposite the sun.
    const float toSun = std::max(glm::dot(d, -sunDirection), 0.0f);
    c += sunGlow * (std::pow(toSun, 24.0f) * 0.35f);
    return c;
}

// Sums the sky over 48 x 96 directions at cell centres, with theta measured from straight up. Each
// counts by its solid angle, which shrinks towards the poles, where the cells crowd together.
SkyHarmonics skyHarmonics(const SkyDescription& sky) {
    constexpr int kRings = 48, kSegments = 96;
    std::array<glm::dvec3, 9> sums{};
    const double dTheta = glm::pi<double>() / kRings, dPhi = 2 * glm::pi<double>() / kSegments;
    for (int i = 0; i < kRings; ++i) {
        const double theta = (i + 0.5) * dTheta;
        const double solidAngle = std::sin(theta) * dTheta * dPhi;
        for (int j = 0; j < kSegments; ++j) {
            const double phi = (j + 0.5) * dPhi;
            const glm::vec3 d(static_cast<float>(std::sin(theta) * std::cos(phi)), static_cast<float>(std::cos(theta)),
                              static_cast<float>(std::sin(theta) * std::sin(phi)));
            const glm::dvec3 light(sky.radiance(d));
            const auto p = polynomials(d);
            for (int k = 0; k < 9; ++k) sums[static_cast<size_t>(k)] += light * static_cast<double>(kBasis[k] * p[static_cast<size_t>(k)]) * solidAngle;
        }
    }
    // The cosine lobe's bands (pi, 2pi/3, pi/4) over pi, and the basis normalisation once more.
    constexpr float kBand[9] = {1.0f, 2.0f / 3, 2.0f / 3, 2.0f / 3, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    SkyHarmonics sh{};
    // Folding the basis constant in here lets evaluation use the bare polynomials. A uniform sky
    // of 1 gives 0.282095 x 4 pi = 3.545 for the first sum, and times 0.282095 again that is 1.
    for (int k = 0; k < 9; ++k) sh[static_cast<size_t>(k)] = glm::vec3(sums[static_cast<size_t>(k)]) * (kBand[k] * kBasis[k]);
    return sh;
}

glm::vec3 evaluateSkyHarmonics(const SkyHarmonics& sh, const glm::vec3& n) {
    const auto p = polynomials(n);
    glm::vec3 c(0);
    for (size_t k = 0; k < 9; ++k) c += sh[k] * p[k];
    // Nine terms can swing below zero opposite a bright spot, and negative light must not come
    // out.
    return glm::max(c, glm::vec3(0));
}

// One axis is fixed at ±1 and s, t span the other two, so s = t = 0.5 on face 0 gives +X. Any face
// outside 0 to 4 is taken as -Z.
glm::vec3 cubeFaceDirection(int face, float s, float t) {
    const float x = s * 2 - 1, y = t * 2 - 1;
    glm::vec3 d;
    switch (face) {
        case 0: d = {1, -y, -x}; break;
        case 1: d = {-1, -y, x}; break;
        case 2: d = {x, 1, y}; break;
        case 3: d = {x, -1, -y}; break;
        case 4: d = {x, -y, 1}; break;
        default: d = {-x, -y, -1}; break;
    }
    return glm::normalize(d);
}

SkyCube prefilteredSky(const SkyDescription& sky, int size, int levels, int samples) {
    SkyCube cube;
    cube.size = size;
    // The lobe's directions around +z, once per level: GGX-distributed half vectors (Hammersley).
    for (int level = 0; level < levels; ++level) {
        const int side = std::max(1, size >> level);
        const float step = levels > 1 ? static_cast<float>(level) / (levels - 1) : 0;
        // With 5 levels, level 2 has step 0.5, roughness 0.25 and a2 = 0.25^4 = 0.0039, as GGX's
        // alpha is the roughness squared.
        const float roughness = step * step;
        const float a2 = roughness * roughness * roughness * roughness;
        std::vector<glm::vec4> lobe;  // direction around +z, weight N·L
        if (level > 0)
            for (int i = 0; i < samples; ++i) {
                const float phi = 2 * glm::pi<float>() * (i + 0.5f) / samples, w = radicalInverse(static_cast<uint32_t>(i));
                const float cosTheta = std::sqrt((1 - w) / (1 + (a2 - 1) * w));
                const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
                const glm::vec3 h(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
                // Mirrors +z about h, taking the view to lie along the normal, so one lobe serves
                // every texel of the level. Directions at or below the surface are dropped; the
                // first sample has w = 0 and is +z itself.
                const glm::vec3 l = 2 * h.z * h - glm::vec3(0, 0, 1);
                if (l.z > 0) lobe.push_back({l, l.z});
            }
        std::vector<glm::vec3> texels(static_cast<size_t>(6) * side * side);
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const glm::vec3 n = cubeFaceDirection(face, (x + 0.5f) / side, (y + 0.5f) / side);
                    glm::vec3 c(0);
                    if (lobe.empty()) {
                        c = sky.radiance(n);
                    } else {
                        // The helper axis switches near the poles, where the cross product with +Y
                        // would shrink to nothing and could not be normalised.
                        const glm::vec3 up = std::abs(n.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
                        const glm::vec3 tx = glm::normalize(glm::cross(up, n)), ty = glm::cross(n, tx);
                        float weight = 0;
                        for (const auto& s : lobe) {
                            c += sky.radiance(glm::normalize(tx * s.x + ty * s.y + n * s.z)) * s.w;
                            weight += s.w;
                        }
                        // Dividing by the summed weights keeps a uniform sky at its own brightness
                        // at every roughness.
                        c /= std::max(weight, 1e-6f);
                    }
                    texels[(static_cast<size_t>(face) * side + y) * side + x] = c;
                }
        cube.levels.push_back(std::move(texels));
    }
    return cube;
}

std::vector<glm::vec2> brdfTable(int size, int samples) {
    std::vector<glm::vec2> table(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        // Rows and columns are sampled at texel centres, so a size of 4 gives 0.125, 0.375, 0.625
        // and 0.875, and N·V stays above zero.
        const float roughness = (y + 0.5f) / size;
        const float a = roughness * roughness, a2 = a * a;
        for (int x = 0; x < size; ++x) {
            const float nDotV = (x + 0.5f) / size;
            const glm::vec3 v(std::sqrt(1 - nDotV * nDotV), 0, nDotV);
            float scale = 0, bias = 0;
            for (int i = 0; i < samples; ++i) {
                // A GGX-distributed half vector around +z (Hammersley points).
                const float u = (i + 0.5f) / samples, w = radicalInverse(static_cast<uint32_t>(i));
                const float phi = 2 * glm::pi<float>() * u;
                const float cosTheta = std::sqrt((1 - w) / (1 + (a2 - 1) * w));
                const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
                const glm::vec3 h(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
                const glm::vec3 l = 2 * glm::dot(v, h) * h - v;
                const float nDotL = l.z, nDotH = std::max(h.z, 0.0f), vDotH = std::max(glm::dot(v, h), 0.0f);
                if (nDotL <= 0 || nDotH <= 0) continue;
                // Smith's height-correlated visibility, as the shaders use.
                const float gv = nDotL * std::sqrt(nDotV * nDotV * (1 - a2) + a2);
                const float gl = nDotV * std::sqrt(nDotL * nDotL * (1 - a2) + a2);
                const float visibility = 0.5f / std::max(gv + gl, 1e-5f);
                // Dividing by the density of the sampled directions cancels the GGX distribution,
                // which is why it does not appear.
                const float weight = visibility * 4 * nDotL * vDotH / nDotH;
                const float fresnel = std::pow(1 - vDotH, 5.0f);
                // Schlick's F0 + (1 - F0) x fresnel regroups as F0 x (1 - fresnel) + fresnel,
                // which splits the sum into scale and bias.
                scale += (1 - fresnel) * weight;
                bias += fresnel * weight;
            }
            // Divides by all samples; the skipped ones count as no reflected light.
            table[static_cast<size_t>(y) * size + x] = glm::clamp(glm::vec2(scale, bias) / static_cast<float>(samples),
                                                                  glm::vec2(0), glm::vec2(1));
        }
    }
    return table;
}

}  // namespace engine
