// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A component: behaviour attached to a game object. The engine calls its hooks in this order:
// awake (once, when the object first becomes active in a live scene), onEnable, start (once, before
// the first update), then every frame update / fixedUpdate (every physics step) / lateUpdate while it
// is enabled and its object is active; onDisable when either stops; onDestroy when it is destroyed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/object.h"
#include "engine/sequence/sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;

// What is known about one component class: for each type asked about so far, whether the class is
// one. Component lookups run for every object every frame, and a failed dynamic_cast walks the class
// tree comparing type names, so each answer is worked out once and then read with two loads.
class ComponentClass {
public:
    static constexpr int kAskedTypes = 256;
    static const ComponentClass& of(const std::type_info& type);

    // Per asked type: 0 not asked yet, 1 no, 2 yes.
    mutable std::atomic<uint8_t> answers[kAskedTypes] = {};
};

// A small number per type that components are asked to be, in the order first asked.
int nextAskedTypeNumber();
template <class T>
int askedTypeNumber() {
    static const int number = nextAskedTypeNumber();
    return number;
}

class Component : public Object {
public:
    Component() = default;
    // Cloning copies a component's own fields; its place in the world is given to it anew.
    Component(const Component& other)
        : Object(other), callsPerFrame_(other.callsPerFrame_), enabled_(other.enabled_),
          frameCalls_(other.frameCalls_) {}
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and its scene live.
    bool isActiveAndEnabled() const { return enabledCalled_; }

    // Timed sequences owned by this component. They stop when it is destroyed or its object is
    // switched off. Starting one on an inactive object logs an error and returns an empty handle.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle& handle) { handle.stop(); }
    void stopAllSequences();

    // A copy for templates; components that can be cloned derive from `Cloneable`.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // After a template is cloned: points references into the template at the matching clone.
    virtual void onCloned(const class CloneMap&) {}

    virtual const char* typeName() const { return "Component"; }

    // Whether this component is a T, and this component as a T (nullptr when it isn't one).
    template <class T>
    bool is() const {
        const int number = askedTypeNumber<T>();
        if (number >= ComponentClass::kAskedTypes) return dynamic_cast<const T*>(this) != nullptr;
        if (!class_) class_ = &ComponentClass::of(typeid(*this));
        std::atomic<uint8_t>& answer = class_->answers[number];
        uint8_t known = answer.load(std::memory_order_relaxed);
        if (known == 0) {
            known = dynamic_cast<const T*>(this) ? 2 : 1;
            answer.store(known, std::memory_order_relaxed);
        }
        return known == 2;
    }
    template <class T>
    T* as() {
        if (!is<T>()) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(this);
        else return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Run only when a component class overrides them: the base versions say they are not, and the
    // frame loop then passes the component by for that call (a level has many components that
    // override one of the three, or none).
    virtual void update() { frameCalls_ &= static_cast<uint8_t>(~kUpdateCall); }
    virtual void fixedUpdate() { frameCalls_ &= static_cast<uint8_t>(~kFixedUpdateCall); }
    virtual void lateUpdate() { frameCalls_ &= static_cast<uint8_t>(~kLateUpdateCall); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics reports, delivered in the fixed step on the main thread.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Hooks for engine-level base classes (single-instance bases, markers) that must run before the
    // derived class's own awake / after its onDestroy.
    virtual void engineAwake() { awake(); }
    virtual void engineDestroyed() { onDestroy(); }

    // Components that override none of update, fixedUpdate and lateUpdate (shapes, bodies, looks)
    // clear this in their constructor, so the frame loop does not visit them: a level holds
    // hundreds of them.
    bool callsPerFrame_ = true;

private:
    friend class World;
    friend class GameObject;
    friend class PhysicsEvents;

    static constexpr uint8_t kUpdateCall = 1, kFixedUpdateCall = 2, kLateUpdateCall = 4;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    uint8_t frameCalls_ = kUpdateCall | kFixedUpdateCall | kLateUpdateCall;  // of the three, those it has
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    int callIndex_[3] = {-1, -1, -1};  // place in the world's update, fixed-update and late-update lists
    std::vector<std::weak_ptr<SequenceRoot>> sequences_;
    mutable const ComponentClass* class_ = nullptr;
};

// Opt-in copy support for components placed on templates.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
