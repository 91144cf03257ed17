// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/selectables.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/scroll.h"
#include "engine/ui/style.h"
#include "engine/ui/ui_system.h"

namespace engine {

// ---- Selectable --------------------------------------------------------------------------------

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(gameObject());
}

Graphic* Selectable::target() const {
    if (auto* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

// The order is the priority: disabled hides pressed, and pressed hides hovered.
glm::vec4 Selectable::stateColor() const {
    if (!isInteractable()) return disabledColor;
    if (pressed()) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

// Starts clean in the right colour. Marking the fade as finished makes the tint appear at once
// instead of fading in from an older state.
void Selectable::onEnable() {
    pressedBy_.clear();
    hovered_ = false;
    fadeFrom_ = fadeTo_ = stateColor();
    fadeElapsed_ = fadeDuration;
    if (auto* g = target()) g->stateTint = fadeTo_;
}

void Selectable::onDisable() {
    pressedBy_.clear();
    hovered_ = false;
}

void Selectable::update() {
    Graphic* g = target();
    if (!g) return;
    if (const glm::vec4 goal = stateColor(); goal != fadeTo_) {
        // Starts from the tint now on screen, so a state change in the middle of a fade doesn't
        // jump.
        fadeFrom_ = g->stateTint;
        fadeTo_ = goal;
        fadeElapsed_ = 0;
    }
    fadeElapsed_ += Engine::current().clock().unscaledDeltaTime();
    // At the default 0.08 s, 0.02 s elapsed gives t = 0.25. A duration of zero switches at once
    // and avoids the division.
    const float t = fadeDuration > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration) : 1.0f;
    g->stateTint = t >= 1 ? fadeTo_ : fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
}

// Pointers are kept by id, so with two fingers down the widget stays pressed until both have gone.
void Selectable::onPointerDown(const PointerEventData& e) {
    if (isInteractable()) pressedBy_.insert(e.pointerId);
}
// Not conditional on isInteractable: a widget disabled while held must still let go of its
// pointer.
void Selectable::onPointerUp(const PointerEventData& e) { pressedBy_.erase(e.pointerId); }
void Selectable::onPressCanceled(const PointerEventData& e) { pressedBy_.erase(e.pointerId); }
void Selectable::onPointerClick(const PointerEventData&) {
    if (isInteractable()) performClick();
}

// ---- Button ------------------------------------------------------------------------------------

void Button::performClick() {
    // Checked again because a direct call doesn't pass through onPointerClick.
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerDown(const PointerEventData& e) {
    const bool was = pressed();
    Selectable::onPointerDown(e);
    // Only the first pointer raises the event; a second finger on a held button changes nothing
    // for the listeners.
    if (!was && pressed()) onPointerDownEvent.invoke();
}

void Button::onPointerUp(const PointerEventData& e) {
    const bool was = pressed();
    Selectable::onPointerUp(e);
    if (was && !pressed()) onPointerUpEvent.invoke();
}

void Button::onPressCanceled(const PointerEventData& e) {
    const bool was = pressed();
    Selectable::onPressCanceled(e);
    // A cancelled press raises the same event as a release, so hold-to-use listeners see every
    // hold end.
    if (was && !pressed()) onPointerUpEvent.invoke();
}

void Button::onDisable() {
    // Read before the base class clears the pointers, since afterwards there is no telling whether
    // the button was held.
    const bool was = pressed();
    Selectable::onDisable();
    if (was) onPointerUpEvent.invoke();
}

// ---- Toggle ------------------------------------------------------------------------------------

void Toggle::setIsOn(bool on) {
    // Setting the same state again stays silent. On a change, the flag and the mark are updated
    // first, so listeners see the new state.
    if (on == isOn_) return;
    isOn_ = on;
    showCheckmark();
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::showCheckmark() {
    // setActive is called only on a real difference, as this runs before every layout.
    if (auto* mark = checkmark.get(); mark && mark->activeSelf() != isOn_) mark->setActive(isOn_);
}


// ---- Slider ------------------------------------------------------------------------------------

float Slider::clampValue(float v) const {
    // The limits may be given in either order; std::clamp requires low <= high.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // NaN would pass through the clamp, and any non-finite value, positive infinity included,
    // falls back to the low limit.
    if (!std::isfinite(v)) v = low;
    v = std::clamp(v, low, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    // Clamped before comparing, so pushing beyond a limit already reached doesn't notify again.
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped limits still work: from 10 to 0, a value of 7
    // gives 0.3.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

namespace {
bool reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int axisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::beforeLayout() {
    // The limits are public fields and may have changed since the value was set. This correction
    // doesn't notify listeners.
    value_ = clampValue(value_);
    const int axis = axisOf(direction);
    const float t = normalizedValue();
    if (auto* fill = fillRect.get()) {
        // Moving anchors makes the parts follow the track's size. At t = 0.25, RightToLeft fills
        // 0.75..1 and puts the handle at 0.75. Anchors on the other axis aren't touched.
        fill->anchorMin[axis] = reversed(direction) ? 1 - t : 0;
        fill->anchorMax[axis] = reversed(direction) ? 1 : t;
    }
    if (auto* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed(direction) ? 1 - t : t;
}

void Slider::setFromPointer(glm::vec2 windowPoint) {
    // The track the knob slides along: the handle's parent, else the fill's parent, else the slider.
    const GameObject* track = &gameObject();
    if (auto* h = handleRect.get(); h && h->transform().parent()) track = &h->transform().parent()->gameObject();
    else if (auto* f = fillRect.get(); f && f->transform().parent()) track = &f->transform().parent()->gameObject();
    // Measured in the track's own space, so its position and scale on screen are already accounted
    // for.
    const glm::vec2 local{track->transform().worldToLocal() * glm::vec4(windowPoint, 0, 1)};
    const UiRect r = rectOf(*track);
    const int axis = axisOf(direction);
    if (r.size()[axis] <= 0) return;
    // On a track from -100 to 100, a pointer at 50 gives 0.75, or 0.25 when reversed. A pointer
    // beyond an end holds that end.
    float t = std::clamp((local[axis] - r.min[axis]) / r.size()[axis], 0.0f, 1.0f);
    if (reversed(direction)) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    // The value jumps to the pressed point straight away, without waiting for a drag.
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) setFromPointer(e.position);
}

// ---- Dropdown ----------------------------------------------------------------------------------

void Dropdown::setValue(int index) {
    const int count = static_cast<int>(options.size());
    // An empty list gives index 0; checking for it first also keeps std::clamp from getting an
    // upper limit of -1.
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    if (index == value_) return;
    value_ = index;
    refreshCaption();
    onValueChanged.invoke(index);
}

void Dropdown::setValueWithoutNotify(int index) {
    const int count = static_cast<int>(options.size());
    value_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    refreshCaption();
}

void Dropdown::refreshCaption() {
    Text* caption = captionText.get();
    if (!caption) return;
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function. The index is limited here too, because `options` can shrink without
    // setValue being called.
    const std::string& shown = options.empty() ? std::string() : options[std::min<size_t>(value_, options.size() - 1)];
    if (caption->text != shown) caption->text = shown;
}

void Dropdown::beforeLayout() {
    const int count = static_cast<int>(options.size());
    // Follows a shortened option list without notifying. With no options the index is left alone.
    if (count > 0 && value_ >= count) value_ = count - 1;
    refreshCaption();
}

void Dropdown::performClick() {
    if (!isInteractable()) return;
    if (isExpanded()) hide();
    else show();
}

void Dropdown::show() {
    // Past this point there is at least one option, which the clamps below rely on.
    if (isExpanded() || options.empty() || !isActiveAndEnabled()) return;
    const ui::Style& style = ui::Style::standard();
    const int count = static_cast<int>(options.size());
    int visible = std::clamp(maxVisibleItems, 1, count);
    const float padding = 8;

    World& world = gameObject().world();
    // Below the caption, or above it when the window ends first; where neither has room for every
    // option, on the roomier side with as many as fit (the rest scroll).
    const UiRect here = screenRectOf(gameObject());
    // The floor avoids dividing by zero when converting window pixels to canvas units.
    const float ppu = std::max(1e-3f, UiSystem::of(Engine::current()).pixelsPerUnit(gameObject()));
    // The 8 units taken off are the gap left between caption and list by anchoredPosition below.
    const float roomBelow = here.min.y / ppu - 8, roomAbove = (float(Screen::height()) - here.max.y) / ppu - 8;
    // Captures `visible` by reference, so the loop below tests the shrinking count. Five items of
    // 80 need 416 units; with room for 300, the loop stops at three, which need 256.
    const auto fits = [&](float room) { return float(visible) * itemHeight + 2 * padding <= room; };
    // Decided with the full count, before shrinking: above is chosen only if below is too short
    // and above either fits or is roomier.
    bool above = !fits(roomBelow) && (fits(roomAbove) || roomAbove > roomBelow);
    const float room = above ? roomAbove : roomBelow;
    while (visible > 1 && !fits(room)) --visible;
    const float height = float(visible) * itemHeight + 2 * padding;
    GameObject* list = world.createObject("List", &transform());
    auto* rt = list->addComponent<RectTransform>();
    // The list hangs from the caption's bottom edge by its own top, or stands on the caption's top
    // edge by its own bottom, and takes the caption's width.
    rt->anchorMin = {0, above ? 1.0f : 0.0f};
    rt->anchorMax = {1, above ? 1.0f : 0.0f};
    rt->pivot = {0.5f, above ? 0.0f : 1.0f};
    rt->anchoredPosition = {0, above ? 8.0f : -8.0f};
    rt->sizeDelta = {0, height};
    auto* layer = list->addComponent<Canvas>();
    layer->overrideSorting = true;
    const Canvas* parentCanvas = gameObject().getComponentInParent<Canvas>();
    // Counted from the surrounding canvas's order, so the list is sorted well above the canvas it
    // opens from.
    layer->sortOrder = (parentCanvas ? parentCanvas->sortOrder : 0) + 30000;
    auto* background = list->addComponent<Image>();
    background->color = style.surfaceRaised;
    background->cornerRadius = style.smallCornerRadius;
    list->addComponent<RectMask>();
    auto* scroll = list->addComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;

    GameObject* content = world.createObject("Content", &list->transform());
    auto* contentRt = content->addComponent<RectTransform>();
    contentRt->anchorMin = {0, 1};
    contentRt->anchorMax = {1, 1};
    contentRt->pivot = {0.5f, 1};
    // Tall enough for all options, not only the visible ones; the difference is what scrolls.
    contentRt->sizeDelta = {0, float(count) * itemHeight + 2 * padding};
    // Puts the chosen option near the middle. With 10 options, 5 visible and index 6 chosen, the
    // first shown is 4, so the content starts 320 units up. The clamp avoids empty space at either
    // end.
    const float firstShown = float(std::clamp(value_ - visible / 2, 0, count - visible));
    contentRt->anchoredPosition = {0, firstShown * itemHeight};
    scroll->content = contentRt;

    // The listeners hold a Ref and test it when clicked, instead of keeping a raw pointer to the
    // drop-down.
    Ref<Dropdown> self(this);
    for (int i = 0; i < count; ++i) {
        GameObject* item = world.createObject("Item " + std::to_string(i), &content->transform());
        auto* itemRt = item->addComponent<RectTransform>();
        itemRt->anchorMin = {0, 1};
        itemRt->anchorMax = {1, 1};
        itemRt->pivot = {0.5f, 1};
        // Items are placed downward from the content's top: at the default height, item 2 sits at
        // -168.
        itemRt->anchoredPosition = {0, -padding - float(i) * itemHeight};
        itemRt->sizeDelta = {-2 * padding, itemHeight};
        auto* look = item->addComponent<Image>();
        look->cornerRadius = style.smallCornerRadius * 0.75f;
        // The chosen option gets a translucent accent; the others have zero alpha.
        look->color = i == value_ ? style.accent * glm::vec4(1, 1, 1, 0.35f) : glm::vec4(1, 1, 1, 0);
        auto* button = item->addComponent<Button>();
        button->highlightedColor = {1, 1, 1, 1};
        button->onClick.addListener([self, i] {
            if (Dropdown* d = self.get()) {
                // Picking the option already chosen notifies nobody, but the list still closes.
                d->setValue(i);
                d->hide();
            }
        });
        GameObject* label = world.createObject("Label", &item->transform());
        auto* labelRt = label->addComponent<RectTransform>();
        labelRt->anchorMin = {0, 0};
        labelRt->anchorMax = {1, 1};
        labelRt->sizeDelta = {-2 * style.padding, 0};
        auto* text = label->addComponent<Text>();
        text->text = options[size_t(i)];
        text->fontSize = style.bodySize;
        text->color = style.text;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
        text->bestFit = true;
        text->minFontSize = style.captionSize * 0.75f;
    }
    // From here isExpanded is true, and closeList has what it needs to undo both this and the
    // registration below.
    list_ = list;
    UiSystem::of(Engine::current()).setOpenDropdown(this);
}

void Dropdown::hide() {
    // Switched off first because destruction waits for the end of the frame, and the list should
    // vanish at once.
    if (GameObject* list = list_.get()) list->setActive(false);
    closeList();
}

void Dropdown::closeList() {
    if (GameObject* list = list_.get()) list->world().destroy(list);
    // Cleared without waiting for the destruction, so isExpanded is false right away and show can
    // open a new list.
    list_ = nullptr;
    // The engine may already be gone during shutdown. The registration is cleared only if it is
    // this drop-down's, so another one that is open keeps its own.
    if (Engine::exists())
        if (UiSystem* ui = UiSystem::find(Engine::current()); ui && ui->openDropdown() == this) ui->setOpenDropdown(nullptr);
}

// The list goes with its drop-down; it is only destroyed (at the end of the frame) here, since
// its own switching off is already under way.
void Dropdown::onDisable() {
    Selectable::onDisable();
    closeList();
}

void Dropdown::onDestroy() {
    // With the reference cleared first, closeList skips destroying the list and only removes the
    // registration.
    list_ = nullptr;
    closeList();
}

}  // namespace engine
