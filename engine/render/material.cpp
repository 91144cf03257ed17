// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/material.h"

#include <mutex>
#include <unordered_map>

#include "engine/platform/console.h"
#include "engine/render/car_paint.h"
#include "engine/render/shader_prelude.h"

namespace engine {

namespace {

// Keeps one table of shaders by name for the whole program and gives materials their properties
// from it. A material takes a shared pointer to its shader, copies the defaults into its own maps
// and from then on works on those maps without the lock. Replacing a table entry leaves materials
// that hold the old source as they are until they set their shader again. The built-in shaders go
// in when the table is first used and nothing removes entries, so the fallback to "Standard" finds
// one.
struct Library {
    // Guards the map only; the sources are const and shared, so they are read after unlocking.
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const ShaderSource>> shaders;

    // Runs inside the initialisation of library()'s static, which lets one thread in, so it needs
    // no lock. Nothing called from here may come back to library().
    Library() {
        ShaderSource standard;
        standard.name = "Standard";
        standard.vertex = library_shaders::kStandardVertex;
        standard.fragment = library_shaders::kStandardFragment;
        standard.keywords = {"EMISSION", "GRID", "METALLICROUGHNESSMAP", "NORMALMAP", "OCCLUSIONMAP",
                             "EMISSIONMAP", "ALPHATEST", "UV2"};
        standard.floats = {{"_Glossiness", 0.35f}, {"_Metallic", 0.0f}, {"_RimStrength", 0.35f}, {"_GridSize", 1.0f},
                           {"_BumpScale", 1.0f}, {"_OcclusionStrength", 1.0f}, {"_Cutoff", 0.5f}};
        // The emission colour is black, so switching EMISSION on adds no light until a colour is
        // set.
        standard.colors = {{"_Color", glm::vec4(1)},
                           {"_MainTex_ST", glm::vec4(1, 1, 0, 0)},
                           {"_EmissionColor", glm::vec4(0, 0, 0, 1)},
                           {"_GridColor", glm::vec4(1, 1, 1, 0.5f)}};
        standard.textures = {"_MainTex", "_MetallicGlossMap", "_BumpMap", "_OcclusionMap", "_EmissionMap"};
        // Decoded as sRGB, a normal map's 128 would read about 0.22 instead of 0.5 and tilt flat
        // surfaces.
        standard.dataTextures = {"_MetallicGlossMap", "_BumpMap", "_OcclusionMap"};
        standard.textureDefaults = {{"_BumpMap", flatNormalTexture()}};
        shaders.emplace(standard.name, std::make_shared<const ShaderSource>(standard));

        ShaderSource unlit;
        unlit.name = "Unlit";
        unlit.vertex = library_shaders::kUnlitVertex;
        unlit.fragment = library_shaders::kUnlitFragment;
        unlit.keywords = {"FOG"};
        unlit.colors = {{"_Color", glm::vec4(1)}, {"_MainTex_ST", glm::vec4(1, 1, 0, 0)}};
        unlit.textures = {"_MainTex"};
        shaders.emplace(unlit.name, std::make_shared<const ShaderSource>(unlit));

        ShaderSource paint = carPaintShaderSource();
        // Copied first, because the order of emplace's arguments is unspecified and the move may
        // empty paint.name.
        std::string name = paint.name;
        shaders.emplace(name, std::make_shared<const ShaderSource>(std::move(paint)));
    }
};

}  // namespace

// Built on the first call; all callers share this one texture.
TextureRef flatNormalTexture() {
    static const TextureRef texture = [] {
        auto t = std::make_shared<Texture>();
        t->name = "flat normal";
        t->width = t->height = 1;
        // The shader unpacks texel * 2 - 1: 128 gives about 0.004, as near to 0 as a byte gets,
        // and 255 gives 1, straight along the normal.
        t->pixels = {128, 128, 255, 255};
        return t;
    }();
    return texture;
}

namespace {

// A local static is built on first use, so even a material made during static initialisation finds
// the table filled.
Library& library() {
    static Library instance;
    return instance;
}

}  // namespace

void ShaderLibrary::add(ShaderSource shader) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    // The assignment below evaluates its right side first, which moves the name away, so the key
    // needs its own copy.
    std::string name = shader.name;
    lib.shaders[name] = std::make_shared<const ShaderSource>(std::move(shader));
}

// The caller shares ownership, so the source outlives a later add() of the same name.
std::shared_ptr<const ShaderSource> ShaderLibrary::find(std::string_view name) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.shaders.find(std::string(name));
    return it == lib.shaders.end() ? nullptr : it->second;
}

Material::Material(std::string_view shader) { setShader(shader); }

// Leaves shader_ non-null whatever the name, which shader() and variantKey() rely on when they
// dereference it.
void Material::setShader(std::string_view shader) {
    auto found = ShaderLibrary::find(shader);
    if (!found) {
        Console::error("Material: unknown shader '" + std::string(shader) + "', drawing with Standard");
        found = ShaderLibrary::find("Standard");
    }
    shader_ = std::move(found);
    // Taken from the source found, so after the fallback this is "Standard" and not the name asked
    // for.
    shaderName_ = shader_->name;
    // Overwrites the caller's choice: set renderMode after the shader, not before.
    renderMode = shader_->renderMode;
    adoptDefaults();
}

// try_emplace leaves existing entries alone: a _Glossiness of 0.9 survives a switch to a shader
// whose default is 0.35. Values the new shader does not know stay too.
void Material::adoptDefaults() {
    for (const auto& [property, value] : shader_->floats) floats_.try_emplace(property, value);
    for (const auto& [property, value] : shader_->colors) colors_.try_emplace(property, value);
    for (const auto& [property, value] : shader_->textureDefaults) textures_.try_emplace(property, value);
}

bool ShaderSource::isDataTexture(std::string_view sampler) const {
    for (const auto& t : dataTextures)
        if (t == sampler) return true;
    return false;
}

bool Material::hasProperty(std::string_view property) const {
    if (floats_.contains(property) || colors_.contains(property) || textures_.contains(property)) return true;
    // A sampler without a default picture is not in textures_ until set, so the shader's own list
    // is asked as well.
    for (const auto& t : shader_->textures)
        if (t == property) return true;
    return false;
}

// An unset property and one set to 0 look alike here; hasProperty tells them apart.
float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

// The maps compare string views directly, so only a new name costs a string.
void Material::setFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) floats_.emplace(std::string(property), value);
    else it->second = value;
}

glm::vec4 Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(0) : it->second;
}

void Material::setColor(std::string_view property, const glm::vec4& value) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), value);
    else it->second = value;
}

TextureRef Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// A null texture is stored, not erased, so adoptDefaults() will not bring the default picture
// back.
void Material::setTexture(std::string_view property, TextureRef texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) textures_.emplace(std::string(property), std::move(texture));
    else it->second = std::move(texture);
}

// Keywords the shader does not list are kept too; variantKey() leaves them out, and they count
// once a shader that lists them is set.
void Material::enableKeyword(std::string_view keyword) {
    if (!keywords_.contains(keyword)) keywords_.emplace(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

// With NORMALMAP, EMISSION and an unlisted FOO enabled, Standard gives "Standard EMISSION
// NORMALMAP".
std::string Material::variantKey() const {
    std::string key = shaderName_;
    // keywords_ is sorted, so the key does not depend on the order keywords were switched on.
    for (const auto& k : keywords_)
        for (const auto& known : shader_->keywords)
            if (k == known) {
                key += ' ';
                key += k;
                // Stops at the first match, so a keyword the shader lists twice enters the key
                // once.
                break;
            }
    return key;
}

}  // namespace engine
