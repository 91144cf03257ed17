// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The engine's side of every library shader: the vertex inputs and the per-frame uniforms the
// renderer supplies, and the lighting helpers (sun, shadows, sky light, fog, tone map, colour
// space) that library shaders call. The renderer compiles a shader as
//   #version line, precision, keyword #defines (and QUALITY_LOW on the Low preset), prelude, body.
//
// Vertex inputs: a_position, a_normal, a_uv, a_color, a_tangent (xyz, w the bitangent's sign; zero
// when the mesh has none), a_uv2, and per instance a_model (mat4).
// Uniforms: u_viewProj, u_cameraPos, u_time, u_sunDirection (the way sunlight travels),
// u_sunColor, u_fogColor, u_fogRange (start, end, on), u_shadowMap, u_shadowMatrix, u_shadowParams
// (strength, texel size, normal offset, on), and the sky light: u_envMap (the sky prefiltered for
// roughness, one mip level per step), u_brdfLut (the split-sum table), u_sh[9] (the sky's diffuse
// light as spherical harmonics), u_envParams (highest mip level, brightness), u_skyLod (the
// environment map's level for the material's "_Glossiness", a whole level).
// Colour properties are authored in sRGB; colour textures are sampled as sRGB (so they read back
// in linear light); shaders light in linear space and write sRGB through engine_finish.

namespace engine::shader_prelude {

extern const char* const kVertex;
extern const char* const kFragment;

}  // namespace engine::shader_prelude

// The built-in library shaders' bodies.
namespace engine::library_shaders {

extern const char* const kStandardVertex;
extern const char* const kStandardFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;

}  // namespace engine::library_shaders
