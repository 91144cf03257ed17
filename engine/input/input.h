// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Player input for one frame: keys, pointer, touches, game controller, tilt, and the virtual axes
// built from them. Backends (SDL, the script player, tests) feed it; the game reads it.
// Pointer and touch positions are in window pixels with the origin at the bottom-left corner, so
// "up" is +y on screen as in the game's UI layout.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key : uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown,
    Count
};
Key keyFromName(std::string_view name);  // "A", "Space", "Left", "F11"…; Unknown when not a key
const char* keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class ControllerButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
    Guide, LeftStick, RightStick, Count
};
// "A", "DPadLeft", "LeftShoulder"…, "LeftX", "TriggerRight"…; none when not a name.
std::optional<ControllerButton> controllerButtonFromName(std::string_view name);
std::optional<ControllerAxis> controllerAxisFromName(std::string_view name);
const char* controllerButtonName(ControllerButton button);
const char* controllerAxisName(ControllerAxis axis);

class Input;

// One controller input a game action can be bound to: a button, or a trigger pulled like one (or
// nothing).
struct ControllerInput {
    enum class Kind { None, Button, Axis };
    Kind kind = Kind::None;
    ControllerButton button = ControllerButton::A;
    ControllerAxis axis = ControllerAxis::TriggerRight;

    static ControllerInput ofButton(ControllerButton b) { return {Kind::Button, b, {}}; }
    static ControllerInput ofAxis(ControllerAxis a) { return {Kind::Axis, {}, a}; }
    bool operator==(const ControllerInput& other) const;
    // "A", "RightShoulder", "TriggerLeft", "" for none; none back for a name that is neither (the
    // sticks are not bound: they steer and navigate).
    std::string name() const;
    static std::optional<ControllerInput> fromName(std::string_view name);
    // How far it is pressed, 0..1.
    float amount(const Input& input) const;
};

class Input {
public:
    // Keys.
    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return down_[idx(k)]; }
    bool getKeyUp(Key k) const { return up_[idx(k)]; }
    bool anyKey() const;

    // Pointer (mouse; on touch devices it follows the first touch).
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool getMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    glm::vec2 mouseScrollDelta() const { return scroll_; }

    // Touches (mouse presses are not touches).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch getTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Virtual axes "Horizontal", "Vertical" (smoothed, -1..1), "Mouse X", "Mouse Y" (pointer movement
    // this frame, a tenth of its pixels; the first finger's while fingers touch the screen), and
    // buttons "Jump", "Fire1", "Submit", "Cancel".
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // Game controllers: every connected one counts, as if they were one (a button is held while
    // held on any of them; each axis reads the one pushed furthest).
    bool controllerConnected() const { return controllerCount_ > 0; }
    int controllerCount() const { return controllerCount_; }
    float controllerAxis(ControllerAxis a) const { return controllerAxes_[static_cast<int>(a)]; }
    // The axis as it was at the end of the previous frame (a trigger's pull starting).
    float controllerAxisBefore(ControllerAxis a) const { return controllerAxesBefore_[static_cast<int>(a)]; }
    bool controllerButton(ControllerButton b) const { return controllerHeld_[static_cast<int>(b)]; }
    bool controllerButtonDown(ControllerButton b) const { return controllerDown_[static_cast<int>(b)]; }
    bool controllerButtonUp(ControllerButton b) const { return controllerUp_[static_cast<int>(b)]; }

    // Device tilt (gravity in device axes, in g); none on desktops.
    std::optional<glm::vec3> acceleration() const { return acceleration_; }

    // Feeding, by backends. One frame: beginFrame(), events…, endFrame(dt).
    void beginFrame();
    void endFrame(float unscaledDeltaTime);
    void setKey(Key k, bool pressed);
    void setMousePosition(glm::vec2 position);
    void setMouseButton(int button, bool pressed);
    void addScroll(glm::vec2 delta) { scroll_ += delta; }
    void touchBegin(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchEnd(int fingerId, glm::vec2 position, bool canceled = false);
    // One connected controller (true) or none (false); or how many are connected.
    void setControllerConnected(bool connected) { setControllerCount(connected ? std::max(1, controllerCount_) : 0); }
    void setControllerCount(int count);
    void setControllerAxis(ControllerAxis a, float value) { controllerAxes_[static_cast<int>(a)] = value; }
    void setControllerButton(ControllerButton b, bool pressed);
    void setAcceleration(std::optional<glm::vec3> a) { acceleration_ = a; }
    // Releases everything held (focus lost).
    void releaseAll();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    Touch* findTouch(int fingerId);

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    glm::vec2 mousePosition_{0}, previousMouse_{0}, mouseDelta_{0}, scroll_{0};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    std::vector<Touch> touches_;
    int controllerCount_ = 0;
    std::array<float, static_cast<size_t>(ControllerAxis::Count)> controllerAxes_{}, controllerAxesBefore_{};
    std::array<bool, static_cast<size_t>(ControllerButton::Count)> controllerHeld_{}, controllerDown_{}, controllerUp_{};
    std::optional<glm::vec3> acceleration_;
    float horizontal_ = 0, vertical_ = 0;
    bool mouseSeen_ = false;
};

}  // namespace engine
