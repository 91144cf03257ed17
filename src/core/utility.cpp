// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/utility.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"

namespace skyway {

namespace {
// Polls the engine's current input on each call and answers for a lone finger: whether it is down,
// where it is, what collider it hits. Hit tests take their point from the mouse position, through
// the main camera, once the touch has begun. Some answers are kept in static fields, so a later
// query without a valid touch returns the previous one. Sprite lookup and a timed wait stand apart
// from the touch code.
engine::Input& input() { return engine::Engine::current().input(); }
bool oneTouch() { return input().touchCount() == 1; }
bool oneTouchDown() { return oneTouch() && input().getTouch(0).phase == engine::TouchPhase::Began; }

// The pointer's position turned into a point of the world by the main camera.
glm::vec2 pointerWorldPoint() {
    const glm::vec2 p = input().mousePosition();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return p;
    return glm::vec2(camera->screenToWorldPoint({p.x, p.y, 0}));
}
}  // namespace

bool Utility::isTouched() { return oneTouch(); }

bool Utility::isTouchedDown() { return oneTouchDown(); }

glm::vec3 Utility::touchPosition() {
    // One finger or more will do here. Zero is also what a touch at the origin gives.
    if (input().touchCount() == 0) return {0, 0, 0};
    const glm::vec2 p = input().getTouch(0).position;
    return {p.x, p.y, 0};
}

glm::vec2 Utility::getPositionVector2() {
    if (oneTouch()) {
        const glm::vec2 p = input().getTouch(0).position;
        engine::Camera* camera = engine::Camera::main();
        // Stored so that the last world point survives lifting the finger or adding a second one.
        vector2D_getPositonVector2 = camera ? glm::vec2(camera->screenToWorldPoint({p.x, p.y, 0})) : p;
    }
    return vector2D_getPositonVector2;
}

engine::TouchPhase Utility::getTouched_Phase2D(int touchedIndex) {
    // An index out of range keeps the phase last read, `Began` before the first read.
    if (touchedIndex >= 0 && touchedIndex < input().touchCount()) touchPhase = input().getTouch(touchedIndex).phase;
    return touchPhase;
}

glm::vec3 Utility::getPositionVector3(int isDown) {
    // 1 gives the position throughout the touch, 0 only while its phase is `Began`.
    if (isDown == 1) return oneTouch() ? touchPosition() : glm::vec3(0);
    if (isDown == 0) return oneTouchDown() ? touchPosition() : glm::vec3(0);
    return glm::vec3(0);
}

bool Utility::isClicked_2D(engine::BoxCollider2D* collider2D, int detectedLayer) {
    status = false;
    // The query yields one collider, so `collider2D` counts only when it is that one.
    if (oneTouchDown()) status = engine::Physics2D::overlapPoint(pointerWorldPoint(), detectedLayer) == collider2D;
    return status;
}

bool Utility::isClicked_2D(engine::BoxCollider2D* collider2D) { return isClicked_2D(collider2D, ~0); }

engine::BoxCollider2D* Utility::isClicked_2D() {
    if (!oneTouchDown()) return nullptr;
    return engine::Physics2D::overlapPoint(pointerWorldPoint());
}

void Utility::ChangeSprite(engine::SpriteRenderer& spriteRenderer, const std::string& spriteAddress) {
    // Resource paths name a picture under assets/ without its extension.
    const auto base = engine::Engine::current().assetsFolder() / spriteAddress;
    // When both files exist the .png wins.
    for (const char* ext : {".png", ".jpg"}) {
        auto file = base;
        // Appending keeps dots in the name: "bike.v2" becomes "bike.v2.png".
        file += ext;
        if (engine::assetExists(file)) {
            spriteRenderer.sprite = file.string();
            return;
        }
    }
    engine::Console::error("Sprite '" + spriteAddress + "' not found");
}

engine::Sequence Utility::Waiting(int time) { co_await engine::WaitSeconds{static_cast<double>(time)}; }

}  // namespace skyway
