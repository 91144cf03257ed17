// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Named scenes. Each scene is a builder function that creates the scene's objects from content;
// build indices follow the order of registration. Loading replaces the active scene (objects kept
// across scenes stay). An asynchronous load builds the scene on the loading thread and can hold back
// its activation: its progress stops at 0.9 until activation is allowed.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
public:
    // 0..0.9 while loading, 0.9 once loaded and held back, 1 when done.
    float progress() const;
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    float minimumLoadSeconds_ = 0;
    float elapsed_ = 0;
    std::atomic<bool> built_{false};
    bool done_ = false;
    std::unique_ptr<Scene> scene_;
    std::thread thread_;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // `minimumLoadSeconds` makes an asynchronous load take at least that long (unscaled), as a big
    // scene would on a phone; tests use it to exercise loading screens.
    void registerScene(std::string name, SceneBuilder builder, float minimumLoadSeconds = 0);
    // Builds a registered scene with another builder from now on, keeping its build index (tests put
    // a stand-in in a real scene's place this way). An unknown scene is a console error.
    void overrideScene(std::string_view name, SceneBuilder builder);
    bool hasScene(std::string_view name) const { return indexOf(name) >= 0; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    std::string nameOf(int buildIndex) const;

    // Replaces the active scene at the end of this frame. An unknown scene is a console error.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);

    std::string activeSceneName() const { return world_.activeScene().name(); }
    int activeSceneIndex() const { return world_.activeScene().buildIndex(); }

    // Build asynchronous loads on a thread (the default) or on the main thread at the next update
    // (deterministic, for tests).
    void setThreadedBuilds(bool threaded) { threaded_ = threaded; }

    // Frame loop.
    void activatePending(float unscaledDeltaTime);  // start of frame: finished asynchronous loads
    void applyLoadRequests();                        // end of frame: plain loads
    void finishLoading();                            // waits for loading threads (shutdown)

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
        float minimumLoadSeconds = 0;
    };
    int indexOf(std::string_view name) const;
    std::unique_ptr<Scene> build(int index);

    World& world_;
    std::vector<Entry> scenes_;
    std::vector<std::shared_ptr<AsyncOperation>> loading_;
    int pendingLoad_ = -1;
    bool threaded_ = true;
};

}  // namespace engine
