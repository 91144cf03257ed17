// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Works out interface rectangles on demand: a rectangle is derived from its parent's, recursing
// upward until a root canvas takes its size from the window. Nothing is cached here, so a query
// reflects the current anchors, offsets and window size. The setters invert the same anchor
// arithmetic. Screen bounds also go through the object's current world transform, so they rely on
// the positions and scale already placed there.
glm::vec2 windowSize() {
    if (!Engine::exists()) return {1280, 720};
    return glm::vec2(Engine::current().window().size());
}

const Canvas* rootCanvasOf(const GameObject& object) {
    const Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().getComponent<Canvas>();
}

UiRect canvasRect(const Canvas& canvas) {
    // Dividing by the scale gives canvas units centred on the origin: a 1920x1080 window at scale
    // 1.5 spans (-640, -360) to (640, 360).
    const glm::vec2 size = windowSize() / canvas.scaleFactorFor(windowSize());
    return {-size * 0.5f, size * 0.5f};
}

}  // namespace

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 anchorSpan = (anchorMax - anchorMin) * parent.size();
    const glm::vec2 size = anchorSpan + sizeDelta;
    // Puts the pivot at the local origin. With anchors 0 to 1 across a 1280-wide parent, sizeDelta
    // -40 and pivot 0.5, x runs from -620 to 620.
    const glm::vec2 min = -pivot * size;
    return {min, min + size};
}

glm::vec2 RectTransform::pivotPositionIn(const UiRect& parent) const {
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size();
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size();
    return anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
}

namespace {
UiRect parentRectOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    // Without a parent the rectangle is empty, so anchors add nothing and sizeDelta is the whole
    // size.
    return parent ? rectOf(parent->gameObject()) : UiRect{};
}
}  // namespace

UiRect RectTransform::rect() const { return rectIn(parentRectOf(gameObject())); }
glm::vec2 RectTransform::localPivotPosition() const { return pivotPositionIn(parentRectOf(gameObject())); }

void RectTransform::setOffsetMin(glm::vec2 value) {
    // Must be taken before either field changes, since the offset is computed from both. With
    // pivot 0.5, raising the offset by 10 shrinks the size by 10 and moves the position by 5,
    // leaving the opposite corner in place.
    const glm::vec2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::setSize(glm::vec2 size) {
    const UiRect parent = parentRectOf(gameObject());
    sizeDelta = size - (anchorMax - anchorMin) * parent.size();
}

UiRect RectTransform::screenRect() const { return screenRectOf(gameObject()); }

UiRect rectOf(const GameObject& object) {
    // A root canvas takes precedence over a RectTransform on the same object; a nested canvas is
    // laid out like any other object.
    if (!object.transform().parent())
        if (const auto* canvas = object.getComponent<Canvas>()) return canvasRect(*canvas);
    if (const auto* rt = object.getComponent<RectTransform>()) return rt->rect();
    // Covers its parent's rectangle, seen from its own position.
    const UiRect parent = parentRectOf(object);
    const glm::vec2 at{object.transform().localPosition()};
    return {parent.min - at, parent.max - at};
}

UiRect boundsOf(const UiRect& r, const glm::mat4& m) {
    // Starts inside out so that the first corner sets both limits. All four corners are needed
    // because rotation can make any of them the extreme.
    UiRect out{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (glm::vec2 corner : {r.min, glm::vec2(r.max.x, r.min.y), r.max, glm::vec2(r.min.x, r.max.y)}) {
        const glm::vec2 p{m * glm::vec4(corner, 0, 1)};
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

UiRect screenRectOf(const GameObject& object) { return boundsOf(rectOf(object), object.transform().localToWorld()); }

bool groupsAllowInteraction(const GameObject& object) {
    // Starts at the object itself; disabled groups are ignored.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (auto* group : t->gameObject().getComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

// ---- Canvas ----------------------------------------------------------------------------------

float Canvas::scaleFactorFor(glm::vec2 window) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1;
    // Keeps the divisions and logarithms below away from zero and negative sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || window.x <= 0 || window.y <= 0) return 1;
    // Blended in log space, so a window twice as wide and half as high keeps the scale at 1.
    if (scaleMode == ScaleMode::Expand)
        return std::min(window.x / referenceResolution.x, window.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(window.x / referenceResolution.x);
    const float byHeight = std::log2(window.y / referenceResolution.y);
    // For a 2560x720 window on a 1280x720 reference, the logarithms are 1 and 0, so a match of 0.5
    // gives about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvasOf(gameObject());
    // Falls back to this canvas's own settings when the topmost object has no Canvas.
    return (root ? root : this)->scaleFactorFor(windowSize());
}

bool Canvas::isRootCanvas() const { return !gameObject().transform().parent(); }

void Canvas::onEnable() {
    if (Engine::exists()) UiSystem::of(Engine::current()).addCanvas(*this);
}

void Canvas::onDisable() {
    if (!Engine::exists()) return;
    if (UiSystem* ui = UiSystem::find(Engine::current())) ui->removeCanvas(*this);
}

}  // namespace engine
