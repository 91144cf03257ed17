// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Small OpenGL helpers of the GL renderer: programs with their uniforms looked up once, and
// off-screen render targets. Only the renderer includes this.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine::gl {

// The uniforms the renderer sets itself; every program looks them up at link time.
enum class Builtin {
    ViewProj, CameraPos, Time, SunDirection, SunColor, FogColor, FogRange,
    ShadowMap, ShadowMatrix, ShadowParams, EnvMap, BrdfLut, Sh, EnvParams, SkyLod,
    Count
};

// Texture units: material textures count up from 0; the sky light and the shadow map have the
// last ones (GLES 3.0 promises 16).
constexpr int kBrdfUnit = 13;
constexpr int kEnvUnit = 14;
constexpr int kShadowUnit = 15;
constexpr int kMaterialUnits = kBrdfUnit;

struct Program {
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        int unit;  // texture unit for samplers, else -1
        bool srgb;  // a colour sampler: its picture is sampled as sRGB
    };

    GLuint id = 0;
    std::vector<Uniform> materialUniforms;  // names starting with '_'
    GLint builtins[static_cast<int>(Builtin::Count)]{};

    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    GLint builtin(Builtin b) const { return builtins[static_cast<int>(b)]; }
    GLint location(const char* name) const { return glGetUniformLocation(id, name); }
};

// Linked programs kept on disk (in the data folder), so a later start skips compiling: one file per
// program, named by a hash of the driver, the game's version and the program's source. A file the
// driver refuses (a new driver, a damaged file) is compiled anew and written again.
class ProgramCache {
public:
    // No folder: nothing is kept. Caching is off, too, where the driver offers no binary format.
    void open(std::filesystem::path folder);
    bool enabled() const { return enabled_; }
    int loaded() const { return loaded_; }  // programs taken from disk since open()
    int stored() const { return stored_; }  // programs written since open()

    // Called by buildProgram.
    bool load(GLuint program, const std::string& key);
    void store(GLuint program, const std::string& key);

private:
    std::filesystem::path fileFor(const std::string& key) const;
    std::filesystem::path folder_;
    std::string driver_;
    bool enabled_ = false;
    int loaded_ = 0, stored_ = 0;
};

// Compiles and links the two stages, each after `versionLine` and the default precisions (or takes
// the linked program from `cache`); false with the GL log in `error`.
bool buildProgram(Program& out, std::string_view versionLine, const std::string& vertex, const std::string& fragment,
                  std::string& error, ProgramCache* cache = nullptr);

// A framebuffer with colour and/or depth attachments, textures or (multisampled) renderbuffers.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;         // texture (or renderbuffer when samples > 0)
    GLuint depth = 0;         // texture (or renderbuffer when samples > 0)
    glm::ivec2 size{0};
    int samples = 0;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { release(); }

    // (Re)creates the target; false when the framebuffer is not complete.
    bool create(glm::ivec2 size, bool withColor, bool withDepth, int samples = 0, bool depthCompare = false);
    void release();
    void bind() const;
};

GLuint makeTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps, bool srgb = false);

}  // namespace engine::gl
