// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/navigation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectables.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr float kRepeatDelay = 0.42f;  // seconds a direction is held before it repeats
constexpr float kRepeatEvery = 0.11f;
constexpr float kStickOn = 0.5f, kStickOff = 0.3f;
constexpr float kRevealMargin = 16;  // canvas units left beside a widget scrolled into view
constexpr glm::vec4 kRingColor{0.96f, 0.98f, 1.0f, 1};  // white: the gold ring marks a chosen option

std::unordered_map<const Engine*, UiNavigation*>& registry() {
    static std::unordered_map<const Engine*, UiNavigation*> all;
    return all;
}

bool isEmpty(const UiRect& r) { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

bool isChildOrSelf(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().isChildOf(ancestor.transform());
}

// The scroll area whose content holds the object (not the object's own).
ScrollRect* scrollAreaAbove(const GameObject& object) {
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (auto* scroll = t->gameObject().getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) return scroll;
    return nullptr;
}

bool horizontalSlider(const Slider& s) {
    return s.direction == Slider::Direction::LeftToRight || s.direction == Slider::Direction::RightToLeft;
}

}  // namespace

// ---- UiPanel -----------------------------------------------------------------------------------

void UiPanel::onEnable() {
    if (Engine::exists()) UiNavigation::of(Engine::current()).addPanel(*this);
}

void UiPanel::onDisable() {
    if (!Engine::exists()) return;
    if (UiNavigation* nav = UiNavigation::find(Engine::current())) nav->removePanel(*this);
}

void UiPanel::onCloned(const CloneMap& map) {
    firstSelected = map.map(firstSelected);
    fallbackSelected = map.map(fallbackSelected);
}

// ---- Installation ------------------------------------------------------------------------------

UiNavigation& UiNavigation::of(Engine& engine) {
    if (UiNavigation* existing = find(engine)) return *existing;
    UiSystem& ui = UiSystem::of(engine);
    if (UiNavigation* made = find(engine)) return *made;  // UiSystem::of installs it
    std::shared_ptr<UiNavigation> nav(new UiNavigation(engine, ui));
    registry()[&engine] = nav.get();
    // After the interface's own hooks: the pointer is routed and the layout is fresh; the ring is
    // drawn over the finished interface.
    engine.addFrameStartHook([nav] { nav->frameStart(); });
    ui.addOverlay([self = nav.get()](UiDrawList& list) { self->paintOverlay(list); });
    return *nav;
}

UiNavigation* UiNavigation::find(const Engine& engine) {
    auto it = registry().find(&engine);
    return it == registry().end() ? nullptr : it->second;
}

UiNavigation::UiNavigation(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

UiNavigation::~UiNavigation() { registry().erase(&engine_); }

void UiNavigation::addPanel(UiPanel& panel) {
    Ref<UiPanel> ref(&panel);
    if (std::find(panels_.begin(), panels_.end(), ref) == panels_.end()) panels_.push_back(ref);
}

void UiNavigation::removePanel(UiPanel& panel) {
    std::erase_if(panels_, [&](const Ref<UiPanel>& p) { return !p || p.get() == &panel; });
}

// ---- What can take the focus -------------------------------------------------------------------

bool UiNavigation::reachable(const Selectable& widget) const {
    if (!widget.isActiveAndEnabled() || !widget.isInteractable()) return false;
    if (!widget.clickable() && !widget.as<Slider>()) return false;
    const GameObject& object = widget.gameObject();
    if (ui_.drawOrder(object) < 0 || ui_.covered()) return false;
    const UiRect shown = ui_.shownRect(object);
    if (!isEmpty(shown) && ui_.pressTargetAt(shown.center()) == static_cast<const UiComponent*>(&widget)) return true;
    // Scrolled out of its list's window: reachable when the list itself is.
    if (ScrollRect* scroll = scrollAreaAbove(object)) {
        const UiRect view = ui_.shownRect(scroll->gameObject());
        if (isEmpty(view)) return false;
        const UiSystem::Hit hit = ui_.hitTest(view.center());
        return hit.object && isChildOrSelf(*hit.object, scroll->gameObject());
    }
    return false;
}

std::vector<Selectable*> UiNavigation::candidates() const {
    std::vector<Selectable*> out;
    for (Selectable* widget : ui_.selectables())
        if (reachable(*widget)) out.push_back(widget);
    return out;
}

UiPanel* UiNavigation::topPanel() const {
    UiPanel* top = nullptr;
    int topOrder = -1;
    for (const auto& ref : panels_) {
        UiPanel* panel = ref.get();
        if (!panel || !panel->isActiveAndEnabled()) continue;
        const int order = ui_.drawOrder(panel->gameObject());
        if (order > topOrder) {
            top = panel;
            topOrder = order;
        }
    }
    return top;
}

Selectable* UiNavigation::firstOf(UiPanel* panel) const {
    if (panel) {
        if (Selectable* first = panel->firstSelected.get(); first && reachable(*first)) return first;
        if (Selectable* other = panel->fallbackSelected.get(); other && reachable(*other)) return other;
        for (Selectable* widget : candidates())
            if (isChildOrSelf(widget->gameObject(), panel->gameObject())) return widget;
        return nullptr;
    }
    const auto all = candidates();
    return all.empty() ? nullptr : all.front();
}

// ---- Keeping the focus where the player can see it --------------------------------------------

void UiNavigation::setFocus(Selectable* widget, bool scrollIntoView) {
    focused_ = widget;
    if (widget && scrollIntoView) reveal(*widget);
}

// The panel that was on top lost it: covered by another, it keeps its focus for when it comes back
// on top; closed, it forgets it (it opens on its first widget next time).
void UiNavigation::remember(bool stillOpen) {
    UiPanel* top = topLastFrame_.get();
    if (!top) return;
    std::erase_if(remembered_, [top](const auto& entry) { return entry.first.get() == top; });
    if (stillOpen && focused_) remembered_.emplace_back(Ref<UiPanel>(top), focused_);
}

void UiNavigation::keepFocus() {
    std::erase_if(remembered_, [](const auto& entry) { return !entry.first; });
    std::erase_if(panels_, [](const Ref<UiPanel>& p) { return !p; });

    // An open drop-down list: the focus goes to the chosen item, and back to the drop-down after.
    Dropdown* open = ui_.openDropdown();
    Dropdown* wasOpen = dropdownOpen_ ? dropdownOpen_->as<Dropdown>() : nullptr;
    if (open != wasOpen) {
        if (open) {
            beforeDropdown_ = focused_;
            Selectable* item = nullptr;
            if (GameObject* list = open->listObject()) {
                // The list's items, in order; the chosen option's is focused.
                const auto items = list->getComponentsInChildren<Button>();
                if (open->value() >= 0 && open->value() < static_cast<int>(items.size())) item = items[size_t(open->value())];
            }
            if (item && reachable(*item)) setFocus(item, false);
        } else if (Selectable* back = beforeDropdown_.get(); back && reachable(*back)) {
            setFocus(back, false);
        }
        dropdownOpen_ = open;
    }

    // A panel that opened, or one uncovered by a panel closing.
    UiPanel* top = topPanel();
    std::vector<Ref<UiPanel>> openNow;
    for (const auto& ref : panels_)
        if (ref && ref->isActiveAndEnabled() && ui_.drawOrder(ref->gameObject()) >= 0) openNow.push_back(ref);
    if (!open && top != topLastFrame_.get()) {
        remember(std::find(openNow.begin(), openNow.end(), topLastFrame_) != openNow.end());
        Selectable* next = nullptr;
        for (const auto& [panel, widget] : remembered_)
            if (top && panel.get() == top && widget && reachable(*widget)) next = widget.get();
        if (!next) next = firstOf(top);
        if (next) setFocus(next, false);
    }
    openLastFrame_ = std::move(openNow);
    topLastFrame_ = top;

    // The focused widget went away or was covered: the panel's first takes over.
    if (Selectable* f = focused_.get(); !f || !reachable(*f)) {
        Selectable* next = firstOf(top);
        if (!next && top) next = firstOf(nullptr);
        focused_ = nullptr;
        if (next) setFocus(next, false);
    }
}

// Brings a widget of a scroll area's content into the area's window.
void UiNavigation::reveal(Selectable& widget) {
    ScrollRect* scroll = scrollAreaAbove(widget.gameObject());
    if (!scroll || !scroll->content) return;
    const UiRect view = screenRectOf(scroll->gameObject());
    const UiRect r = screenRectOf(widget.gameObject());
    const float ppu = std::max(1e-3f, ui_.pixelsPerUnit(scroll->gameObject()));
    const float margin = kRevealMargin * ppu;
    glm::vec2 shift{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !scroll->horizontal : !scroll->vertical) continue;
        if (r.max[axis] - r.min[axis] + 2 * margin >= view.max[axis] - view.min[axis] || r.min[axis] < view.min[axis] + margin)
            shift[axis] = view.min[axis] + margin - r.min[axis];
        else if (r.max[axis] > view.max[axis] - margin)
            shift[axis] = view.max[axis] - margin - r.max[axis];
    }
    if (shift == glm::vec2(0)) return;
    scroll->stopMovement();
    scroll->content->anchoredPosition += shift / ppu;
    ui_.layout();
}

// ---- Keys and buttons ---------------------------------------------------------------------------

bool UiNavigation::stepped(Held& state, bool heldNow, float dt) {
    if (!heldNow) {
        state = {};
        return false;
    }
    if (!state.held) {
        state = {true, 0, kRepeatDelay};
        return true;
    }
    state.heldFor += dt;
    if (state.heldFor < state.nextRepeat) return false;
    state.nextRepeat += kRepeatEvery;
    return true;
}

namespace {
bool usable(const Selectable* widget) { return widget && widget->isActiveAndEnabled() && widget->isInteractable(); }
}  // namespace

// Keeping the focus right needs the interface laid out, which a frame that draws nothing (every
// headless run) would otherwise skip. So the full check runs only when something it depends on may
// have changed: a panel or drop-down opened or closed, the focused widget went away, the window
// changed, or the player is pressing something the menus answer to (any press then acts on a
// freshly checked focus), or nothing is focused yet.
bool UiNavigation::focusMayHaveMoved() {
    Checked now;
    for (const auto& ref : panels_)
        if (ref && ref->isActiveAndEnabled()) now.openPanels.push_back(ref.get());
    now.dropdown = ui_.openDropdown();
    now.focused = focused_.get();
    now.focusedUsable = usable(now.focused);
    now.window = engine_.window().size();
    // With nothing focused, a panel's buttons may appear any frame (a list filled after it opens).
    const bool changed = !checked_ || *checked_ != now || !now.focused;
    checked_ = std::move(now);
    if (changed) return true;

    const Input& in = engine_.input();
    return menuInput(in) || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButtonUp(0) ||
           !in.touches().empty();
}

// Keys, buttons or the stick the menus answer to, held or pressed this frame.
bool UiNavigation::menuInput(const Input& in) const {
    using B = ControllerButton;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::Return, Key::Escape})
        if (in.getKey(k) || in.getKeyDown(k)) return true;
    for (B b : {B::A, B::B, B::Back, B::DPadLeft, B::DPadRight, B::DPadUp, B::DPadDown})
        if (in.controllerButton(b) || in.controllerButtonDown(b)) return true;
    return std::abs(in.controllerAxis(ControllerAxis::LeftX)) > kStickOff ||
           std::abs(in.controllerAxis(ControllerAxis::LeftY)) > kStickOff ||
           std::any_of(std::begin(stickHeld_), std::end(stickHeld_), [](bool held) { return held; });
}

void UiNavigation::frameStart() {
    if (ui_.covered()) {
        for (Held& h : directions_) h = {};
        checked_.reset();
        return;
    }
    if (focusMayHaveMoved()) {
        keepFocus();
        // keepFocus may have moved the focus itself: what it settled on is what the next frame compares with.
        if (checked_) {
            checked_->focused = focused_.get();
            checked_->focusedUsable = usable(checked_->focused);
        }
    }
    readInput();
}

void UiNavigation::readInput() {
    const Input& in = engine_.input();
    using B = ControllerButton;
    if (in.getMouseButtonDown(0) || in.getMouseButtonDown(1) ||
        std::any_of(in.touches().begin(), in.touches().end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }))
        ringShown_ = false;
    // Nothing the menus answer to (most frames of a drive): no need to find the panel on top, which
    // needs the interface laid out.
    if (!menuInput(in)) {
        for (Held& h : directions_) h = {};
        return;
    }

    UiPanel* top = topPanel();
    const bool keyboard = !(top && top->keyboardTyping);
    const bool pad = !(top && top->controllerTyping);
    if ((keyboard && in.getKeyDown(Key::Escape)) || (pad && (in.controllerButtonDown(B::B) || in.controllerButtonDown(B::Back)))) {
        back();
        return;
    }
    const bool navigable = ui_.openDropdown() || !top || top->navigable;
    if (!navigable) {
        for (Held& h : directions_) h = {};
        return;
    }

    // The stick counts as a d-pad, past a threshold (and back under a lower one to let go).
    const float sx = pad ? in.controllerAxis(ControllerAxis::LeftX) : 0, sy = pad ? -in.controllerAxis(ControllerAxis::LeftY) : 0;
    const float stick[4] = {-sx, sx, sy, -sy};
    for (int d = 0; d < 4; ++d) stickHeld_[d] = stick[d] > (stickHeld_[d] ? kStickOff : kStickOn);

    const Key keys[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
    const B pads[4] = {B::DPadLeft, B::DPadRight, B::DPadUp, B::DPadDown};
    const float dt = engine_.clock().unscaledDeltaTime();
    for (int d = 0; d < 4; ++d) {
        const bool held = (keyboard && in.getKey(keys[d])) || (pad && in.controllerButton(pads[d])) || stickHeld_[d];
        // A press and release within one frame still counts once.
        const bool tapped = (keyboard && in.getKeyDown(keys[d])) || (pad && in.controllerButtonDown(pads[d]));
        if (stepped(directions_[d], held || tapped, dt)) move(static_cast<Direction>(d));
        if (!held) directions_[d] = {};
    }
    if (keyboard && in.getKeyDown(Key::Tab)) moveInOrder(in.getKey(Key::LeftShift) || in.getKey(Key::RightShift) ? -1 : 1);
    if ((keyboard && in.getKeyDown(Key::Return)) || (pad && in.controllerButtonDown(B::A))) press();
}

void UiNavigation::back() {
    if (Dropdown* open = ui_.openDropdown()) {
        open->hide();
        return;
    }
    if (UiPanel* top = topPanel()) top->onBack.invoke();
}

void UiNavigation::press() {
    ringShown_ = true;
    Selectable* widget = focused_.get();
    if (!widget || !reachable(*widget) || !widget->clickable()) return;
    widget->performClick();
}

void UiNavigation::move(Direction direction) {
    Selectable* from = focused_.get();
    // The first press only shows where the focus is.
    if (!ringShown_ && from) {
        ringShown_ = true;
        return;
    }
    ringShown_ = true;
    if (!from) {
        if (Selectable* first = firstOf(topPanel())) setFocus(first);
        return;
    }
    // Along its track a slider takes the arrows itself.
    if (auto* slider = from->as<Slider>()) {
        const bool horizontal = horizontalSlider(*slider);
        const bool along = horizontal ? (direction == Direction::Left || direction == Direction::Right)
                                      : (direction == Direction::Up || direction == Direction::Down);
        if (along) {
            const float range = std::abs(slider->maxValue - slider->minValue);
            const float step = slider->wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
            const bool reversed = slider->direction == Slider::Direction::RightToLeft ||
                                  slider->direction == Slider::Direction::TopToBottom;
            const bool towardsEnd = (direction == Direction::Right || direction == Direction::Up) != reversed;
            const float sign = (slider->maxValue >= slider->minValue) == towardsEnd ? 1.0f : -1.0f;
            // On the tenths of the track, so steps land on round values (0.5, not 0.50000003).
            const float low = std::min(slider->minValue, slider->maxValue);
            const float steps = step > 0 ? std::round((slider->value() + sign * step - low) / step) : 0;
            slider->setValue(low + steps * step);
            return;
        }
    }

    const UiRect f = screenRectOf(from->gameObject());
    const glm::vec2 dir = direction == Direction::Left    ? glm::vec2(-1, 0)
                          : direction == Direction::Right ? glm::vec2(1, 0)
                          : direction == Direction::Up    ? glm::vec2(0, 1)
                                                          : glm::vec2(0, -1);
    const int axis = dir.x != 0 ? 0 : 1, across = 1 - axis;
    const float sign = dir[axis];
    Selectable* best = nullptr;
    float bestScore = INFINITY;
    for (Selectable* c : candidates()) {
        if (c == from) continue;
        const UiRect r = screenRectOf(c->gameObject());
        // Beyond the focused widget in that direction: its centre and its far edge both further on.
        const float along = (r.center()[axis] - f.center()[axis]) * sign;
        const float farEdge = sign > 0 ? r.max[axis] - f.max[axis] : f.min[axis] - r.min[axis];
        if (along <= 0.5f || farEdge <= 0.5f) continue;
        const float gap = std::max(0.0f, sign > 0 ? r.min[axis] - f.max[axis] : f.min[axis] - r.max[axis]);
        const float offAxis = std::max({0.0f, r.min[across] - f.max[across], f.min[across] - r.max[across]});
        const float centres = std::abs(r.center()[across] - f.center()[across]);
        // Nearest first; a widget off to the side counts as much further away.
        const float score = gap + 3 * offAxis + 0.3f * centres + 0.05f * along;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) setFocus(best);
}

void UiNavigation::moveInOrder(int step) {
    ringShown_ = true;
    const auto all = candidates();
    if (all.empty()) return;
    auto at = std::find(all.begin(), all.end(), focused_.get());
    if (at == all.end()) {
        setFocus(all.front());
        return;
    }
    const int n = static_cast<int>(all.size());
    const int i = static_cast<int>(at - all.begin());
    setFocus(all[static_cast<size_t>(((i + step) % n + n) % n)]);
}

// ---- The ring -----------------------------------------------------------------------------------

void UiNavigation::paintOverlay(UiDrawList& list) {
    ringRect_ = {};
    Selectable* widget = focused_.get();
    if (!ringShown_ || !widget || !reachable(*widget)) return;
    UiPanel* top = topPanel();
    if (top && !top->navigable && !ui_.openDropdown()) return;
    drawRing(list);
}

void UiNavigation::drawRing(UiDrawList& list) {
    Selectable& widget = *focused_;
    UiRect r = screenRectOf(widget.gameObject());
    const UiRect shown = ui_.shownRect(widget.gameObject());
    if (isEmpty(shown)) return;
    // A tap-anywhere area (a loading screen's) needs no ring round the whole screen.
    const glm::vec2 window{engine_.window().size()};
    if (shown.width() >= 0.9f * window.x && shown.height() >= 0.9f * window.y) return;
    // Part of the widget hidden by its list's window: the ring goes round what shows.
    if (shown.width() < r.width() - 1 || shown.height() < r.height() - 1) r = shown;
    const float ppu = ui_.pixelsPerUnit(widget.gameObject());
    const float gap = kRingGap * ppu, width = std::max(2.0f, kRingWidth * ppu);
    float radius = 0;
    if (const Graphic* g = widget.targetGraphic ? widget.targetGraphic.get() : widget.gameObject().getComponent<Graphic>())
        if (const auto* image = g->as<Image>()) radius = image->cornerRadius * ppu;
    const UiRect outer{r.min - glm::vec2(gap + width), r.max + glm::vec2(gap + width)};
    ringRect_ = outer;

    // Four loops round the rounded rectangle, from outside in: a soft edge, the ring's two edges, a
    // soft edge. Plain colour, so the ring needs no texture.
    const float pulse = 0.82f + 0.18f * std::sin(static_cast<float>(engine_.clock().unscaledTime()) * 2 *
                                                  std::numbers::pi_v<float> * 0.9f);
    const glm::vec4 solid{kRingColor.r, kRingColor.g, kRingColor.b, kRingColor.a * pulse};
    const glm::vec4 clear{kRingColor.r, kRingColor.g, kRingColor.b, 0};
    const float feather = 1.2f;
    const float insets[4] = {-feather, 0, width, width + feather};
    const glm::vec4 colors[4] = {clear, solid, solid, clear};
    const int segments = 8;
    const int perLoop = 4 * (segments + 1);
    std::vector<UiVertex> vertices;
    vertices.reserve(static_cast<size_t>(4 * perLoop));
    for (int loop = 0; loop < 4; ++loop) {
        const float inset = insets[loop];
        const UiRect e{outer.min + glm::vec2(inset), outer.max - glm::vec2(inset)};
        const float rad = std::clamp(radius + gap + width - inset, 0.0f, std::min(e.width(), e.height()) / 2);
        const glm::vec2 centers[4] = {{e.max.x - rad, e.max.y - rad},
                                      {e.min.x + rad, e.max.y - rad},
                                      {e.min.x + rad, e.min.y + rad},
                                      {e.max.x - rad, e.min.y + rad}};
        for (int corner = 0; corner < 4; ++corner)
            for (int s = 0; s <= segments; ++s) {
                const float a = (float(corner) + float(s) / float(segments)) * std::numbers::pi_v<float> / 2;
                vertices.push_back({centers[corner] + rad * glm::vec2(std::cos(a), std::sin(a)), {0, 0}, colors[loop]});
            }
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(3 * 6 * perLoop));
    for (int loop = 0; loop < 3; ++loop)
        for (int i = 0; i < perLoop; ++i) {
            const auto a = static_cast<uint32_t>(loop * perLoop + i);
            const auto b = static_cast<uint32_t>(loop * perLoop + (i + 1) % perLoop);
            const auto c = a + static_cast<uint32_t>(perLoop), d = b + static_cast<uint32_t>(perLoop);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    list.addTriangles(nullptr, glm::ivec4(0), vertices, indices);
}

}  // namespace engine
