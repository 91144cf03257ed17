// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/ui_effects.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace skyway {

// Recolours a graphic's vertices along a gradient, swaps materials on a button click, and fires an
// animation trigger on a repeating schedule. For the gradient, the mesh pass measures the
// vertices' extent on one axis, turns each position into a fraction and looks up its colour here,
// then multiplies in the graphic's tint and group fades. The other two components hook themselves
// up in `start`.
glm::u8vec4 GradientEffect::colorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::u8vec4 out;
    for (int c = 0; c < 4; ++c) {
        const float end = EndColor[c], start = StartColor[c];
        // 0 gives the end colour and 1 the start colour. Fractions are cut off: halfway from 0 to
        // 255 gives 127.
        out[c] = static_cast<uint8_t>(static_cast<int>(end + (start - end) * t));
    }
    return out;
}

void GradientEffect::ModifyMesh(std::vector<engine::UiVertex>& vertices) const {
    if (!isActiveAndEnabled() || vertices.empty()) return;
    if (GradientType != Type::Vertical && GradientType != Type::Horizontal) return;
    const int axis = GradientType == Type::Vertical ? 1 : 0;
    float lowest = vertices.front().position[axis], highest = lowest;
    // The first vertex seeded both bounds, so the loop stops at index 1 and a single vertex skips
    // it.
    for (size_t i = vertices.size() - 1; i >= 1; --i) {
        const float c = vertices[i].position[axis];
        if (c > highest) highest = c;
        else if (c < lowest) lowest = c;
    }
    // With positions from 0 to 100 and an offset of 0.25, a vertex at 75 gets 0.75 - 0.25 = 0.5.
    const float span = highest - lowest;
    for (engine::UiVertex& v : vertices) {
        // An element with no extent along the gradient takes the middle colour.
        const float t = span > 0 ? (1.0f / span) * (v.position[axis] - lowest) - Offset : 0.5f - Offset;
        v.color = glm::vec4(colorAt(t)) / 255.0f;
    }
}

void GradientEffect::modifyMesh(std::vector<engine::UiVertex>& vertices) {
    ModifyMesh(vertices);
    // The gradient stands for the graphic's own colour: its state tint and the fades of the canvas
    // groups above it still multiply in, as they do for every other graphic.
    glm::vec4 factor{1};
    if (auto* graphic = gameObject().getComponent<engine::Graphic>()) factor = graphic->stateTint;
    // Fades multiply up to the root: two nested groups at 0.5 leave an alpha of 0.25.
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* group = t->gameObject().getComponent<engine::CanvasGroup>()) factor.a *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (factor == glm::vec4(1)) return;
    for (engine::UiVertex& v : vertices) v.color *= factor;
}

void Buttons::start() {
    if (auto* button = gameObject().getComponent<engine::Button>())
        button->onClick.addListener([self = engine::Ref<Buttons>(this)] {
            // The listener may outlive this component, and a click then does nothing.
            if (Buttons* b = self.get()) b->Onclick();
        });
}

void Buttons::Onclick() {
    for (const auto& part : PaintObject)
        if (part)
            if (auto* renderer = part->getComponent<engine::MeshRenderer>()) renderer->setSharedMaterial(Mat);
}

void WaitAndAnimate::start() {
    schedule_.start(waitTime, repeateTime, [this] { Animate(); });
}

void WaitAndAnimate::Animate() {
    engine::UiAnimator* animator = _animator.get();
    // A missing or hidden animator skips this turn, which isn't counted.
    if (!animator || !animator->gameObject().activeInHierarchy()) return;
    animator->setTrigger("Animate");
    ++fired_;
}

}  // namespace skyway
