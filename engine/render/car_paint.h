// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The car-paint shader ("CarPaint") and the one table of its properties: every float, flag and
// colour with its default and range, and its keywords. The shader, the model loader and the paint
// editor all read this table; nothing else repeats the values.
//
// The layers, bottom to top:
//   paint     "_Color" turning to "_SecondaryPaint" towards grazing angles ("_FresnelScale",
//             "_FresnelPaintExponent"), metal and gloss from "_Metallic" / "_Glossiness";
//   decals    "DECALS": "_1DecalColor"…"_5DecalColor" painted where the decal masks say
//             ("_DecalMask" red, green, blue, alpha for decals 1–4, "_DecalMask2" red for decal 5;
//             a colour's alpha is its opacity); over the flakes, or under them with "DECALS_Under";
//   flakes    "FLAKES": sparkling metal flakes scattered in the surface's own space (they stay put
//             as the car moves): "_FlakesQuantity" of the cells "_FlakesDistance" apart hold one of
//             "_FlakesSize" (share of its cell), with their own "_FlakesMetallic",
//             "_FlakesSmoothness" and, with "_FlakesColorOverride" at 1, "_FlakesColor";
//   clear coat "REF": a lacquer with its own "_ClearCoatSmoothness" and orange-peel bump
//             ("_ClearCoatNormalScale") reflecting the sky and the sun: "_ReflectionIntensity"
//             scales it, "_ReflectionStrength" is its reflectance head-on, "_ReflectionExponent"
//             how fast it rises to full at grazing angles, "_ReflectionBlur" blurs the sky in it,
//             and with "_ReflectionColorOverride" at 1 "_ReflectionColor" tints it. Over the decals
//             and flakes, or under them with "REF_Under";
//   glow      "_EmissionColor" (its alpha is the strength), always added.
// Flags are floats: on exactly when 1. On the Low quality preset the flakes are left out.
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {

inline constexpr const char* kCarPaintShader = "CarPaint";

struct CarPaintProperty {
    enum class Kind { Float, Flag, Color };
    std::string_view name;
    Kind kind;
    float defaultValue = 0;   // floats and flags
    float min = 0, max = 1;   // floats; flags are 0 or 1
    glm::vec4 defaultColor{0};  // colours, sRGB; alpha as the table says
    std::string_view meaning;
};

// Every property the car-paint shader reads, in the order the editor lists them.
std::span<const CarPaintProperty> carPaintProperties();
const CarPaintProperty* findCarPaintProperty(std::string_view name);

// "FLAKES", "DECALS", "REF", "DECALS_Under", "REF_Under".
std::span<const std::string_view> carPaintKeywords();

// The layers a new car paint starts with: the clear coat and the flakes on, decals off.
void enableDefaultCarPaintLayers(Material& material);

// The shader as the library holds it (registered as "CarPaint" with the built-in shaders).
ShaderSource carPaintShaderSource();

}  // namespace engine
