// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Writes glTF 2.0 models from code through tinygltf's writer: the model generator, the loader's
// tests and the model benchmark build their files with it. Coordinates are glTF's own (right-handed,
// +Y up, the model facing +Z).
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <stb/stb_image_write.h>
#include <tiny_gltf.h>

namespace skyway::modelgen {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty: none written
    std::vector<glm::vec2> uvs;      // empty: none written
    std::vector<uint32_t> indices;   // empty: not indexed
};

class GltfBuilder {
public:
    tinygltf::Model model;

    GltfBuilder() {
        model.asset.version = "2.0";
        model.asset.generator = "skyway modelgen";
        model.buffers.emplace_back();
        model.scenes.emplace_back();
        model.defaultScene = 0;
    }

    // Appends bytes to the one buffer, 4-byte aligned; returns the buffer view.
    int addView(const void* data, size_t bytes, int target = 0) {
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const uint8_t*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    int addAccessor(int view, int componentType, size_t count, int type, std::vector<double> min = {},
                    std::vector<double> max = {}) {
        tinygltf::Accessor a;
        a.bufferView = view;
        a.byteOffset = 0;
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        a.minValues = std::move(min);
        a.maxValues = std::move(max);
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }

    // A primitive of `mesh` (made when -1) from `data`; returns the mesh.
    int addPrimitive(int mesh, const MeshData& data, int material, const std::string& meshName = "") {
        if (mesh < 0) {
            model.meshes.emplace_back();
            model.meshes.back().name = meshName;
            mesh = static_cast<int>(model.meshes.size() - 1);
        }
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.material = material;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const auto& v : data.positions) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        p.attributes["POSITION"] =
            addAccessor(addView(data.positions.data(), data.positions.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, data.positions.size(), TINYGLTF_TYPE_VEC3, {lo.x, lo.y, lo.z},
                        {hi.x, hi.y, hi.z});
        if (!data.normals.empty())
            p.attributes["NORMAL"] =
                addAccessor(addView(data.normals.data(), data.normals.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, data.normals.size(), TINYGLTF_TYPE_VEC3);
        if (!data.uvs.empty())
            p.attributes["TEXCOORD_0"] =
                addAccessor(addView(data.uvs.data(), data.uvs.size() * 8, TINYGLTF_TARGET_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, data.uvs.size(), TINYGLTF_TYPE_VEC2);
        if (!data.indices.empty())
            p.indices = addAccessor(
                addView(data.indices.data(), data.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, data.indices.size(), TINYGLTF_TYPE_SCALAR);
        model.meshes[static_cast<size_t>(mesh)].primitives.push_back(p);
        return mesh;
    }

    // A node (a root of the scene when `parent` is -1); returns it.
    int addNode(const std::string& name, int parent = -1, int mesh = -1) {
        tinygltf::Node n;
        n.name = name;
        n.mesh = mesh;
        model.nodes.push_back(n);
        const int index = static_cast<int>(model.nodes.size() - 1);
        if (parent < 0) model.scenes[0].nodes.push_back(index);
        else model.nodes[static_cast<size_t>(parent)].children.push_back(index);
        return index;
    }
    tinygltf::Node& node(int index) { return model.nodes[static_cast<size_t>(index)]; }

    int addMaterial(const std::string& name, glm::vec4 baseColor, float metallic, float roughness) {
        tinygltf::Material m;
        m.name = name;
        m.pbrMetallicRoughness.baseColorFactor = {baseColor.r, baseColor.g, baseColor.b, baseColor.a};
        m.pbrMetallicRoughness.metallicFactor = metallic;
        m.pbrMetallicRoughness.roughnessFactor = roughness;
        model.materials.push_back(m);
        return static_cast<int>(model.materials.size() - 1);
    }
    tinygltf::Material& material(int index) { return model.materials[static_cast<size_t>(index)]; }

    // A texture of an RGBA picture stored in the file as PNG; returns the texture.
    int addPngTexture(const std::vector<uint8_t>& rgba, int width, int height, const std::string& name = "") {
        std::vector<uint8_t> png;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                auto* out = static_cast<std::vector<uint8_t>*>(context);
                out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            },
            &png, width, height, 4, rgba.data(), width * 4);
        tinygltf::Image image;
        image.name = name;
        image.mimeType = "image/png";
        image.bufferView = addView(png.data(), png.size());
        model.images.push_back(image);
        return addTexture(static_cast<int>(model.images.size() - 1));
    }

    // A texture of a picture in a file of its own, `uri` relative to the model.
    int addFileTexture(const std::string& uri) {
        tinygltf::Image image;
        image.uri = uri;
        model.images.push_back(image);
        return addTexture(static_cast<int>(model.images.size() - 1));
    }

    int addTexture(int image) {
        tinygltf::Texture t;
        t.source = image;
        model.textures.push_back(t);
        return static_cast<int>(model.textures.size() - 1);
    }

    // The model as a .glb file's bytes.
    std::vector<uint8_t> glb() const { return write(true); }
    // The model as a .gltf file's text (the buffer embedded).
    std::vector<uint8_t> gltf() const { return write(false); }

private:
    std::vector<uint8_t> write(bool binary) const {
        tinygltf::TinyGLTF writer;
        writer.SetImageWriter(nullptr, nullptr);  // pictures are in buffer views or files already
        tinygltf::Model copy = model;
        if (copy.buffers[0].data.empty()) copy.buffers.clear();
        std::ostringstream out;
        writer.WriteGltfSceneToStream(&copy, out, false, binary);
        const std::string s = out.str();
        return {s.begin(), s.end()};
    }
};

}  // namespace skyway::modelgen
