// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Layout of the interface: rectangles placed by anchors, pivot, position and size inside their
// parent's rectangle, on a 1280x720 reference canvas scaled to the window.
//
// Units are reference-canvas units. A root object with a `Canvas` covers the window: its transform
// sits at the window's centre and is scaled by the canvas scale, so every interface object's world
// position is in window pixels (origin bottom-left, like the pointer). The layout pass writes the
// local x/y position of every object with a `RectTransform` (from its anchored position) and the
// canvas root's position and scale; game code moves interface objects through `anchoredPosition`
// and may scale or rotate them through their transform.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

// An axis-aligned rectangle.
struct UiRect {
    glm::vec2 min{0};
    glm::vec2 max{0};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Cloneable<RectTransform> {
public:
    // Fractions of the parent's rectangle; equal anchors pin a point, different ones stretch.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    // The point (fraction of its own rectangle) that sits at the anchored position and that
    // scaling and rotation turn about.
    glm::vec2 pivot{0.5f, 0.5f};
    // Pivot relative to the anchors' reference point.
    glm::vec2 anchoredPosition{0, 0};
    // Size beyond the distance between the anchors (the whole size when the anchors meet).
    glm::vec2 sizeDelta{100, 100};

    // The rectangle in its own local space (origin at the pivot), from the parent's current rectangle.
    UiRect rect() const;
    // Where its pivot sits in the parent's local space.
    glm::vec2 localPivotPosition() const;
    // Corner offsets from the anchors: lower-left and upper-right.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void setOffsetMin(glm::vec2 value);
    void setOffsetMax(glm::vec2 value);
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void setSize(glm::vec2 size);
    // Window-pixel bounds, as placed by the last layout pass.
    UiRect screenRect() const;

    // The two computations of the layout, from a parent rectangle.
    UiRect rectIn(const UiRect& parentRect) const;
    glm::vec2 pivotPositionIn(const UiRect& parentRect) const;

    const char* typeName() const override { return "RectTransform"; }
};

// The rectangle an object covers in its own local space. Objects without a RectTransform cover
// their parent's rectangle (as if stretched over it with no offsets).
UiRect rectOf(const GameObject& object);
// The axis-aligned bounds of a rectangle carried through a transform.
UiRect boundsOf(const UiRect& rect, const glm::mat4& transform);
// Window-pixel bounds of an object's rectangle through its current transform.
UiRect screenRectOf(const GameObject& object);
// Whether every canvas group above (and on) the object lets its widgets be used.
bool groupsAllowInteraction(const GameObject& object);

// The root of an interface. On a root object it covers the window; lower in the hierarchy it only
// changes the drawing order of its subtree (`overrideSorting`), as drop-down lists need.
class Canvas : public Cloneable<Canvas> {
public:
    // Expand: the whole reference canvas fits in the window (scaled by the smaller of the two
    // ratios), and a window of another shape has canvas to spare along its longer side; so nothing
    // laid out for the reference canvas leaves the screen, on a tall phone or a square tablet alike.
    enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize, Expand };
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280, 720};
    // 0 scales with the window's width, 1 with its height, in between a blend (logarithmic).
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1;  // with ConstantPixelSize
    // Canvases draw (and take the pointer) in rising sort order; later ones are on top.
    int sortOrder = 0;
    bool overrideSorting = false;  // for canvases below the root

    // Window pixels per canvas unit for a window of this size.
    float scaleFactorFor(glm::vec2 windowSize) const;
    // Of the root canvas above this one (the one that covers the window).
    float scaleFactor() const;
    bool isRootCanvas() const;

    const char* typeName() const override { return "Canvas"; }

protected:
    void onEnable() override;
    void onDisable() override;
};

// Fades and switches a whole subtree: its alpha multiplies every graphic below, and while not
// interactable or not blocking, nothing below takes the pointer.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    const char* typeName() const override { return "CanvasGroup"; }
};

// Clips everything below it to its rectangle (scroll areas, lists).
class RectMask : public Cloneable<RectMask> {
public:
    const char* typeName() const override { return "RectMask"; }
};

// A pointer (the mouse, or one finger) as seen by a widget.
struct PointerEventData {
    int pointerId = -1;            // -1 the mouse, otherwise the finger id
    glm::vec2 position{0};         // window pixels, origin bottom-left
    glm::vec2 delta{0};            // movement since the previous event of this pointer
    glm::vec2 pressPosition{0};    // where the press began
    glm::vec2 scrollDelta{0};      // wheel movement (scroll events)
};

// Base of the interface's own components: pointer events the router delivers, and a hook run by
// the layout pass before the component's children are placed.
class UiComponent : public Component {
public:
    // Takes presses (and clicks): buttons, toggles, sliders, drop-downs.
    virtual bool handlesPress() const { return false; }
    // Takes drags: scroll areas, drag areas, sliders.
    virtual bool handlesDrag() const { return false; }
    // Takes the mouse wheel.
    virtual bool handlesScroll() const { return false; }
    // Whether a drag starts at the first movement instead of past the drag threshold.
    virtual bool dragsImmediately() const { return false; }

    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    // The press ended without a release: it turned into a drag, or the widget went away.
    virtual void onPressCanceled(const PointerEventData&) {}
    // The mouse came over / left the widget (no hover on touch screens).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
    virtual void onScroll(const PointerEventData&) {}

    // Called by the layout pass before this object's children are laid out.
    virtual void beforeLayout() {}
};

}  // namespace engine
