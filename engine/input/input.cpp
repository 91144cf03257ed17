// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Turns device events into per-frame input state and translates between names and keys, controller
// buttons and axes. beginFrame drops the last frame's edges and saves old positions, the setters
// record changes, and endFrame works out the mouse movement and eases the smoothed axes, so a
// frame has to run in that order. Key and button setters compare the new state with the held one
// to find presses and releases. The named axes and buttons are answered from that same state.
constexpr const char* kKeyNames[] = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Return",
    "Escape", "Backspace", "Tab", "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftCtrl",
    "RightCtrl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
    "F12", "PageUp", "PageDown"};
// The table is indexed by enum value. This catches a missing or extra name but not two swapped
// ones, so a new key needs its name at the same place as in Key.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Keyboard axes move toward their target at this many units per second, like a thumb on a stick,
// and snap back through zero when the direction flips.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr float kStickDeadZone = 0.15f;

// Moves value toward target by at most rate * dt and stops exactly on it: with dt 0.1, 0 becomes
// 0.3 on the way to 1. If the signs differ it restarts from zero in the same call, so 0.6 with
// target -1 becomes -0.3.
float approach(float value, float target, float dt) {
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
    const float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
    if (value < target) return std::min(target, value + rate * dt);
    return std::max(target, value - rate * dt);
}

// Keeps a stick at rest from moving the axis. Larger values pass unscaled: 0.14 gives 0, 0.2 stays
// 0.2.
float deadZone(float v) { return std::abs(v) < kStickDeadZone ? 0.0f : v; }
}  // namespace

namespace {
constexpr const char* kButtonNames[] = {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DPadUp",
                                        "DPadDown", "DPadLeft", "DPadRight", "Guide", "LeftStick", "RightStick"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(ControllerButton::Count));
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
static_assert(std::size(kAxisNames) == static_cast<size_t>(ControllerAxis::Count));

// The sizes must be compared first, because std::equal takes its length from a and would read past
// a shorter b.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

std::optional<ControllerButton> controllerButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (sameName(kButtonNames[i], name)) return static_cast<ControllerButton>(i);
    return std::nullopt;
}

std::optional<ControllerAxis> controllerAxisFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kAxisNames); ++i)
        if (sameName(kAxisNames[i], name)) return static_cast<ControllerAxis>(i);
    return std::nullopt;
}

const char* controllerButtonName(ControllerButton button) { return kButtonNames[static_cast<size_t>(button)]; }
const char* controllerAxisName(ControllerAxis axis) { return kAxisNames[static_cast<size_t>(axis)]; }

// Compares just the member that kind selects. The other may differ between equal inputs: ofButton
// leaves axis at LeftX, while a default-built input holds TriggerRight.
bool ControllerInput::operator==(const ControllerInput& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::Button) return button == other.button;
    if (kind == Kind::Axis) return axis == other.axis;
    return true;
}

std::string ControllerInput::name() const {
    switch (kind) {
        case Kind::Button: return controllerButtonName(button);
        case Kind::Axis: return controllerAxisName(axis);
        case Kind::None: break;
    }
    return {};
}

// An empty name succeeds and means nothing is bound; nullopt means the name was refused. This
// undoes name() for buttons, triggers and none.
std::optional<ControllerInput> ControllerInput::fromName(std::string_view name) {
    if (name.empty()) return ControllerInput{};
    if (auto b = controllerButtonFromName(name)) return ofButton(*b);
    if (auto a = controllerAxisFromName(name); a && (*a == ControllerAxis::TriggerLeft || *a == ControllerAxis::TriggerRight))
        return ofAxis(*a);
    return std::nullopt;
}

float ControllerInput::amount(const Input& input) const {
    switch (kind) {
        case Kind::Button: return input.controllerButton(button) ? 1.0f : 0.0f;
        case Kind::Axis: return std::clamp(input.controllerAxis(axis), 0.0f, 1.0f);
        case Kind::None: break;
    }
    return 0;
}

// Starts at 1 because Unknown is the answer for no match. Digits go by their table name, so "1"
// finds Num1 and "Num1" finds nothing.
Key keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i) {
        std::string_view n = kKeyNames[i];
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return static_cast<Key>(i);
    }
    return Key::Unknown;
}

const char* keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

// Run this before the frame's events, as it would wipe edges already recorded. Held flags and
// controller axes carry over.
void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    controllerDown_.fill(false);
    controllerUp_.fill(false);
    controllerAxesBefore_ = controllerAxes_;
    scroll_ = {0, 0};
    previousMouse_ = mousePosition_;
    // A finished touch stays listed for the rest of its last frame, so the game can see that
    // phase.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void Input::endFrame(float dt) {
    mouseDelta_ = mouseSeen_ ? mousePosition_ - previousMouse_ : glm::vec2(0);
    // Must follow the events and run once per frame, as each call moves the axes another step.
    horizontal_ = approach(horizontal_, getAxisRaw("Horizontal"), dt);
    vertical_ = approach(vertical_, getAxisRaw("Vertical"), dt);
}

// An edge is recorded only on a change, so a repeated press while held gives no second down. A
// press and release within one frame leaves both down and up set and held false.
void Input::setKey(Key k, bool pressed) {
    if (k == Key::Unknown) return;
    const size_t i = idx(k);
    if (pressed && !held_[i]) down_[i] = true;
    if (!pressed && held_[i]) up_[i] = true;
    held_[i] = pressed;
}

void Input::setMousePosition(glm::vec2 position) {
    // Without this, a first event at (640, 360) would count as a movement of that size from (0,
    // 0).
    if (!mouseSeen_) previousMouse_ = position;
    mouseSeen_ = true;
    mousePosition_ = position;
}

void Input::setMouseButton(int b, bool pressed) {
    if (b < 0 || b >= 3) return;
    if (pressed && !mouseHeld_[b]) mouseDown_[b] = true;
    if (!pressed && mouseHeld_[b]) mouseUp_[b] = true;
    mouseHeld_[b] = pressed;
}

// Skips finished touches, so an id reused in the same frame gets its own entry. The pointer is
// into touches_ and must not be kept across changes to it.
Touch* Input::findTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Input::touchBegin(int fingerId, glm::vec2 position) {
    if (findTouch(fingerId)) return;
    touches_.push_back(Touch{fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    // Adds up the moves of one frame: x going from 10 to 14 and then 20 gives a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that begins and moves in one frame stays Began, or the game would miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchEnd(int fingerId, glm::vec2 position, bool canceled) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::setControllerCount(int count) {
    controllerCount_ = std::max(0, count);
    // With no controller left, axes are zeroed and held buttons let go through the setter, which
    // records their up edges.
    if (controllerCount_ == 0) {
        controllerAxes_.fill(0);
        for (size_t i = 0; i < controllerHeld_.size(); ++i)
            if (controllerHeld_[i]) setControllerButton(static_cast<ControllerButton>(i), false);
    }
}

void Input::setControllerButton(ControllerButton b, bool pressed) {
    const auto i = static_cast<size_t>(b);
    if (pressed && !controllerHeld_[i]) controllerDown_[i] = true;
    if (!pressed && controllerHeld_[i]) controllerUp_[i] = true;
    controllerHeld_[i] = pressed;
}

// Goes through the setters so that the game sees up edges for what was held. Touches turn Canceled
// and leave at the next beginFrame. The smoothed axes are not reset here; endFrame eases them
// back.
void Input::releaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) setKey(static_cast<Key>(i), false);
    for (int b = 0; b < 3; ++b) setMouseButton(b, false);
    for (auto& t : touches_) t.phase = TouchPhase::Canceled;
    for (size_t i = 0; i < controllerHeld_.size(); ++i)
        if (controllerHeld_[i]) setControllerButton(static_cast<ControllerButton>(i), false);
    controllerAxes_.fill(0);
}

float Input::getAxisRaw(std::string_view name) const {
    if (name == "Horizontal") {
        float v = (getKey(Key::Right) || getKey(Key::D) ? 1.0f : 0.0f) - (getKey(Key::Left) || getKey(Key::A) ? 1.0f : 0.0f);
        // Keys outrank the stick, which is read when no key is held or when opposite keys cancel
        // out.
        if (v == 0) v = deadZone(controllerAxis(ControllerAxis::LeftX));
        return std::clamp(v, -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        float v = (getKey(Key::Up) || getKey(Key::W) ? 1.0f : 0.0f) - (getKey(Key::Down) || getKey(Key::S) ? 1.0f : 0.0f);
        if (v == 0) v = -deadZone(controllerAxis(ControllerAxis::LeftY));  // sticks read +y downwards
        return std::clamp(v, -1.0f, 1.0f);
    }
    // While fingers touch the screen the pointer is the first finger: its movement, not the mouse's
    // (which a phone moves too, with a jump to every new finger).
    if (name == "Mouse X") return (touches_.empty() ? mouseDelta_.x : touches_.front().deltaPosition.x) * 0.1f;
    if (name == "Mouse Y") return (touches_.empty() ? mouseDelta_.y : touches_.front().deltaPosition.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    return 0;
}

// Only Horizontal and Vertical are smoothed, and they hold the value from the last endFrame. Other
// names go to getAxisRaw.
float Input::getAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return getAxisRaw(name);
}

bool Input::getButton(std::string_view name) const {
    if (name == "Jump") return getKey(Key::Space) || controllerButton(ControllerButton::A);
    if (name == "Fire1") return getKey(Key::LeftCtrl) || getMouseButton(0);
    if (name == "Submit") return getKey(Key::Return) || controllerButton(ControllerButton::A);
    if (name == "Cancel") return getKey(Key::Escape) || controllerButton(ControllerButton::B);
    return false;
}

// Either source counts by itself, so pressing controller A while Space is held reports Jump down
// again.
bool Input::getButtonDown(std::string_view name) const {
    if (name == "Jump") return getKeyDown(Key::Space) || controllerButtonDown(ControllerButton::A);
    if (name == "Fire1") return getKeyDown(Key::LeftCtrl) || getMouseButtonDown(0);
    if (name == "Submit") return getKeyDown(Key::Return) || controllerButtonDown(ControllerButton::A);
    if (name == "Cancel") return getKeyDown(Key::Escape) || controllerButtonDown(ControllerButton::B);
    return false;
}

bool Input::getButtonUp(std::string_view name) const {
    if (name == "Jump") return getKeyUp(Key::Space);
    if (name == "Fire1") return getKeyUp(Key::LeftCtrl) || getMouseButtonUp(0);
    if (name == "Submit") return getKeyUp(Key::Return);
    if (name == "Cancel") return getKeyUp(Key::Escape);
    return false;
}

}  // namespace engine
