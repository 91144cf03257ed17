// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/model.h"

#include <mutex>
#include <unordered_map>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Loads models once per key, turns them into trees of game objects and gives instances their own
// materials. ModelCache looks a model up under the mutex, parses it outside the lock and lets
// remember() settle which copy stays. instantiateModel() goes through build(), which creates one
// object per node and hands the model's meshes and materials to the renderers without copying
// them. ModelInstance::ownMaterial() later swaps a shared material for a copy within one instance,
// and onCloned() repeats that for a clone.
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, ModelRef> models;
    bool vertexData = true;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Different spellings of one path, such as "a/../car.glb" and "car.glb", must end in the same key
// or the model would be loaded twice. If the path cannot be resolved, the name as given is tidied
// and used.
std::string cacheKey(const std::filesystem::path& file) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(file, ec);
    return (ec ? file : canonical).lexically_normal().string();
}

void logProblems(const Model& model) {
    if (!model.ok()) Console::error("Model " + model.name + ": " + model.problemSummary());
}

ModelRef remember(const std::string& key, std::shared_ptr<Model> model) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    // Two threads may have read the same file at once; the first one in is the one everybody shares.
    auto [it, added] = c.models.emplace(key, std::move(model));
    // Logging only for the model that went in gives one error per cached file, even when two
    // threads parsed it. The mutex is held here, so logging must not call back into ModelCache.
    if (added) logProblems(*it->second);
    return it->second;
}

// The test for a nested instance is made on children, not on the starting object, because that one
// normally carries a ModelInstance itself.
void collectRenderers(GameObject& object, std::vector<MeshRenderer*>& out) {
    for (auto* r : object.getComponents<MeshRenderer>()) out.push_back(r);
    for (auto* child : object.transform().children()) {
        // A model instanced inside this one looks after its own materials.
        if (child->gameObject().getComponent<ModelInstance>()) continue;
        collectRenderers(child->gameObject(), out);
    }
}

bool sameName(const std::string& materialName, std::string_view wanted) {
    if (materialName == wanted) return true;
    // Blender names copies "CarPaint.001".
    return materialName.size() > wanted.size() && materialName.compare(0, wanted.size(), wanted) == 0 &&
           materialName[wanted.size()] == '.';
}

// Needs a parent or a scene; with a parent, the parent's scene is used and the scene argument is
// not read.
GameObject* build(const ModelRef& model, Scene* scene, Transform* parent) {
    std::string rootName = std::filesystem::path(model->name).stem().string();
    if (rootName.empty()) rootName = "model";
    GameObject* root = parent ? parent->gameObject().scene()->createObject(rootName, parent)
                              : scene->createObject(rootName);
    root->addComponent<ModelInstance>()->model = model;
    // Depth first, each node under the object of its parent.
    std::vector<std::pair<int, GameObject*>> stack;
    // Pushed in reverse because the stack hands back the last entry first: roots 0 and 4 go in as
    // 4, 0, so 0 and everything below it is created before 4. Children are pushed the same way.
    for (auto it = model->roots.rbegin(); it != model->roots.rend(); ++it) stack.push_back({*it, root});
    while (!stack.empty()) {
        auto [index, under] = stack.back();
        stack.pop_back();
        const Model::Node& node = model->nodes[static_cast<size_t>(index)];
        GameObject* object = under->scene()->createObject(node.name, &under->transform());
        object->transform().setLocalPosition(node.position);
        object->transform().setLocalRotation(node.rotation);
        object->transform().setLocalScale(node.scale);
        auto* info = object->addComponent<ModelNode>();
        info->model = model;
        info->node = index;
        if (node.mesh >= 0)
            for (const auto& primitive : model->meshes[static_cast<size_t>(node.mesh)].primitives)
                object->addComponent<MeshRenderer>(primitive.mesh, primitive.material);
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.push_back({*it, object});
    }
    return root;
}

// Tests the object itself before its children and, unlike collectRenderers(), also descends into
// models instanced inside this one.
GameObject* findBelow(GameObject& object, std::string_view name) {
    if (object.name == name) return &object;
    for (auto* child : object.transform().children())
        if (auto* found = findBelow(child->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace

namespace {

std::shared_ptr<Model> readModelFile(const std::filesystem::path& file, bool decodeTextures, bool vertexData) {
    const std::string name = file.string();
    auto failed = [&](std::string why) {
        auto model = parseModel({}, name);  // the magenta box
        // Replaces whatever parsing the empty input reported with the actual reason the file could
        // not be read.
        model->problems = {std::move(why)};
        return model;
    };
    const AssetBytes read = readAsset(file, ModelLimits::kFileBytes);
    if (!read) return failed("it " + read.error);
    const std::vector<uint8_t>& bytes = read.bytes;
    // A bare file name has an empty parent path, and parseModel() takes an empty folder as leave
    // to read no side files, so "." is passed instead.
    return parseModel(bytes, name, file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path(),
                      decodeTextures, vertexData);
}

}  // namespace

std::shared_ptr<Model> ModelCache::read(const std::filesystem::path& file, bool decodeTextures) {
    return readModelFile(file, decodeTextures, true);
}

ModelRef ModelCache::load(const std::filesystem::path& file) {
    const std::string key = cacheKey(file);
    bool vertexData = true;
    {
        auto& c = cache();
        std::lock_guard lock(c.mutex);
        if (auto it = c.models.find(key); it != c.models.end()) return it->second;
        vertexData = c.vertexData;
    }
    // Parsing runs without the lock, so a slow file does not hold up other threads using the
    // cache; vertexData was copied while the lock was held.
    return remember(key, readModelFile(file, false, vertexData));
}

void ModelCache::setVertexData(bool wanted) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.vertexData = wanted;
}

ModelRef ModelCache::loadFromMemory(std::span<const uint8_t> bytes, const std::string& name) {
    // The prefix keeps these names apart from file keys. The name alone decides: a second call
    // with other bytes under the same name returns the first model.
    const std::string key = "memory:" + name;
    {
        auto& c = cache();
        std::lock_guard lock(c.mutex);
        if (auto it = c.models.find(key); it != c.models.end()) return it->second;
    }
    return remember(key, parseModel(bytes, name));
}

void ModelCache::clear() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.models.clear();
}

size_t ModelCache::size() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    return c.models.size();
}

MaterialRef ModelInstance::ownMaterial(std::string_view materialName) {
    // Compares with the shared material's name, so renaming the copy does not break later lookups.
    for (const auto& [shared, own] : own_)
        if (sameName(shared->name, materialName)) return own;
    std::vector<MeshRenderer*> renderers;
    collectRenderers(gameObject(), renderers);
    MaterialRef shared;
    // Takes the first match in depth-first order. If "CarPaint" and "CarPaint.001" are both in
    // use, one call copies just the one met first.
    for (auto* r : renderers)
        if (r->sharedMaterial() && sameName(r->sharedMaterial()->name, materialName)) {
            shared = r->sharedMaterial();
            break;
        }
    if (!shared) return nullptr;
    auto copy = std::make_shared<Material>(*shared);
    // Matched by pointer, so renderers that drew with this material move together and go on
    // sharing a single copy. setSharedMaterial() keeps them marked as sharing, which lets a later
    // material() call still split one off.
    for (auto* r : renderers)
        if (r->sharedMaterial() == shared) r->setSharedMaterial(copy);
    own_.push_back({shared, copy});
    return copy;
}

GameObject* ModelInstance::findNode(std::string_view nodeName) const { return findModelNode(gameObject(), nodeName); }

void ModelInstance::onCloned(const CloneMap&) {
    // The clone's renderers still share the original's copies: give the clone copies of its own,
    // as a cloned renderer gets a copy of its own material.
    std::vector<MeshRenderer*> renderers;
    collectRenderers(gameObject(), renderers);
    for (auto& [shared, own] : own_) {
        auto copy = std::make_shared<Material>(*own);
        for (auto* r : renderers)
            if (r->sharedMaterial() == own) r->setSharedMaterial(copy);
        // The shared half of the pair stays, as ownMaterial() finds its entry by that name.
        own = copy;
    }
}

const nlohmann::json& ModelNode::extras() const {
    static const nlohmann::json none;
    // Covers a component that was never filled in, whose node is -1. The null value is static so
    // that a reference to it stays valid after the return.
    if (!model || node < 0 || static_cast<size_t>(node) >= model->nodes.size()) return none;
    return model->nodes[static_cast<size_t>(node)].extras;
}

GameObject* instantiateModel(const ModelRef& model, Scene& scene) { return model ? build(model, &scene, nullptr) : nullptr; }

GameObject* instantiateModel(const ModelRef& model, Transform& parent) {
    return model ? build(model, nullptr, &parent) : nullptr;
}

GameObject* findModelNode(GameObject& root, std::string_view nodeName) { return findBelow(root, nodeName); }

const nlohmann::json& modelNodeExtras(const GameObject& object) {
    static const nlohmann::json none;
    const auto* node = object.getComponent<ModelNode>();
    return node ? node->extras() : none;
}

}  // namespace engine
