// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The world: the loaded scenes, the game objects they own, and the component life cycle.
//
// Scenes own their objects. The active scene is the one loaded last; the persistent scene holds the
// objects marked to survive scene changes. A scene being built (possibly on the loading thread) is
// not live: nothing in it is woken until it is activated on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class SequenceScheduler;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }
    World& world() const { return world_; }

    // A new object in this scene, under `parent` when given (which must be in this scene).
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A template: never active itself; `World::instantiate` clones it into the world.
    GameObject* createTemplate(std::string name);
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

private:
    friend class World;
    World& world_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    void setScheduler(SequenceScheduler* scheduler) { scheduler_ = scheduler; }
    SequenceScheduler& scheduler() const { return *scheduler_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // A new object in the active scene, or in the parent's scene when a parent is given.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Clones `original` (with its children and cloneable components) under `parent`, or into the
    // active scene. A template's clone is active.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // Destroyed at the end of the frame, with its children.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // The object becomes a root of the persistent scene and survives scene changes.
    void keepAcrossScenes(GameObject& object);

    // First active component of type T in the live scenes (active scene first), or null.
    template <class T>
    T* findFirstOfType() const {
        for (Scene* scene : liveScenes())
            for (auto& object : scene->objects_)
                if (object->activeInHierarchy() && !object->isDestroying())
                    if (auto* t = object->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAllOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* scene : liveScenes())
            for (auto& object : scene->objects_)
                if ((includeInactive || object->activeInHierarchy()) && !object->isDestroying())
                    for (auto* t : object->getComponents<T>()) out.push_back(t);
        return out;
    }
    // First active object with this name / this tag, or null.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Object by its path of names ("Canvas/MainPanel/Play"); inactive ones too.
    GameObject* findByPath(std::string_view path) const;

    // Frame phases, called by the engine's frame loop.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void flushDestroys();

    // Scene changes, used by the scene manager.
    std::unique_ptr<Scene> newScene(std::string name, int buildIndex);
    // Unloads the active scene (keeping the persistent one) and makes `scene` active and live.
    void activate(std::unique_ptr<Scene> scene);
    // Called between the two: the old scene is gone, nothing of the new one is awake yet.
    void setBetweenScenesHook(std::function<void()> hook) { betweenScenes_ = std::move(hook); }

    // Destroys every object of every scene now (shutdown).
    void destroyAll();
    size_t liveObjectCount() const;
    size_t componentCount() const;

    // Internal: life-cycle bookkeeping after activation or enabled flags change.
    void refreshActivation(GameObject& object);
    void refreshComponent(Component& component);
    void moveToScene(GameObject& object, Scene& scene);

private:
    std::vector<Scene*> liveScenes() const { return {active_.get(), persistent_.get()}; }
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void registerBehaviour(Component& component);
    template <class Hook>
    void forEachBehaviour(int list, uint8_t call, Hook hook);
    GameObject* cloneTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map);

    SequenceScheduler* scheduler_ = nullptr;
    std::function<void()> betweenScenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    // Awoken components with frame calls, one list per call (update, fixedUpdate, lateUpdate), each
    // in the order they woke; null = removed. A component whose class turns out not to have a call
    // (its base version ran) leaves that list.
    std::vector<Component*> calls_[3];
    size_t removedCalls_[3] = {0, 0, 0};  // nulls in each list, to tidy it when half are gone
    size_t awokenComponents_ = 0;         // awoken and not destroyed, with frame calls or without
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
};

}  // namespace engine
