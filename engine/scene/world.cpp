// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/platform/console.h"
#include "engine/sequence/sequence.h"

namespace engine {

// Keeps the game objects of two scenes, one active and one persistent, and takes their components
// through waking, starting, frame calls and destruction. refreshActivation() works out whether an
// object is active and passes its components to refreshComponent(), which wakes them, enters them
// in the per-call lists and queues them for runStarts(); forEachBehaviour() then calls those that
// are started and enabled. destroy() merely queues, and flushDestroys() does the deleting.
// Callbacks may create, disable or destroy things along the way, so state flags are set before the
// call they describe, and loops run by index or over copies.
Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(world_, this, std::move(name)));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    // The local pose is kept, so a new object under a parent at (5, 0, 0) appears at (5, 0, 0)
    // rather than at the world origin.
    if (parent) raw->transform().setParent(parent, false);
    world_.refreshActivation(*raw);
    return raw;
}

// Skips refreshActivation(); even if that runs later, template_ makes the object count as
// inactive, and its children with it.
GameObject* Scene::createTemplate(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(world_, this, std::move(name)));
    object->template_ = true;
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

World::World()
    : active_(std::make_unique<Scene>(*this, "Untitled", -1)),
      persistent_(std::make_unique<Scene>(*this, "KeepAcrossScenes", -1)) {
    // Scenes start out not live, and refreshActivation() wakes nothing in such a scene. Both are
    // made live here so that objects can be created before the first activate().
    active_->live_ = true;
    persistent_->live_ = true;
}

// Done in the destructor body, while the scenes and call lists that the component callbacks may
// reach still exist.
World::~World() { destroyAll(); }

void World::destroyAll() {
    // Torn down as an unload would be, so every awoken component hears onDisable / onDestroy.
    for (Scene* scene : {active_.get(), persistent_.get()})
        for (GameObject* root : scene->rootObjects()) destroyNow(*root);
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
}

// Taking the parent's scene keeps a tree within one scene, so a child made under a persistent
// object survives scene changes with it.
GameObject* World::createObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    return scene.createObject(std::move(name), parent);
}

// Copies one object, then its children, recording each original and its copy in `map`. Nothing
// wakes here: instantiate() activates the finished tree from its top.
GameObject* World::cloneTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, &scene, original.name));
    GameObject* clone = object.get();
    scene.objects_.push_back(std::move(object));
    // template_ is not copied, which is why the clone of a template can become active. activeSelf_
    // is, so a child switched off in the original stays off in the clone.
    clone->tag = original.tag;
    clone->layer = original.layer;
    clone->activeSelf_ = original.activeSelf_;
    Transform& t = clone->transform_;
    t.localPosition_ = original.transform().localPosition();
    t.localRotation_ = original.transform().localRotation();
    t.localScale_ = original.transform().localScale();
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
    }
    map.objects_[&original] = clone;
    for (auto& component : original.components_) {
        if (component->destroyed_) continue;
        auto copy = component->clone();
        if (!copy) {
            Console::warning(std::string("Template '") + original.name + "': component " + component->typeName() +
                             " can't be cloned and was left out");
            continue;
        }
        copy->gameObject_ = clone;
        map.components_[component.get()] = copy.get();
        clone->components_.push_back(std::move(copy));
    }
    for (auto* child : original.transform().children()) cloneTree(child->gameObject(), scene, &t, map);
    return clone;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    CloneMap map;
    GameObject* clone = cloneTree(original, scene, parent, map);
    // Runs once the whole tree is copied, so the map already holds every clone, and before
    // activation, so components wake after onCloned().
    for (auto& [from, to] : map.components_) to->onCloned(map);
    clone->transform_.dirty_ = false;
    clone->transform_.markDirty();
    refreshActivation(*clone);
    return clone;
}

GameObject* World::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    CloneMap map;
    GameObject* clone = cloneTree(original, scene, parent, map);
    for (auto& [from, to] : map.components_) to->onCloned(map);
    clone->transform_.dirty_ = false;
    // The world pose is set before refreshActivation(), so components wake with the object already
    // in its final place.
    clone->transform_.setPosition(position);
    clone->transform_.setRotation(rotation);
    refreshActivation(*clone);
    return clone;
}

// An object is active when its own flag is set, it is no template, its scene is live and its
// parent, if it has one, is active. With activeSelf_ true under an inactive parent the result is
// false. Parents must therefore be settled before their children.
void World::refreshActivation(GameObject& object) {
    const Transform* parent = object.transform_.parent();
    const bool active = object.activeSelf_ && !object.template_ && object.scene_->live_ &&
                        (!parent || parent->gameObject().activeInHierarchy_);
    if (!object.scene_->live_) {
        object.activeInHierarchy_ = false;  // being built: nothing wakes yet (maybe off the main thread)
        return;
    }
    const bool changed = active != object.activeInHierarchy_;
    object.activeInHierarchy_ = active;
    // Goes by index and rereads the size, because a component woken here may add another to the
    // same object.
    for (size_t i = 0; i < object.components_.size(); ++i) refreshComponent(*object.components_[i]);
    if (!changed && active) {
        // Children may still need waking (an object created under an active parent).
        for (auto* child : std::vector<Transform*>(object.transform_.children()))
            if (child->gameObject().activeSelf_ && !child->gameObject().activeInHierarchy_)
                refreshActivation(child->gameObject());
        return;
    }
    if (!changed) return;
    for (auto* child : std::vector<Transform*>(object.transform_.children())) refreshActivation(child->gameObject());
}

void World::registerBehaviour(Component& c) {
    ++awokenComponents_;
    if (!c.callsPerFrame_) return;
    for (int list = 0; list < 3; ++list) {
        // Bit n of frameCalls_ stands for list n: a value of 5 (binary 101) enters lists 0 and 2,
        // which runUpdate() and runLateUpdate() walk. callIndex_ remembers the slot so that
        // removal needs no search.
        if (!(c.frameCalls_ & (1 << list))) continue;
        c.callIndex_[list] = static_cast<int>(calls_[list].size());
        calls_[list].push_back(&c);
    }
}

void World::refreshComponent(Component& c) {
    if (c.destroyed_) return;
    GameObject& object = *c.gameObject_;
    if (!object.scene_->live_) return;
    if (!object.activeInHierarchy_) {
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
        // Sequences are stopped when the object is inactive, even if the component was already
        // disabled. Clearing enabled_ alone on an active object takes the last branch below, which
        // doesn't stop them.
        c.stopAllSequences();
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        registerBehaviour(c);
        c.engineAwake();
        // The awake call may have switched the object off, in which case onEnable() must not
        // follow.
        if (c.destroyed_ || !object.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
        // Disabling and re-enabling before the start queues a component twice; runStarts() passes
        // over the second entry because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(&c);
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void World::destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked at once, so type searches leave it out although it exists
        // until the flush. Only the top is queued, as destroyNow() takes the children along.
        o->destroying_ = true;
        for (auto* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
    pendingDestroy_.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(component);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Set first, so that a nested call from the callbacks below returns at once. onDisable() is
    // paired with an earlier onEnable(), and engineDestroyed() with an earlier waking.
    c.destroyed_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    if (c.awoken_) {
        --awokenComponents_;
        c.engineDestroyed();
    }
    c.stopAllSequences();
    for (int list = 0; list < 3; ++list)
        if (c.callIndex_[list] >= 0) {
            // The slot is emptied rather than erased: erasing would shift the later entries,
            // making their callIndex_ wrong and upsetting a forEachBehaviour() loop in progress.
            calls_[list][c.callIndex_[list]] = nullptr;
            c.callIndex_[list] = -1;
            ++removedCalls_[list];
        }
    // runStarts() works with plain pointers, so a queued entry must not outlive the component.
    std::erase(pendingStart_, &c);
}

void World::destroyNow(GameObject& object) {
    // Children go first, over a copy of the list, since each child erases itself from its parent's
    // children_.
    for (auto* child : std::vector<Transform*>(object.transform_.children())) destroyNow(child->gameObject());
    object.destroying_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) destroyComponentNow(*object.components_[i]);
    if (Transform* parent = object.transform_.parent_) std::erase(parent->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
    auto& owned = object.scene_->objects_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == &object; });
    if (it != owned.end()) owned.erase(it);  // deletes the object
}

void World::flushDestroys() {
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // The batch is moved out so that destroys requested by callbacks go into the emptied
        // member list, not the one being walked.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            destroyComponentNow(*c);
            std::erase_if(c->gameObject_->components_, [&](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // An object may be gone since it was queued, for example with a scene that activate()
        // unloaded, so each reference is checked.
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
    for (int list = 0; list < 3; ++list) {
        auto& calls = calls_[list];
        // Lists of up to 64 entries are left alone. With 100 entries, 50 nulls are still kept (100
        // <= 100) and 51 trigger the tidying.
        if (calls.size() <= 64 || removedCalls_[list] * 2 <= calls.size()) continue;
        std::erase(calls, nullptr);
        removedCalls_[list] = 0;
        // Closing the gaps moves entries, so each component must learn its new slot or
        // destroyComponentNow() would clear someone else's.
        for (size_t i = 0; i < calls.size(); ++i) calls[i]->callIndex_[list] = static_cast<int>(i);
    }
}

// The object is detached first, keeping its world pose; left under a parent in the active scene,
// it would be destroyed with that parent on the next activate().
void World::keepAcrossScenes(GameObject& object) {
    if (object.transform_.parent()) object.transform_.setParent(nullptr, true);
    if (object.scene_ != persistent_.get()) moveToScene(object, *persistent_);
}

void World::moveToScene(GameObject& object, Scene& scene) {
    Scene* from = object.scene_;
    if (from == &scene) return;
    auto& owned = from->objects_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == &object; });
    if (it == owned.end()) return;
    scene.objects_.push_back(std::move(*it));
    owned.erase(it);
    // scene_ must follow the ownership, because destroyNow() looks for the object in its scene_'s
    // list in order to delete it.
    object.scene_ = &scene;
    for (auto* child : std::vector<Transform*>(object.transform_.children())) moveToScene(child->gameObject(), scene);
}

GameObject* World::find(std::string_view name) const {
    for (Scene* scene : liveScenes())
        for (auto& o : scene->objects_)
            if (o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (Scene* scene : liveScenes())
        for (auto& o : scene->objects_)
            if (o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* scene : liveScenes())
        for (auto& o : scene->objects_)
            if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

// For "Canvas/MainPanel/Play" the root name is "Canvas" and the rest, "MainPanel/Play", goes to
// Transform::find(). If that fails, the search goes on with further roots of the same name.
GameObject* World::findByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : liveScenes())
        for (auto& o : scene->objects_) {
            if (o->transform_.parent() || o->name != rootName) continue;
            if (slash == std::string_view::npos) return o.get();
            if (Transform* t = o->transform_.find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

template <class Hook>
void World::forEachBehaviour(int list, uint8_t call, Hook hook) {
    auto& calls = calls_[list];
    for (size_t i = 0; i < calls.size(); ++i) {
        Component* c = calls[i];
        // Skips emptied slots and components that are disabled or still waiting for start(),
        // including those woken by a hook during this loop.
        if (!c || !c->started_ || !c->enabledCalled_) continue;
        hook(*c);
        // Its class doesn't have this call: out of the list (unless the call took it out already,
        // as its destruction does; then it is not looked at again).
        if (i < calls.size() && calls[i] == c && !(c->frameCalls_ & call)) {
            calls[i] = nullptr;
            c->callIndex_[list] = -1;
            ++removedCalls_[list];
        }
    }
}

// Components enabled by a start() are queued anew and started in the next round of the outer loop,
// within the same call.
void World::runStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            if (c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
            // Set before the call, so that a component switching itself off and on in start()
            // isn't queued again.
            c->started_ = true;
            c->start();
        }
    }
}

// The list number must match the bit order used in registerBehaviour(): 0 update, 1 fixedUpdate, 2
// lateUpdate.
void World::runFixedUpdate() {
    forEachBehaviour(1, Component::kFixedUpdateCall, [](Component& c) { c.fixedUpdate(); });
}
void World::runUpdate() {
    forEachBehaviour(0, Component::kUpdateCall, [](Component& c) { c.update(); });
}
void World::runLateUpdate() {
    forEachBehaviour(2, Component::kLateUpdateCall, [](Component& c) { c.lateUpdate(); });
}

std::unique_ptr<Scene> World::newScene(std::string name, int buildIndex) {
    return std::make_unique<Scene>(*this, std::move(name), buildIndex);
}

void World::activate(std::unique_ptr<Scene> scene) {
    // Destroys at once instead of queueing, so that the old objects are gone before the hook runs.
    // active_ still refers to the old scene during the hook.
    for (GameObject* root : active_->rootObjects()) destroyNow(*root);
    if (betweenScenes_) betweenScenes_();
    active_ = std::move(scene);
    active_->live_ = true;
    // Starting from the roots is enough, as refreshActivation() passes each change on to the
    // children.
    for (GameObject* root : active_->rootObjects()) refreshActivation(*root);
}

// Counts inactive objects and templates too.
size_t World::liveObjectCount() const { return active_->objects_.size() + persistent_->objects_.size(); }

size_t World::componentCount() const { return awokenComponents_; }

}  // namespace engine
