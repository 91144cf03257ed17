// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Single-touch helpers. "A touch" means exactly one finger on the screen: with two or more fingers
// every query answers as if nothing touched it.
#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/sequence/sequence.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/widgets.h"

namespace skyway {

struct Utility {
    static inline bool status = false;
    static inline engine::TouchPhase touchPhase = engine::TouchPhase::Began;
    static inline glm::vec2 vector2D_getPositonVector2{0, 0};

    static bool isTouched();
    static bool isTouchedDown();
    static glm::vec3 touchPosition();
    static glm::vec2 getPositionVector2();
    static engine::TouchPhase getTouched_Phase2D(int touchedIndex);
    static glm::vec3 getPositionVector3(int isDown);
    static bool isClicked_2D(engine::BoxCollider2D* collider2D, int detectedLayer);
    static bool isClicked_2D(engine::BoxCollider2D* collider2D);
    static engine::BoxCollider2D* isClicked_2D();
    static void ChangeSprite(engine::SpriteRenderer& spriteRenderer, const std::string& spriteAddress);
    static engine::Sequence Waiting(int time);
};

}  // namespace skyway
