#include "engine/render/material.h"

#include <mutex>
#include <unordered_map>

#include "engine/platform/console.h"
#include "engine/render/shader_prelude.h"

namespace engine {

namespace shader_prelude {

const char* const kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;

uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float u_time;

// Normals through a model matrix of rotation and (possibly uneven) scale.
vec3 engine_worldNormal(mat4 model, vec3 n) {
    mat3 m = mat3(model);
    vec3 inverseScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return normalize(m * (n * inverseScale2));
}
)";

const char* const kFragment = R"(
uniform vec3 u_cameraPos;
uniform float u_time;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec3 u_fogRange;
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowParams;

vec3 engine_toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 engine_toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// A gentle filmic curve: keeps the bright, saturated look and rolls off highlights.
vec3 engine_tonemap(vec3 c) {
    c *= 1.05;
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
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

// Sky light from above, bounce light from the ground.
vec3 engine_ambient(vec3 n) {
    return mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
}

vec3 engine_fog(vec3 color, vec3 worldPos) {
    if (u_fogRange.z < 0.5) return color;
    float d = distance(worldPos, u_cameraPos);
    float f = clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
    return mix(color, u_fogColor, f * f * (3.0 - 2.0 * f));
}
)";

}  // namespace shader_prelude

namespace {

const char* const kStandardVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = engine_worldNormal(a_model, a_normal);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

const char* const kStandardFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Metallic;
uniform float _RimStrength;
uniform vec4 _EmissionColor;
uniform vec4 _GridColor;
uniform float _GridSize;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

void main() {
    vec4 albedo = _Color * v_color * texture(_MainTex, v_uv);
    vec3 base = engine_toLinear(albedo.rgb);
#ifdef GRID
    vec2 cell = v_worldPos.xz / max(_GridSize, 0.001);
    vec2 width = fwidth(cell) * 1.2;
    vec2 edge = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(0.0001));
    float line = 1.0 - min(min(edge.x, edge.y), 1.0);
    base = mix(base, engine_toLinear(_GridColor.rgb), line * _GridColor.a);
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_sunDirection;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float ndl = dot(n, l);
    // A slightly wrapped terminator reads softer, like painted light.
    float diffuse = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
    float shadow = engine_shadow(v_worldPos, n);
    float light = diffuse * min(shadow, smoothstep(-0.2, 0.15, ndl));

    vec3 h = normalize(l + v);
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float power = exp2(2.0 + 9.0 * gloss);
    float specular = pow(max(dot(n, h), 0.0), power) * (power + 2.0) / 8.0 * gloss * 0.25;
    vec3 specColor = mix(vec3(0.04), base, clamp(_Metallic, 0.0, 1.0));
    vec3 diffuseColor = base * (1.0 - clamp(_Metallic, 0.0, 1.0) * 0.8);

    float facing = 1.0 - max(dot(n, v), 0.0);
    vec3 rim = u_ambientSky * pow(facing, 4.0) * _RimStrength;

    vec3 color = diffuseColor * (engine_ambient(n) + u_sunColor * light) + specColor * u_sunColor * specular * shadow + rim;
#ifdef EMISSION
    color += engine_toLinear(_EmissionColor.rgb) * _EmissionColor.a * 2.0;
#endif
    color = engine_fog(color, v_worldPos);
    fragColor = vec4(engine_toSrgb(engine_tonemap(color)), albedo.a);
}
)";

const char* const kUnlitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

void main() {
    vec4 c = _Color * v_color * texture(_MainTex, v_uv);
#ifdef FOG
    c.rgb = engine_toSrgb(engine_fog(engine_toLinear(c.rgb), v_worldPos));
#endif
    fragColor = c;
}
)";

struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const ShaderSource>> shaders;

    Library() {
        ShaderSource standard;
        standard.name = "Standard";
        standard.vertex = kStandardVertex;
        standard.fragment = kStandardFragment;
        standard.keywords = {"EMISSION", "GRID"};
        standard.floats = {{"_Glossiness", 0.35f}, {"_Metallic", 0.0f}, {"_RimStrength", 0.35f}, {"_GridSize", 1.0f}};
        standard.colors = {{"_Color", glm::vec4(1)},
                           {"_MainTex_ST", glm::vec4(1, 1, 0, 0)},
                           {"_EmissionColor", glm::vec4(0, 0, 0, 1)},
                           {"_GridColor", glm::vec4(1, 1, 1, 0.5f)}};
        standard.textures = {"_MainTex"};
        shaders.emplace(standard.name, std::make_shared<const ShaderSource>(standard));

        ShaderSource unlit;
        unlit.name = "Unlit";
        unlit.vertex = kStandardVertex;
        unlit.fragment = kUnlitFragment;
        unlit.keywords = {"FOG"};
        unlit.colors = {{"_Color", glm::vec4(1)}, {"_MainTex_ST", glm::vec4(1, 1, 0, 0)}};
        unlit.textures = {"_MainTex"};
        shaders.emplace(unlit.name, std::make_shared<const ShaderSource>(unlit));
    }
};

Library& library() {
    static Library instance;
    return instance;
}

}  // namespace

void ShaderLibrary::add(ShaderSource shader) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    std::string name = shader.name;
    lib.shaders[name] = std::make_shared<const ShaderSource>(std::move(shader));
}

std::shared_ptr<const ShaderSource> ShaderLibrary::find(std::string_view name) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.shaders.find(std::string(name));
    return it == lib.shaders.end() ? nullptr : it->second;
}

Material::Material(std::string_view shader) { setShader(shader); }

void Material::setShader(std::string_view shader) {
    auto found = ShaderLibrary::find(shader);
    if (!found) {
        Console::error("Material: unknown shader '" + std::string(shader) + "', drawing with Standard");
        found = ShaderLibrary::find("Standard");
    }
    shader_ = std::move(found);
    shaderName_ = shader_->name;
    renderMode = shader_->renderMode;
    adoptDefaults();
}

void Material::adoptDefaults() {
    for (const auto& [property, value] : shader_->floats) floats_.try_emplace(property, value);
    for (const auto& [property, value] : shader_->colors) colors_.try_emplace(property, value);
}

bool Material::hasProperty(std::string_view property) const {
    if (floats_.contains(property) || colors_.contains(property) || textures_.contains(property)) return true;
    for (const auto& t : shader_->textures)
        if (t == property) return true;
    return false;
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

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

void Material::setTexture(std::string_view property, TextureRef texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) textures_.emplace(std::string(property), std::move(texture));
    else it->second = std::move(texture);
}

void Material::enableKeyword(std::string_view keyword) {
    if (!keywords_.contains(keyword)) keywords_.emplace(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

std::string Material::variantKey() const {
    std::string key = shaderName_;
    // keywords_ is sorted, so the key does not depend on the order keywords were switched on.
    for (const auto& k : keywords_)
        for (const auto& known : shader_->keywords)
            if (k == known) {
                key += ' ';
                key += k;
                break;
            }
    return key;
}

}  // namespace engine
