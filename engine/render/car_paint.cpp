// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/car_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using Kind = CarPaintProperty::Kind;

// Defines the car paint material: its tunable properties, its keywords, its two shader stages and
// the decal masks it starts with. This table is the common source: the lookup functions hand out
// its rows, and carPaintShaderSource() turns the same rows into the shader's default values, so
// what can be listed and what the shader starts with can't drift apart. The uniforms in kFragment
// are written by hand, though, and must keep the same names as the rows.
const std::vector<CarPaintProperty>& table() {
    // Built once on the first call and never changed afterwards, so pointers and spans into it
    // stay valid until the program ends. Float and Flag rows leave the colour empty, while Color
    // rows leave the single default at 0; the kind decides which of the two is read.
    static const std::vector<CarPaintProperty> properties = {
        {"_Metallic", Kind::Float, 0.45f, 0, 1, {}, "metal of the paint"},
        {"_Glossiness", Kind::Float, 0.6f, 0, 1, {}, "smoothness of the paint (under the clear coat)"},
        {"_FresnelScale", Kind::Float, 1.0f, 0, 3, {}, "how much of the secondary paint shows towards the edges"},
        {"_FresnelPaintExponent", Kind::Float, 2.0f, 0.25f, 8, {}, "how close to the edges the secondary paint starts"},
        {"_FlakesMetallic", Kind::Float, 1.0f, 0, 1, {}, "metal of the flakes"},
        {"_FlakesSmoothness", Kind::Float, 0.85f, 0, 1, {}, "smoothness of the flakes"},
        {"_FlakesSize", Kind::Float, 0.5f, 0.05f, 1, {}, "flake size as a share of the space between flakes"},
        {"_FlakesQuantity", Kind::Float, 0.6f, 0, 1, {}, "share of the places that hold a flake"},
        {"_FlakesDistance", Kind::Float, 0.012f, 0.002f, 0.1f, {}, "space between flakes, in metres of the model"},
        {"_FlakesColorOverride", Kind::Flag, 0, 0, 1, {}, "1: the flakes take _FlakesColor instead of the paint's"},
        {"_ReflectionIntensity", Kind::Float, 1.0f, 0, 3, {}, "brightness of the clear coat's reflection"},
        {"_ReflectionStrength", Kind::Float, 0.05f, 0, 1, {}, "clear coat reflectance looking straight at it"},
        {"_ReflectionExponent", Kind::Float, 5.0f, 0.5f, 10, {}, "how fast the reflection rises towards the edges"},
        {"_ReflectionBlur", Kind::Float, 0.0f, 0, 1, {}, "blur of the sky in the clear coat"},
        {"_ClearCoatSmoothness", Kind::Float, 0.95f, 0, 1, {}, "smoothness of the clear coat"},
        {"_ClearCoatNormalScale", Kind::Float, 0.1f, 0, 1, {}, "orange-peel bump of the clear coat"},
        {"_ReflectionColorOverride", Kind::Flag, 0, 0, 1, {}, "1: the reflection is tinted by _ReflectionColor"},
        {"_Color", Kind::Color, 0, 0, 1, {0.78f, 0.08f, 0.06f, 1}, "base paint"},
        {"_SecondaryPaint", Kind::Color, 0, 0, 1, {0.32f, 0.02f, 0.14f, 1}, "paint seen at grazing angles"},
        {"_EmissionColor", Kind::Color, 0, 0, 1, {0, 0, 0, 1}, "glow; alpha is its strength"},
        {"_ReflectionColor", Kind::Color, 0, 0, 1, {1, 0.84f, 0.52f, 1}, "tint of the reflection when overridden"},
        {"_FlakesColor", Kind::Color, 0, 0, 1, {0.92f, 0.93f, 0.98f, 1}, "flake colour when overridden"},
        {"_1DecalColor", Kind::Color, 0, 0, 1, {1, 1, 1, 1}, "decal 1 (mask red); alpha is its opacity"},
        {"_2DecalColor", Kind::Color, 0, 0, 1, {0.04f, 0.04f, 0.05f, 1}, "decal 2 (mask green)"},
        {"_3DecalColor", Kind::Color, 0, 0, 1, {1, 0.78f, 0.08f, 1}, "decal 3 (mask blue)"},
        {"_4DecalColor", Kind::Color, 0, 0, 1, {0.08f, 0.38f, 1, 1}, "decal 4 (mask alpha)"},
        {"_5DecalColor", Kind::Color, 0, 0, 1, {0.1f, 0.8f, 0.32f, 1}, "decal 5 (second mask red)"},
    };
    return properties;
}

// FLAKES, DECALS and REF each switch a layer on; the _Under variants only change how layers cover
// each other. DECALS_Under has an effect only with both FLAKES and DECALS, and REF_Under only with
// REF.
constexpr std::array<std::string_view, 5> kKeywords = {"FLAKES", "DECALS", "REF", "DECALS_Under", "REF_Under"};

// The decal masks a car paint starts with (models bring their own): a racing stripe (decal 1)
// with pinstripes (2) down the middle of the picture, a band across it (3), and two roundels for
// numbers (4 and 5).
std::pair<TextureRef, TextureRef> defaultDecalMasks() {
    constexpr int kSize = 128;
    auto first = std::make_shared<Texture>(), second = std::make_shared<Texture>();
    first->name = "default decal mask";
    second->name = "default decal mask 2";
    for (auto* t : {first.get(), second.get()}) {
        t->width = t->height = kSize;
        // Both masks start at zero everywhere. The loop never writes green and blue of the second
        // mask, so those stay empty.
        t->pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    }
    // The size of one pixel in texture coordinates, as the shapes below are measured in 0..1
    // units.
    const float pixel = 1.0f / kSize;
    // Takes a signed distance, negative inside the shape, and fades over one pixel: exactly on the
    // edge gives 0.5, a quarter pixel outside 0.25, and half a pixel or more outside 0. This keeps
    // the edges from looking jagged.
    auto inside = [pixel](float distanceOutside) {  // coverage of a pixel by a shape's edge
        return std::clamp(0.5f - distanceOutside / pixel, 0.0f, 1.0f);
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so the picture is symmetric: x 0 gives u 0.0039 and x 127
            // gives 0.9961.
            const float u = (x + 0.5f) * pixel, v = (y + 0.5f) * pixel;
            // 0.06 is half the width: the stripe runs from u 0.44 to 0.56, about 15 of the 128
            // pixels.
            const float stripe = inside(std::abs(u - 0.5f) - 0.06f);
            // The inner abs folds the picture at its middle, so one formula draws both pinstripes,
            // centred on u 0.41 and 0.59. Each is 0.016 wide, about 2 pixels, and leaves a gap to
            // the stripe.
            const float pin = inside(std::abs(std::abs(u - 0.5f) - 0.09f) - 0.008f);
            // The band crosses the stripe, and both masks are full there. The shader mixes decal 3
            // in after decals 1 and 2, so the band ends up on top.
            const float band = inside(std::abs(v - 0.5f) - 0.03f);
            // A disc of radius 0.09 spans u 0.16 to 0.34, which keeps it clear of the pinstripe
            // that begins at 0.402.
            const float roundel4 = inside(std::hypot(u - 0.25f, v - 0.5f) - 0.09f);
            const float roundel5 = inside(std::hypot(u - 0.75f, v - 0.5f) - 0.09f);
            // Four bytes per pixel, row after row; the cast makes the index arithmetic run in
            // size_t.
            uint8_t* a = &first->pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            uint8_t* b = &second->pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            a[0] = static_cast<uint8_t>(stripe * 255);
            a[1] = static_cast<uint8_t>(pin * 255);
            a[2] = static_cast<uint8_t>(band * 255);
            a[3] = static_cast<uint8_t>(roundel4 * 255);
            b[0] = static_cast<uint8_t>(roundel5 * 255);
            // Opaque alpha only completes the picture: the shader reads nothing but red from this
            // mask.
            b[3] = 255;
        }
    return {first, second};
}

// The model-space position is passed on unchanged so that flakes and the coat's ripple stick to
// the body while the car moves or turns. The matrix lets the fragment stage turn those model-space
// directions into world space; it is flat because it needs no interpolation across a triangle. The
// condition around v_tangent must match the one in kFragment, or the stages no longer fit
// together.
const char* const kVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_localPos;
flat out mat3 v_objectToWorld;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
out vec4 v_tangent;
#endif

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = engine_worldNormal(a_model, a_normal);
    v_uv = a_uv;
    v_localPos = a_position;
    v_objectToWorld = mat3(a_model);
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
    v_tangent = engine_worldTangent(a_model, a_tangent);
#endif
    gl_Position = u_viewProj * world;
}
)";

// Layers are built from the bottom up: paint, decals, flakes, clear coat, glow. Each decal's
// weight is mask times colour alpha, and their joint coverage is one minus the product of the
// gaps, so two weights of 0.5 give 0.75. That coverage hides flakes unless DECALS_Under is set,
// and with REF_Under decals and flakes weaken the coat instead. The coat takes its share from what
// lies below: at a reflectance of 0.05 seen head-on, 95% of the lower colour remains. QUALITY_LOW
// drops flakes and normal mapping, leaving the flake coverage at 0.
const char* const kFragment = R"(
#ifdef QUALITY_LOW
#undef FLAKES
#endif
uniform float _Metallic;
uniform float _Glossiness;
uniform float _FresnelScale;
uniform float _FresnelPaintExponent;
uniform float _FlakesMetallic;
uniform float _FlakesSmoothness;
uniform float _FlakesSize;
uniform float _FlakesQuantity;
uniform float _FlakesDistance;
uniform float _FlakesColorOverride;
uniform float _ReflectionIntensity;
uniform float _ReflectionStrength;
uniform float _ReflectionExponent;
uniform float _ReflectionBlur;
uniform float _ClearCoatSmoothness;
uniform float _ClearCoatNormalScale;
uniform float _ReflectionColorOverride;
uniform vec4 _Color;
uniform vec4 _SecondaryPaint;
uniform vec4 _EmissionColor;
uniform vec4 _ReflectionColor;
uniform vec4 _FlakesColor;
uniform vec4 _1DecalColor;
uniform vec4 _2DecalColor;
uniform vec4 _3DecalColor;
uniform vec4 _4DecalColor;
uniform vec4 _5DecalColor;
uniform sampler2D _DecalMask;
uniform sampler2D _DecalMask2;
uniform sampler2D _BumpMap;
uniform float _BumpScale;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_localPos;
flat in mat3 v_objectToWorld;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
in vec4 v_tangent;
#endif
out vec4 fragColor;

// Four random numbers per cell of space, without sines (steady on every GPU).
vec4 hash4(vec3 p) {
    vec4 q = fract(vec4(p.xyzx) * vec4(0.1031, 0.1030, 0.0973, 0.1099));
    q += dot(q, q.wzxy + 33.33);
    return fract((q.xxyz + q.yzzw) * q.zywx);
}

// A smooth random vector field (value noise), each part in -0.5..0.5.
vec3 noise3(vec3 p) {
    vec3 i = floor(p), f = fract(p);
    vec3 s = f * f * (3.0 - 2.0 * f);
    vec3 a = mix(hash4(i).xyz, hash4(i + vec3(1, 0, 0)).xyz, s.x);
    vec3 b = mix(hash4(i + vec3(0, 1, 0)).xyz, hash4(i + vec3(1, 1, 0)).xyz, s.x);
    vec3 c = mix(hash4(i + vec3(0, 0, 1)).xyz, hash4(i + vec3(1, 0, 1)).xyz, s.x);
    vec3 d = mix(hash4(i + vec3(0, 1, 1)).xyz, hash4(i + vec3(1, 1, 1)).xyz, s.x);
    return mix(mix(a, b, s.y), mix(c, d, s.y), s.z) - 0.5;
}

float flag(float value) { return abs(value - 1.0) < 0.001 ? 1.0 : 0.0; }

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#if defined(NORMALMAP) && !defined(QUALITY_LOW)
    n = engine_normalMap(texture(_BumpMap, v_uv).xyz, _BumpScale, n, v_tangent);
#endif
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float nDotV = max(dot(n, v), 0.0);
    float shadow = engine_shadow(v_worldPos, n);

    // Paint: base to secondary colour towards the edges.
    float edge = clamp(_FresnelScale * pow(1.0 - nDotV, max(_FresnelPaintExponent, 0.01)), 0.0, 1.0);
    vec3 paint = mix(engine_toLinear(_Color.rgb), engine_toLinear(_SecondaryPaint.rgb), edge);

    float decals = 0.0;
#ifdef DECALS
    vec4 mask = texture(_DecalMask, v_uv);
    float mask5 = texture(_DecalMask2, v_uv).r;
    vec4 weights = mask * vec4(_1DecalColor.a, _2DecalColor.a, _3DecalColor.a, _4DecalColor.a);
    float weight5 = mask5 * _5DecalColor.a;
    paint = mix(paint, engine_toLinear(_1DecalColor.rgb), weights.x);
    paint = mix(paint, engine_toLinear(_2DecalColor.rgb), weights.y);
    paint = mix(paint, engine_toLinear(_3DecalColor.rgb), weights.z);
    paint = mix(paint, engine_toLinear(_4DecalColor.rgb), weights.w);
    paint = mix(paint, engine_toLinear(_5DecalColor.rgb), weight5);
    decals = 1.0 - (1.0 - weights.x) * (1.0 - weights.y) * (1.0 - weights.z) * (1.0 - weights.w) * (1.0 - weight5);
#endif
    vec3 color = engine_surfaceLevel(paint, clamp(_Metallic, 0.0, 1.0), 1.0 - clamp(_Glossiness, 0.0, 1.0), u_skyLod, 1.0,
                                     n, v, shadow);

    float flakes = 0.0;
#ifdef FLAKES
    vec3 q = v_localPos / max(_FlakesDistance, 1e-4);
    vec3 cell = floor(q);
    vec4 h = hash4(cell);
    float size = clamp(_FlakesSize, 0.05, 1.0);
    vec3 centre = cell + 0.5 + (h.xyz - 0.5) * (1.0 - size);
    float footprint = length(fwidth(q));
    float soft = max(footprint, 0.02);
    float disc = 1.0 - smoothstep(0.5 * size - soft, 0.5 * size + soft, length(q - centre));
    float flake = disc * step(h.w, clamp(_FlakesQuantity, 0.0, 1.0));
    // Flakes finer than a pixel blend into the share of the surface they cover.
    float far = smoothstep(0.6, 1.6, footprint);
    float share = clamp(_FlakesQuantity, 0.0, 1.0) * min(size * size * 2.0, 1.0);
    flakes = mix(flake, share, far);
#ifdef DECALS
#ifndef DECALS_Under
    flakes *= 1.0 - decals;
#endif
#endif
    vec3 tilt = normalize(v_objectToWorld * (hash4(cell + 17.0).xyz - 0.5));
    vec3 flakeNormal = normalize(n + tilt * (0.7 * (1.0 - far)));
    if (dot(flakeNormal, v) < 0.05) flakeNormal = n;
    vec3 flakeColor = flag(_FlakesColorOverride) > 0.5 ? engine_toLinear(_FlakesColor.rgb) : mix(paint, vec3(0.85), 0.45);
    vec3 flakeLight = engine_surface(flakeColor, clamp(_FlakesMetallic, 0.0, 1.0), 1.0 - clamp(_FlakesSmoothness, 0.0, 1.0),
                                     1.0, flakeNormal, v, shadow);
    color = mix(color, flakeLight, flakes);
#endif

#ifdef REF
    // The clear coat: a thin lacquer on top, with a faint orange-peel ripple.
    vec3 ripple = v_objectToWorld * noise3(v_localPos * 60.0);
    vec3 coatNormal = normalize(n + ripple * (clamp(_ClearCoatNormalScale, 0.0, 1.0) * 0.6));
    float coatFacing = max(dot(coatNormal, v), 1e-4);
    float strength = clamp(_ReflectionStrength, 0.0, 1.0);
    float fresnel = strength + (1.0 - strength) * pow(1.0 - coatFacing, max(_ReflectionExponent, 0.01));
    float coatRoughness = 1.0 - clamp(_ClearCoatSmoothness, 0.0, 1.0);
    float skyRoughness = mix(coatRoughness, 1.0, clamp(_ReflectionBlur, 0.0, 1.0));
    vec3 reflection = engine_skySpecular(reflect(-v, coatNormal), skyRoughness) +
                      engine_sunSpecular(vec3(1.0), max(coatRoughness, 0.02), coatNormal, v) * u_sunColor * shadow;
    if (flag(_ReflectionColorOverride) > 0.5) reflection *= engine_toLinear(_ReflectionColor.rgb);
    float coat = fresnel;
#ifdef REF_Under
    coat *= 1.0 - max(decals, flakes);
#endif
    color = color * (1.0 - coat) + reflection * (coat * max(_ReflectionIntensity, 0.0));
#endif

    color += engine_toLinear(_EmissionColor.rgb) * _EmissionColor.a * 2.0;
    fragColor = engine_finish(color, 1.0, v_worldPos);
}
)";

}  // namespace

std::span<const CarPaintProperty> carPaintProperties() { return table(); }

// Compares the whole name, case included, and returns null for an unknown one. _BumpScale and the
// textures are not in the table, so they are not found here either, although the shader has them.
const CarPaintProperty* findCarPaintProperty(std::string_view name) {
    for (const auto& p : table())
        if (p.name == name) return &p;
    return nullptr;
}

// Leaves out NORMALMAP, which carPaintShaderSource() adds separately.
std::span<const std::string_view> carPaintKeywords() { return kKeywords; }

// Only switches layers on: keywords the material already has, such as DECALS, are left alone.
void enableDefaultCarPaintLayers(Material& material) {
    material.enableKeyword("REF");
    material.enableKeyword("FLAKES");
}

// Each call draws a new pair of default masks, pixel by pixel, so the result is worth keeping
// rather than asking for again.
ShaderSource carPaintShaderSource() {
    ShaderSource s;
    s.name = kCarPaintShader;
    s.vertex = kVertex;
    s.fragment = kFragment;
    for (auto k : kKeywords) s.keywords.emplace_back(k);
    s.keywords.emplace_back("NORMALMAP");
    for (const auto& p : table()) {
        // Flags travel as floats too; the shader counts one as set only within 0.001 of 1, so a
        // value of 0.5 means off.
        if (p.kind == Kind::Color) s.colors.emplace(std::string(p.name), p.defaultColor);
        else s.floats.emplace(std::string(p.name), p.defaultValue);
    }
    s.floats.emplace("_BumpScale", 1.0f);
    s.textures = {"_DecalMask", "_DecalMask2", "_BumpMap"};
    // All three textures hold weights or directions rather than colours, so all are listed as
    // data. The copy has to come after the list above is filled.
    s.dataTextures = s.textures;
    auto [first, second] = defaultDecalMasks();
    // With these defaults, turning on DECALS shows the stripes and roundels even on a material
    // that sets no mask of its own.
    s.textureDefaults.emplace("_DecalMask", first);
    s.textureDefaults.emplace("_DecalMask2", second);
    s.textureDefaults.emplace("_BumpMap", flatNormalTexture());
    return s;
}

}  // namespace engine
