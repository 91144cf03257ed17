// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/scene/game_object.h"

#include "engine/scene/world.h"

namespace engine {

// Carries out changes to game objects and passes each on to whoever depends on it: a layer change
// goes to the transform's watcher, activation and new components go to the world. Setting a value
// that is already there notifies nobody. The clone maps at the end translate template pointers
// into clone pointers.
Layer& Layer::operator=(int value) {
    if (value_ == value) return *this;
    value_ = value;
    owner_.transform().notifyWatcher();
    return *this;
}

GameObject::GameObject(World& world, Scene* scene, std::string n) : name(std::move(n)), world_(world), scene_(scene) {}

GameObject::~GameObject() {
    components_.clear();  // components go first: their destructors may still look at the object
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.refreshActivation(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    // Taken before the move, which leaves `component` empty; the object itself stays at the same
    // address.
    Component& c = *component;
    components_.push_back(std::move(component));
    world_.refreshComponent(c);
}

std::string GameObject::path() const {
    std::string out = name;
    // Each parent is put in front: "Play", then "MainPanel/Play", then "Canvas/MainPanel/Play".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) out = t->gameObject().name + "/" + out;
    return out;
}

GameObject* CloneMap::operator()(const GameObject* original) const {
    auto it = objects_.find(original);
    // An object outside the template has no entry and comes back unchanged, so references to
    // shared objects survive cloning.
    return it == objects_.end() ? const_cast<GameObject*>(original) : it->second;
}

Component* CloneMap::operator()(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? const_cast<Component*>(original) : it->second;
}

}  // namespace engine
