// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/screen_metrics.h"

#include "engine/engine.h"
#include "engine/physics/collider2d.h"

namespace skyway {

namespace {
// Converts lengths by taking their share of one screen size and applying it to the other, and
// switches groups of objects or colliders, skipping null entries.
float screenWidth() { return static_cast<float>(engine::Screen::width()); }
float screenHeight() { return static_cast<float>(engine::Screen::height()); }
}  // namespace

// On a 1920-pixel-wide screen, 640 is half of 1280 and becomes 960; getRWidth turns 960 back into
// 640.
float ScreenMetrics::getMWidth(float pWidth) { return pWidth * 100.0f / 1280.0f / 100.0f * screenWidth(); }
float ScreenMetrics::getMHeight(float pHeight) { return pHeight * 100.0f / 720.0f / 100.0f * screenHeight(); }
float ScreenMetrics::getRWidth(float pWidth) { return pWidth * 100.0f / screenWidth() / 100.0f * 1280.0f; }
float ScreenMetrics::getRHeight(float pHeight) { return pHeight * 100.0f / screenHeight() / 100.0f * 720.0f; }

// The flag is the new active state: despite the name, true switches the objects on.
void ScreenMetrics::ButtonsOff(const std::vector<engine::GameObject*>& offButton, bool trueOrFalse) {
    for (auto* o : offButton)
        if (o) o->setActive(trueOrFalse);
}

// Objects without a BoxCollider2D are passed over, and the objects themselves stay active.
void ScreenMetrics::CollidersOff(const std::vector<engine::GameObject*>& offCollider, bool trueOrFalse) {
    for (auto* o : offCollider)
        if (o)
            if (auto* c = o->getComponent<engine::BoxCollider2D>()) c->setEnabled(trueOrFalse);
}

}  // namespace skyway
