// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The sky as a light: what the environment map holds (the scene's procedural sky over a simple
// ground) drawn into a cube map and prefiltered for roughness, its diffuse light as spherical
// harmonics, and the split-sum table of the GGX reflection. All of it is worked out here, on the
// processor, from the sky's own formula (a few milliseconds when a scene starts or its sky
// changes); the GL renderer uploads the result.
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Light;
class RenderSettings;

// Everything the environment depends on, in linear light. Equal descriptions give equal maps.
struct SkyDescription {
    glm::vec3 zenith{0.05f, 0.24f, 0.85f};
    glm::vec3 horizon{0.6f, 0.8f, 0.95f};
    glm::vec3 ground{0.15f, 0.13f, 0.1f};  // straight down; the horizon fades into it
    glm::vec3 sunDirection{0, -1, 0};      // the way sunlight travels
    glm::vec3 sunGlow{0};                  // colour and strength of the halo around the sun

    bool operator==(const SkyDescription&) const = default;

    // The sky the main camera draws (or, for a camera that clears to a colour, a sky made of the
    // scene's ambient colours), over the scene's ambient ground colour.
    static SkyDescription of(const Camera* camera, const Light* sun, const RenderSettings& settings);
    // The light arriving from direction `d` (unit length).
    glm::vec3 radiance(const glm::vec3& d) const;
};

// Nine coefficients, folded so that the shader's engine_skyDiffuse(n) = c0 + c1 y + c2 z + c3 x +
// c4 xy + c5 yz + c6 (3z² - 1) + c7 xz + c8 (x² - y²) is the light a white matte surface facing n
// sends back (the irradiance over pi).
using SkyHarmonics = std::array<glm::vec3, 9>;
SkyHarmonics skyHarmonics(const SkyDescription& sky);
glm::vec3 evaluateSkyHarmonics(const SkyHarmonics& sh, const glm::vec3& n);

// The sky drawn into a cube map and prefiltered for roughness, in GL's face order (+X, -X, +Y, -Y,
// +Z, -Z), rows from the face's bottom: level k is `size >> k` texels wide and holds the sky as a
// GGX lobe of roughness (k / (levels - 1))² reflects it (level 0 is the sky itself, for mirrors).
struct SkyCube {
    int size = 0;
    std::vector<std::vector<glm::vec3>> levels;  // each 6 faces × side²
};
SkyCube prefilteredSky(const SkyDescription& sky, int size, int levels, int samples);
// The direction texel (s, t) of cube face `face` looks along, s and t from 0 to 1.
glm::vec3 cubeFaceDirection(int face, float s, float t);

// The split-sum table: for N·V across and roughness down, the scale (red) and bias (green) of F0
// in the GGX reflection of a uniform sky. `size` by `size`, RG pairs, rows from roughness 0.
std::vector<glm::vec2> brdfTable(int size, int samples);

}  // namespace engine
