// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/gtc/type_ptr.hpp>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_util.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_effects.h"
#include "engine/render/shader_prelude.h"
#include "engine/render/sky_light.h"

namespace engine {
namespace {

using gl::Builtin;

// The pixels a 720-line frame's sizes (blur radius) are given in.
constexpr float kReferenceHeight = 720;
// Sunlight at intensity 1 against the ambient light, in linear units.
constexpr float kSunScale = 1.5f;

// Raises a display colour to the power 2.2 to get light that can be added and scaled: 0.5 becomes
// about 0.22, while 0 and 1 stay put. Negative channels are cut to 0 first, because a fractional
// power of a negative number is undefined. The alpha is dropped.
glm::vec3 toLinear(const glm::vec4& c) { return glm::pow(glm::max(glm::vec3(c), glm::vec3(0)), glm::vec3(2.2f)); }

// The points where dot(n, p) + d is zero. With n of unit length, that sum is the signed distance
// of p in world units, positive on the side n points to.
struct Plane {
    glm::vec3 n;
    float d;
};

// The six planes of a view-projection's frustum, pointing inwards.
std::array<Plane, 6> frustumPlanes(const glm::mat4& m) {
    // GLM stores matrices by column, so the transpose makes t[0] to t[3] the rows of m. A point is
    // inside the clip volume when -w <= x <= w, and likewise for y and z. Each of these six
    // conditions is a sum or difference of the fourth row and another, for example x >= -w gives
    // t[3] + t[0].
    const glm::mat4 t = glm::transpose(m);
    const glm::vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::array<Plane, 6> planes{};
    for (int i = 0; i < 6; ++i) {
        // Dividing all four numbers by the normal's length makes d a distance in world units.
        // Without it the comparison with a radius in sphereVisible would be off by that length.
        const float length = glm::length(glm::vec3(rows[i]));
        planes[i] = {glm::vec3(rows[i]) / length, rows[i].w / length};
    }
    return planes;
}

// A sphere is rejected once it lies wholly behind one plane: at distance -3, radius 2 is out and
// radius 4 stays in. The test errs towards keeping, since a sphere near a frustum corner can pass
// every plane and still be out of sight. That costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Plane, 6>& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(p.n, centre) + p.d < -radius) return false;
    return true;
}

// The light, fog and shadow values shared by all cameras of one frame. frameLights fills the sun
// and fog, and renderShadows adds the shadow part if it runs. The defaults describe a scene
// without a sun: black sunlight, and shadowParams.w at 0, which stands for shadows off.
struct FrameLights {
    glm::vec3 sunDirection{0, -1, 0};
    glm::vec3 sunColor{0};
    glm::vec3 fogColor{1};
    // Start distance, end distance, and 1 or 0 for fog on or off.
    glm::vec3 fogRange{0, 1, 0};
    bool shadows = false;
    glm::mat4 shadowMatrix{1};
    // The strength from 0 to 1, the size of one shadow-map texel in texture coordinates, an offset
    // in world units, and 1 when there is a shadow map to read.
    glm::vec4 shadowParams{0};
};

}  // namespace

// Holds the GL objects and the per-frame working state. One call of render runs the stages in a
// fixed order: targets, sky light, shadow map, cameras, screen effects, interface, copy to the
// window. The items, batches and instances lists are shared by the shadow pass and every camera,
// and each pass refills them, so nothing in them outlives the pass that built it.
struct GlRenderer::Impl {
    // The GL copy of one mesh. The weak pointer lets the mesh die while its entry still exists,
    // and version tells whether the uploaded data is still that of the mesh.
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        uint32_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> texture;
        uint32_t version = 0;
        GLuint id = 0;
        bool repeat = false;
        GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;  // as makeTexture leaves it
    };
    // One renderer as a camera sees it this frame.
    struct DrawItem {
        // The material, program and mesh are plain pointers, good for the pass that collected
        // them. Program and mesh entries keep their addresses when their maps grow, because
        // unordered_map never moves its elements and the programs sit behind unique_ptr.
        Material* material;
        gl::Program* program;
        MeshEntry* mesh;
        glm::mat4 model;
        float distance;  // eye to the bounds' centre: see-through surfaces are drawn back to front by it
        float nearest;   // eye to the nearest point of the world-space bounds (0 inside them)
        bool receiveShadows;
        float groupNearest = 0, groupDistance = 0;  // of the first (nearest) item of its batch
    };
    // A run of neighbouring items with the same program, material, mesh and shadow setting, drawn
    // with one instanced call. Its first item stands for all of them when state is set.
    struct Batch {
        size_t first, count;  // into the frame's items
        size_t instanceOffset;
    };
    // The vertex attribute pointers set in init follow this layout, so a change here needs the
    // same change there.
    struct ParticleVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    SdlWindow& window;
    std::string versionLine;
    gl::ProgramCache programCache;
    bool initialized = false;
    std::unordered_map<std::string, std::unique_ptr<gl::Program>> materialPrograms;  // null: failed to build
    gl::Program depthProgram, skyProgram, particleProgram, uiProgram, copyProgram, blurProgram, compositeProgram;
    gl::Program fxaaProgram;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    // Pictures as plain RGBA ([0]) and as sRGB colours that read back in linear light ([1]).
    std::unordered_map<const Texture*, TextureEntry> textures[2];
    // The sky light: the sky prefiltered for roughness into a cube map (one mip level per step, in
    // half floats), the split-sum table, the diffuse harmonics, and the sky they show.
    static constexpr int kEnvironmentSize = 32;
    static constexpr int kEnvironmentLevels = 6;  // 32 … 1 texels; level k is roughness (k / 5)²
    static constexpr int kPrefilterSamples = 48;
    GLuint environmentMap = 0, brdfLut = 0;
    bool environmentReady = false;
    SkyDescription environmentSky;
    SkyHarmonics harmonics{};
    int environmentBakes = 0;
    GLuint instanceBuffer = 0, emptyVao = 0, whiteTexture = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleQuadCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    gl::Target shadowTarget, msaaTarget, sceneTarget, halfA, halfB, postTarget, aaTarget;
    // Points at whichever target member holds the newest complete picture. It moves along as
    // render adds stages, and after the frame it still names the picture that readFrame copies.
    const gl::Target* finalTarget = nullptr;
    gl::Target outputTarget;    // the window-size frame under the interface when the 3D frame is scaled
    float particleShare = 1;
    bool simpleMaterials = false;
    GLint mipFilter = GL_LINEAR_MIPMAP_LINEAR;  // pictures' filter between mipmap levels
    int shadowSize = 0;
    int maxSamples = 0;
    MaterialRef defaultMaterial = std::make_shared<Material>();
    // frameStats is counted up while a frame is drawn. It is copied to lastStats at the very end,
    // so readers outside see the totals of a finished frame and not a half-counted one.
    RenderStats frameStats, lastStats;
    bool overlay = false;
    UiDrawList overlayList;
    bool hasFrame = false;
    long frameNumber = 0;
    float renderMilliseconds = 0;
    std::vector<DrawItem> items;
    std::vector<Batch> batches;
    std::vector<glm::mat4> instances;
    std::vector<ParticleVertex> particleVertices;

    explicit Impl(SdlWindow& w) : window(w), versionLine(w.glslVersionLine()) {}

    // These deletes are GL calls, so the context that made the objects must still be current when
    // the renderer is destroyed.
    ~Impl() {
        for (auto& [_, m] : meshes) releaseMesh(m);
        for (auto& cache : textures)
            for (auto& [_, t] : cache) glDeleteTextures(1, &t.id);
        const GLuint sky[] = {environmentMap, brdfLut};
        glDeleteTextures(2, sky);
        const GLuint buffers[] = {instanceBuffer, particleVbo, particleIbo, uiVbo, uiIbo};
        glDeleteBuffers(5, buffers);
        const GLuint arrays[] = {emptyVao, particleVao, uiVao};
        glDeleteVertexArrays(3, arrays);
        glDeleteTextures(1, &whiteTexture);
    }

    // ---- set-up -------------------------------------------------------------------------------

    void buildBuiltin(gl::Program& p, const char* name, const std::string& vs, const std::string& fs) {
        // A failed build is reported but does not stop start-up, and the remaining programs are
        // still built.
        std::string error;
        if (!gl::buildProgram(p, versionLine, vs, fs, error, &programCache))
            Console::error(std::string("Renderer: built-in program '") + name + "' failed: " + error);
    }

    // Set up on the first frame, when the engine (and so the data folder for the program cache) is there.
    void init() {
        initialized = true;
        // The cache has to be open before the first buildBuiltin below, or the built-in programs
        // could not be loaded from it or stored in it. Without an engine or a data folder the
        // programs are built with the cache left unopened.
        if (Engine::exists() && !Engine::current().dataFolder().empty())
            programCache.open(Engine::current().dataFolder() / "shader-cache");
        buildBuiltin(depthProgram, "depth", std::string(shader_prelude::kVertex) + gl::shaders::kDepthVertex,
                     gl::shaders::kDepthFragment);
        buildBuiltin(skyProgram, "sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment);
        buildBuiltin(particleProgram, "particles", gl::shaders::kParticleVertex, gl::shaders::kParticleFragment);
        buildBuiltin(uiProgram, "interface", gl::shaders::kUiVertex, gl::shaders::kUiFragment);
        buildBuiltin(copyProgram, "copy", gl::shaders::kFullscreenVertex, gl::shaders::kCopyFragment);
        buildBuiltin(blurProgram, "blur", gl::shaders::kFullscreenVertex, gl::shaders::kBlurFragment);
        buildBuiltin(compositeProgram, "composite", gl::shaders::kFullscreenVertex, gl::shaders::kCompositeFragment);
        buildBuiltin(fxaaProgram, "fxaa", gl::shaders::kFullscreenVertex, gl::shaders::kFxaaFragment);
        // Sampler uniforms belong to the program and keep their values, so setting them once here
        // is enough. glUniform acts on the program in use, hence the glUseProgram before each.
        for (gl::Program* p : {&uiProgram, &copyProgram, &blurProgram, &fxaaProgram}) {
            glUseProgram(p->id);
            glUniform1i(p->location(p == &uiProgram ? "u_texture" : "u_source"), 0);
        }
        glUseProgram(compositeProgram.id);
        glUniform1i(compositeProgram.location("u_scene"), 0);
        glUniform1i(compositeProgram.location("u_blurred"), 1);
        glUniform1i(compositeProgram.location("u_depth"), 2);

        // This buffer must exist before the first meshEntry call, which binds it while setting up
        // a mesh's vertex array.
        glGenBuffers(1, &instanceBuffer);
        // Core GL needs a vertex array bound for any draw, even for drawFullscreen, which feeds no
        // vertex data.
        glGenVertexArrays(1, &emptyVao);
        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture = gl::makeTexture(1, 1, white, true, false);

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glGenBuffers(1, &particleIbo);
        // The vertex array records the element buffer bound while it is bound, together with the
        // attribute pointers. That is why both buffers are bound after it, and why a later draw
        // needs little more than binding the array again.
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);

        // ensureTargets caps the preset's sample count with this, since asking for more samples
        // than the driver offers makes the multisampled storage fail.
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Meshes without tangents or a second UV set read these.
        glVertexAttrib4f(8, 0, 0, 0, 0);
        glVertexAttrib4f(9, 0, 0, 0, 0);
        initSkyLight();
    }

    // ---- the sky light --------------------------------------------------------------------------

    void initSkyLight() {
        glGenTextures(1, &environmentMap);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environmentMap);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
        // Names the last level that updateSkyLight fills. With sizes 32, 16, 8, 4, 2 and 1 this is
        // level 5, and the mipmapped filter above needs every level up to it to be present.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, kEnvironmentLevels - 1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        if (!window.glES()) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);  // always on in GLES 3

        constexpr int kTable = 32;
        const auto table = brdfTable(kTable, 64);
        std::vector<uint8_t> rgba(table.size() * 4);
        // Packs the two numbers of each table entry into red and green as 8-bit fractions, so 0.5
        // is stored as 128. Blue stays 0 from the vector's initial fill. The entries must lie
        // between 0 and 1 to fit a byte.
        for (size_t i = 0; i < table.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(std::lround(table[i].x * 255));
            rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(table[i].y * 255));
            rgba[i * 4 + 3] = 255;
        }
        // The table is made without repeating, so a lookup at one edge does not blend with the
        // values at the opposite edge.
        brdfLut = gl::makeTexture(kTable, kTable, rgba.data(), false, false);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The sky prefiltered into the environment map, when it differs from the one the map holds (a
    // new scene, a new sky, the sun moved).
    void updateSkyLight(const SkyDescription& sky) {
        // The prefiltering below runs on the CPU over every texel of the cube map, so an unchanged
        // sky leaves here at once. environmentReady covers the first call, when environmentSky
        // holds only its default and might equal the new sky by chance.
        if (environmentReady && sky == environmentSky) return;
        environmentSky = sky;
        environmentReady = true;
        ++environmentBakes;
        ++frameStats.skyLightBakes;
        // The diffuse harmonics and the cube map come from the same sky and are renewed together;
        // setFrameUniforms sends the harmonics with every program. This must therefore run before
        // any camera draws.
        harmonics = skyHarmonics(sky);
        const SkyCube cube = prefilteredSky(sky, kEnvironmentSize, kEnvironmentLevels, kPrefilterSamples);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environmentMap);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::vector<uint16_t> half;
        for (int level = 0; level < kEnvironmentLevels; ++level) {
            const int side = std::max(1, kEnvironmentSize >> level);
            // A level keeps its six faces one after another. At level 2 the side is 8, so a face
            // has 64 texels and face 3 starts at index 192.
            const auto& texels = cube.levels[static_cast<size_t>(level)];
            for (int face = 0; face < 6; ++face) {
                half.clear();
                for (int i = 0; i < side * side; ++i) {
                    const glm::vec3& c = texels[static_cast<size_t>(face * side * side + i)];
                    half.insert(half.end(), {glm::packHalf1x16(c.r), glm::packHalf1x16(c.g), glm::packHalf1x16(c.b),
                                             glm::packHalf1x16(1.0f)});
                }
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, GL_RGBA16F, side, side, 0, GL_RGBA,
                             GL_HALF_FLOAT, half.data());
            }
        }
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }

    void bindSkyLight() {
        glActiveTexture(GL_TEXTURE0 + gl::kEnvUnit);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environmentMap);
        glActiveTexture(GL_TEXTURE0 + gl::kBrdfUnit);
        glBindTexture(GL_TEXTURE_2D, brdfLut);
        glActiveTexture(GL_TEXTURE0);
    }

    // The 3D frame's targets at `size` (the window scaled by the preset), the interface's full-size
    // output when the frame is scaled, and the preset's shadow map and edge smoothing.
    void ensureTargets(glm::ivec2 size, glm::ivec2 windowSize, const QualityPreset& preset) {
        // A preset's 8 samples become 4 on a driver whose limit is 4. Zero means no multisampling,
        // and rendering then goes straight into the scene target.
        const int samples = std::min(preset.msaaSamples, maxSamples);
        // The scene, post and half-size targets share one size check, so they change together.
        // Dropping the multisampled target here makes the check further down rebuild it at the new
        // size.
        if (sceneTarget.size != size) {
            if (!sceneTarget.create(size, true, true))
                Console::error("Renderer: the frame buffer could not be created");
            postTarget.create(size, true, false);
            // The halves are at least one texel wide, because a frame 1 pixel across would
            // otherwise ask for a target of size 0.
            const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
            halfA.create(half, true, false);
            halfB.create(half, true, false);
            msaaTarget.release();
        }
        // At a resolution scale of 0.75 a 1920x1080 window gives a 1440x810 frame, and the output
        // target then holds the full 1920x1080. At scale 1 it is released, and render reads its
        // missing fbo as the sign that no stretching is needed.
        if (size != windowSize) {
            if (outputTarget.size != windowSize && !outputTarget.create(windowSize, true, false))
                Console::error("Renderer: the output frame buffer could not be created");
        } else if (outputTarget.fbo) {
            outputTarget.release();
        }
        if (samples > 0 && (msaaTarget.size != size || msaaTarget.samples != samples)) {
            // A failed create is released so that its fbo is gone, and render then falls back to
            // the plain scene target. The smoothing target below works the same way: without it
            // that pass is skipped.
            if (!msaaTarget.create(size, true, true, samples)) msaaTarget.release();
        } else if (samples == 0 && msaaTarget.fbo) {
            msaaTarget.release();
        }
        if (preset.fxaa && aaTarget.size != size) {
            if (!aaTarget.create(size, true, false)) aaTarget.release();
        } else if (!preset.fxaa && aaTarget.fbo) {
            aaTarget.release();
        }
        const int wantShadow = preset.shadowMapSize;
        if (shadowSize != wantShadow) {
            // The wanted size is recorded before the map is created, so a failure is reported once
            // and not tried again every frame. render checks the fbo before it draws shadows.
            shadowSize = wantShadow;
            if (!shadowTarget.create({shadowSize, shadowSize}, false, true, 0, true))
                Console::error("Renderer: the shadow map could not be created");
        }
    }

    // ---- resources ------------------------------------------------------------------------------

    static void releaseMesh(MeshEntry& m) {
        // GL ignores the name 0 in these calls, so an entry that was never filled may be passed
        // too. Setting the names to 0 afterwards makes meshEntry build new objects if the entry is
        // used again.
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    MeshEntry* meshEntry(const MeshRef& mesh) {
        // A null or empty mesh has nothing to draw. Callers take the null result as a sign to
        // leave the renderer out.
        if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
        auto& entry = meshes[mesh.get()];
        // The map is keyed by address, and a new mesh can be given the address of one that has
        // died. Comparing the owner through the weak pointer catches that. Without it the new mesh
        // would be drawn with the dead one's vertices whenever their versions agreed.
        if (entry.mesh.expired() || entry.mesh.lock() != mesh) {
            releaseMesh(entry);
            entry = MeshEntry{};
            entry.mesh = mesh;
        }
        if (entry.vao && entry.version == mesh->version) return &entry;
        if (!entry.vao) {
            glGenVertexArrays(1, &entry.vao);
            glGenBuffers(1, &entry.vbo);
            glGenBuffers(1, &entry.ibo);
            glBindVertexArray(entry.vao);
            glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
            const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (int i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(4 + i);
                // Slots 4 to 7 hold the four columns of the model matrix, and the divisor of 1
                // advances them per instance instead of per vertex. Their pointers are set in
                // drawBatch, since they depend on where each batch starts.
                glVertexAttribDivisor(4 + i, 1);
            }
        } else {
            glBindVertexArray(entry.vao);
        }
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        // One buffer: the vertices, then the tangents and the second UV set where the mesh has them.
        const size_t count = mesh->vertices.size();
        // The extra streams count only when they have exactly one element per vertex. A list of
        // another length is treated as absent, because reading it by vertex index would run past
        // its end or into the next stream.
        const bool tangents = mesh->tangents.size() == count, uv2 = mesh->uv2.size() == count;
        const size_t vertexBytes = count * sizeof(MeshVertex);
        const size_t tangentBytes = tangents ? count * sizeof(glm::vec4) : 0;
        const size_t uv2Bytes = uv2 ? count * sizeof(glm::vec2) : 0;
        // Reserves the whole buffer without data, and the parts are then copied in one by one. The
        // tangents start right after the vertices and the second UV set after the tangents, or
        // directly after the vertices when there are no tangents, as tangentBytes is then 0.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes + tangentBytes + uv2Bytes), nullptr,
                     GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mesh->vertices.data());
        if (tangents) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes), static_cast<GLsizeiptr>(tangentBytes),
                            mesh->tangents.data());
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(vertexBytes));
        } else {
            // The same vertex array is kept when a mesh changes, so a stream it has lost must be
            // switched off here. The shader then reads the constant set in init instead of an old
            // offset in the new buffer.
            glDisableVertexAttribArray(8);
        }
        if (uv2) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes + tangentBytes),
                            static_cast<GLsizeiptr>(uv2Bytes), mesh->uv2.data());
            glEnableVertexAttribArray(9);
            glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(vertexBytes + tangentBytes));
        } else {
            glDisableVertexAttribArray(9);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        // Unbinding keeps a later element-buffer bind meant for something else from being recorded
        // in this mesh's vertex array.
        glBindVertexArray(0);
        entry.version = mesh->version;
        entry.indexCount = static_cast<GLsizei>(mesh->indices.size());
        return &entry;
    }

    // The GL texture of a picture, uploaded with mipmaps on first use and again when it changes;
    // `srgb` for colour samplers (the picture reads back in linear light).
    GLuint textureId(const TextureRef& texture, bool srgb = false) {
        // Decoding has to come before the size check below, which looks at the decoded width,
        // height and pixels. A 2x2 picture needs at least 16 bytes. Anything missing or too short
        // is drawn with the white texture, which leaves a colour multiplied by it unchanged.
        if (texture && !texture->encoded.empty()) decodeTexture(*texture);  // first draw of a model's picture
        if (!texture || texture->width <= 0 || texture->height <= 0 ||
            texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
            return whiteTexture;
        // A picture used both as colour and as data gets one GL texture in each cache, because the
        // sRGB conversion is fixed in the texture's format when it is made.
        auto& entry = textures[srgb ? 1 : 0][texture.get()];
        if (entry.texture.expired() || entry.texture.lock() != texture) {
            if (entry.id) glDeleteTextures(1, &entry.id);
            entry = TextureEntry{};
            entry.texture = texture;
        }
        // Wrapping is chosen when the texture is made, so a changed repeat flag needs a new
        // texture just as changed pixels do.
        if (!entry.id || entry.version != texture->version || entry.repeat != texture->repeat) {
            if (entry.id) glDeleteTextures(1, &entry.id);
            entry.id = gl::makeTexture(texture->width, texture->height, texture->pixels.data(), texture->repeat, true, srgb);
            entry.version = texture->version;
            entry.repeat = texture->repeat;
            entry.minFilter = GL_LINEAR_MIPMAP_LINEAR;
        }
        if (entry.minFilter != mipFilter) {
            // The preset's filter between mipmap levels (the caller binds the picture again at once).
            glBindTexture(GL_TEXTURE_2D, entry.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipFilter);
            entry.minFilter = mipFilter;
        }
        return entry.id;
    }

    // GL objects of meshes and textures nobody holds any more.
    void pruneCaches() {
        // render calls this before it collects any items, so no DrawItem can point at an entry
        // erased here. An entry whose mesh has died holds its GL memory until the next such sweep.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                releaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& cache : textures)
            for (auto it = cache.begin(); it != cache.end();) {
                if (it->second.texture.expired()) {
                    glDeleteTextures(1, &it->second.id);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
    }

    // The material's program for its keywords, and on the simple-material presets its simple variant.
    gl::Program* materialProgram(const Material& material, bool simple) {
        std::string key = material.variantKey();
        // The simple variant is compiled from the same source with one more define, so it needs a
        // key of its own or it would take the place of the full program.
        if (simple) key += " |low";
        auto it = materialPrograms.find(key);
        if (it != materialPrograms.end()) return it->second.get();
        // The defines go in front of the shared prelude and the shader's own text, so both can
        // test them. Keywords the shader does not list are left out of the defines.
        std::string defines = simple ? "#define QUALITY_LOW 1\n" : "";
        for (const auto& keyword : material.keywords())
            if (std::find(material.shader().keywords.begin(), material.shader().keywords.end(), keyword) !=
                material.shader().keywords.end())
                defines += "#define " + keyword + " 1\n";
        auto program = std::make_unique<gl::Program>();
        std::string error;
        if (!gl::buildProgram(*program, versionLine, defines + shader_prelude::kVertex + material.shader().vertex,
                              defines + shader_prelude::kFragment + material.shader().fragment, error, &programCache)) {
            Console::error("Renderer: shader '" + key + "' failed to build: " + error);
            // The null is stored under the key as well. The next frame finds it and skips the
            // material, where otherwise a broken shader would be compiled and reported again on
            // every draw.
            program.reset();
        } else {
            // Pictures the shader does not name as data are read as sRGB colours. The flag is kept
            // with the uniform, and applyMaterial passes it on to textureId.
            for (auto& u : program->materialUniforms) u.srgb = !material.shader().isDataTexture(u.name);
        }
        return materialPrograms.emplace(key, std::move(program)).first->second.get();
    }

    // ---- drawing helpers ------------------------------------------------------------------------

    void countDraw(GLsizei indexCount, GLsizei instances = 1) {
        ++frameStats.drawCalls;
        // The cast comes before the multiplication, so large instance counts are counted in 64
        // bits. A mesh of 36 indices drawn 10 times adds 120 triangles.
        frameStats.triangles += static_cast<int64_t>(indexCount / 3) * instances;
    }

    void setFrameUniforms(const gl::Program& p, const glm::mat4& viewProj, const glm::vec3& eye, const FrameLights& l,
                          bool receiveShadows) {
        // GL ignores a uniform sent to location -1, so a program that does not use one of these
        // values needs no check of its own.
        glUniformMatrix4fv(p.builtin(Builtin::ViewProj), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.builtin(Builtin::CameraPos), 1, glm::value_ptr(eye));
        glUniform1f(p.builtin(Builtin::Time), static_cast<float>(Engine::current().clock().time()));
        glUniform3fv(p.builtin(Builtin::SunDirection), 1, glm::value_ptr(l.sunDirection));
        glUniform3fv(p.builtin(Builtin::SunColor), 1, glm::value_ptr(l.sunColor));
        glUniform3fv(p.builtin(Builtin::Sh), 9, glm::value_ptr(harmonics[0]));
        glUniform4f(p.builtin(Builtin::EnvParams), static_cast<float>(kEnvironmentLevels - 1), 1.0f, 0.0f, 0.0f);
        glUniform3fv(p.builtin(Builtin::FogColor), 1, glm::value_ptr(l.fogColor));
        glUniform3fv(p.builtin(Builtin::FogRange), 1, glm::value_ptr(l.fogRange));
        glUniformMatrix4fv(p.builtin(Builtin::ShadowMatrix), 1, GL_FALSE, glm::value_ptr(l.shadowMatrix));
        glm::vec4 params = l.shadowParams;
        // Switches shadows off for this program alone, by clearing the flag in a copy. The shared
        // FrameLights stays as it is for the items that do receive shadows.
        if (!receiveShadows) params.w = 0;
        glUniform4fv(p.builtin(Builtin::ShadowParams), 1, glm::value_ptr(params));
    }

    void applyMaterial(const gl::Program& p, const Material& m) {
        if (const GLint skyLod = p.builtin(Builtin::SkyLod); skyLod >= 0) {
            // The sky's level for the material's gloss, as engine_skyLevel works it out, rounded to a
            // whole level: the software renderer then reads one level instead of blending two.
            const float roughness = std::clamp(1.0f - std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f), 0.03f, 1.0f);
            glUniform1f(skyLod, std::round(std::sqrt(roughness) * static_cast<float>(kEnvironmentLevels - 1)));
        }
        // The loop goes over the uniforms the program really has, not over the properties the
        // material stores, so a property the shader does not read costs nothing. Vectors take the
        // first components of a colour, and integers are cut off, not rounded: 0.9 becomes 0.
        for (const auto& u : p.materialUniforms) {
            switch (u.type) {
                case GL_FLOAT: glUniform1f(u.location, m.getFloat(u.name)); break;
                case GL_INT:
                case GL_BOOL: glUniform1i(u.location, static_cast<int>(m.getFloat(u.name))); break;
                case GL_FLOAT_VEC2: {
                    const glm::vec4 c = m.getColor(u.name);
                    glUniform2f(u.location, c.x, c.y);
                    break;
                }
                case GL_FLOAT_VEC3: {
                    const glm::vec4 c = m.getColor(u.name);
                    glUniform3f(u.location, c.x, c.y, c.z);
                    break;
                }
                case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(m.getColor(u.name))); break;
                case GL_SAMPLER_2D:
                    if (u.unit >= 0) {
                        glActiveTexture(GL_TEXTURE0 + u.unit);
                        glBindTexture(GL_TEXTURE_2D, textureId(m.getTexture(u.name), u.srgb));
                    }
                    break;
                default: break;
            }
        }
        // textureId, the target set-up and the screen passes bind to whatever unit is active and
        // count on unit 0, so it is selected again here.
        glActiveTexture(GL_TEXTURE0);
    }

    void uploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // glBufferData gives the buffer new contents, while draws already issued keep the old ones
        // by GL's ordering rules. The shadow pass and each camera can therefore use the same
        // buffer in turn.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)), instances.data(),
                     GL_STREAM_DRAW);
    }

    void drawBatch(const MeshEntry& mesh, size_t instanceOffset, size_t count) {
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The batch's start is put into the attribute pointers, as the draw call below has no
        // parameter for a first instance. A matrix takes 64 bytes, so a batch at offset 3 reads
        // its columns from bytes 192, 208, 224 and 240.
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<void*>(instanceOffset * sizeof(glm::mat4) + i * sizeof(glm::vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        countDraw(mesh.indexCount, static_cast<GLsizei>(count));
    }

    // A triangle over the whole target; culling is switched off, it winds the other way from meshes.
    void drawFullscreen() {
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        countDraw(3);
    }

    // ---- frame ----------------------------------------------------------------------------------

    struct Visible {
        // One active renderer with its world bounds, worked out once per frame and used by the
        // shadow pass and all cameras. The sphere serves the quick frustum test, and the box gives
        // the tighter distance used for sorting.
        MeshRenderer* renderer;
        glm::mat4 model;
        glm::vec3 centre;
        float radius;
        glm::vec3 boxMin, boxMax;  // the bounds in the world
    };

    static float nearestDistance(const Visible& v, const glm::vec3& eye) {
        // On each axis this is how far the eye lies outside the box, or 0 when it is between the
        // two sides. For a box from 0 to 2 on every axis and an eye at (5, 1, 1) that is (3, 0,
        // 0), so the distance is 3. An eye inside gives 0.
        return glm::length(glm::max(glm::max(v.boxMin - eye, eye - v.boxMax), glm::vec3(0)));
    }

    static void collectRenderers(World& world, std::vector<Visible>& out) {
        for (MeshRenderer* r : world.findAllOfType<MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
            const glm::mat4& model = r->transform().localToWorld();
            const glm::vec3 localCentre = (r->mesh->boundsMin + r->mesh->boundsMax) * 0.5f;
            const glm::vec3 halfSize = (r->mesh->boundsMax - r->mesh->boundsMin) * 0.5f;
            // The longest matrix column is the largest stretch along any axis. Using it for the
            // whole sphere keeps an unevenly scaled mesh inside, at the price of a sphere larger
            // than needed.
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            // The box around the mesh's bounds as the model matrix turns and scales them.
            const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(localCentre, 1));
            // Taking absolute values adds up the reach of each local axis whatever its sign. Half
            // sizes (2, 1, 1) turned a quarter around y become (1, 1, 2).
            const glm::vec3 extent = glm::abs(glm::vec3(model[0])) * halfSize.x + glm::abs(glm::vec3(model[1])) * halfSize.y +
                                     glm::abs(glm::vec3(model[2])) * halfSize.z;
            out.push_back({r, model, worldCentre, glm::length(halfSize) * scale, worldCentre - extent, worldCentre + extent});
        }
    }

    // Gives the first enabled component in the order the world lists them, or null. With several
    // lights or settings in a scene, only that first one counts.
    template <class T>
    static T* firstActive(World& world) {
        for (T* c : world.findAllOfType<T>())
            if (c->isActiveAndEnabled()) return c;
        return nullptr;
    }

    // A renderer without a material shares one default material. Such renderers can then still be
    // batched together, as batches compare materials by address.
    Material& materialOf(MeshRenderer& r) { return r.sharedMaterial() ? *r.sharedMaterial() : *defaultMaterial; }

    // Gathers the sun and fog for the frame. Without settings in the world the defaults of
    // RenderSettings apply, and a null sun leaves the black sunlight of FrameLights in place.
    // White light at intensity 1 comes out as 1.5 per channel.
    FrameLights frameLights(World& world, const Light* sun) {
        FrameLights l;
        if (sun) {
            l.sunDirection = glm::normalize(sun->transform().forward());
            l.sunColor = toLinear(sun->color) * sun->intensity * kSunScale;
        }
        RenderSettings defaults;
        const RenderSettings* s = firstActive<RenderSettings>(world);
        if (!s) s = &defaults;
        l.fogColor = toLinear(s->fogColor);
        l.fogRange = {s->fogStart, s->fogEnd, s->fog ? 1.0f : 0.0f};
        return l;
    }

    // The sun's view: an orthographic box around the part of `camera`'s view within the shadow
    // distance, snapped to whole shadow-map texels so shadow edges don't crawl as the camera moves.
    void renderShadows(const Light& sun, const Camera& camera, const std::vector<Visible>& visible, FrameLights& l) {
        // Shadows reach no further than the camera sees, and at least 1 unit, which keeps the box
        // below from shrinking to nothing. A shadow distance of 150 with a far clip of 100 gives
        // 100.
        const float distance = std::max(1.0f, std::min(sun.shadowDistance, camera.farClip));
        const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        const float tanX = tanY * camera.aspect();
        const glm::vec3 eye = camera.transform().position(), forward = camera.transform().forward();
        // A sphere around the view slice [near, distance].
        const float middle = distance * 0.5f;
        const glm::vec3 centre = eye + forward * middle;
        // The distance from the slice's middle to a far corner. At a reach of 100, a 90 degree
        // view and a square picture it is the length of (100, 100, 50), which is 150. It does not
        // depend on where the camera looks, so the texel size stays fixed while the camera turns,
        // which the snapping below needs.
        const float radius = glm::length(glm::vec3(tanX * distance, tanY * distance, middle));

        const glm::vec3 dir = l.sunDirection;
        // A look-at matrix cannot be built when the up vector is parallel to the view direction,
        // so a sun that shines almost straight down or up takes the z axis instead.
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 rotation = glm::lookAtLH(glm::vec3(0), dir, up);
        glm::vec3 lightCentre = glm::vec3(rotation * glm::vec4(centre, 1));
        // The world width of one shadow-map texel. A radius of 150 on a 2048 map gives 300 / 2048,
        // about 0.146. Only x and y are snapped to it, because a shift in depth does not move
        // texels sideways.
        const float texel = 2 * radius / static_cast<float>(shadowSize);
        lightCentre.x = std::floor(lightCentre.x / texel) * texel;
        lightCentre.y = std::floor(lightCentre.y / texel) * texel;
        const float depthReach = radius + 80;  // tall casters outside the view still throw shadows in
        const glm::mat4 view = glm::translate(glm::mat4(1), -lightCentre) * rotation;
        // The near plane lies depthReach towards the sun from the centre and the far plane one
        // radius beyond it. With a radius of 150 the box covers depths from -230 to 150.
        const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -depthReach, radius);
        const glm::mat4 lightViewProj = projection * view;

        // Casters are tested against the sun's box and not the camera's frustum, so an object
        // behind the camera can still throw its shadow into view. See-through materials cast none.
        const auto planes = frustumPlanes(lightViewProj);
        items.clear();
        for (const auto& v : visible) {
            Material& m = materialOf(*v.renderer);
            if (!v.renderer->castShadows || m.renderMode != RenderMode::Opaque) continue;
            if (!sphereVisible(planes, v.centre, v.radius)) continue;
            MeshEntry* mesh = meshEntry(v.renderer->mesh);
            if (mesh) items.push_back({&m, &depthProgram, mesh, v.model, 0, 0, true});
        }
        // Only the mesh matters for depth: one instanced draw per mesh.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
        instances.clear();
        for (const auto& it : items) instances.push_back(it.model);
        uploadInstances();

        shadowTarget.bind();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the sun, more on steep slopes. Without it lit
        // surfaces would shadow themselves in stripes, because one texel covers a stretch of
        // surface with differing depths.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram.id);
        glUniformMatrix4fv(depthProgram.builtin(Builtin::ViewProj), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        // countDraw raises the overall total, and the difference over this loop is the shadow
        // pass's share. Shadow draws are therefore contained in drawCalls as well.
        const int before = frameStats.drawCalls;
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
            drawBatch(*items[i].mesh, i, j - i);
            i = j;
        }
        frameStats.shadowDrawCalls += frameStats.drawCalls - before;
        glDisable(GL_POLYGON_OFFSET_FILL);

        // Maps clip coordinates from -1 to 1 onto the 0 to 1 of texture coordinates and depth, so
        // -1 becomes 0 and 1 stays 1. The shader can then look up the map with the result
        // directly.
        const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
        l.shadows = true;
        l.shadowMatrix = bias * lightViewProj;
        // The third value is one and a half texels in world units, so it grows when the same map
        // has to cover a larger area. The last one marks the map as usable.
        l.shadowParams = {std::clamp(sun.shadowStrength, 0.0f, 1.0f), 1.0f / static_cast<float>(shadowSize),
                          texel * 1.5f, 1.0f};
    }

    // The sky behind everything drawn so far: it lies at the far plane and passes the depth test only
    // where nothing is nearer.
    void drawSky(const Camera& camera, const glm::mat4& viewProj, const FrameLights& l, const Light* sun) {
        glEnable(GL_DEPTH_TEST);
        // The cleared depth is exactly the far plane's value, so the test must accept equality;
        // with GL_LESS the sky would fail everywhere. Depth writing is off, since the sky has
        // nothing to hide.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glUseProgram(skyProgram.id);
        const glm::mat4 inverse = glm::inverse(viewProj);
        const glm::vec3 eye = camera.transform().position();
        glUniformMatrix4fv(skyProgram.location("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(skyProgram.location("u_eye"), 1, glm::value_ptr(eye));
        glUniform3fv(skyProgram.location("u_zenith"), 1, glm::value_ptr(glm::vec3(camera.sky.zenith)));
        glUniform3fv(skyProgram.location("u_horizon"), 1, glm::value_ptr(glm::vec3(camera.sky.horizon)));
        glUniform3fv(skyProgram.location("u_ground"), 1, glm::value_ptr(glm::vec3(camera.sky.ground)));
        glUniform3fv(skyProgram.location("u_sunDirection"), 1, glm::value_ptr(l.sunDirection));
        const glm::vec3 tint = sun ? glm::vec3(sun->color) : glm::vec3(0);
        glUniform3fv(skyProgram.location("u_sunTint"), 1, glm::value_ptr(tint));
        // Without a sun both the tint and the glow are 0, so no sun shows up at the default
        // direction that FrameLights still carries.
        glUniform1f(skyProgram.location("u_sunGlow"), sun ? camera.sky.sunGlow : 0.0f);
        drawFullscreen();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    // Draws batches [first, end).
    void drawItems(const glm::mat4& viewProj, const glm::vec3& eye, const FrameLights& l, size_t first, size_t end) {
        // State is sent only when it differs from the previous batch. The order made by
        // buildBatches, with equal programs and materials next to each other inside a group, is
        // what makes this pay off.
        gl::Program* current = nullptr;
        const Material* currentMaterial = nullptr;
        bool currentReceive = true;
        for (size_t i = first; i < end; ++i) {
            const Batch& b = batches[i];
            const DrawItem& it = items[b.first];
            if (it.program != current || it.receiveShadows != currentReceive) {
                current = it.program;
                currentReceive = it.receiveShadows;
                // Each program keeps its own uniform values, so after a switch the material has to
                // be applied again even if it is the same one.
                currentMaterial = nullptr;
                glUseProgram(current->id);
                setFrameUniforms(*current, viewProj, eye, l, it.receiveShadows);
            }
            if (it.material != currentMaterial) {
                currentMaterial = it.material;
                applyMaterial(*current, *it.material);
                switch (it.material->renderMode) {
                    case RenderMode::Opaque: glDisable(GL_BLEND); break;
                    case RenderMode::Transparent:
                        glEnable(GL_BLEND);
                        // Alpha has its own factors. The see-through mode adds coverage to what is
                        // there, and the additive mode below keeps the target's alpha unchanged
                        // while adding its colour.
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        break;
                    case RenderMode::Additive:
                        glEnable(GL_BLEND);
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                        break;
                }
                // See-through surfaces are tested against the depth but do not write it; otherwise
                // one of them could blot out another drawn after it.
                glDepthMask(it.material->renderMode == RenderMode::Opaque ? GL_TRUE : GL_FALSE);
                // With Behind the test is turned round, so the surface shows only where something
                // nearer has already been drawn. Such a material depends on being drawn after what
                // covers it.
                glDepthFunc(it.material->depthTest == DepthTest::Behind ? GL_GREATER : GL_LEQUAL);
                if (it.material->doubleSided) glDisable(GL_CULL_FACE);
                else glEnable(GL_CULL_FACE);
            }
            drawBatch(*it.mesh, b.instanceOffset, b.count);
        }
        // Puts back the state that the sky and the particles rely on. This also happens when the
        // range is empty and nothing was drawn.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }

    // Sorts the items into batches: opaque grouped by program, material and mesh (one instanced draw
    // each), the groups front to back by their nearest item so that the depth test turns away the
    // pixels they hide before those are shaded; the rest back to front, joined only where neighbours
    // match.
    void buildBatches() {
        // Opaque items come first from here on, and renderCamera counts on that to find where the
        // see-through batches start.
        auto opaqueEnd = std::partition(items.begin(), items.end(),
                                        [](const DrawItem& d) { return d.material->renderMode == RenderMode::Opaque; });
        auto sameBatch = [](const DrawItem& a, const DrawItem& b) {
            return a.program == b.program && a.receiveShadows == b.receiveShadows && a.material == b.material &&
                   a.mesh == b.mesh;
        };
        auto byBatch = [](const DrawItem& a, const DrawItem& b) {
            if (a.program != b.program) return a.program < b.program;
            if (a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.nearest < b.nearest;
        };
        // The nearest distance is the last sort key, so the first item of each run is the nearest
        // of its group. The loop below reads the group's keys from that item.
        std::sort(items.begin(), opaqueEnd, byBatch);
        for (auto i = items.begin(); i != opaqueEnd;) {
            auto j = i + 1;
            while (j != opaqueEnd && sameBatch(*j, *i)) ++j;
            for (auto k = i; k != j; ++k) {
                // Every item of a group carries the same two keys. Say group A has (0, 12), B (0,
                // 40) and C (5, 6): the order becomes A, B, C, as C's smaller middle distance does
                // not matter once its nearest distance is larger.
                k->groupNearest = i->nearest;
                k->groupDistance = i->distance;
            }
            i = j;
        }
        // Among groups as near as each other (the eye inside their bounds, as with the track and the
        // world around it) the one whose middle is nearer goes first. A stable sort by keys that
        // a whole group shares keeps each group together.
        std::stable_sort(items.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
            if (a.groupNearest != b.groupNearest) return a.groupNearest < b.groupNearest;
            return a.groupDistance < b.groupDistance;
        });
        // Blending depends on order, so each surface has to be drawn over what lies behind it.
        // Equal surfaces share a draw only if they end up next to each other in this order.
        std::sort(opaqueEnd, items.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        batches.clear();
        instances.clear();
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && items[j].material == items[i].material && items[j].mesh == items[i].mesh &&
                   items[j].program == items[i].program && items[j].receiveShadows == items[i].receiveShadows)
                ++j;
            // The offset is the number of matrices stored so far, which is where this batch's own
            // matrices begin in the instance buffer.
            batches.push_back({i, j - i, instances.size()});
            for (size_t k = i; k < j; ++k) instances.push_back(items[k].model);
            i = j;
        }
    }

    void drawParticles(World& world, const Camera& camera, const glm::mat4& viewProj) {
        const glm::vec3 eye = camera.transform().position();
        const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
        std::vector<std::pair<float, ParticleSystem*>> systems;
        for (ParticleSystem* ps : world.findAllOfType<ParticleSystem>())
            if (ps->isActiveAndEnabled() && ps->particleCount() > 0 &&
                (camera.cullingMask & (1u << (ps->gameObject().layer & 31))))
                systems.push_back({glm::distance(eye, ps->transform().position()), ps});
        if (systems.empty()) return;
        // Whole systems are ordered from far to near by their own position. Inside a system the
        // particles keep their stored order.
        std::sort(systems.begin(), systems.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

        glUseProgram(particleProgram.id);
        glUniformMatrix4fv(particleProgram.location("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        const GLint lookLocation = particleProgram.location("u_look");
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Has to be bound before ensureParticleIndices, whose element-buffer bind would otherwise
        // be recorded in another vertex array.
        glBindVertexArray(particleVao);
        for (const auto& [_, ps] : systems) {
            buildParticleQuads(*ps, eye, right, up);
            const size_t quads = particleVertices.size() / 4;
            ensureParticleIndices(quads);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                         particleVertices.data(), GL_STREAM_DRAW);
            if (ps->settings.blend == ParticleBlend::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // The numbers are the values u_look takes: 0 for the soft circle, 2 for the streak and
            // 1 for the remaining looks.
            const int look = ps->settings.look == ParticleLook::SoftCircle ? 0
                           : ps->settings.look == ParticleLook::Streak     ? 2
                                                                           : 1;
            glUniform1i(lookLocation, look);
            const auto indexCount = static_cast<GLsizei>(quads * 6);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
            countDraw(indexCount);
            frameStats.particles += static_cast<int>(quads);
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }

    void ensureParticleIndices(size_t quads) {
        if (quads <= particleQuadCapacity) return;
        // At least doubles, so a slowly growing system does not rebuild the indices every frame:
        // with 100 quads held, 120 wanted give 200 and 500 wanted give 500. The pattern is the
        // same for any system, and so one index buffer serves them all.
        particleQuadCapacity = std::max<size_t>(quads, particleQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(particleQuadCapacity * 6);
        for (uint32_t q = 0; q < particleQuadCapacity; ++q) {
            const uint32_t b = q * 4;
            // Two triangles over the four corners that buildParticleQuads writes in turn. Quad 1
            // uses 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    void buildParticleQuads(const ParticleSystem& ps, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up) {
        particleVertices.clear();
        const auto& s = ps.settings;
        // Particles simulated in world space already have world positions. The others follow the
        // system's transform.
        const glm::mat4 toWorld = s.worldSpace ? glm::mat4(1) : ps.transform().localToWorld();
        // Lower presets draw an even share of each system's particles.
        size_t index = 0;
        for (const Particle& p : ps.particles()) {
            const size_t i = index++;
            // Keeps a particle only when the running total of the share passes a whole number. At
            // 0.5 the indices 1, 3, 5 and so on are drawn, spread evenly over the list rather than
            // cut off at its end.
            if (particleShare < 1 && std::floor((i + 1) * particleShare) == std::floor(i * particleShare)) continue;
            const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1));
            glm::vec4 color = ps.colorOf(p);
            const float size = ps.sizeOf(p);
            glm::vec3 ax, ay;
            if (s.look == ParticleLook::Streak) {
                // The 3x3 part turns and scales without moving, which is right for a direction.
                glm::vec3 velocity = glm::mat3(toWorld) * p.velocity;
                const float speed = glm::length(velocity);
                const glm::vec3 along = speed > 1e-4f ? velocity / speed : up;
                // A vector across both the flight and the line to the eye turns the streak's flat
                // side to the viewer. When the particle flies straight at the eye the cross
                // product vanishes, and the camera's right takes its place.
                glm::vec3 side = glm::cross(along, glm::normalize(eye - centre));
                side = glm::length(side) > 1e-4f ? glm::normalize(side) : right;
                // The streak's length grows with speed: size 0.2, speed 10 and a stretch of 0.05
                // give 0.7, while the width stays 0.2. The halves are used because the corners are
                // laid out from the centre.
                ax = along * (size + speed * s.stretch) * 0.5f;
                ay = side * size * 0.5f;
            } else {
                const float a = glm::radians(p.rotation);
                const float c = std::cos(a), sn = std::sin(a);
                float w = size * 0.5f, h = size * 0.5f;
                if (s.look == ParticleLook::Confetti) {
                    // A paper strip tumbling: it narrows and darkens as it turns edge-on.
                    const float flip = std::cos(glm::radians(p.rotation * 2.3f + p.lifetime * 97.0f));
                    h *= 0.5f;
                    // The width never falls below 15 percent, so an edge-on strip remains visible
                    // as a sliver. At that point the shade is 0.7, and face-on it is 1.
                    w *= std::max(0.15f, std::abs(flip));
                    const float shade = 0.7f + 0.3f * std::abs(flip);
                    color = glm::vec4(glm::vec3(color) * shade, color.a);
                }
                ax = (right * c + up * sn) * w;
                ay = (-right * sn + up * c) * h;
            }
            particleVertices.push_back({centre - ax - ay, {0, 0}, color});
            particleVertices.push_back({centre + ax - ay, {1, 0}, color});
            particleVertices.push_back({centre + ax + ay, {1, 1}, color});
            particleVertices.push_back({centre - ax + ay, {0, 1}, color});
        }
    }

    void renderCamera(World& world, const Camera& camera, const std::vector<Visible>& visible, const FrameLights& l,
                      const Light* sun, const gl::Target& target) {
        target.bind();
        const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
        const glm::vec3 eye = camera.transform().position();
        // glClear respects the depth mask, so depth writing must be on here or the old depth would
        // survive the clear.
        glDepthMask(GL_TRUE);
        if (camera.clear == CameraClear::Color) {
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // The colour is left alone here, so a camera later in the order can draw over the
            // picture of an earlier one. In the Sky mode drawSky fills the background.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Meshes are built facing outwards in the left-handed world, which reads clockwise on screen.
        glFrontFace(GL_CW);

        const auto planes = frustumPlanes(viewProj);
        items.clear();
        for (const auto& v : visible) {
            if (!(camera.cullingMask & (1u << (v.renderer->gameObject().layer & 31)))) continue;
            if (!sphereVisible(planes, v.centre, v.radius)) continue;
            Material& m = materialOf(*v.renderer);
            gl::Program* program = materialProgram(m, simpleMaterials);
            MeshEntry* mesh = meshEntry(v.renderer->mesh);
            // A shader that failed to build or an empty mesh drops the renderer from this camera
            // without further notice, as materialProgram has already reported the error.
            if (!program || !mesh) continue;
            items.push_back({&m, program, mesh, v.model, glm::distance(eye, v.centre), nearestDistance(v, eye),
                             v.renderer->receiveShadows});
        }
        // Adds up over all cameras, so a renderer seen by two of them counts twice.
        frameStats.visibleRenderers += static_cast<int>(items.size());
        buildBatches();
        uploadInstances();
        glActiveTexture(GL_TEXTURE0 + gl::kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTarget.depth);
        glActiveTexture(GL_TEXTURE0);
        // The opaque surfaces first, then the sky only where they left the background (no pixel is
        // shaded twice), then what is see-through.
        size_t opaque = 0;
        while (opaque < batches.size() && items[batches[opaque].first].material->renderMode == RenderMode::Opaque) ++opaque;
        drawItems(viewProj, eye, l, 0, opaque);
        if (camera.clear == CameraClear::Sky) drawSky(camera, viewProj, l, sun);
        drawItems(viewProj, eye, l, opaque, batches.size());
        drawParticles(world, camera, viewProj);
    }

    // Depth of field and screen blur of the main camera, from the scene target into the post target.
    bool applyPostEffects(const Camera* camera) {
        if (!camera) return false;
        const auto* blur = camera->gameObject().getComponent<ScreenBlur>();
        const auto* dof = camera->gameObject().getComponent<DepthOfField>();
        const bool blurOn = blur && blur->isActiveAndEnabled();
        const bool dofOn = dof && dof->isActiveAndEnabled();
        // Returning false tells render that the post target was not written and the scene target
        // is still the picture to show.
        if (!blurOn && !dofOn) return false;

        const float scale = static_cast<float>(sceneTarget.size.y) / kReferenceHeight;
        // If both effects are on, the screen blur decides the radius and, through u_mode, the way
        // the pictures are combined. A radius of 8 becomes 12 in a frame 1080 lines high, so the
        // blur looks equally wide at any resolution.
        const float radius = std::max(0.5f, (blurOn ? blur->radius : dof->maxBlur) * scale);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);

        halfA.bind();
        glUseProgram(copyProgram.id);
        glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
        drawFullscreen();
        // Each pass spreads about four half-size texels; wide blurs take more passes.
        const float halfRadius = radius * 0.5f;
        const int passes = std::clamp(static_cast<int>(std::ceil(halfRadius / 6.0f)), 1, 4);
        // Repeated blurs widen with the square root of their number, hence the division. A radius
        // of 40 is 20 at half size: 20 / 6 rounds up to 4 passes, each with a spread of 20 / (3.2
        // * 2), about 3.1.
        const float spread = halfRadius / (3.2f * std::sqrt(static_cast<float>(passes)));
        glUseProgram(blurProgram.id);
        const GLint stepLocation = blurProgram.location("u_step");
        const glm::vec2 texel = 1.0f / glm::vec2(halfA.size);
        for (int i = 0; i < passes; ++i) {
            // A target cannot be read while it is drawn to, so the two halves swap roles. The
            // horizontal step goes from A to B and the vertical one back, which leaves the result
            // in halfA for the composite after any number of passes.
            halfB.bind();
            glBindTexture(GL_TEXTURE_2D, halfA.color);
            glUniform2f(stepLocation, texel.x * spread, 0);
            drawFullscreen();
            halfA.bind();
            glBindTexture(GL_TEXTURE_2D, halfB.color);
            glUniform2f(stepLocation, 0, texel.y * spread);
            drawFullscreen();
        }

        postTarget.bind();
        glUseProgram(compositeProgram.id);
        glUniform1i(compositeProgram.location("u_mode"), blurOn ? 0 : 1);
        glUniform2f(compositeProgram.location("u_clip"), camera->nearClip, camera->farClip);
        if (dofOn) glUniform2f(compositeProgram.location("u_focus"), dof->focalDistance, std::max(0.0f, dof->focalRange));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, halfA.color);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, sceneTarget.depth);
        drawFullscreen();
        // Takes the scene's depth off unit 2 again, so that it is not still bound for reading when
        // the next frame draws into it.
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glDepthMask(GL_TRUE);
        return true;
    }

    void drawUi(const UiDrawList& list, glm::ivec2 windowSize, bool countAsUi) {
        if (list.empty() || list.vertices.empty()) return;
        // finalTarget must be set already, so this comes after the effects in render. The
        // interface is drawn over the finished picture and is not blurred.
        const gl::Target& target = *finalTarget;
        target.bind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram.id);
        glUniform2f(uiProgram.location("u_screen"), static_cast<float>(std::max(1, windowSize.x)),
                    static_cast<float>(std::max(1, windowSize.y)));
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        // The interface is laid out in window units, while the scissor works in target pixels. On
        // a display with 2 pixels per unit a clip starting at 10.5 starts at pixel 21.
        const glm::vec2 toPixels = glm::vec2(target.size) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
        const auto vertexCount = static_cast<uint32_t>(list.vertices.size());
        for (const auto& cmd : list.commands) {
            if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
            // An index past the vertices would read outside the buffer; such a command is dropped.
            bool valid = true;
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && valid; ++i)
                valid = list.indices[i] < vertexCount;
            if (!valid) continue;
            // A clip without a positive width and height means no clipping, not an empty area.
            if (cmd.clip.z > 0 && cmd.clip.w > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(cmd.clip.x * toPixels.x)),
                          static_cast<GLint>(std::floor(cmd.clip.y * toPixels.y)),
                          static_cast<GLsizei>(std::ceil(cmd.clip.z * toPixels.x)),
                          static_cast<GLsizei>(std::ceil(cmd.clip.w * toPixels.y)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, textureId(cmd.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
            countDraw(static_cast<GLsizei>(cmd.indexCount));
            if (countAsUi) ++frameStats.uiDrawCalls;
        }
        // The scissor would also limit later clears and blits, including the copy to the window,
        // so it must not stay on.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // Frame time, draw calls and triangles in the top-left corner, in the built-in pixel font.
    void buildOverlay(glm::ivec2 windowSize) {
        overlayList.clear();
        const auto& clock = Engine::current().clock();
        const float frameMs = clock.smoothDeltaTime() * 1000.0f;
        // The draw totals come from lastStats, because the current frame is still being counted
        // while this text is made. The render time is that of the previous frame too.
        const FrameTimes::Percentiles work = Engine::current().frameTimes().recent();
        char text[512];
        std::snprintf(text, sizeof text,
                      "frame %.1f ms (%.0f fps)  render %.1f ms\nwork median %.1f  95th %.1f  99th %.1f ms\n"
                      "draw calls %d (shadows %d, ui %d)\ntriangles %lld\nrenderers %d  particles %d  sky bakes %d",
                      frameMs, frameMs > 0 ? 1000.0f / frameMs : 0.0f, renderMilliseconds, work.median * 1000,
                      work.p95 * 1000, work.p99 * 1000, lastStats.drawCalls,
                      lastStats.shadowDrawCalls, lastStats.uiDrawCalls, static_cast<long long>(lastStats.triangles),
                      lastStats.visibleRenderers, lastStats.particles, environmentBakes);
        // Matches the 16 bytes per vertex that stb_easy_font writes: three floats and four colour
        // bytes. The buffer has room for 1500 quads, and its size is passed along so that the font
        // code stops when it is full.
        struct EasyVertex {
            float x, y, z;
            unsigned char color[4];
        };
        static EasyVertex buffer[6000];
        const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
        const float scale = 2, margin = 12, pad = 10;
        const float width = static_cast<float>(stb_easy_font_width(text)) * scale;
        const float height = static_cast<float>(stb_easy_font_height(text)) * scale;
        const float top = static_cast<float>(windowSize.y) - margin;
        overlayList.addRect({0, 0, 0, 0}, {margin, top - height - 2 * pad}, {margin + width + 2 * pad, top},
                            {0.05f, 0.07f, 0.12f, 0.72f});
        for (int q = 0; q < quads; ++q) {
            const EasyVertex* v = &buffer[q * 4];
            // The font's y runs downwards and the interface's upwards, so y is subtracted from the
            // top edge. Corners 0 and 2 are opposite ones, and taking the y values crosswise keeps
            // a below b.
            const glm::vec2 a{margin + pad + v[0].x * scale, top - pad - v[2].y * scale};
            const glm::vec2 b{margin + pad + v[2].x * scale, top - pad - v[0].y * scale};
            overlayList.addRect({0, 0, 0, 0}, a, b, {0.92f, 0.97f, 1.0f, 1});
        }
    }

    void render(World& world, const QualityPreset& preset) {
        const auto started = std::chrono::steady_clock::now();
        if (!initialized) init();
        frameStats = {};
        const glm::ivec2 windowPixels = window.drawableSize();
        // Nothing has been drawn at this point, so lastStats and the last picture stay as they
        // were and readFrame can still return that picture.
        if (windowPixels.x <= 0 || windowPixels.y <= 0) return;  // minimised
        if (Engine::current().input().getKeyDown(Key::F3)) overlay = !overlay;
        if (++frameNumber % 120 == 0) pruneCaches();
        const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(windowPixels) * preset.resolutionScale)),
                                         glm::ivec2(1));
        particleShare = preset.particleShare;
        simpleMaterials = !preset.fullMaterials;
        mipFilter = preset.trilinearFiltering ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
        // Comes before any drawing and after the preset's values are taken over, since it may
        // replace the targets that the rest of the frame uses.
        ensureTargets(size, windowPixels, preset);

        std::vector<Camera*> cameras;
        for (Camera* c : world.findAllOfType<Camera>())
            if (c->isActiveAndEnabled()) cameras.push_back(c);
        // Cameras with a lower depth draw first and later ones go on top. The stable sort keeps
        // the world's order among equal depths. If no main camera is named, the first of this
        // order takes its part for the sky, the shadows and the effects.
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        const Camera* main = Camera::main();
        if (!main && !cameras.empty()) main = cameras.front();

        std::vector<Visible> visible;
        collectRenderers(world, visible);
        const Light* sun = firstActive<Light>(world);
        FrameLights lights = frameLights(world, sun);
        {
            RenderSettings defaults;
            const RenderSettings* settings = firstActive<RenderSettings>(world);
            updateSkyLight(SkyDescription::of(main, sun, settings ? *settings : defaults));
            bindSkyLight();
        }
        // The shadow box is fitted to the main camera's view, and the other cameras use the same
        // map. If any of these conditions fails, lights keeps its shadow flag at 0.
        if (preset.shadows && sun && sun->shadows && main && shadowTarget.fbo) renderShadows(*sun, *main, visible, lights);

        const gl::Target& drawTarget = msaaTarget.fbo ? msaaTarget : sceneTarget;
        drawTarget.bind();
        if (cameras.empty()) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (const Camera* camera : cameras) renderCamera(world, *camera, visible, lights, sun, drawTarget);
        if (msaaTarget.fbo) {
            // Depth is resolved only for the depth of field, the one pass that reads it.
            const auto* dof = main ? main->gameObject().getComponent<DepthOfField>() : nullptr;
            const bool depthNeeded = preset.screenEffects && dof && dof->isActiveAndEnabled();
            // A multisampled picture cannot be sampled like a plain one, so it is resolved into
            // the scene target first. The later passes then read the same target with and without
            // multisampling.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget.fbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y,
                              GL_COLOR_BUFFER_BIT | (depthNeeded ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
        }
        // The effects run only if the preset allows them, as the condition is evaluated from left
        // to right. The result is taken from the post target only when something was written
        // there.
        finalTarget = preset.screenEffects && applyPostEffects(main) ? &postTarget : &sceneTarget;
        if (preset.fxaa && aaTarget.fbo && fxaaProgram.id) {
            aaTarget.bind();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glUseProgram(fxaaProgram.id);
            glUniform2f(fxaaProgram.location("u_texel"), 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
            glActiveTexture(GL_TEXTURE0);
            // Reads whichever picture is newest and writes to a target of its own, since one pass
            // cannot do both on the same target. finalTarget moves on only after the draw.
            glBindTexture(GL_TEXTURE_2D, finalTarget->color);
            drawFullscreen();
            glDepthMask(GL_TRUE);
            finalTarget = &aaTarget;
        }
        if (outputTarget.fbo) {
            // A scaled frame is stretched to the window before the interface goes on top, full size.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputTarget.fbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowPixels.x, windowPixels.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            finalTarget = &outputTarget;
        }

        const glm::ivec2 windowSize = window.size();
        if (const UiDrawList* ui = owner->uiDrawList()) drawUi(*ui, windowSize, true);
        if (overlay) {
            buildOverlay(windowSize);
            // The overlay's draws are left out of uiDrawCalls but still count in the overall
            // total.
            drawUi(overlayList, windowSize, false);
        }

        glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // finalTarget has the window's pixel size by now, either directly or through the output
        // target, so the copy is one to one and needs no filtering.
        glViewport(0, 0, windowPixels.x, windowPixels.y);
        glBlitFramebuffer(0, 0, windowPixels.x, windowPixels.y, 0, 0, windowPixels.x, windowPixels.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        hasFrame = true;
        lastStats = frameStats;
        // The time spent on the CPU to issue the frame. GL may still be working on the commands
        // afterwards, so this is not the GPU's time.
        renderMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    }

    GlRenderer* owner = nullptr;
};

// The window is held by reference and has to outlive the renderer. The owner is set after
// construction, because render asks it for the interface's draw list.
GlRenderer::GlRenderer(SdlWindow& window) : impl_(std::make_unique<Impl>(window)) { impl_->owner = this; }

// Defined here because unique_ptr needs the complete Impl to destroy it, and Impl is complete only
// in this file.
GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world) { impl_->render(world, quality()); }

RenderStats GlRenderer::stats() const { return impl_->lastStats; }

void GlRenderer::setDebugOverlay(bool on) { impl_->overlay = on; }
bool GlRenderer::debugOverlay() const { return impl_->overlay; }

int GlRenderer::programsFromCache() const { return impl_->programCache.loaded(); }
bool GlRenderer::cachesPrograms() const { return impl_->programCache.enabled(); }

// Counts the material programs that were built. Failed ones sit in the map as null and are left
// out, as are the built-in ones, which are not in this map.
size_t GlRenderer::programCount() const {
    size_t n = 0;
    for (const auto& [_, p] : impl_->materialPrograms) n += p ? 1 : 0;
    return n;
}

bool GlRenderer::readFrame(std::vector<uint8_t>& rgba, glm::ivec2& size) const {
    // Before the first finished frame there is no picture, and the outputs are left untouched.
    if (!impl_->hasFrame || !impl_->finalTarget) return false;
    const gl::Target& t = *impl_->finalTarget;
    size = t.size;
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; pictures run top to bottom.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(size.y - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
    return true;
}

bool GlRenderer::saveScreenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    glm::ivec2 size;
    if (!readFrame(rgba, size)) {
        Console::error("Screenshot not taken (no frame drawn yet): " + file.string());
        return false;
    }
    std::string png;
    // The encoder may hand over the picture in pieces, so each is added to the end of the string.
    // Encoding in memory means the disk is not touched until there is a complete PNG.
    auto append = [](void* context, void* data, int bytes) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(bytes));
    };
    if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Console::error("Screenshot could not be encoded: " + file.string());
        return false;
    }
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    const std::filesystem::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Pushes the buffered bytes out before the check below, so a full disk is noticed here and
        // not when the stream closes. A file that could not be opened ends up in the same branch.
        out.flush();
        if (!out) {
            Console::error("Screenshot could not be written: " + file.string());
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    // The stream's block has ended and the file is closed by now; some systems refuse to rename an
    // open file.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is put together before ec is used again for the removal, which would
        // overwrite the reason for the failure.
        Console::error("Screenshot could not be written: " + file.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    Console::info("Screenshot saved: " + file.string());
    return true;
}

}  // namespace engine
