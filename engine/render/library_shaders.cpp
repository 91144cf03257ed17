// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// GLSL of the engine's side of every library shader (the prelude) and of the built-in "Standard"
// and "Unlit" shaders. One source serves GLES 3.0 and desktop GL 3.3 core: the renderer prepends
// the version line, precisions and keyword #defines.
#include "engine/render/shader_prelude.h"

namespace engine::shader_prelude {

// Holds the GLSL of both stages as text: a prelude of shared inputs, uniforms and engine_
// functions, and the shader bodies whose main() calls them. A body uses a_model, u_viewProj and
// those functions without declaring them, so its stage's prelude must stand before it. World
// positions pass from vertex to fragment stage, where colours are mixed in linear light and
// encoded last. Locations jump from 4 to 8 because the mat4 fills four. Normals are divided by the
// squared scale before the matrix: with an x scale of 2, (1, 1, 0) becomes (0.25, 1, 0), then
// (0.5, 1, 0) before normalizing.
const char* const kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in vec4 a_tangent;
layout(location = 9) in vec2 a_uv2;

uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float u_time;

// Normals through a model matrix of rotation and (possibly uneven) scale.
vec3 engine_worldNormal(mat4 model, vec3 n) {
    mat3 m = mat3(model);
    vec3 inverseScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return normalize(m * (n * inverseScale2));
}

// Tangents go with the surface; a mirroring model matrix turns the bitangent round.
vec4 engine_worldTangent(mat4 model, vec4 t) {
    mat3 m = mat3(model);
    float mirrored = determinant(m) < 0.0 ? -1.0 : 1.0;
    return vec4(m * t.xyz, t.w * mirrored);
}
)";

// Functions stand before their callers, as GLSL requires. u_shadowParams holds strength, texel
// step, normal offset and an on switch; the centre tap counts twice, hence the division by 6, and
// half-lit at strength 0.75 gives 1 - 0.75 * 0.5 = 0.625. The sun's specular is multiplied by pi
// because the diffuse term leaves out its 1/pi. engine_skyLevel takes a square root to undo the
// levels' squared spacing: roughness 0.25 reads halfway up. A tangent that is zero or parallel to
// the normal returns the plain normal, since normalizing it would divide by zero.
const char* const kFragment = R"(
uniform vec3 u_cameraPos;
uniform float u_time;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_fogColor;
uniform vec3 u_fogRange;
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowParams;
uniform samplerCube u_envMap;
uniform sampler2D u_brdfLut;
uniform vec3 u_sh[9];
uniform vec4 u_envParams;
// The sky's mip level for the material's own "_Glossiness", worked out by the renderer: a level
// read straight from a uniform takes the software renderer's fast path for the cube map.
uniform float u_skyLod;

const float ENGINE_PI = 3.14159265;

#ifdef QUALITY_LOW
// Low: a cubic through the same curve (within 0.01 over 0..1), no power function.
vec3 engine_toLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}
#else
vec3 engine_toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
#endif
vec3 engine_toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// A filmic curve (the fitted ACES one, scaled so that it only reaches white at infinity): keeps the
// bright, saturated look, rolls highlights off and never clips.
vec3 engine_tonemap(vec3 c) {
    c *= 1.08;
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14) * 0.968, 0.0, 1.0);
}

// 1 in sunlight, down to 1 - strength in the sun's shadow; soft edges from 5 filtered taps.
float engine_shadow(vec3 worldPos, vec3 n) {
    if (u_shadowParams.w < 0.5) return 1.0;
    float texel = u_shadowParams.y;
    vec3 offsetPos = worldPos + n * u_shadowParams.z;
    vec4 p = u_shadowMatrix * vec4(offsetPos, 1.0);
    p.xyz /= p.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = texture(u_shadowMap, p.xyz) * 2.0;
    lit += texture(u_shadowMap, p.xyz + vec3(-1.5 * texel, -0.5 * texel, 0.0));
    lit += texture(u_shadowMap, p.xyz + vec3(1.5 * texel, 0.5 * texel, 0.0));
    lit += texture(u_shadowMap, p.xyz + vec3(-0.5 * texel, 1.5 * texel, 0.0));
    lit += texture(u_shadowMap, p.xyz + vec3(0.5 * texel, -1.5 * texel, 0.0));
    lit /= 6.0;
    return 1.0 - u_shadowParams.x * (1.0 - lit);
}

// The sky's light on a matte white surface facing `n` (its spherical harmonics, worked out when the
// sky was drawn into the environment map).
vec3 engine_skyDiffuse(vec3 n) {
#ifdef QUALITY_LOW
    // Low keeps the first two bands (the sky above against the ground below, the sun's side): less
    // than half the work.
    vec3 c = u_sh[0] + u_sh[1] * n.y + u_sh[2] * n.z + u_sh[3] * n.x;
#else
    vec3 c = u_sh[0] + u_sh[1] * n.y + u_sh[2] * n.z + u_sh[3] * n.x + u_sh[4] * (n.x * n.y) +
             u_sh[5] * (n.y * n.z) + u_sh[6] * (3.0 * n.z * n.z - 1.0) + u_sh[7] * (n.x * n.z) +
             u_sh[8] * (n.x * n.x - n.y * n.y);
#endif
    return max(c, vec3(0.0));
}

// The environment map's level for `roughness`: level k holds roughness (k / highest level)².
float engine_skyLevel(float roughness) { return sqrt(clamp(roughness, 0.0, 1.0)) * u_envParams.x; }

// The sky seen in direction `r` from the prefiltered environment map at `level`: the sharp level
// for mirrors and ever blurrier ones for rougher surfaces. Low reads one blurred level for every
// surface, the sky's harmonics (no texture read at all).
vec3 engine_skySpecularLevel(vec3 r, float level) {
#ifdef QUALITY_LOW
    return engine_skyDiffuse(r);
#else
    return textureLod(u_envMap, r, level).rgb * u_envParams.y;
#endif
}

vec3 engine_skySpecular(vec3 r, float roughness) { return engine_skySpecularLevel(r, engine_skyLevel(roughness)); }

// The split-sum table: scale and bias of F0 for the sky's reflection (on Low, the table's
// well-known fit: one texture read less per pixel).
vec2 engine_envBrdf(float nDotV, float roughness) {
#ifdef QUALITY_LOW
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nDotV)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a004 + r.zw;
#else
    return texture(u_brdfLut, vec2(nDotV, roughness)).rg;
#endif
}

float engine_ggx(float nDotH, float a) {
    float a2 = a * a;
    float d = nDotH * nDotH * (a2 - 1.0) + 1.0;
    return a2 / (ENGINE_PI * d * d);
}

// Smith's height-correlated visibility (the geometry term over 4 N.L N.V).
float engine_smith(float nDotV, float nDotL, float a) {
    float a2 = a * a;
    float gv = nDotL * sqrt(nDotV * nDotV * (1.0 - a2) + a2);
    float gl = nDotV * sqrt(nDotL * nDotL * (1.0 - a2) + a2);
    return 0.5 / max(gv + gl, 1e-5);
}

float engine_pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

vec3 engine_schlick(vec3 f0, float cosine) { return f0 + (1.0 - f0) * engine_pow5(1.0 - cosine); }

// Sun light reflected by a GGX lobe (without the sun's colour and shadow).
vec3 engine_sunSpecular(vec3 f0, float roughness, vec3 n, vec3 v) {
    vec3 l = -u_sunDirection;
    vec3 h = normalize(l + v);
    float a = max(roughness * roughness, 0.002);
    float nDotL = clamp(dot(n, l), 0.0, 1.0);
    float nDotV = max(dot(n, v), 1e-4);
    return engine_ggx(clamp(dot(n, h), 0.0, 1.0), a) * engine_smith(nDotV, nDotL, a) *
           engine_schlick(f0, clamp(dot(v, h), 0.0, 1.0)) * (ENGINE_PI * nDotL);
}

// A physically based surface under the sun (with its shadow) and the sky: Lambert diffuse that
// gives up what the Fresnel reflection takes, GGX / Smith / Schlick specular, and the split-sum sky
// reflection, read at `skyLevel` (engine_skyLevel(roughness), or u_skyLod for the material's own
// gloss). Lights are scaled so that a white matte surface facing the sun shows the sun's colour.
vec3 engine_surfaceLevel(vec3 base, float metallic, float roughness, float skyLevel, float occlusion, vec3 n, vec3 v,
                         float shadow) {
#ifdef QUALITY_LOW
    // The same light with cheaper curves: the Blinn-Phong lobe of the same width for the sun, the
    // split-sum fit and the one blurred level for the sky.
    roughness = clamp(roughness, 0.03, 1.0);
    vec3 f0 = mix(vec3(0.04), base, metallic);
    vec3 diffuseColor = base * (1.0 - metallic);
    vec3 l = -u_sunDirection;
    float nDotV = max(dot(n, v), 1e-4);
    float nDotL = clamp(dot(n, l), 0.0, 1.0);
    vec3 fresnel = f0 + (max(vec3(1.0 - roughness), f0) - f0) * engine_pow5(1.0 - nDotV);
    float a2 = max(roughness * roughness * roughness * roughness, 1e-4);
    float power = min(2.0 / a2 - 2.0, 4096.0);
    float lobe = pow(clamp(dot(n, normalize(l + v)), 0.0, 1.0), power) * (power + 2.0) * 0.125;
    vec3 sun = (diffuseColor * (1.0 - fresnel) + f0 * lobe) * (u_sunColor * (nDotL * shadow));
    // The sky's reflection weighed by the same roughness-aware Fresnel term as the diffuse light it
    // takes away: close to the split-sum fit on smooth surfaces (a little brighter on rough metal),
    // without its exponential.
    vec3 sky = engine_skySpecularLevel(reflect(-v, n), skyLevel) * fresnel +
               engine_skyDiffuse(n) * diffuseColor * (1.0 - fresnel);
    return sun + sky * occlusion;
#else
    roughness = clamp(roughness, 0.03, 1.0);
    vec3 f0 = mix(vec3(0.04), base, metallic);
    vec3 diffuseColor = base * (1.0 - metallic);
    float nDotV = max(dot(n, v), 1e-4);
    float nDotL = clamp(dot(n, -u_sunDirection), 0.0, 1.0);
    vec3 fresnel = f0 + (max(vec3(1.0 - roughness), f0) - f0) * engine_pow5(1.0 - nDotV);
    vec3 sun = (diffuseColor * (1.0 - fresnel) * nDotL + engine_sunSpecular(f0, roughness, n, v)) * u_sunColor * shadow;
    vec2 brdf = engine_envBrdf(nDotV, roughness);
    vec3 skySpecular = engine_skySpecularLevel(reflect(-v, n), skyLevel) * (f0 * brdf.x + brdf.y);
    vec3 skyDiffuse = engine_skyDiffuse(n) * diffuseColor * (1.0 - fresnel);
#ifdef OCCLUSIONMAP
    // Occluded places see less of the sky in their reflections too, the more so the rougher they are.
    float specularOcclusion = clamp(pow(nDotV + occlusion, exp2(-16.0 * roughness - 1.0)) - 1.0 + occlusion, 0.0, 1.0);
#else
    float specularOcclusion = occlusion;
#endif
    return sun + skyDiffuse * occlusion + skySpecular * specularOcclusion;
#endif
}

vec3 engine_surface(vec3 base, float metallic, float roughness, float occlusion, vec3 n, vec3 v, float shadow) {
    return engine_surfaceLevel(base, metallic, roughness, engine_skyLevel(clamp(roughness, 0.03, 1.0)), occlusion, n, v,
                               shadow);
}

// A tangent-space normal from a normal map texel (green up the picture), `scale` bending it.
vec3 engine_normalMap(vec3 texel, float scale, vec3 n, vec4 tangent) {
    vec3 t = tangent.xyz - n * dot(n, tangent.xyz);
    if (dot(t, t) < 1e-10) return n;
    t = normalize(t);
    vec3 b = cross(n, t) * (tangent.w < 0.0 ? -1.0 : 1.0);
    vec3 m = texel * 2.0 - 1.0;
    m.xy *= scale;
    return normalize(t * m.x + b * m.y + n * max(m.z, 1e-3));
}

vec3 engine_fog(vec3 color, vec3 worldPos) {
    if (u_fogRange.z < 0.5) return color;
    float d = distance(worldPos, u_cameraPos);
    float f = clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
    return mix(color, u_fogColor, f * f * (3.0 - 2.0 * f));
}

// Linear light to the picture: fog, tone map, sRGB.
vec4 engine_finish(vec3 color, float alpha, vec3 worldPos) {
#ifdef QUALITY_LOW
    // Low: a filmic curve with the sRGB gamma built in (no power function per channel), exposed so
    // that it stays within about ten levels in 255 of the other presets' curve, and like it
    // reaches white only at infinity.
    vec3 x = max(engine_fog(color, worldPos) * 1.25 - 0.004, vec3(0.0));
    return vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), alpha);
#else
    return vec4(engine_toSrgb(engine_tonemap(engine_fog(color, worldPos))), alpha);
#endif
}
)";

}  // namespace engine::shader_prelude

namespace engine::library_shaders {

// _MainTex_ST scales with xy and shifts with zw: (2, 2, 0.25, 0) takes uv (0.5, 0.5) to (1.25, 1).
// The result serves every map that reads the first uv set, while v_uv2 passes through unscaled.
// The #if conditions around v_tangent and v_uv2 must stay the same as in kStandardFragment,
// because an input the fragment stage reads without a matching output fails to link. On Low no
// tangent is passed, as normal mapping is left out there. Position stays in world space since
// shadow, fog, grid and view direction all work there.
const char* const kStandardVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
out vec4 v_tangent;
#endif
#ifdef UV2
out vec2 v_uv2;
#endif

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = engine_worldNormal(a_model, a_normal);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
    v_tangent = engine_worldTangent(a_model, a_tangent);
#endif
#ifdef UV2
    v_uv2 = a_uv2;
#endif
    gl_Position = u_viewProj * world;
}
)";

// Tint and vertex colour go through engine_toLinear, but the picture does not, as its sampler
// already returns linear light. Grid lines fall on whole multiples of _GridSize, and fwidth keeps
// their width steady in pixels at any distance. Back faces flip the normal before the normal map
// bends it, so both sides face the viewer. With a metal-roughness map roughness differs per pixel
// and the sky level is worked out here; otherwise u_skyLod serves. The rim grows with the fourth
// power: n.v of 0.5 gives 0.5^4 = 0.0625, times _RimStrength, and full metal gets none.
const char* const kStandardFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Metallic;
uniform float _RimStrength;
uniform vec4 _EmissionColor;
uniform vec4 _GridColor;
uniform float _GridSize;
uniform sampler2D _MetallicGlossMap;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform sampler2D _OcclusionMap;
uniform float _OcclusionStrength;
uniform sampler2D _EmissionMap;
uniform float _Cutoff;
uniform float _MainTexUV;
uniform float _MetallicGlossMapUV;
uniform float _BumpMapUV;
uniform float _OcclusionMapUV;
uniform float _EmissionMapUV;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
in vec4 v_tangent;
#endif
#ifdef UV2
in vec2 v_uv2;
#endif
out vec4 fragColor;

vec2 uvSet(float set) {
#ifdef UV2
    return set > 0.5 ? v_uv2 : v_uv;
#else
    return v_uv;
#endif
}

void main() {
    vec4 tint = _Color * v_color;
    vec4 picture = texture(_MainTex, uvSet(_MainTexUV));
    vec3 base = engine_toLinear(tint.rgb) * picture.rgb;
    float alpha = tint.a * picture.a;
#ifdef ALPHATEST
    if (alpha < _Cutoff) discard;
#endif
#ifdef GRID
    vec2 cell = v_worldPos.xz / max(_GridSize, 0.001);
    vec2 width = fwidth(cell) * 1.2;
    vec2 edge = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(0.0001));
    float line = 1.0 - min(min(edge.x, edge.y), 1.0);
    base = mix(base, engine_toLinear(_GridColor.rgb), line * _GridColor.a);
#endif
    float metallic = clamp(_Metallic, 0.0, 1.0);
    float roughness = 1.0 - clamp(_Glossiness, 0.0, 1.0);
#ifdef METALLICROUGHNESSMAP
    vec4 metalRough = texture(_MetallicGlossMap, uvSet(_MetallicGlossMapUV));
    metallic *= metalRough.b;
    roughness *= metalRough.g;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
    n = engine_normalMap(texture(_BumpMap, uvSet(_BumpMapUV)).xyz, _BumpScale, n, v_tangent);
#endif
    float occlusion = 1.0;
#ifdef OCCLUSIONMAP
    occlusion = mix(1.0, texture(_OcclusionMap, uvSet(_OcclusionMapUV)).r, clamp(_OcclusionStrength, 0.0, 1.0));
#endif
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float shadow = engine_shadow(v_worldPos, n);
#ifdef METALLICROUGHNESSMAP
    vec3 color = engine_surface(base, metallic, roughness, occlusion, n, v, shadow);
#else
    vec3 color = engine_surfaceLevel(base, metallic, roughness, u_skyLod, occlusion, n, v, shadow);
#endif
    // A touch of sky on the silhouette, as painted toys have.
    float facing = 1.0 - max(dot(n, v), 0.0);
    facing *= facing;
    color += engine_skyDiffuse(n) * (facing * facing * _RimStrength * (1.0 - metallic) * occlusion);
#ifdef EMISSION
    vec3 emission = engine_toLinear(_EmissionColor.rgb) * _EmissionColor.a * 2.0;
#ifdef EMISSIONMAP
    emission *= texture(_EmissionMap, uvSet(_EmissionMapUV)).rgb;
#endif
    color += emission;
#endif
    fragColor = engine_finish(color, alpha, v_worldPos);
}
)";

// Passes no normal or tangent, since kUnlitFragment does no lighting; v_worldPos is there for the
// fog. The two stages must name and type these outputs and inputs alike. The fragment stage takes
// the tint to linear light, multiplies it by the picture, which the sampler has already decoded,
// and goes straight to engine_toSrgb instead of engine_finish: the tone curve would change the
// picture's colours. With a white tint and no fog a texel therefore comes out about as it was
// stored. Fog is mixed in before the encoding and leaves alpha alone.
const char* const kUnlitVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Unlit colours are the picture's own: sRGB in, sRGB out (fog, when on, mixes in linear light).
const char* const kUnlitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

void main() {
    vec4 picture = texture(_MainTex, v_uv);
    vec4 c = vec4(engine_toLinear((_Color * v_color).rgb) * picture.rgb, (_Color * v_color).a * picture.a);
#ifdef FOG
    c.rgb = engine_fog(c.rgb, v_worldPos);
#endif
    fragColor = vec4(engine_toSrgb(c.rgb), c.a);
}
)";

}  // namespace engine::library_shaders
