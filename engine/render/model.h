// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Models: glTF 2.0 files (.glb, or .gltf with its files beside it) parsed and checked once, kept in
// a cache, and instantiated as game objects any number of times, sharing meshes, textures and
// materials.
//
//   engine::ModelRef car = engine::ModelCache::load(assets / "models/car.glb");
//   engine::GameObject* root = engine::instantiateModel(car, scene);      // or (car, parentTransform)
//   engine::GameObject* wheel = engine::findModelNode(*root, "wheel_FL");  // nodes keep their names
//   const nlohmann::json& extras = engine::modelNodeExtras(*wheel);        // e.g. extras["collider"]
//   engine::MaterialRef paint = root->getComponent<engine::ModelInstance>()->ownMaterial("CarPaint");
//
// Every node becomes a game object with the node's name and local position, rotation and scale
// (in the engine's axes: glTF's right-handed +X is mirrored, so a model facing glTF's +Z faces the
// engine's forward +Z with its left and right sides where they belong). A node with a mesh gets one
// MeshRenderer per primitive, in order. The instance root (named after the file, without extension)
// carries a ModelInstance; every node object carries a ModelNode with its extras.
//
// Materials: glTF's metallic-roughness material becomes a "Standard" material (base colour and its
// texture as "_Color"/"_MainTex", metallic and roughness as "_Metallic"/"_Glossiness" with
// "_MetallicGlossMap", normal, occlusion and emission maps, alpha mask / blend, double-sided). A
// material named "CarPaint" (Blender's "CarPaint.001" too) or with extras {"shader": "CarPaint"}
// gets the car-paint shader, keeping its base colour as "_Color".
//
// Bad files never stop the game: a file that cannot be read at all (truncated, not glTF, over the
// limits below) loads as one magenta box, a broken primitive draws as a magenta box of its bounds
// and a missing or undecodable texture reads as a magenta checker; the cache logs one console
// error naming the file and what is wrong. Model::problems lists every problem found.
//
// Textures stay compressed until they are first drawn (runs without a GL renderer never decode
// them): loading checks a picture's header and size, and a picture whose data then fails to decode
// logs its own console error naming the file and the texture when first drawn, and draws as the
// checker. Reading with decodeTextures (the models check) decodes everything at once and lists
// those failures in Model::problems as well.
//
// The cache is safe to use from a scene build on the loading thread; the renderer decodes and
// uploads meshes and textures when they are first drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// What a model file may hold at most; past these it is refused as a whole.
struct ModelLimits {
    static constexpr uint64_t kFileBytes = 64ull << 20;     // the file, and each file it names
    static constexpr uint64_t kAccessorElements = 4u << 20;  // vertices or indices in one accessor
    static constexpr uint64_t kTotalVertices = 8u << 20;     // all primitives together
    static constexpr int kNodes = 20000;
    static constexpr int kNodeDepth = 64;
    static constexpr int kImageSide = 4096;                  // pixels on each side of a texture
};

class Model {
public:
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        int mesh = -1;          // into meshes, -1 for none (an empty: a pivot or attachment point)
        nlohmann::json extras;  // the node's "extras", null when it has none
    };
    struct Primitive {
        MeshRef mesh;
        MaterialRef material;  // shared by every instance until one takes its own copy
    };
    struct MeshGroup {
        std::string name;
        std::vector<Primitive> primitives;
    };

    std::string name;               // the file as it was named to the loader
    std::vector<Node> nodes;
    std::vector<int> roots;         // nodes of the default scene, in order
    std::vector<MeshGroup> meshes;
    std::vector<MaterialRef> materials;  // glTF's materials by index
    std::vector<TextureRef> textures;    // images by index, compressed until drawn (missing ones are the checker)
    std::vector<std::string> problems;   // empty when everything loaded as written

    bool ok() const { return problems.empty(); }
    // The whole file could not be used: the model is the single magenta box.
    bool failed = false;
    size_t triangleCount() const;
    // The first node of that name, or -1.
    int findNode(std::string_view nodeName) const;
    // "what is wrong" for the console: the first problems, and how many more there are.
    std::string problemSummary() const;
};
using ModelRef = std::shared_ptr<const Model>;

// Parses glTF bytes (binary or JSON). Files the JSON names are read only from inside `folder`
// (none when it is empty). Textures are decoded now with `decodeTextures`, else when first drawn.
// Never throws; problems land in Model::problems.
// Without `vertexData` each primitive's mesh holds only its bounds (see ModelCache::setVertexData).
std::shared_ptr<Model> parseModel(std::span<const uint8_t> bytes, std::string name,
                                  const std::filesystem::path& folder = {}, bool decodeTextures = false,
                                  bool vertexData = true);

// The fallbacks: a magenta box from `lo` to `hi`, its unlit magenta material, and the magenta
// checker that stands in for a missing texture.
MeshRef modelFallbackBox(const glm::vec3& lo, const glm::vec3& hi);
MaterialRef modelFallbackMaterial();
TextureRef modelMissingTexture();

class ModelCache {
public:
    // The model of `file`, read and parsed on first use; later calls return the same model. A file
    // with problems logs one console error the first time and is cached like any other.
    static ModelRef load(const std::filesystem::path& file);
    // The model in `bytes`, cached under `name`.
    static ModelRef loadFromMemory(std::span<const uint8_t> bytes, const std::string& name);
    // Reads and parses `file` without the cache and without logging; the models check passes
    // decodeTextures to find every broken picture now.
    static std::shared_ptr<Model> read(const std::filesystem::path& file, bool decodeTextures = false);
    // Forgets every cached model (instances keep what they hold).
    static void clear();
    // A run that never draws (the game's headless runs) loads models without their vertex data: the
    // nodes, extras, materials and primitives are all there, each primitive's mesh empty but for its
    // bounds, so building a level or a vehicle does not read, mirror and index every vertex only to
    // throw them away. Set before the first load; models already cached stay as they are.
    static void setVertexData(bool wanted);
    static size_t size();
};

// On the root of every model instance.
class ModelInstance : public Cloneable<ModelInstance> {
public:
    ModelRef model;

    // This instance's own copy of the material named `materialName` (made on first call, then the
    // same copy): every renderer of the instance that drew with the shared material draws with the
    // copy, so edits reach this instance only. Null when no renderer of the instance uses it.
    MaterialRef ownMaterial(std::string_view materialName);
    // The instance's node object of that name (depth first), or null.
    GameObject* findNode(std::string_view nodeName) const;

    void onCloned(const CloneMap& map) override;
    const char* typeName() const override { return "ModelInstance"; }

private:
    std::vector<std::pair<MaterialRef, MaterialRef>> own_;  // shared → this instance's copy
};

// On every node object of an instance.
class ModelNode : public Cloneable<ModelNode> {
public:
    ModelRef model;
    int node = -1;
    const nlohmann::json& extras() const;
    const char* typeName() const override { return "ModelNode"; }
};

// The model's node tree as game objects under a new root object; in `scene`, or under `parent`
// (in the parent's scene). A template parent makes a template part (clone it with
// World::instantiate).
GameObject* instantiateModel(const ModelRef& model, Scene& scene);
GameObject* instantiateModel(const ModelRef& model, Transform& parent);

// The node object named `nodeName` at or below `root` (depth first), or null.
GameObject* findModelNode(GameObject& root, std::string_view nodeName);
// The extras of a model node object; null JSON for any other object.
const nlohmann::json& modelNodeExtras(const GameObject& object);

}  // namespace engine
