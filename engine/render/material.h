// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Materials: a shader by name plus named properties (floats, colours, textures) and keywords.
//
// A shader's GLSL reads every property as a uniform of the same name ("_Color", "_Glossiness",
// "_MainTex"); keywords the shader lists are compiled in as #defines, and the renderer keeps one
// program per shader and set of keywords. A material copied with its copy constructor is an
// independent instance (what MeshRenderer::material() hands out).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

// How a material's surfaces meet what is behind them.
enum class RenderMode {
    Opaque,       // drawn first, front to back, casts shadows
    Transparent,  // alpha blended, back to front, after the opaque surfaces
    Additive,     // glowing, adds light (flames, sparks)
};

// Where a material's surfaces show against what is already drawn.
enum class DepthTest {
    Nearer,  // the usual: where nothing nearer stands in front
    Behind,  // only where something nearer stands in front: what is hidden, seen through it
};

// A shader as the library holds it: GLSL bodies (no #version line; the renderer prepends the one
// the context needs) and the properties and keywords it understands, with their defaults.
struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<std::string> keywords;  // the keywords that select a program variant
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::vector<std::string> textures;  // sampler properties; unset ones read plain white
    // Samplers whose texels are data (normals, metal and roughness, masks) rather than colours;
    // every other sampler's picture is sRGB and reads back in linear light.
    std::vector<std::string> dataTextures;
    // Pictures a new material starts with, for samplers where plain white would be wrong.
    std::map<std::string, TextureRef, std::less<>> textureDefaults;
    RenderMode renderMode = RenderMode::Opaque;

    bool isDataTexture(std::string_view sampler) const;
};

// The shaders materials can name. "Standard" (physically based: sun, sky light, fog, shadows),
// "Unlit" and "CarPaint" (see car_paint.h) are built in; the game may add its own with add().
class ShaderLibrary {
public:
    static void add(ShaderSource shader);  // replaces a shader of the same name
    // Null when no shader of that name is known.
    static std::shared_ptr<const ShaderSource> find(std::string_view name);
};

// A 1x1 normal map that bends nothing: what a normal-map sampler reads until it is given one.
TextureRef flatNormalTexture();

class Material {
public:
    // A material of the named shader with the shader's default properties. An unknown name logs a
    // console error and draws with "Standard".
    explicit Material(std::string_view shader = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    const std::string& shaderName() const { return shaderName_; }
    const ShaderSource& shader() const { return *shader_; }
    // Switches shader; properties the new shader adds get its defaults, the others are kept.
    void setShader(std::string_view shader);

    bool hasProperty(std::string_view property) const;
    float getFloat(std::string_view property) const;  // 0 when not set
    void setFloat(std::string_view property, float value);
    glm::vec4 getColor(std::string_view property) const;  // transparent black when not set
    void setColor(std::string_view property, const glm::vec4& value);
    TextureRef getTexture(std::string_view property) const;
    void setTexture(std::string_view property, TextureRef texture);
    // The main colour and picture ("_Color", "_MainTex").
    glm::vec4 color() const { return getColor("_Color"); }
    void setColor(const glm::vec4& value) { setColor("_Color", value); }
    TextureRef mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(TextureRef texture) { setTexture("_MainTex", std::move(texture)); }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    void setKeyword(std::string_view keyword, bool on) { on ? enableKeyword(keyword) : disableKeyword(keyword); }
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }
    // The shader name and the enabled keywords the shader compiles with, sorted: materials with
    // equal keys draw with the same program.
    std::string variantKey() const;

    RenderMode renderMode = RenderMode::Opaque;
    DepthTest depthTest = DepthTest::Nearer;  // Behind suits transparent materials (they leave no depth)
    // Both faces of every triangle are drawn (and lit from the side the camera sees).
    bool doubleSided = false;

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, TextureRef, std::less<>>& textures() const { return textures_; }

private:
    void adoptDefaults();

    std::string shaderName_;
    std::shared_ptr<const ShaderSource> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, TextureRef, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
