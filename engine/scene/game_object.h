// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A game object: a named, tagged node of the scene with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

// An object's physics layer (0..31): read and written as an int; a change is passed on to whoever
// watches the object's transform (the physics world re-files a static collider on its new layer).
class Layer {
public:
    explicit Layer(GameObject& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    operator int() const { return value_; }
    Layer& operator=(int value);
    Layer& operator=(const Layer& other) { return *this = other.value_; }

private:
    GameObject& owner_;
    int value_ = 0;
};

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    Layer layer{*this};

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    // Destroyed at the end of the frame (with its children); true from the call on.
    bool isDestroying() const { return destroying_; }
    bool isTemplate() const { return template_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    void attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (T* t = c->template as<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (T* t = c->template as<T>()) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : transform_.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The path of names from the root ("Canvas/MainPanel/Play"); stable ids for scripts and tools.
    std::string path() const;

private:
    friend class World;

    friend class Scene;
    friend class Transform;
    GameObject(World& world, Scene* scene, std::string name);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto* child : transform_.children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }

    World& world_;
    Scene* scene_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool template_ = false;
};

// Original → clone, for the objects and components of one instantiated template.
class CloneMap {
public:
    GameObject* operator()(const GameObject* original) const;
    Component* operator()(const Component* original) const;
    template <class T>
    T* map(T* original) const {
        if constexpr (std::is_base_of_v<GameObject, T>) return static_cast<T*>((*this)(original));
        else return dynamic_cast<T*>((*this)(static_cast<const Component*>(original)));
    }
    // A reference into the template becomes one into the clone; others stay as they are.
    template <class T>
    Ref<T> map(const Ref<T>& original) const {
        return map(original.get());
    }

private:
    friend class World;
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
