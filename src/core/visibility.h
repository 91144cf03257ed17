// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Shows or hides an object a component was given in its scene; an object the scene left out (or
// that is gone) is simply skipped.
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace skyway {

inline void show(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
inline void show(const engine::Ref<engine::GameObject>& object, bool shown) { show(object.get(), shown); }

}  // namespace skyway
