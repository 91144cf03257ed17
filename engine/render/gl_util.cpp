// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/gl_util.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace engine::gl {

namespace {

// Entries must stay in the order of the Builtin enum, because buildProgram stores each location
// under the same index. A missing string would leave a null pointer at the end of the array.
// "u_sh[0]" asks for the first element, whose location is used to upload the whole array.
constexpr std::array<const char*, static_cast<size_t>(Builtin::Count)> kBuiltinNames = {
    "u_viewProj", "u_cameraPos", "u_time", "u_sunDirection", "u_sunColor", "u_fogColor", "u_fogRange",
    "u_shadowMap", "u_shadowMatrix", "u_shadowParams", "u_envMap", "u_brdfLut", "u_sh[0]", "u_envParams", "u_skyLod"};

// Returns a shader the caller must delete, or 0 with the stage and the driver's log in `error`. On
// success `error` is left as it was.
GLuint compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length is 0 when the driver has no log, so one byte is kept as a minimum.
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Deleting needs the GL context to be current, so programs must go before the context does.
Program::~Program() {
    if (id) glDeleteProgram(id);
}

namespace {

// Passing an earlier result as `h` continues that hash: fnv1a(b, fnv1a(a)) equals the hash of a
// followed by b. The result depends on the bytes alone, so names written in one run are found in
// the next. Reading through unsigned char keeps bytes above 127 from being sign-extended.
uint64_t fnv1a(std::string_view text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A cache file holds these 8 bytes, the 4-byte binary format, 4 bytes of key hash, then the
// driver's binary from offset 16. A change of layout needs a new magic so that existing files are
// refused.
constexpr char kCacheMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'O', 'G', '1'};
constexpr uint64_t kCacheFileLimit = 16u << 20;

}  // namespace

// Needs a current context, since it queries the driver. Calling it again restarts both counters.
void ProgramCache::open(std::filesystem::path folder) {
    folder_ = std::move(folder);
    loaded_ = stored_ = 0;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may offer no binary formats at all; load and store then do nothing and every
    // program is compiled.
    enabled_ = !folder_.empty() && formats > 0;
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    // This text seeds the file names, so a new driver or game version looks for different files
    // and does not pick up binaries made by the old one.
    driver_ = text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION) + "|" + SKYWAY_VERSION;
}

std::filesystem::path ProgramCache::fileFor(const std::string& key) const {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(fnv1a(key, fnv1a(driver_))));
    return folder_ / name;
}

// False means the caller has to compile; `program` can still be attached to and linked after that.
bool ProgramCache::load(GLuint program, const std::string& key) {
    if (!enabled_) return false;
    const auto file = fileFor(key);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked before the buffer is allocated. 16 bytes is the header alone.
    if (ec || size < sizeof kCacheMagic + 8 || size > kCacheFileLimit) return false;
    std::vector<char> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0) return false;
    uint32_t format = 0, keyHash = 0;
    // memcpy avoids unaligned reads; the fields are in the machine's own byte order.
    std::memcpy(&format, bytes.data() + 8, 4);
    std::memcpy(&keyHash, bytes.data() + 12, 4);
    // The full source's hash is kept inside too: a name collision never loads the wrong program.
    if (keyHash != static_cast<uint32_t>(fnv1a(key) >> 32)) return false;
    // The driver may reject a binary it once produced, and reports that through the link status.
    glProgramBinary(program, format, bytes.data() + 16, static_cast<GLsizei>(size - 16));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::filesystem::remove(file, ec);  // refused: it is written again once compiled
        return false;
    }
    ++loaded_;
    return true;
}

// Failures are silent because the program is already linked and usable; the only cost is compiling
// again next time.
void ProgramCache::store(GLuint program, const std::string& key) {
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint64_t>(length) > kCacheFileLimit) return;
    std::vector<uint8_t> bytes(16 + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + 16);
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced, so the unused tail is cut off.
    bytes.resize(16 + static_cast<size_t>(written));
    std::memcpy(bytes.data(), kCacheMagic, sizeof kCacheMagic);
    // This must be computed exactly as in load: the upper half of the key's hash, without the
    // driver text that goes into the file name.
    const uint32_t format32 = format, keyHash = static_cast<uint32_t>(fnv1a(key) >> 32);
    std::memcpy(bytes.data() + 8, &format32, 4);
    std::memcpy(bytes.data() + 12, &keyHash, 4);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!ec && writeFileAtomically(fileFor(key), bytes)) ++stored_;
}

// Expects a fresh Program, as the id is overwritten and the uniforms are appended. On failure it
// returns false with `error` set and `out` untouched. `cache` may be null.
bool buildProgram(Program& out, std::string_view versionLine, const std::string& vertex, const std::string& fragment,
                  std::string& error, ProgramCache* cache) {
    // GLSL wants the version directive first, and versionLine must end with a newline because the
    // precision lines follow directly.
    const std::string prefix = std::string(versionLine) + "precision highp float;\nprecision highp int;\n";
    // The null byte marks where the vertex text ends, so "ab" + "c" and "a" + "bc" give different
    // keys.
    const std::string key = prefix + vertex + '\0' + fragment;
    GLuint program = glCreateProgram();
    if (!(cache && cache->load(program, key))) {
        GLuint vs = compile(GL_VERTEX_SHADER, prefix + vertex, error);
        if (!vs) {
            glDeleteProgram(program);
            return false;
        }
        GLuint fs = compile(GL_FRAGMENT_SHADER, prefix + fragment, error);
        if (!fs) {
            glDeleteShader(vs);
            glDeleteProgram(program);
            return false;
        }
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // The hint takes effect at the next link, so it has to be set before glLinkProgram.
        if (cache && cache->enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(program);
        // A shader that is still attached is only flagged for deletion; detaching first frees it
        // at once.
        glDetachShader(program, vs);
        glDetachShader(program, fs);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            error = "link: " + log;
            glDeleteProgram(program);
            return false;
        }
        if (cache) cache->store(program, key);
    }
    out.id = program;
    // Runs for cached programs too, as locations are not kept in the cache file. A uniform the
    // program does not use gets -1, which the sampler setup below checks for.
    for (size_t i = 0; i < kBuiltinNames.size(); ++i) out.builtins[i] = glGetUniformLocation(program, kBuiltinNames[i]);

    // Samplers get fixed texture units once; material uniforms are listed for the per-draw upload.
    glUseProgram(program);
    if (GLint shadow = out.builtin(Builtin::ShadowMap); shadow >= 0) glUniform1i(shadow, kShadowUnit);
    if (GLint env = out.builtin(Builtin::EnvMap); env >= 0) glUniform1i(env, kEnvUnit);
    if (GLint brdf = out.builtin(Builtin::BrdfLut); brdf >= 0) glUniform1i(brdf, kBrdfUnit);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string uniformName(name, static_cast<size_t>(length));
        // A leading underscore marks a material uniform; built-ins start with "u_" and are
        // skipped.
        if (uniformName.empty() || uniformName[0] != '_') continue;
        // GL reports an array as "_Name[0]"; only "_Name" is kept for lookup.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        const GLint location = glGetUniformLocation(program, uniformName.c_str());
        int unit = -1;
        // Units are handed out from 0 in the driver's uniform order. Samplers beyond
        // kMaterialUnits are still listed, but with unit -1.
        if (type == GL_SAMPLER_2D && nextUnit < kMaterialUnits) {
            unit = nextUnit++;
            glUniform1i(location, unit);
        }
        out.materialUniforms.push_back({uniformName, location, type, unit, false});
    }
    return true;
}

// `samples` tells whether the handles are renderbuffers or textures, so it must still hold the
// value they were created with. Zero handles are skipped, which makes a second call harmless.
void Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (samples > 0) {
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    } else {
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteTextures(1, &depth);
    }
    fbo = color = depth = 0;
    size = {0, 0};
}

// Multisampled targets use renderbuffers, which cannot be sampled and must be resolved by a blit;
// others use textures. Releasing first matters because `samples` is overwritten just below.
// Returns whether the framebuffer is complete, and leaves the default framebuffer bound either
// way.
bool Target::create(glm::ivec2 newSize, bool withColor, bool withDepth, int newSamples, bool depthCompare) {
    release();
    size = newSize;
    samples = newSamples;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 0) {
        if (withColor) {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    } else {
        if (withColor) {
            color = makeTexture(size.x, size.y, nullptr, false, false);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        }
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            // With comparison on, linear filtering blends the results of neighbouring depth tests
            // and softens shadow edges. Plain depth reads need nearest, since ES 3.0 does not
            // allow linear filtering there.
            const GLint filter = depthCompare ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (depthCompare) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            }
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
    }
    // With no colour attachment, drawing and reading colour are switched off, as desktop GL 3.3
    // otherwise calls the framebuffer incomplete.
    if (!withColor) {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// The viewport is not part of a framebuffer's state, so it is set with every bind.
void Target::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
}

// The caller owns the returned texture, which stays bound to the active unit. A null `rgba`
// reserves storage with undefined contents, as Target::create does for its colour. With `srgb`,
// sampling converts colour to linear and leaves alpha alone.
GLuint makeTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps, bool srgb) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture that has none
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

}  // namespace engine::gl
