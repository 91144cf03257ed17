// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Marks its object to survive scene changes. No duplicate check: each load of a scene holding one
// adds another surviving copy.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace skyway {

class KeepAcrossScenes : public engine::Cloneable<KeepAcrossScenes> {
public:
    const char* typeName() const override { return "KeepAcrossScenes"; }

protected:
    void awake() override { gameObject().world().keepAcrossScenes(gameObject()); }
};

}  // namespace skyway
