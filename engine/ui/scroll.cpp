// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/scroll.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

namespace {

// Critically damped smoothing toward `goal`, keeping `velocity` between calls.
float smoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = goal + (change + temp) * k;
    // True once the step reaches or passes the goal from either side. Snapping there and dropping
    // the speed prevents swinging around the edge.
    if ((goal - current > 0) == (result > goal)) {
        result = goal;
        velocity = 0;
    }
    return result;
}

// How far the content follows the pointer past the edge: less and less, never more than the view.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 400, a pull of 100 gives 0.1375 for the scaled ratio and a result of about
    // 48; however long the pull, the result stays below 400. The sign follows the pull.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Both rectangles come out in the local space of the content's parent, so they can be compared
// directly. Returns false and leaves `out` untouched when there is no content or it has no parent.
bool ScrollRect::bounds(Bounds& out) const {
    const RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return false;
    out.view = rectOf(c->transform().parent()->gameObject());
    const glm::vec2 at = c->pivotPositionIn(out.view);
    const UiRect r = c->rectIn(out.view);
    out.content = {at + r.min, at + r.max};
    return true;
}

// Tests the content as if it had already moved by `delta`, so callers can correct a move before
// making it. With a view of 0..400 and content that would span 30..830, the answer is -30. Axes
// that don't scroll give 0.
glm::vec2 ScrollRect::offsetFor(glm::vec2 delta) const {
    Bounds b;
    if (!bounds(b)) return glm::vec2(0);
    glm::vec2 offset{0};
    const glm::vec2 pivot = content->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        if (axisMask()[axis] == 0) continue;
        float low = b.content.min[axis] + delta[axis];
        float high = b.content.max[axis] + delta[axis];
        // Content smaller than the view rests where its pivot puts it.
        const float excess = b.view.size()[axis] - (high - low);
        // Pads the span to exactly the view's size, so the edge tests below also serve small
        // content. With 100 to spare, pivot 0 puts all of it on the high side and pivot 1 all on
        // the low side.
        if (excess > 0) {
            low -= excess * pivot[axis];
            high += excess * (1 - pivot[axis]);
        }
        // Ignores rounding noise, which would otherwise keep lateUpdate correcting content that is
        // already at rest.
        constexpr float kTolerance = 0.001f;
        if (low > b.view.min[axis] + kTolerance) offset[axis] = b.view.min[axis] - low;
        else if (high < b.view.max[axis] - kTolerance) offset[axis] = b.view.max[axis] - high;
    }
    return offset;
}

// With a view of 0..400 and content at -300..700, 600 units are hidden and 300 of them lie before
// the view, giving 0.5. The result isn't clamped: it leaves 0..1 while the content is pulled past
// an edge.
glm::vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!bounds(b)) return glm::vec2(0);
    glm::vec2 out{0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.content.size()[axis] - b.view.size()[axis];
        if (hidden > 0) out[axis] = (b.view.min[axis] - b.content.min[axis]) / hidden;
    }
    return out;
}

// The inverse of normalizedPosition: with 600 hidden, 0.5 puts the content's low edge 300 before
// the view's. An axis with nothing hidden or a non-finite input stays where it is. Listeners
// aren't called here; lateUpdate notices the change and reports it.
void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    Bounds b;
    if (!bounds(b)) return;
    glm::vec2 moved = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.content.size()[axis] - b.view.size()[axis];
        if (hidden <= 0 || !std::isfinite(position[axis])) continue;
        const float goal = b.view.min[axis] - position[axis] * hidden;
        moved[axis] += goal - b.content.min[axis];
    }
    moveContent(moved);
    // Otherwise leftover inertia would carry the content away from the place just set.
    velocity_ = glm::vec2(0);
}

// Needs content that is set and has a parent. Working in the parent's space keeps the result
// independent of the content's own movement.
glm::vec2 ScrollRect::pointerInView(glm::vec2 windowPoint) const {
    const Transform* view = content->transform().parent();
    return glm::vec2(view->worldToLocal() * glm::vec4(windowPoint, 0, 1));
}

void ScrollRect::moveContent(glm::vec2 anchoredPosition) {
    if (RectTransform* c = content.get(); c && c->anchoredPosition != anchoredPosition) c->anchoredPosition = anchoredPosition;
}

void ScrollRect::onBeginDrag(const PointerEventData& e) {
    if (!content || !content->transform().parent()) return;
    dragging_ = true;
    velocity_ = glm::vec2(0);
    dragStartContent_ = content->anchoredPosition;
    // From where the press began, so the content stays under the finger (the drag threshold isn't lost).
    dragStartPointer_ = pointerInView(e.pressPosition);
}

// The position is worked out from the start of the drag, not added up event by event, so edge
// corrections and rounding don't accumulate.
void ScrollRect::onDrag(const PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 position = dragStartContent_ + (pointerInView(e.position) - dragStartPointer_) * axisMask();
    // A locked axis keeps its current position, not the one it had when the drag began.
    position = glm::mix(content->anchoredPosition, position, axisMask());
    const glm::vec2 offset = offsetFor(position - content->anchoredPosition);
    if (movementType != MovementType::Unrestricted) position += offset;
    // The offset has just put the content on the edge; this lets it back out by the reduced
    // distance. If bounds fails, the offset is zero too, so `b` isn't read.
    if (movementType == MovementType::Elastic) {
        Bounds b;
        bounds(b);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= rubberDelta(offset[axis], b.view.size()[axis]);
    }
    moveContent(position);
}

// The velocity is kept: lateUpdate has been measuring it during the drag and now carries on with
// it as inertia.
void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::onScroll(const PointerEventData& e) {
    if (!content) return;
    // The wheel turned down (y < 0) or pushed right (x > 0) heads for the end of the content; a
    // row takes the turning wheel, a list the sideways push.
    glm::vec2 towardEnd{e.scrollDelta.x, -e.scrollDelta.y};
    if (horizontal && !vertical && std::abs(towardEnd.y) > std::abs(towardEnd.x)) towardEnd.x = towardEnd.y;
    if (vertical && !horizontal && std::abs(towardEnd.x) > std::abs(towardEnd.y)) towardEnd.y = towardEnd.x;
    // Content moves left to show more of a row, up to show more of a list.
    const glm::vec2 delta{-towardEnd.x, towardEnd.y};
    // One wheel step down on a list moves the content up by 40 units at the default sensitivity.
    glm::vec2 position = content->anchoredPosition + delta * scrollSensitivity * axisMask();
    // Only Clamped stops at the edge here. Elastic may overshoot, and lateUpdate then springs it
    // back.
    if (movementType == MovementType::Clamped) position += offsetFor(position - content->anchoredPosition);
    moveContent(position);
}

void ScrollRect::lateUpdate() {
    if (!content) return;
    const float dt = Engine::current().clock().unscaledDeltaTime();
    // Nothing can move without elapsed time, and the speed measurement below divides by dt.
    if (dt <= 0) return;
    const glm::vec2 offset = offsetFor(glm::vec2(0));
    glm::vec2 position = content->anchoredPosition;
    if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        for (int axis = 0; axis < 2; ++axis) {
            if (axisMask()[axis] == 0) continue;
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // Past an edge the spring takes over from inertia, starting at the current speed
                // so the handover is smooth.
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to about 367 after half a second and 135 after a full one.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Hitting the edge also kills the speed on that axis, or it would keep pushing against the
        // edge.
        if (movementType == MovementType::Clamped) {
            const glm::vec2 back = offsetFor(position - content->anchoredPosition);
            position += back;
            for (int axis = 0; axis < 2; ++axis)
                if (back[axis] != 0) velocity_[axis] = 0;
        }
        moveContent(position);
    }
    if (dragging_ && inertia) {
        const glm::vec2 measured = (content->anchoredPosition - previousPosition_) / dt;
        // Blends in the newest measurement, about a sixth of it at 60 frames a second, so one
        // jerky frame doesn't decide the throw. The weight is capped at 1 for frames of 0.1 s or
        // longer.
        velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10));
    }
    // Must follow the measurement above, which needs the previous frame's position.
    previousPosition_ = content->anchoredPosition;
    const glm::vec2 now = normalizedPosition();
    // Catches movement from every source, at most once a frame. The first pass only records the
    // position, so listeners hear of changes and not of the initial state.
    if (now != lastReported_ || !reported_) {
        const bool changed = reported_;
        lastReported_ = now;
        reported_ = true;
        if (changed) onValueChanged.invoke(now);
    }
}

// With the flag cleared, drag events still arriving for the old press are ignored by onDrag.
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0);
}

void DragArea::onBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    last_ = e;
    onBeginDragEvent.invoke(e);
}

void DragArea::onDrag(const PointerEventData& e) {
    if (!dragging_) return;
    last_ = e;
    onDragEvent.invoke(e);
}

// Ends the drag from the last stored event, with no movement of its own. The flag is cleared
// before the listeners run, so a later onEndDrag does nothing and each drag ends once.
void DragArea::onDisable() {
    if (!dragging_) return;
    dragging_ = false;
    PointerEventData end = last_;
    end.delta = {0, 0};
    onEndDragEvent.invoke(end);
}

void DragArea::onEndDrag(const PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDragEvent.invoke(e);
}

}  // namespace engine
