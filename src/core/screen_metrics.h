// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Lengths between the 1280x720 reference layout and the device's pixels, and switching groups of
// objects or their 2D colliders. All arithmetic in single-precision floats, in the written order.
#include <vector>

#include "engine/scene/game_object.h"

namespace skyway {

struct ScreenMetrics {
    static constexpr float referenceWidth = 1280;
    static constexpr float referenceHeight = 720;

    static float getMWidth(float pWidth);
    static float getMHeight(float pHeight);
    static float getRWidth(float pWidth);
    static float getRHeight(float pHeight);
    static void ButtonsOff(const std::vector<engine::GameObject*>& offButton, bool trueOrFalse);
    static void CollidersOff(const std::vector<engine::GameObject*>& offCollider, bool trueOrFalse);
};

}  // namespace skyway
