// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The GL renderer's own programs: shadow depth, sky, particles, interface, and the post-effect
// passes (blur, depth of field, edge smoothing). (Material shaders live in the shader library.)

namespace engine::gl::shaders {

// Depth only, for the sun's shadow map; uses the shared vertex prelude.
inline const char* const kDepthVertex = R"(
void main() { gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0)); }
)";
// The colour is a constant and carries no information. The depth that matters comes from
// rasterisation: the shader neither writes gl_FragDepth nor discards, so the early depth test
// stays available.
inline const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle covering the screen; `v_uv` runs 0..1 across it.
inline const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle over the whole
// screen with no vertex buffer. Each corner is unprojected on the far plane, and subtracting the
// eye leaves a world-space ray for the fragment stage to normalise. The z of 0.999999 sits just in
// front of the far plane, so the sky passes a less-than test against depth cleared to 1 yet stays
// behind nearer geometry.
inline const char* const kSkyVertex = R"(
uniform mat4 u_inverseViewProj;
uniform vec3 u_eye;
out vec3 v_direction;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inverseViewProj * vec4(p, 1.0, 1.0);
    v_direction = far.xyz / far.w - u_eye;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";
// Exponents below 1 pull the colour away from the horizon quickly: at d.y = 0.1 the mix is already
// 0.28 towards the zenith, and at -0.1 it is 0.45 towards the ground. The sun direction is negated
// because it points the way the light travels. Two powers make a wide and a tight halo, and the
// smoothstep draws a disc that is full within about 1.4 degrees of the sun and gone by 2.1. Halo
// and disc both scale with u_sunGlow, so 0 removes the sun altogether.
inline const char* const kSkyFragment = R"(
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDirection;
uniform vec3 u_sunTint;
uniform float u_sunGlow;
in vec3 v_direction;
out vec4 fragColor;
void main() {
    vec3 d = normalize(v_direction);
    float up = d.y;
    vec3 sky = up >= 0.0 ? mix(u_horizon, u_zenith, pow(clamp(up, 0.0, 1.0), 0.55))
                         : mix(u_horizon, u_ground, pow(clamp(-up, 0.0, 1.0), 0.35));
    float toSun = max(dot(d, -u_sunDirection), 0.0);
    sky += u_sunTint * (pow(toSun, 24.0) * 0.35 + pow(toSun, 300.0) * 0.8) * u_sunGlow;
    sky += u_sunTint * smoothstep(0.9993, 0.9997, toSun) * u_sunGlow;
    fragColor = vec4(sky, 1.0);
}
)";

// There is no model matrix, so a_position must already be in world space, with any turning of the
// quad towards the camera done beforehand. The attribute locations are 0, 2 and 3, skipping 1, and
// the vertex array setup has to match them.
inline const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
// Look 0 is a soft round spot with a squared falloff: halfway out the alpha is 0.25, and the
// quad's corners clamp to 0. Look 2 is a streak that fades linearly across v and only over the
// last third towards each end of u, so |p.x| = 0.8 gives 0.6. Other values leave a solid quad.
// Fragments below 0.004, about one step of an 8-bit channel, are discarded and touch neither
// colour nor depth.
inline const char* const kParticleFragment = R"(
uniform int u_look;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec2 p = v_uv * 2.0 - 1.0;
    float alpha = 1.0;
    if (u_look == 0) {
        float r = length(p);
        alpha = clamp(1.0 - r, 0.0, 1.0);
        alpha *= alpha;
    } else if (u_look == 2) {
        alpha = clamp(1.0 - abs(p.y), 0.0, 1.0) * clamp((1.0 - abs(p.x)) * 3.0, 0.0, 1.0);
    }
    fragColor = vec4(v_color.rgb, v_color.a * alpha);
    if (fragColor.a < 0.004) discard;
}
)";

// Positions are in the units of u_screen, measured from the target's lower left: with a width of
// 1280, x = 640 lands at clip 0, and y = 0 lands on the bottom edge. Neither component of u_screen
// may be 0. Every vertex gets the same z, so overlap is settled by drawing order.
inline const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Texture and vertex colour are multiplied, so a plain coloured shape needs a white texture bound
// to come out in its own colour.
inline const char* const kUiFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * v_color; }
)";

// Pairs with a vertex stage that supplies v_uv, such as kFullscreenVertex. At equal sizes each
// fragment samples a texel centre and the copy is exact; otherwise the source's filter does the
// scaling. Alpha is copied too.
inline const char* const kCopyFragment = R"(
uniform sampler2D u_source;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(u_source, v_uv); }
)";

// One direction of a separable Gaussian; bilinear taps make 9 samples cover 17 texels.
inline const char* const kBlurFragment = R"(
uniform sampler2D u_source;
uniform vec2 u_step;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 c = texture(u_source, v_uv) * 0.2270270270;
    c += texture(u_source, v_uv + u_step * 1.3846153846) * 0.3162162162;
    c += texture(u_source, v_uv - u_step * 1.3846153846) * 0.3162162162;
    c += texture(u_source, v_uv + u_step * 3.2307692308) * 0.0702702703;
    c += texture(u_source, v_uv - u_step * 3.2307692308) * 0.0702702703;
    fragColor = c;
}
)";

// The final image: sharp scene, blurred scene, and for depth of field the depth that picks between.
inline const char* const kCompositeFragment = R"(
uniform sampler2D u_scene;
uniform sampler2D u_blurred;
uniform highp sampler2D u_depth;
uniform int u_mode;       // 0: all blurred, 1: depth of field
uniform vec2 u_clip;      // near, far
uniform vec2 u_focus;     // focal distance, sharp range
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 blurred = texture(u_blurred, v_uv);
    if (u_mode == 0) { fragColor = blurred; return; }
    float z = texture(u_depth, v_uv).r * 2.0 - 1.0;
    float n = u_clip.x, f = u_clip.y;
    float distanceAhead = 2.0 * n * f / (f + n - z * (f - n));
    float away = abs(distanceAhead - u_focus.x) - u_focus.y * 0.5;
    float amount = smoothstep(0.0, max(u_focus.y, 0.5) + u_focus.x * 0.25, away);
    fragColor = mix(texture(u_scene, v_uv), blurred, amount);
}
)";

// Edge smoothing after the frame is drawn (the fast FXAA): along the local edge direction found
// from the corners' brightness, blended where the edge is; flat areas are left untouched.
inline const char* const kFxaaFragment = R"(
uniform sampler2D u_source;
uniform vec2 u_texel;
in vec2 v_uv;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec4 centre = textureLod(u_source, v_uv, 0.0);
    float lumaNW = luma(textureLod(u_source, v_uv + vec2(-1.0, -1.0) * u_texel, 0.0).rgb);
    float lumaNE = luma(textureLod(u_source, v_uv + vec2(1.0, -1.0) * u_texel, 0.0).rgb);
    float lumaSW = luma(textureLod(u_source, v_uv + vec2(-1.0, 1.0) * u_texel, 0.0).rgb);
    float lumaSE = luma(textureLod(u_source, v_uv + vec2(1.0, 1.0) * u_texel, 0.0).rgb);
    float lumaM = luma(centre.rgb);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
        fragColor = centre;
        return;
    }
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (textureLod(u_source, v_uv + dir * (1.0 / 3.0 - 0.5), 0.0).rgb +
                    textureLod(u_source, v_uv + dir * (2.0 / 3.0 - 0.5), 0.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (textureLod(u_source, v_uv - dir * 0.5, 0.0).rgb +
                               textureLod(u_source, v_uv + dir * 0.5, 0.0).rgb);
    float lumaB = luma(b);
    fragColor = vec4((lumaB < lumaMin || lumaB > lumaMax) ? a : b, centre.a);
}
)";

}  // namespace engine::gl::shaders
