// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Plays named lists of tweens on one interface object. setTrigger() records the resting scale and
// position and shows the first pose, then update() advances elapsed_ and apply() works out the
// whole pose afresh from the rest values and that time. Nothing accumulates from frame to frame,
// so the frame rate doesn't change where a tween ends. Playback ends once every tween in the list
// has run its course, or when stop() restores the rest pose.
UiTween UiTween::scalePop(float peakScale, float duration) {
    UiTween t;
    t.kind = Kind::ScalePop;
    t.peakScale = peakScale;
    t.duration = duration;
    return t;
}

UiTween UiTween::fade(float fromAlpha, float toAlpha, float duration) {
    UiTween t;
    t.kind = Kind::Fade;
    t.fromAlpha = fromAlpha;
    t.toAlpha = toAlpha;
    t.duration = duration;
    return t;
}

UiTween UiTween::slide(glm::vec2 fromOffset, glm::vec2 toOffset, float duration) {
    UiTween t;
    t.kind = Kind::Slide;
    t.fromOffset = fromOffset;
    t.toOffset = toOffset;
    t.duration = duration;
    return t;
}

void UiAnimator::addTrigger(const std::string& name, std::vector<UiTween> tweens) { triggers_[name] = std::move(tweens); }

void UiAnimator::setTrigger(const std::string& name) {
    if (!triggers_.count(name)) {
        // insert() reports whether the name is new, so a trigger fired every frame warns only
        // once.
        if (warned_.insert(name).second)
            Console::warning("UiAnimator on '" + gameObject().path() + "' has no trigger '" + name + "'");
        return;
    }
    // A restart keeps the resting pose of the first start, so a pop fired mid-pop doesn't grow.
    if (!playing_) {
        restScale_ = transform().localScale();
        if (auto* rt = gameObject().getComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
    }
    playing_ = true;
    playingName_ = name;
    elapsed_ = 0;
    // Shows the starting pose at once instead of leaving the old one up until the next update. A
    // trigger without tweens also ends here.
    apply(0);
}

void UiAnimator::stop() {
    // Without this, disabling an idle object would overwrite its scale and position with rest
    // values from an earlier run, or with the defaults.
    if (!playing_) return;
    playing_ = false;
    transform().setLocalScale(restScale_);
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->anchoredPosition = restPosition_;
}

void UiAnimator::update() {
    if (!playing_) return;
    const Clock& clock = Engine::current().clock();
    elapsed_ += useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    apply(elapsed_);
}

namespace {
// Fast at first, then settling: halfway through the time, 1 - 0.5³ = 0.875 of the way is covered.
float easeOutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }
}  // namespace

void UiAnimator::apply(float elapsed) {
    auto found = triggers_.find(playingName_);
    if (found == triggers_.end()) {
        playing_ = false;
        return;
    }
    bool running = false;
    glm::vec3 scale = restScale_;
    auto* rt = gameObject().getComponent<RectTransform>();
    glm::vec2 position = restPosition_;
    bool slid = false, popped = false;
    for (const UiTween& tween : found->second) {
        const float local = elapsed - tween.delay;
        // Before its delay is over a tween stands at t = 0. A zero duration jumps straight from 0
        // to 1 when the delay ends, which also avoids dividing by zero.
        const float t = tween.duration > 0 ? std::clamp(local / tween.duration, 0.0f, 1.0f) : (local >= 0 ? 1.0f : 0.0f);
        if (t < 1) running = true;
        switch (tween.kind) {
            case UiTween::Kind::ScalePop:
                // Up to the peak and back, as one smooth arc, ending exactly at rest.
                if (t > 0 && t < 1) scale *= 1 + (tween.peakScale - 1) * std::sin(t * 3.14159265f);
                // Set even at t = 0 and 1, so the last frame writes the exact resting scale.
                popped = true;
                break;
            case UiTween::Kind::Fade: {
                // A delayed fade leaves the alpha alone until it starts, whereas a delayed slide
                // already holds its starting offset.
                if (local < 0) break;
                auto* group = gameObject().getComponent<CanvasGroup>();
                if (!group) group = gameObject().addComponent<CanvasGroup>();
                group->alpha = tween.fromAlpha + (tween.toAlpha - tween.fromAlpha) * t;
                break;
            }
            case UiTween::Kind::Slide:
                // Offsets of several slides in one trigger add up, just as pops multiply.
                position += tween.fromOffset + (tween.toOffset - tween.fromOffset) * easeOutCubic(t);
                slid = true;
                break;
        }
    }
    if (popped) transform().setLocalScale(scale);
    if (rt && slid) rt->anchoredPosition = position;
    if (!running) playing_ = false;
}

}  // namespace engine
