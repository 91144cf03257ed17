// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// glTF 2.0 → Model: tinygltf parses the file; everything it hands over is checked here before use
// (indices against their arrays, accessors against their buffers, counts against the limits), so a
// broken file costs a fallback, never a crash.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include "engine/platform/asset_file.h"
#include "engine/render/car_paint.h"
#include "engine/render/model.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// ---- small helpers ----------------------------------------------------------------------------

// glTF colours are linear; the engine's colour properties are authored in sRGB (the shaders take
// them back with the same curve).
glm::vec3 linearToSrgb(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0)), glm::vec3(1.0f / 2.2f)); }

// Used on positions, scales and bounds taken from the file, since one infinite or NaN component
// would spread through each transform and bounding box computed from it.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Copies a tinygltf value into the JSON type used for a node's extras, calling itself for arrays
// and objects. A value of a kind not listed here, an absent one included, becomes null.
nlohmann::json toJson(const tinygltf::Value& v, int depth = 0) {
    // Bounds the recursion, so deeply nested extras cannot exhaust the stack. The outermost value
    // has depth 0, so values down to depth 32 are converted and one at depth 33 turns into null,
    // while its neighbours are kept.
    if (depth > 32) return nullptr;
    switch (v.Type()) {
        case tinygltf::BOOL_TYPE: return v.Get<bool>();
        case tinygltf::INT_TYPE: return v.Get<int>();
        case tinygltf::REAL_TYPE: {
            const double d = v.Get<double>();
            // JSON has no way to write infinity or NaN, so such a number is stored as null.
            return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr);
        }
        case tinygltf::STRING_TYPE: return v.Get<std::string>();
        case tinygltf::ARRAY_TYPE: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& item : v.Get<tinygltf::Value::Array>()) out.push_back(toJson(item, depth + 1));
            return out;
        }
        case tinygltf::OBJECT_TYPE: {
            nlohmann::json out = nlohmann::json::object();
            // Each nested level passes depth + 1; without that the limit at the top would never
            // take effect.
            for (const auto& [key, item] : v.Get<tinygltf::Value::Object>()) out[key] = toJson(item, depth + 1);
            return out;
        }
        default: return nullptr;
    }
}

// What parsing the file ran into; the model's problems in the end.
struct Problems {
    // A reference to the model's own problem list, so an added problem is in the model at once and
    // nothing has to be copied over at the end. The list must outlive this object.
    std::vector<std::string>& list;
    void add(std::string text) {
        // The same fault can turn up many times, for instance one missing texture named by many
        // materials. Identical texts are kept once, in the order they were first found.
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
    }
};

// Names a glTF object in a problem text by its index, with its name when it has one: "mesh 2
// ('wing')" or just "mesh 2". The index comes first because names in glTF are optional and may
// repeat.
std::string label(const char* kind, int index, const std::string& name) {
    std::string s = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) s += " ('" + name + "')";
    return s;
}

// ---- files named by the JSON -------------------------------------------------------------------

// Only files inside the model's own folder may be read, each within the size limit; nothing is
// expanded by a shell and nothing is written.
struct FileAccess {
    fs::path folder;  // empty: no files at all
};

// Resolves the path and tells whether it lies below the model's folder. The resolved path is
// handed back so that callers open exactly what was checked, not the text that came from the file.
bool insideFolder(const FileAccess& access, const std::string& path, fs::path& resolved) {
    // A model parsed without a folder, for example from memory, may not read side files, so each
    // request is refused here.
    if (access.folder.empty()) return false;
    std::error_code ec;
    fs::path root;
#if defined(__ANDROID__)
    if (access.folder.is_relative()) {
        // A path inside the app package (a phone's content has no folder on disk): nothing to
        // resolve but the path's own "." and "..".
        root = access.folder.lexically_normal();
        // Purely textual: "cars/a/../b.png" becomes "cars/b.png", so a path that climbs out of the
        // folder no longer starts with the folder's parts and fails the comparison below.
        resolved = fs::path(path).lexically_normal();
    } else
#endif
    {
        // Both paths are made absolute with links and ".." resolved. A plain text comparison would
        // accept "model/../secret.bin" as lying inside "model". The weak form also works for a
        // path whose last parts do not exist.
        root = fs::weakly_canonical(access.folder, ec);
        if (ec) return false;
        resolved = fs::weakly_canonical(fs::path(path), ec);
        if (ec) return false;
    }
    // Compares part by part rather than as strings: with the root "models/car", the path
    // "models/car2/a.bin" differs at the second part and is refused, although its text begins with
    // the root's text.
    auto r = root.begin(), p = resolved.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return false;
    // The path must have at least one part left after the root, so the folder itself does not
    // count as a file inside it.
    return p != resolved.end();
}

// Callback for tinygltf. A file outside the folder is reported as not existing, whether or not it
// is there.
bool fileExists(const std::string& path, void* user) {
    fs::path resolved;
    return insideFolder(*static_cast<FileAccess*>(user), path, resolved) && assetExists(resolved);
}

// Returns the path as it came, so "~" or "$HOME" in a file name is just text.
std::string expandPath(const std::string& path, void*) { return path; }

// Callback for tinygltf's buffers and images in separate files. It repeats the folder check itself
// and does not rely on fileExists having been called first. Reasons are appended to err, each
// ending in a newline, and parseModel later shows only the first line.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    fs::path resolved;
    if (!insideFolder(*static_cast<FileAccess*>(user), path, resolved)) {
        if (err) *err += "'" + path + "' is outside the model's folder\n";
        return false;
    }
    // The size limit is handed to the read, so an oversized side file comes back as an error
    // instead of as bytes.
    AssetBytes read = readAsset(resolved, ModelLimits::kFileBytes);
    if (!read) {
        if (err) *err += "'" + path + "' " + read.error + "\n";
        return false;
    }
    *out = std::move(read.bytes);
    return true;
}

// tinygltf takes its file callbacks as one set, so the write slot needs a function too; this one
// reports an error and leaves the disk alone.
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written by the loader\n";
    return false;
}

// ---- images ------------------------------------------------------------------------------------

struct ImageContext {
    // The model being parsed at this moment. loadImage looks up buffer views and buffers in it, so
    // this must point to the same object that is handed to the loader.
    tinygltf::Model* model;
    // This list and the next grow only when loadImage is called for an image, so they can be
    // shorter than the model's image list. Readers must check the size before indexing.
    std::vector<std::string> failures;              // by image index, empty when fine
    std::vector<std::vector<uint8_t>> encoded;      // by image index: the compressed picture
};

// Keeps the compressed picture for decoding when it is first drawn, after checking what can be
// checked cheaply (its buffer view, its header, the size limit). A picture that can't be had is
// left empty (the texture becomes the checker) rather than failing the whole file.
bool loadImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    auto& context = *static_cast<ImageContext*>(user);
    // The pixels stay out of tinygltf's own image on purpose: the compressed bytes in the context
    // are what buildTextures uses.
    image->image.clear();
    image->width = image->height = 0;
    // Without an index there is no slot to record a picture or a reason in, so the image is passed
    // over without failing the file.
    if (index < 0) return true;
    const auto slot = static_cast<size_t>(index);
    if (context.failures.size() <= slot) context.failures.resize(slot + 1);
    if (context.encoded.size() <= slot) context.encoded.resize(slot + 1);
    // Records the reason and still returns true. Returning false would make tinygltf give up the
    // whole model because of one bad picture.
    auto fail = [&](std::string why) {
        context.failures[slot] = std::move(why);
        return true;
    };
    // tinygltf points into the buffer without checking the view's range: check it before reading.
    if (image->bufferView >= 0) {
        // Only pictures stored in a buffer view need this check; those from a separate file or a
        // data URI arrive here as bytes of their own. It has to come before the header is looked
        // at, because that already reads through the pointer.
        const auto& views = context.model->bufferViews;
        const auto& buffers = context.model->buffers;
        if (static_cast<size_t>(image->bufferView) >= views.size()) return fail("its buffer view does not exist");
        const auto& view = views[static_cast<size_t>(image->bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= buffers.size())
            return fail("its buffer does not exist");
        const uint64_t end = static_cast<uint64_t>(view.byteOffset) + view.byteLength;
        if (view.byteOffset > buffers[static_cast<size_t>(view.buffer)].data.size() ||
            end > buffers[static_cast<size_t>(view.buffer)].data.size())
            return fail("its buffer view reaches past the end of its buffer");
    }
    if (!bytes || size <= 0) return fail("it is empty");
    int w = 0, h = 0, channels = 0;
    // Reads only the picture's header for its dimensions, so a small file that claims huge
    // dimensions is turned away before memory for its pixels is needed.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels))
        return fail(std::string("it cannot be decoded (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > ModelLimits::kImageSide || h > ModelLimits::kImageSide)
        return fail("it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, over the limit of " +
                    std::to_string(ModelLimits::kImageSide));
    // A copy, because the pointer belongs to tinygltf and the compressed picture has to last until
    // the texture is decoded. The slot stays empty for a failed picture, which is how
    // buildTextures tells the two apart.
    context.encoded[slot].assign(bytes, bytes + size);
    return true;
}

// ---- accessors ---------------------------------------------------------------------------------

float readComponent(const unsigned char* p, int componentType, bool normalized) {
    // Turns one stored component into a float. Normalized integers are scaled to 0..1 or -1..1,
    // others keep their value: an unsigned byte of 128 reads as about 0.502 when normalized and as
    // 128 when not. The caller has already checked that the bytes are inside the buffer.
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copied rather than read through a float pointer, since an accessor's offset in a
            // broken file need not be a multiple of four.
            std::memcpy(&f, p, 4);
            // A NaN or infinity becomes zero here, so one bad number moves one vertex component
            // instead of spoiling the bounds of the mesh.
            return std::isfinite(f) ? f : 0.0f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<int8_t>(*p);
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // which the clamp brings back to -1. The 16-bit case below does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
        default: return 0;
    }
}

// What readAccessor hands back. One of the two lists is filled, depending on whether indices were
// asked for; the other stays empty.
struct AccessorData {
    // Floats per element, needed to step through values: element i starts at i * components.
    // Vertex colours may have 3 or 4, so their reader must use this and not a fixed number.
    int components = 0;
    std::vector<float> values;     // floats: count * components
    // Indices stay integers, because a float holds whole numbers exactly only up to 16,777,216 and
    // a larger index could come out as its neighbour.
    std::vector<uint32_t> indices;  // index accessors
    size_t count = 0;
};

// Reads accessor `index` after checking it from end to end; an empty optional with the reason.
// `allowedTypes` are accessor types (SCALAR, VEC2…); `forIndices` wants unsigned integers.
bool readAccessor(const tinygltf::Model& model, int index, std::initializer_list<int> allowedTypes, bool forIndices,
                  AccessorData& out, std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        why = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    // The checks run from the outside in: the accessor's own fields, then its view, then the
    // buffer, then the range of bytes. Each step uses only what the steps before it have
    // confirmed.
    const auto& a = model.accessors[static_cast<size_t>(index)];
    const std::string name = label("accessor", index, a.name);
    // A sparse accessor stores a base plus replacements. Reading only the base would give wrong
    // vertices without any sign of it, so it is refused.
    if (a.sparse.isSparse) {
        why = name + " is sparse, which is not supported";
        return false;
    }
    // The type is settled by the caller's use, which lets buildPrimitive index positions in threes
    // and texture coordinates in twos without asking again.
    if (std::find(allowedTypes.begin(), allowedTypes.end(), a.type) == allowedTypes.end()) {
        why = name + " has the wrong type for its use";
        return false;
    }
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // Doubles have a known size in tinygltf but readComponent has no case for them, so they would
    // all read as zero if they got through.
    if (components <= 0 || componentBytes <= 0 || a.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE) {
        why = name + " has an unknown component type";
        return false;
    }
    if (forIndices && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        why = name + " holds indices that are not unsigned integers";
        return false;
    }
    // The upper limit keeps a tiny file from asking for huge arrays, above all an accessor without
    // a buffer view, whose count no stored bytes back up. The lower one is needed because count -
    // 1 is used below.
    if (a.count == 0 || a.count > ModelLimits::kAccessorElements) {
        why = name + " has an absurd count (" + std::to_string(a.count) + ")";
        return false;
    }
    // Size of one element without padding: three floats make 12 bytes. It doubles as the stride
    // when the view names none, meaning tightly packed.
    const uint64_t elementBytes = static_cast<uint64_t>(components) * componentBytes;
    out = AccessorData{};
    out.components = components;
    out.count = a.count;
    const unsigned char* base = nullptr;
    uint64_t stride = elementBytes;
    if (a.bufferView >= 0) {
        if (static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
            why = name + " names buffer view " + std::to_string(a.bufferView) + ", which does not exist";
            return false;
        }
        const auto& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
            why = name + ": its buffer view names a buffer that does not exist";
            return false;
        }
        const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)];
        const uint64_t viewEnd = static_cast<uint64_t>(view.byteOffset) + view.byteLength;
        if (viewEnd > buffer.data.size()) {
            why = name + ": its buffer view reaches past the end of its buffer";
            return false;
        }
        if (view.byteStride != 0) {
            // A stride smaller than the element would make neighbours overlap, and 252 is the
            // largest stride glTF permits.
            if (view.byteStride < elementBytes || view.byteStride > 252) {
                why = name + ": its buffer view's stride (" + std::to_string(view.byteStride) + ") does not fit";
                return false;
            }
            stride = view.byteStride;
        }
        // The last element needs only its own bytes, not a full stride. Three positions of 12
        // bytes with stride 16 and offset 4 need 4 + 16 * 2 + 12 = 48 bytes; counting three full
        // strides would refuse valid interleaved data.
        const uint64_t need = static_cast<uint64_t>(a.byteOffset) + stride * (a.count - 1) + elementBytes;
        if (need > view.byteLength) {
            why = name + " reads past its buffer view (" + std::to_string(need) + " bytes of " +
                  std::to_string(view.byteLength) + ")";
            return false;
        }
        // Both offsets add up: the view's from the start of the buffer, the accessor's from the
        // start of the view. base stays null when there is no view, and the loops below then leave
        // the zeros in place.
        base = buffer.data.data() + view.byteOffset + a.byteOffset;
    }
    // An accessor without a buffer view is all zeros.
    if (forIndices) {
        out.indices.resize(a.count, 0);
        if (base)
            for (size_t i = 0; i < a.count; ++i) {
                const unsigned char* p = base + i * stride;
                if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    // Widened to 32 bits whatever the stored size, so the rest of the code deals
                    // with a single index type.
                    out.indices[i] = *p;
                } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                    uint16_t v;
                    std::memcpy(&v, p, 2);
                    out.indices[i] = v;
                } else {
                    std::memcpy(&out.indices[i], p, 4);
                }
            }
    } else {
        // Sized from the checked count, so values holds exactly count * components floats and
        // callers may index up to count without another test.
        out.values.resize(a.count * static_cast<size_t>(components), 0.0f);
        if (base)
            for (size_t i = 0; i < a.count; ++i)
                for (int c = 0; c < components; ++c)
                    out.values[i * components + c] =
                        readComponent(base + i * stride + static_cast<uint64_t>(c) * componentBytes, a.componentType,
                                      a.normalized);
    }
    return true;
}

// ---- the parse ---------------------------------------------------------------------------------

class Builder {
public:
    Builder(tinygltf::Model& gltf, Model& model, ImageContext& images, bool decodeTextures, bool vertexData)
        : gltf_(gltf), model_(model), problems_{model.problems}, images_(images), decodeTextures_(decodeTextures),
          vertexData_(vertexData) {}

    // The order matters: materials look up textures, primitives look up materials and nodes look
    // up meshes, each by its index in the list filled just before. Call it once, as the compressed
    // pictures are moved out of the context.
    void build() {
        buildTextures();
        buildMaterials();
        buildMeshes();
        buildNodes();
    }

private:
    // Textures by glTF image, kept compressed until first drawn unless asked to decode them now;
    // a missing image (or, decoding now, an undecodable one) reads as the checker.
    void buildTextures() {
        // Exactly one texture is pushed for each image, the checker included, so an image index
        // from the file is also an index into model_.textures. Skipping a bad image would shift
        // the ones after it.
        for (size_t i = 0; i < gltf_.images.size(); ++i) {
            const auto& image = gltf_.images[i];
            const std::string label = "texture " + std::to_string(i) + (image.name.empty() ? "" : " ('" + image.name + "')");
            auto texture = std::make_shared<Texture>();
            texture->name = image.name.empty() ? image.uri : image.name;
            texture->source = "Model " + model_.name + ": " + label;
            texture->repeat = true;
            // The reason loadImage noted, if it was called for this image. An empty reason with no
            // stored bytes means the image never arrived, and the branch below words a reason for
            // it.
            std::string why = i < images_.failures.size() ? images_.failures[i] : "";
            if (why.empty() && i < images_.encoded.size() && !images_.encoded[i].empty()) {
                texture->encoded = std::move(images_.encoded[i]);
                // Decoding now brings damage past the header to light here, where the checker can
                // still take the texture's place. Otherwise the bytes are kept and the picture is
                // decoded later.
                if (decodeTextures_) why = decodeTexturePixels(*texture);
            } else if (why.empty()) {
                why = image.uri.empty() ? "it has no pixels" : "'" + image.uri + "' is missing";
            }
            if (!why.empty()) {
                problems_.add(label + ": " + why);
                texture = modelMissingTexture();
            }
            model_.textures.push_back(std::move(texture));
        }
    }

    TextureRef textureOf(int textureIndex, const std::string& material) {
        // The material simply has no texture in this slot. Null tells the caller to leave the slot
        // alone, while the checker stands for a texture that was named but cannot be had.
        if (textureIndex < 0) return nullptr;
        if (static_cast<size_t>(textureIndex) >= gltf_.textures.size()) {
            problems_.add("material '" + material + "' names texture " + std::to_string(textureIndex) +
                          ", which does not exist");
            return modelMissingTexture();
        }
        const auto& t = gltf_.textures[static_cast<size_t>(textureIndex)];
        // Two lookups, as glTF separates them: a texture names an image (source) and a sampler.
        // Only the image's index fits model_.textures.
        if (t.source < 0 || static_cast<size_t>(t.source) >= model_.textures.size()) {
            problems_.add("texture " + std::to_string(textureIndex) + " names an image that does not exist");
            return modelMissingTexture();
        }
        TextureRef texture = model_.textures[static_cast<size_t>(t.source)];
        // The checker is one object shared by the whole program, so a sampler from one file must
        // not change its wrapping.
        if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < gltf_.samplers.size() && texture != modelMissingTexture()) {
            const auto& s = gltf_.samplers[static_cast<size_t>(t.sampler)];
            // One flag covers both axes, so repeating is switched off only when s and t are both
            // clamped. Clamped s with repeating t still repeats.
            texture->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE || s.wrapT != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
        return texture;
    }

    // A material becomes car paint in one of two ways: its name is the shader's name, alone or
    // followed by a dot and more, or its extras hold a "shader" string equal to it. The dot keeps
    // names that merely begin the same way from matching.
    static bool isCarPaint(const tinygltf::Material& m) {
        const std::string& n = m.name;
        if (n == kCarPaintShader || n.rfind(std::string(kCarPaintShader) + ".", 0) == 0) return true;
        // Each test guards the next: Has needs an object, and Get<std::string> needs a value that
        // really is a string.
        return m.extras.IsObject() && m.extras.Has("shader") && m.extras.Get("shader").IsString() &&
               m.extras.Get("shader").Get<std::string>() == kCarPaintShader;
    }

    void buildMaterials() {
        for (size_t i = 0; i < gltf_.materials.size(); ++i) {
            const auto& m = gltf_.materials[i];
            const std::string name = m.name.empty() ? "material " + std::to_string(i) : m.name;
            const auto& pbr = m.pbrMetallicRoughness;
            // White and opaque, the value glTF gives a base colour that is left out. A factor list
            // of the wrong length is ignored in the same way.
            glm::vec4 base(1);
            if (pbr.baseColorFactor.size() == 4)
                for (int c = 0; c < 4; ++c) base[c] = static_cast<float>(pbr.baseColorFactor[static_cast<size_t>(c)]);
            base = glm::clamp(base, glm::vec4(0), glm::vec4(1));
            // Only the three colour channels go through the curve; alpha is coverage, not light,
            // and stays linear.
            const glm::vec4 color(linearToSrgb(glm::vec3(base)), base.a);
            const float metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
            const float roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
            glm::vec3 emissive(0);
            if (m.emissiveFactor.size() == 3)
                for (int c = 0; c < 3; ++c) emissive[c] = static_cast<float>(m.emissiveFactor[static_cast<size_t>(c)]);
            float strength = 1;
            // The strength is an optional extension, so each level is tested before it is read. A
            // missing, negative or non-finite value counts as 1, which leaves the emission as the
            // base format has it.
            if (auto it = m.extensions.find("KHR_materials_emissive_strength");
                it != m.extensions.end() && it->second.IsObject() && it->second.Has("emissiveStrength") &&
                it->second.Get("emissiveStrength").IsNumber())
                strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
            if (!std::isfinite(strength) || strength < 0) strength = 1;
            emissive = glm::clamp(emissive, glm::vec3(0), glm::vec3(1));

            MaterialRef material;
            // Car paint takes only the base colour here. The file's colour, metal, occlusion and
            // emission textures and its alpha mode are not looked at, though the normal map,
            // emissive colour and double-sidedness further down still apply.
            if (isCarPaint(m)) {
                material = std::make_shared<Material>(kCarPaintShader);
                material->setColor("_Color", color);
                enableDefaultCarPaintLayers(*material);
            } else {
                material = std::make_shared<Material>("Standard");
                material->setColor("_Color", color);
                if (auto t = textureOf(pbr.baseColorTexture.index, name)) {
                    material->setTexture("_MainTex", t);
                    // Each texture slot carries its own choice of coordinate set. Set 1 is the
                    // mesh's second one; another number falls back to the first, as a mesh is read
                    // with two sets at most.
                    material->setFloat("_MainTexUV", pbr.baseColorTexture.texCoord == 1 ? 1.0f : 0.0f);
                }
                if (auto t = textureOf(pbr.metallicRoughnessTexture.index, name)) {
                    material->setTexture("_MetallicGlossMap", t);
                    material->setFloat("_MetallicGlossMapUV", pbr.metallicRoughnessTexture.texCoord == 1 ? 1.0f : 0.0f);
                    material->enableKeyword("METALLICROUGHNESSMAP");
                }
                if (auto t = textureOf(m.occlusionTexture.index, name)) {
                    material->setTexture("_OcclusionMap", t);
                    material->setFloat("_OcclusionMapUV", m.occlusionTexture.texCoord == 1 ? 1.0f : 0.0f);
                    material->setFloat("_OcclusionStrength",
                                       std::clamp(static_cast<float>(m.occlusionTexture.strength), 0.0f, 1.0f));
                    material->enableKeyword("OCCLUSIONMAP");
                }
                if (auto t = textureOf(m.emissiveTexture.index, name)) {
                    material->setTexture("_EmissionMap", t);
                    material->setFloat("_EmissionMapUV", m.emissiveTexture.texCoord == 1 ? 1.0f : 0.0f);
                    material->enableKeyword("EMISSIONMAP");
                }
                // MASK cuts pixels away below a threshold and stays in the default render mode;
                // BLEND moves the material to the transparent mode. OPAQUE needs nothing.
                if (m.alphaMode == "MASK") {
                    material->enableKeyword("ALPHATEST");
                    material->setFloat("_Cutoff", std::clamp(static_cast<float>(m.alphaCutoff), 0.0f, 1.0f));
                } else if (m.alphaMode == "BLEND") {
                    material->renderMode = RenderMode::Transparent;
                }
            }
            material->name = name;
            if (material->shaderName() == "Standard") {
                // The car paint keeps its own metal and gloss: only its colour comes from the file.
                material->setFloat("_Metallic", metallic);
                // The engine stores gloss and glTF roughness, one being the opposite of the other:
                // roughness 0.3 becomes gloss 0.7.
                material->setFloat("_Glossiness", 1.0f - roughness);
            }
            if (auto t = textureOf(m.normalTexture.index, name)) {
                material->setTexture("_BumpMap", t);
                material->setFloat("_BumpMapUV", m.normalTexture.texCoord == 1 ? 1.0f : 0.0f);
                const float scale = static_cast<float>(m.normalTexture.scale);
                material->setFloat("_BumpScale", std::isfinite(scale) ? std::clamp(scale, -8.0f, 8.0f) : 1.0f);
                material->enableKeyword("NORMALMAP");
            }
            // Also keeps the division below from meeting a peak of zero.
            if (glm::any(glm::greaterThan(emissive, glm::vec3(0)))) {
                // Emission is "_EmissionColor" (sRGB, the largest channel at 1) times twice its alpha.
                const float peak = std::max({emissive.r, emissive.g, emissive.b});
                // Example: emission (0.5, 0.25, 0) with strength 4 has peak 0.5, so the colour
                // becomes (1, 0.5, 0) before the sRGB curve and alpha is 0.5 * 4 * 0.5 = 1. Twice
                // that alpha is 2, which is peak times strength again.
                material->setColor("_EmissionColor", glm::vec4(linearToSrgb(emissive / peak), peak * strength * 0.5f));
                material->enableKeyword("EMISSION");
            }
            material->doubleSided = m.doubleSided;
            // Runs after the slots are set: a single texture on the second coordinate set is
            // enough to switch on the keyword for the whole material.
            for (const char* set : {"_MainTexUV", "_MetallicGlossMapUV", "_BumpMapUV", "_OcclusionMapUV", "_EmissionMapUV"})
                if (material->getFloat(set) > 0.5f) material->enableKeyword("UV2");
            model_.materials.push_back(std::move(material));
        }
    }

    MaterialRef defaultMaterial() {
        // Made on first need and then shared by the primitives of this model that have no usable
        // material. It is not added to model_.materials, whose indices must keep matching the
        // file's.
        if (!default_) {
            // glTF's default material: white, fully metallic, fully rough.
            default_ = std::make_shared<Material>("Standard");
            default_->name = "default";
            default_->setFloat("_Metallic", 1);
            default_->setFloat("_Glossiness", 0);
        }
        return default_;
    }

    void buildMeshes() {
        // Runs across the meshes of the whole file, so many small primitives cannot together get
        // past a limit that each one respects.
        uint64_t totalVertices = 0;
        for (size_t m = 0; m < gltf_.meshes.size(); ++m) {
            const auto& mesh = gltf_.meshes[m];
            Model::MeshGroup group;
            group.name = mesh.name;
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                const auto& prim = mesh.primitives[p];
                const std::string where = label("mesh", static_cast<int>(m), mesh.name) + " primitive " + std::to_string(p);
                // tinygltf uses -1 for a mode that was not given, and glTF's default is triangles,
                // so -1 is let through and treated as a triangle list.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                    prim.mode != TINYGLTF_MODE_TRIANGLE_FAN && prim.mode != -1)
                    continue;  // points and lines: nothing the game draws
                std::string why;
                Model::Primitive out;
                // When the caller wants no vertex data, the bounds from the accessor are enough.
                // Only if they are unusable is the primitive read in full on the next line.
                if (!vertexData_) out.mesh = boundsOnly(prim);
                if (!out.mesh) out.mesh = buildPrimitive(prim, where, totalVertices, why);
                if (!out.mesh) {
                    problems_.add(where + ": " + why);
                    // A primitive that cannot be read still gets a mesh, so the code after this,
                    // such as triangleCount, can follow the mesh pointer without testing for null.
                    out.mesh = fallbackBox(prim);
                    out.material = modelFallbackMaterial();
                } else if (prim.material >= 0 && static_cast<size_t>(prim.material) < model_.materials.size()) {
                    out.material = model_.materials[static_cast<size_t>(prim.material)];
                } else {
                    // An index of -1 means no material was named, which is valid and raises no
                    // problem; only a number past the list does.
                    if (prim.material >= 0)
                        problems_.add(where + " names material " + std::to_string(prim.material) + ", which does not exist");
                    out.material = defaultMaterial();
                }
                out.mesh->name = mesh.name.empty() ? "mesh " + std::to_string(m) : mesh.name;
                // Parts of one mesh are told apart by number, as in "body/0" and "body/1". A mesh
                // with a single primitive keeps its plain name.
                if (mesh.primitives.size() > 1) out.mesh->name += "/" + std::to_string(p);
                group.primitives.push_back(std::move(out));
            }
            // Pushed even when its primitives were all points or lines, so that a node's mesh
            // index still finds the right group.
            model_.meshes.push_back(std::move(group));
        }
    }

    // A mesh without vertices that knows its bounds, from the POSITION accessor's minimum and maximum
    // (mirrored in x like the vertices); null when the file gives no usable ones (the primitive is
    // then read whole).
    MeshRef boundsOnly(const tinygltf::Primitive& prim) const {
        auto it = prim.attributes.find("POSITION");
        if (it == prim.attributes.end() || it->second < 0 || static_cast<size_t>(it->second) >= gltf_.accessors.size())
            return nullptr;
        const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(it->second)];
        if (a.type != TINYGLTF_TYPE_VEC3 || a.count == 0 || a.minValues.size() != 3 || a.maxValues.size() != 3)
            return nullptr;
        // Mirroring swaps the ends of x: a range of 1 to 3 becomes -3 to -1, so the new minimum is
        // the negated old maximum. Negating each end in place would turn the box inside out.
        const glm::vec3 lo(static_cast<float>(-a.maxValues[0]), static_cast<float>(a.minValues[1]),
                           static_cast<float>(a.minValues[2]));
        const glm::vec3 hi(static_cast<float>(-a.minValues[0]), static_cast<float>(a.maxValues[1]),
                           static_cast<float>(a.maxValues[2]));
        // Bounds that are the wrong way round or not finite are not trusted; null sends
        // buildMeshes on to the vertices themselves.
        if (!finite(lo) || !finite(hi) || glm::any(glm::greaterThan(lo, hi))) return nullptr;
        auto mesh = std::make_shared<Mesh>();
        mesh->boundsMin = lo;
        mesh->boundsMax = hi;
        return mesh;
    }

    // Reads one primitive into an engine mesh, or returns null with the reason in why. Everything
    // is read and checked first, then turned into a triangle list, then mirrored, and only then
    // are missing normals and tangents worked out.
    MeshRef buildPrimitive(const tinygltf::Primitive& prim, const std::string& where, uint64_t& totalVertices,
                           std::string& why) {
        auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        const int positionIndex = attribute("POSITION");
        if (positionIndex < 0) {
            why = "it has no positions";
            return nullptr;
        }
        AccessorData positions;
        if (!readAccessor(gltf_, positionIndex, {TINYGLTF_TYPE_VEC3}, false, positions, why)) return nullptr;
        const size_t count = positions.count;
        // Added before the test, so once the limit is passed the total stays above it and the
        // primitives read after this one fail as well, each becoming a fallback box.
        totalVertices += count;
        if (totalVertices > ModelLimits::kTotalVertices) {
            why = "the model has more than " + std::to_string(ModelLimits::kTotalVertices) + " vertices";
            return nullptr;
        }
        // Returns false in two cases the caller must tell apart: an absent attribute leaves why
        // empty and is fine, a broken one sets why. That is the reason for testing why after each
        // call below.
        auto optional = [&](const char* name, std::initializer_list<int> types, AccessorData& data) {
            const int index = attribute(name);
            if (index < 0) return false;
            std::string w;
            if (!readAccessor(gltf_, index, types, false, data, w)) {
                why = std::string(name) + ": " + w;
                return false;
            }
            // The vertex loop uses one index for all attributes, so a shorter list would be read
            // past its end.
            if (data.count != count) {
                why = std::string(name) + " has " + std::to_string(data.count) + " entries for " + std::to_string(count) +
                      " positions";
                data = AccessorData{};
                return false;
            }
            return true;
        };
        AccessorData normals, tangents, uv0, uv1, colors;
        const bool hasNormals = optional("NORMAL", {TINYGLTF_TYPE_VEC3}, normals);
        if (!why.empty()) return nullptr;
        const bool hasTangents = optional("TANGENT", {TINYGLTF_TYPE_VEC4}, tangents);
        if (!why.empty()) return nullptr;
        const bool hasUv0 = optional("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, uv0);
        if (!why.empty()) return nullptr;
        const bool hasUv1 = optional("TEXCOORD_1", {TINYGLTF_TYPE_VEC2}, uv1);
        if (!why.empty()) return nullptr;
        const bool hasColors = optional("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, colors);
        if (!why.empty()) return nullptr;

        std::vector<uint32_t> order;
        if (prim.indices >= 0) {
            AccessorData indices;
            if (!readAccessor(gltf_, prim.indices, {TINYGLTF_TYPE_SCALAR}, true, indices, why)) return nullptr;
            // After this check each index can be used on the vertex arrays directly, as
            // flatNormals does.
            for (uint32_t i : indices.indices)
                if (i >= count) {
                    why = "index " + std::to_string(i) + " is past its " + std::to_string(count) + " vertices";
                    return nullptr;
                }
            order = std::move(indices.indices);
        } else {
            order.resize(count);
            // Without indices the vertices are used in the order they are stored, so the steps
            // below need to handle only one case.
            for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
        }
        // Strips and fans become plain triangles.
        std::vector<uint32_t> triangles;
        if (prim.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            for (size_t i = 2; i < order.size(); ++i) {
                // Each new vertex of a strip makes a triangle with the two before it, and the odd
                // ones would face the other way. Swapping their first two corners evens this out:
                // the strip 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3).
                if (i % 2 == 0) triangles.insert(triangles.end(), {order[i - 2], order[i - 1], order[i]});
                else triangles.insert(triangles.end(), {order[i - 1], order[i - 2], order[i]});
            }
        } else if (prim.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // All triangles of a fan share its first vertex: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2,
            // 3).
            for (size_t i = 2; i < order.size(); ++i) triangles.insert(triangles.end(), {order[0], order[i - 1], order[i]});
        } else {
            triangles = std::move(order);
            // Drops corners left over at the end that do not make a full triangle: 7 indices are
            // cut to 6.
            triangles.resize(triangles.size() / 3 * 3);
        }
        if (triangles.empty()) {
            why = "it has no triangles";
            return nullptr;
        }

        auto mesh = std::make_shared<Mesh>();
        mesh->vertices.resize(count);
        // glTF is right-handed, the engine left-handed: x is mirrored, so triangles turn over.
        for (size_t i = 0; i < count; ++i) {
            MeshVertex& v = mesh->vertices[i];
            const float* p = &positions.values[i * 3];
            v.position = {-p[0], p[1], p[2]};
            if (hasNormals) {
                const float* n = &normals.values[i * 3];
                const glm::vec3 normal(-n[0], n[1], n[2]);
                const float length = glm::length(normal);
                // A normal of no length has no direction to keep; it becomes straight up, because
                // dividing by its length would give NaN.
                v.normal = length > 1e-8f ? normal / length : glm::vec3(0, 1, 0);
            }
            if (hasUv0) v.uv = {uv0.values[i * 2], uv0.values[i * 2 + 1]};
            if (hasColors) {
                const float* c = &colors.values[i * colors.components];
                const glm::vec3 rgb = linearToSrgb(glm::clamp(glm::vec3(c[0], c[1], c[2]), glm::vec3(0), glm::vec3(1)));
                // Colours with three components get an alpha of 1; c[3] must not be read for them,
                // as it would belong to the next vertex.
                v.color = glm::vec4(rgb, colors.components == 4 ? std::clamp(c[3], 0.0f, 1.0f) : 1.0f);
            }
        }
        if (hasUv1) {
            mesh->uv2.resize(count);
            for (size_t i = 0; i < count; ++i) mesh->uv2[i] = {uv1.values[i * 2], uv1.values[i * 2 + 1]};
        }
        if (hasTangents) {
            mesh->tangents.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const float* t = &tangents.values[i * 4];
                // The fourth number is the side the bitangent lies on. A mirror reverses the
                // result of the cross product, so the sign flips along with x.
                mesh->tangents[i] = {-t[0], t[1], t[2], t[3] < 0 ? 1.0f : -1.0f};
            }
        }
        mesh->indices.reserve(triangles.size());
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            mesh->indices.insert(mesh->indices.end(), {triangles[t], triangles[t + 2], triangles[t + 1]});
        // Must come after the swap above, since the normal is taken from the order of the corners.
        // Done earlier, it would point into the surface.
        if (!hasNormals) flatNormals(*mesh);
        // Comes after flatNormals, which replaces the vertex list. Without texture coordinates
        // there is no direction to derive a tangent from, so none are made.
        if (!hasTangents && (hasUv0 || !mesh->uv2.empty())) mesh->generateTangents();
        mesh->recalculateBounds();
        if (!finite(mesh->boundsMin) || !finite(mesh->boundsMax)) {
            why = "its positions are not finite numbers";
            return nullptr;
        }
        (void)where;
        return mesh;
    }

    // Without normals every triangle is lit flat: its corners get their own vertices.
    static void flatNormals(Mesh& mesh) {
        std::vector<MeshVertex> vertices;
        std::vector<glm::vec4> tangents;
        std::vector<glm::vec2> uv2;
        vertices.reserve(mesh.indices.size());
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            // Copies, because corners shared with other triangles need a different normal in each.
            // A square of 4 vertices and 2 triangles ends up with 6 vertices.
            MeshVertex corners[3] = {mesh.vertices[mesh.indices[t]], mesh.vertices[mesh.indices[t + 1]],
                                     mesh.vertices[mesh.indices[t + 2]]};
            glm::vec3 n = glm::cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
            const float length = glm::length(n);
            // A triangle squashed to a line or a point has no normal of its own and gets the up
            // direction instead of a division by nearly zero.
            n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
            for (int c = 0; c < 3; ++c) {
                corners[c].normal = n;
                vertices.push_back(corners[c]);
                // Tangents and second coordinates are either empty or as long as the vertex list.
                // Both are copied through the old index, which keeps them in step with the new
                // vertices.
                if (!mesh.tangents.empty()) tangents.push_back(mesh.tangents[mesh.indices[t + c]]);
                if (!mesh.uv2.empty()) uv2.push_back(mesh.uv2[mesh.indices[t + c]]);
            }
        }
        mesh.vertices = std::move(vertices);
        mesh.tangents = std::move(tangents);
        mesh.uv2 = std::move(uv2);
        // No vertex is shared any more, so the indices simply count up: 0, 1, 2 and so on.
        mesh.indices.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.indices.size(); ++i) mesh.indices[i] = static_cast<uint32_t>(i);
    }

    // A magenta box where the primitive's positions say it would be (1 m when they say nothing).
    MeshRef fallbackBox(const tinygltf::Primitive& prim) {
        glm::vec3 lo(-0.5f), hi(0.5f);
        auto it = prim.attributes.find("POSITION");
        if (it != prim.attributes.end() && it->second >= 0 && static_cast<size_t>(it->second) < gltf_.accessors.size()) {
            const auto& a = gltf_.accessors[static_cast<size_t>(it->second)];
            if (a.minValues.size() == 3 && a.maxValues.size() == 3) {
                const glm::vec3 mn(-a.maxValues[0], a.minValues[1], a.minValues[2]);
                const glm::vec3 mx(-a.minValues[0], a.maxValues[1], a.maxValues[2]);
                // Besides being finite and the right way round, the box must be under 10,000 on
                // each side. Otherwise the unit box stays, so a broken file does not fill the
                // world with magenta.
                if (finite(mn) && finite(mx) && glm::all(glm::lessThanEqual(mn, mx)) &&
                    glm::all(glm::lessThan(mx - mn, glm::vec3(1e4f)))) {
                    lo = mn;
                    hi = mx;
                }
            }
        }
        return modelFallbackBox(lo, hi);
    }

    void buildNodes() {
        const size_t count = gltf_.nodes.size();
        // Over the limit the node and root lists stay empty, and the problem text says why.
        if (count > static_cast<size_t>(ModelLimits::kNodes)) {
            problems_.add("it has " + std::to_string(count) + " nodes, over the limit of " +
                          std::to_string(ModelLimits::kNodes));
            return;
        }
        // Sized once and not changed again, so references to nodes stay valid below, and node
        // numbers are the same as in the file.
        model_.nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const auto& n = gltf_.nodes[i];
            Model::Node& node = model_.nodes[i];
            node.name = n.name.empty() ? "node " + std::to_string(i) : n.name;
            node.extras = toJson(n.extras);
            if (n.mesh >= 0) {
                if (static_cast<size_t>(n.mesh) < model_.meshes.size()) node.mesh = n.mesh;
                else problems_.add(label("node", static_cast<int>(i), n.name) + " names mesh " + std::to_string(n.mesh) +
                                   ", which does not exist");
            }
            readPose(n, node, static_cast<int>(i));
        }
        // The scene's roots first; then children: each node has at most one parent, and a root none.
        std::vector<int> roots;
        // Filled completely before the children are linked, so that a root can be refused as
        // somebody's child.
        std::vector<bool> isRoot(count, false);
        // The file's default scene, or the first scene when none is named; -1 means the file has
        // no scenes at all.
        int sceneIndex = gltf_.defaultScene >= 0 ? gltf_.defaultScene : (gltf_.scenes.empty() ? -1 : 0);
        const bool hasScene = sceneIndex >= 0 && static_cast<size_t>(sceneIndex) < gltf_.scenes.size();
        if (hasScene) {
            for (int r : gltf_.scenes[static_cast<size_t>(sceneIndex)].nodes) {
                if (r < 0 || static_cast<size_t>(r) >= count || isRoot[static_cast<size_t>(r)]) {
                    problems_.add("the scene lists node " + std::to_string(r) + ", which does not exist or is listed twice");
                    continue;
                }
                isRoot[static_cast<size_t>(r)] = true;
                roots.push_back(r);
            }
        } else if (sceneIndex >= 0) {
            problems_.add("the default scene does not exist");
        }
        for (size_t i = 0; i < count; ++i)
            for (int c : gltf_.nodes[i].children) {
                // The first parent to claim a child keeps it. Refusing second parents, roots and a
                // node's own index here is what makes the walk below visit each node at most once,
                // so it needs no test for nodes already seen.
                if (c < 0 || static_cast<size_t>(c) >= count || model_.nodes[static_cast<size_t>(c)].parent >= 0 ||
                    isRoot[static_cast<size_t>(c)] || c == static_cast<int>(i)) {
                    problems_.add(label("node", static_cast<int>(i), gltf_.nodes[i].name) + " has a child (" +
                                  std::to_string(c) + ") that does not exist or already has a parent");
                    continue;
                }
                model_.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
                model_.nodes[i].children.push_back(c);
            }
        // Without a usable scene, each node that nobody claimed as a child becomes a root, which
        // needs the parent links to be complete.
        if (!hasScene)
            for (size_t i = 0; i < count; ++i)
                if (model_.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
        // Walk down from the roots: nodes on a loop are never reached, deep chains are cut off.
        std::vector<std::pair<int, int>> stack;
        for (int r : roots) stack.push_back({r, 0});
        std::vector<bool> reached(count, false);
        while (!stack.empty()) {
            auto [n, depth] = stack.back();
            stack.pop_back();
            reached[static_cast<size_t>(n)] = true;
            auto& children = model_.nodes[static_cast<size_t>(n)].children;
            // Roots have depth 0, so with a limit of 3 the depths 0, 1 and 2 are kept and a node
            // at depth 2 loses its children. Their parent is reset as well, so both directions of
            // the link agree.
            if (depth + 1 >= ModelLimits::kNodeDepth && !children.empty()) {
                problems_.add("its nodes are nested more than " + std::to_string(ModelLimits::kNodeDepth) + " deep");
                for (int c : children) model_.nodes[static_cast<size_t>(c)].parent = -1;
                children.clear();
            }
            for (int c : children) stack.push_back({c, depth + 1});
        }
        for (size_t i = 0; i < count; ++i)
            if (!reached[i] && model_.nodes[i].parent >= 0) {
                // On a loop of parents: cut loose so nobody walks it.
                problems_.add("its nodes form a loop of parents");
                for (auto& node : model_.nodes) node.children.erase(
                    std::remove(node.children.begin(), node.children.end(), static_cast<int>(i)), node.children.end());
                model_.nodes[i].parent = -1;
            }
        model_.roots = std::move(roots);
    }

    void readPose(const tinygltf::Node& n, Model::Node& node, int index) {
        // A node gives its pose either as a matrix or as separate parts. When there is a matrix
        // the parts are not read.
        if (n.matrix.size() == 16) {
            glm::mat4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
            // Mirrored x on both sides: flip every entry that meets x exactly once.
            const glm::vec4 s(-1, 1, 1, 1);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] *= s[c] * s[r];
            glm::vec3 scale, translation, skew;
            glm::vec4 perspective;
            glm::quat rotation;
            if (glm::decompose(m, scale, rotation, translation, skew, perspective) && finite(translation) &&
                finite(scale)) {
                node.position = translation;
                node.rotation = glm::normalize(rotation);
                node.scale = scale;
            } else {
                // The node keeps the pose it was created with and remains in the tree, so its
                // children are still placed.
                problems_.add(label("node", index, n.name) + " has a matrix that is not a position, rotation and scale");
            }
            return;
        }
        if (n.translation.size() == 3)
            node.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                             static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4) {
            // A rotation seen in the mirror: the same angle about the mirrored axis, the other way round.
            glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                        -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
            const float length = glm::length(q);
            // Rotations from a file may be slightly off unit length, so they are normalized; one
            // of no length or with a non-finite part becomes no rotation.
            node.rotation = std::isfinite(length) && length > 1e-6f ? q / length : glm::quat(1, 0, 0, 0);
        }
        if (n.scale.size() == 3)
            node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
        if (!finite(node.position) || !finite(node.scale)) {
            problems_.add(label("node", index, n.name) + " has a position or scale that is not a finite number");
            // Position and scale are reset together even if only one is bad. The rotation was
            // already put right above and is kept.
            node.position = glm::vec3(0);
            node.scale = glm::vec3(1);
        }
    }

    tinygltf::Model& gltf_;
    Model& model_;
    Problems problems_;
    ImageContext& images_;
    const bool decodeTextures_;
    const bool vertexData_;
    MaterialRef default_;
};

uint32_t readU32(const uint8_t* p) {
    // Copied byte by byte, since the file's bytes carry no promise of being aligned for a 32-bit
    // read.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // glTF binaries are little-endian, as are the machines the game runs on
}

// The binary container's header, in words a person can act on (tinygltf's own are terse).
bool checkBinaryHeader(std::span<const uint8_t> bytes, std::string& why) {
    // The fixed part is 12 bytes of file header and 8 bytes of header for the first chunk, 20 in
    // all. The reads below go exactly up to that point.
    if (bytes.size() < 20) {
        why = "truncated: " + std::to_string(bytes.size()) + " bytes is too short for a glTF binary";
        return false;
    }
    const uint32_t version = readU32(bytes.data() + 4), length = readU32(bytes.data() + 8);
    const uint32_t jsonLength = readU32(bytes.data() + 12), jsonType = readU32(bytes.data() + 16);
    if (version != 2) {
        why = "glTF version " + std::to_string(version) + " (only version 2 is read)";
        return false;
    }
    // Fewer bytes than declared means the file was cut short. Extra bytes after the declared
    // length are let through.
    if (length > bytes.size()) {
        why = "truncated: the header says " + std::to_string(length) + " bytes, the file has " +
              std::to_string(bytes.size());
        return false;
    }
    // The sum is done in 64 bits because of 20ull; in 32 bits a chunk length near the maximum
    // would wrap to a small number and pass.
    if (jsonType != 0x4E4F534Au || 20ull + jsonLength > length) {
        why = "the JSON chunk is missing or reaches past the end of the file";
        return false;
    }
    return true;
}

}  // namespace

// Counts what the nodes place, not what is stored: a wheel mesh of 200 triangles used by four
// nodes adds 800, and a mesh no node uses adds nothing.
size_t Model::triangleCount() const {
    size_t triangles = 0;
    for (const auto& node : nodes)
        if (node.mesh >= 0)
            for (const auto& p : meshes[static_cast<size_t>(node.mesh)].primitives) triangles += p.mesh->triangleCount();
    return triangles;
}

// Returns the first node with exactly this name, or -1. Names need not be unique in glTF, so later
// nodes with the same name are not found this way.
int Model::findNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

std::string Model::problemSummary() const {
    if (problems.empty()) return "ok";
    std::string s;
    // At most three problems are spelled out: five give the first three and then "(and 2 more
    // problems)".
    const size_t shown = std::min<size_t>(problems.size(), 3);
    for (size_t i = 0; i < shown; ++i) s += (i ? "; " : "") + problems[i];
    if (problems.size() > shown) s += " (and " + std::to_string(problems.size() - shown) + " more problems)";
    if (failed) s += "; drawn as a magenta box";
    return s;
}

MeshRef modelFallbackBox(const glm::vec3& lo, const glm::vec3& hi) {
    // Each side is at least 0.01, so the box of a flat primitive does not vanish. For corners (1,
    // 0, 0) and (3, 0, 1) the size is (2, 0.01, 1).
    auto box = Mesh::box(glm::max(hi - lo, glm::vec3(0.01f)));
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Mesh::box is given only a size, so the vertices are moved to where the box belongs, and the
    // bounds have to be worked out again afterwards.
    for (auto& v : box->vertices) v.position += centre;
    box->recalculateBounds();
    box->name = "fallback box";
    return box;
}

MaterialRef modelFallbackMaterial() {
    // Built on first use and then shared by each model that needs it. A change made to it through
    // one model would show in the others.
    static const MaterialRef material = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->name = "fallback";
        m->setColor({1, 0, 1, 1});
        return m;
    }();
    return material;
}

TextureRef modelMissingTexture() {
    // One shared texture, also on purpose: textureOf recognises the checker by comparing pointers,
    // which a fresh copy for each call would defeat.
    static const TextureRef texture = [] {
        auto t = std::make_shared<Texture>();
        t->name = "missing";
        t->width = t->height = 8;
        t->repeat = true;
        t->pixels.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = &t->pixels[static_cast<size_t>(y * 8 + x) * 4];
                // Halving the coordinates gives squares of 2 by 2 pixels. Pixel (1, 1) has 0 + 0
                // and is magenta; pixel (2, 1) has 1 + 0 and is dark grey.
                const bool on = ((x / 2) + (y / 2)) % 2 == 0;
                p[0] = on ? 255 : 30;
                p[1] = on ? 0 : 30;
                p[2] = on ? 255 : 30;
                p[3] = 255;
            }
        return t;
    }();
    return texture;
}

namespace {

// Builds a complete small model: a unit box, one node and one root. Callers can draw and walk it
// like any other and need to look at failed only if they care.
std::shared_ptr<Model> failedModel(std::string name, std::string why) {
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    model->failed = true;
    model->problems.push_back(std::move(why));
    Model::MeshGroup group;
    group.name = "fallback";
    group.primitives.push_back({modelFallbackBox(glm::vec3(-0.5f), glm::vec3(0.5f)), modelFallbackMaterial()});
    model->meshes.push_back(std::move(group));
    Model::Node node;
    node.name = "fallback";
    node.mesh = 0;
    model->nodes.push_back(std::move(node));
    model->roots = {0};
    return model;
}

}  // namespace

std::shared_ptr<Model> parseModel(std::span<const uint8_t> bytes, std::string name, const std::filesystem::path& folder,
                                  bool decodeTextures, bool vertexData) {
    // Refused before a byte is looked at, so an oversized file costs no parsing time.
    if (bytes.size() > ModelLimits::kFileBytes)
        return failedModel(std::move(name), "it is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                                std::to_string(ModelLimits::kFileBytes));
    // The kind of file is decided by its content and not by its extension, which this function
    // never sees.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    size_t first = 0;
    while (first < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[first]))) ++first;
    // A text glTF is a JSON object, so the first character that is not white space has to be a
    // brace.
    const bool text = !binary && first < bytes.size() && bytes[first] == '{';
    if (!binary && !text) {
        if (bytes.empty()) return failedModel(std::move(name), "the file is empty");
        return failedModel(std::move(name), "not a glTF file (bad magic: neither \"glTF\" nor a JSON object)");
    }
    std::string why;
    // The four magic bytes are already known to match here, which is why the header check starts
    // reading at offset 4.
    if (binary && !checkBinaryHeader(bytes, why)) return failedModel(std::move(name), why);

    tinygltf::TinyGLTF loader;
    // The loader keeps plain pointers to this object and to images, so both have to stay alive
    // until loading is done.
    FileAccess access{folder};
    loader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &refuseWrite, &access});
    tinygltf::Model gltf;
    // Points at the same gltf that is loaded into below. tinygltf reads buffers and buffer views
    // before images, so loadImage finds them already filled in.
    ImageContext images{&gltf, {}, {}};
    loader.SetImageLoader(&loadImage, &images);
    std::string err, warn;
    bool loaded = false;
    // An exception from the parser is turned into an ordinary failure, so the caller gets the
    // fallback model with the exception's text as the reason.
    try {
        loaded = binary ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                                      static_cast<unsigned int>(bytes.size()), folder.string())
                        : loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<unsigned int>(bytes.size()), folder.string());
    } catch (const std::exception& e) {
        err = e.what();
        loaded = false;
    }
    if (!loaded) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // Only the first line is kept, as the reason ends up in a one-line summary.
        if (auto newline = err.find('\n'); newline != std::string::npos) err = err.substr(0, newline);
        return failedModel(std::move(name), "it cannot be parsed: " + (err.empty() ? std::string("no reason given") : err));
    }
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    // From here on the model does not count as failed: what Builder cannot use is listed in
    // problems, while the rest of the file is still shown.
    Builder(gltf, *model, images, decodeTextures, vertexData).build();
    return model;
}

}  // namespace engine
