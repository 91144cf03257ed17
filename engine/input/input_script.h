// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Timed input for tests and `--script FILE`. One event a line; '#' starts a comment:
//
//   1.50 key_down Space        # seconds of unscaled time since the run started…
//   @120 key_up Space          # …or a frame number
//   2.0  key_tap Return        # down this frame, up the next
//   3.0  pointer_move 640 360  # window pixels, origin bottom-left
//   3.1  pointer_down 640 360 [button]
//   3.2  pointer_up 640 360 [button]
//   3.5  scroll 0 -1           # mouse wheel steps (x, y; y up) at the pointer
//   4.0  touch_begin 0 100 200 # finger id, x, y
//   4.1  touch_move 0 120 200
//   4.2  touch_end 0 120 200
//   4.5  pad_down A            # a game controller's button (pad_up, pad_tap as for keys)…
//   4.6  pad_axis LeftX -0.8   # …and axis (sticks -1..1, +y down; triggers 0..1)
//   5.0  click Canvas/MainPanel/Play   # a widget by its id (path of names, the rest of the line)
//   9.0  quit
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace engine {

class InputScript {
public:
    enum class Op {
        KeyDown, KeyUp, KeyTap, PointerMove, PointerDown, PointerUp, Scroll, TouchBegin, TouchMove, TouchEnd,
        PadDown, PadUp, PadTap, PadAxis, Click, Quit
    };
    struct Event {
        double time = -1;  // seconds, or -1 when `frame` is used
        long frame = -1;
        Op op = Op::Quit;
        Key key = Key::Unknown;
        glm::vec2 position{0};
        int id = 0;  // mouse button or finger
        ControllerButton button = ControllerButton::A;
        ControllerAxis axis = ControllerAxis::LeftX;
        float value = 0;
        std::string target;
        int line = 0;
        bool applied = false;
    };

    // Parses a script; on a bad line returns none and puts "line N: reason" in `error`.
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

    void add(Event e);
    // Applies every event due at this frame; `click` goes to `clickWidget` (false = no such widget,
    // logged as an error); `quit` calls `quit`.
    void apply(Input& input, double unscaledTime, long frame, const std::function<bool(const std::string&)>& clickWidget,
               const std::function<void()>& quit);
    bool finished() const { return applied_ >= events_.size() && pendingTapUps_.empty() && pendingPadUps_.empty(); }

private:
    std::vector<Event> events_;
    size_t applied_ = 0;
    std::vector<Key> pendingTapUps_;
    std::vector<ControllerButton> pendingPadUps_;
};

}  // namespace engine
