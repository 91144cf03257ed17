// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Base of components of which one live instance is wanted per type. The first to wake registers
// itself; a later one (a revisited scene bringing its own copy) destroys its whole object at the end
// of the frame. `Instance()` finds the instance again by search when it has been lost.
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace skyway {

template <class T>
class Singleton : public engine::Component {
public:
    // When set, the instance's object becomes a root object and survives scene changes.
    bool keepAcrossScenes = false;

    static inline T* instance = nullptr;

    static T* Instance() {
        if (!instance && engine::Engine::exists()) instance = engine::Engine::current().world().findFirstOfType<T>();
        return instance;
    }

protected:
    void engineAwake() override {
        auto& world = gameObject().world();
        if (!instance) instance = static_cast<T*>(this);
        else if (instance != this) world.destroy(&gameObject());
        if (keepAcrossScenes) world.keepAcrossScenes(gameObject());
        awake();
    }
    // Any instance going clears the registration; the next `Instance()` finds the survivor again.
    void engineDestroyed() override {
        onDestroy();
        instance = nullptr;
    }
};

}  // namespace skyway
