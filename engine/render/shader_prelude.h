#pragma once
// The engine's side of every library shader: the vertex inputs and the per-frame uniforms the
// renderer supplies, and the lighting helpers (sun, shadows, ambient, fog, colour space) that
// library shaders call. The renderer compiles a shader as
//   #version line, precision, keyword #defines, prelude, shader body.
//
// Vertex inputs: a_position, a_normal, a_uv, a_color, and per instance a_model (mat4).
// Uniforms: u_viewProj, u_cameraPos, u_time, u_sunDirection (the way sunlight travels),
// u_sunColor, u_ambientSky, u_ambientGround, u_fogColor, u_fogRange (start, end, on),
// u_shadowMap, u_shadowMatrix, u_shadowParams (strength, texel size, normal offset, on).
// Colour properties are authored in sRGB; shaders light in linear space and write sRGB.

namespace engine::shader_prelude {

extern const char* const kVertex;
extern const char* const kFragment;

}  // namespace engine::shader_prelude
