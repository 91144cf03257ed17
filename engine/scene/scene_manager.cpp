// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/platform/console.h"

namespace engine {

// Keeps scene builders by name and index, and turns load requests into activated scenes. A plain
// load only notes an index, which `applyLoadRequests` later builds and activates. An asynchronous
// load becomes an entry in `loading_`, built by its own thread or by `activatePending`, which also
// counts its time and activates it once it is built, old enough and allowed. `progress` is the
// readiness test for that step, so its 0.9 is a condition and not just a display value.
float AsyncOperation::progress() const {
    if (done_) return 1.0f;
    // With a minimum of 2 seconds, 1 second elapsed gives 0.5. A minimum of zero counts as already
    // served and avoids dividing by zero.
    const float timeShare = minimumLoadSeconds_ > 0 ? std::min(1.0f, elapsed_ / minimumLoadSeconds_) : 1.0f;
    if (built_ && timeShare >= 1.0f) return 0.9f;
    // Unbuilt scenes get half the share, so they stop at 0.45 however long they take. The 0.89 cap
    // matters near the end: a built scene at 0.995 of its time would give 0.8955, and must stay
    // clearly below the ready value.
    return std::min(0.89f, 0.9f * timeShare * (built_ ? 1.0f : 0.5f));
}

SceneManager::~SceneManager() { finishLoading(); }

void SceneManager::finishLoading() {
    for (auto& op : loading_)
        if (op->thread_.joinable()) op->thread_.join();
}

void SceneManager::registerScene(std::string name, SceneBuilder builder, float minimumLoadSeconds) {
    if (indexOf(name) >= 0) {
        Console::error("Scene '" + name + "' is registered twice");
        return;
    }
    scenes_.push_back({std::move(name), std::move(builder), minimumLoadSeconds});
}

void SceneManager::overrideScene(std::string_view name, SceneBuilder builder) {
    const int index = indexOf(name);
    if (index < 0) {
        Console::error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    scenes_[index].builder = std::move(builder);
}

std::string SceneManager::nameOf(int index) const {
    return index >= 0 && index < sceneCount() ? scenes_[index].name : std::string();
}

int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<Scene> SceneManager::build(int index) {
    auto scene = world_.newScene(scenes_[index].name, index);
    scenes_[index].builder(*scene);
    return scene;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Console::error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name");
        return false;
    }
    // A second request in the same frame overwrites the first; only the last one is built.
    pendingLoad_ = index;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Console::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Console::error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = scenes_[index].name;
    op->buildIndex_ = index;
    op->minimumLoadSeconds_ = scenes_[index].minimumLoadSeconds;
    if (threaded_) {
        // The builder only creates objects in its own, not yet live scene; nothing in it wakes
        // until it is activated on the main thread.
        AsyncOperation* raw = op.get();
        // The raw pointer stays valid because `loading_` holds the operation until its thread has
        // been joined.
        op->thread_ = std::thread([this, raw, index] {
            raw->scene_ = build(index);
            // Set last: the main thread takes `scene_` only after seeing this flag.
            raw->built_ = true;
        });
    }
    loading_.push_back(op);
    return op;
}

void SceneManager::activatePending(float dt) {
    for (size_t i = 0; i < loading_.size(); ++i) {
        auto op = loading_[i];
        // A joinable thread means a build is already under way, so turning threaded builds off in
        // mid-load does not build the scene twice.
        if (!op->built_ && !threaded_ && !op->thread_.joinable()) {
            op->scene_ = build(op->buildIndex_);
            op->built_ = true;
        }
        op->elapsed_ += dt;
        // An operation that is held back stays in the list and is tested again on the next call.
        if (op->progress() < 0.9f || !op->allowSceneActivation) continue;
        if (op->thread_.joinable()) op->thread_.join();
        world_.activate(std::move(op->scene_));
        op->done_ = true;
        loading_.erase(loading_.begin() + static_cast<long>(i));
        // The next operation has moved into this slot. At index 0 the unsigned value wraps round,
        // and the loop's increment brings it back to 0.
        --i;
    }
}

void SceneManager::applyLoadRequests() {
    if (pendingLoad_ < 0) return;
    const int index = pendingLoad_;
    // Cleared before building, so a load requested while the scene is built or activated is kept
    // for the next call.
    pendingLoad_ = -1;
    world_.activate(build(index));
}

}  // namespace engine
