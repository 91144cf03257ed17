// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Scroll areas (content moved by dragging, the wheel or code, with inertia and an elastic edge) and
// drag areas (begin-drag / drag / end-drag events for cameras and the like).
#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect, UiComponent> {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    // The moved rectangle; a child of this object, which is the visible window onto it.
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 40;  // canvas units per wheel step
    UiEvent<glm::vec2> onValueChanged;  // the normalised position

    // 0 at the left (bottom) end, 1 at the right (top) end; 0 when the content fits.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
    glm::vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = glm::vec2(0); }
    bool dragging() const { return dragging_; }

    bool handlesDrag() const override { return true; }
    bool handlesScroll() const override { return true; }
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void onScroll(const PointerEventData& e) override;
    const char* typeName() const override { return "ScrollRect"; }

protected:
    void lateUpdate() override;
    void onDisable() override;
    void onCloned(const CloneMap& map) override { content = map.map(content); }

private:
    struct Bounds {
        UiRect view, content;
    };
    bool bounds(Bounds& out) const;
    // What to add to the content's position to bring it back inside the view.
    glm::vec2 offsetFor(glm::vec2 delta) const;
    glm::vec2 axisMask() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
    glm::vec2 pointerInView(glm::vec2 windowPoint) const;
    void moveContent(glm::vec2 anchoredPosition);

    bool dragging_ = false;
    glm::vec2 dragStartContent_{0};
    glm::vec2 dragStartPointer_{0};
    glm::vec2 velocity_{0};
    glm::vec2 previousPosition_{0};
    glm::vec2 lastReported_{0};
    bool reported_ = false;
};

// A rectangle that reports drags (a full-screen camera drag area, a swipe strip). Invisible unless
// it carries an image.
class DragArea : public Cloneable<DragArea, UiComponent> {
public:
    UiEvent<const PointerEventData&> onBeginDragEvent;
    UiEvent<const PointerEventData&> onDragEvent;
    UiEvent<const PointerEventData&> onEndDragEvent;

    bool dragging() const { return dragging_; }
    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    const char* typeName() const override { return "DragArea"; }

protected:
    // Hidden mid-drag: the drag ends here, with its end event, so listeners never stay "dragging".
    void onDisable() override;

private:
    bool dragging_ = false;
    PointerEventData last_;  // the latest event of the drag in progress
};

}  // namespace engine
