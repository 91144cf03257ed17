// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/platform/console.h"

namespace engine {

namespace {
// Reads a text script of timed input events and replays it into Input. load reads a size-limited
// file and passes the text to parse, which checks it line by line and either returns the whole
// list or stops at the first mistake with a message in error. apply then runs once a frame and
// carries out each due event once, in list order; widget clicks and quitting go to the caller's
// callbacks. Call it between Input's beginFrame and endFrame, or beginFrame would clear the edges
// it makes.
struct OpName {
    const char* name;
    InputScript::Op op;
};
constexpr OpName kOps[] = {
    {"key_down", InputScript::Op::KeyDown},         {"key_up", InputScript::Op::KeyUp},
    {"key_tap", InputScript::Op::KeyTap},           {"pointer_move", InputScript::Op::PointerMove},
    {"pointer_down", InputScript::Op::PointerDown}, {"pointer_up", InputScript::Op::PointerUp},
    {"scroll", InputScript::Op::Scroll},
    {"touch_begin", InputScript::Op::TouchBegin},   {"touch_move", InputScript::Op::TouchMove},
    {"touch_end", InputScript::Op::TouchEnd},       {"click", InputScript::Op::Click},
    {"pad_down", InputScript::Op::PadDown},         {"pad_up", InputScript::Op::PadUp},
    {"pad_tap", InputScript::Op::PadTap},           {"pad_axis", InputScript::Op::PadAxis},
    {"quit", InputScript::Op::Quit},
};
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
}  // namespace

// A line holds a time or @frame, an event name and its arguments: "@30 key_tap Space" is due at
// frame 30, "1.5 scroll 0 -1" at 1.5 on the clock given to apply.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts at the first # anywhere in the line, so a widget id cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream line(raw);
        std::string when, opName;
        if (!(line >> when)) continue;  // blank or comment
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        Event e;
        e.line = lineNo;
        try {
            size_t used = 0;
            if (when[0] == '@') {
                e.frame = std::stol(when.substr(1), &used);
                // stol stops at the first character it cannot use, so the count it read must cover
                // everything after the @: "@12x" reads 2 of 3 and fails.
                if (used != when.size() - 1 || e.frame < 0) return fail("bad frame number '" + when + "'");
            } else {
                e.time = std::stod(when, &used);
                if (used != when.size() || e.time < 0) return fail("bad time '" + when + "'");
            }
        } catch (const std::exception&) {
            return fail("bad time '" + when + "'");
        }
        if (!(line >> opName)) return fail("missing event after the time");
        auto found = std::find_if(std::begin(kOps), std::end(kOps), [&](const OpName& o) { return opName == o.name; });
        if (found == std::end(kOps)) return fail("unknown event '" + opName + "'");
        e.op = found->op;
        switch (e.op) {
            case Op::KeyDown:
            case Op::KeyUp:
            case Op::KeyTap: {
                std::string key;
                if (!(line >> key) || (e.key = keyFromName(key)) == Key::Unknown) return fail("unknown key '" + key + "'");
                break;
            }
            case Op::PointerMove:
            case Op::PointerDown:
            case Op::PointerUp:
                if (!(line >> e.position.x >> e.position.y)) return fail(opName + " needs x and y");
                // The button number is optional; when the line ends before it, id keeps its
                // initial value.
                if (e.op != Op::PointerMove && (line >> e.id) && (e.id < 0 || e.id > 2)) return fail("mouse button must be 0, 1 or 2");
                break;
            case Op::Scroll:
                if (!(line >> e.position.x >> e.position.y)) return fail("scroll needs x and y steps");
                break;
            case Op::TouchBegin:
            case Op::TouchMove:
            case Op::TouchEnd:
                if (!(line >> e.id >> e.position.x >> e.position.y)) return fail(opName + " needs finger, x and y");
                break;
            case Op::PadDown:
            case Op::PadUp:
            case Op::PadTap: {
                std::string name;
                const auto button = (line >> name) ? controllerButtonFromName(name) : std::nullopt;
                if (!button) return fail("unknown controller button '" + name + "'");
                e.button = *button;
                break;
            }
            case Op::PadAxis: {
                std::string name;
                const auto axis = (line >> name) ? controllerAxisFromName(name) : std::nullopt;
                if (!axis) return fail("unknown controller axis '" + name + "'");
                e.axis = *axis;
                // Written as a negated range so that NaN, which fails both comparisons, would be
                // refused too.
                if (!(line >> e.value) || !(e.value >= -1 && e.value <= 1)) return fail("pad_axis needs a value from -1 to 1");
                break;
            }
            case Op::Click:
                // The id is the rest of the line: names may hold spaces ("List/Content/Item 2").
                std::getline(line >> std::ws, e.target);
                while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
                // Catches a click with nothing after it. Trailing spaces are already trimmed, so
                // "click Play  # start" gives "Play".
                if (e.target.empty()) return fail("click needs a widget id");
                break;
            case Op::Quit:
                break;
        }
        std::string extra;
        // A failed optional read would make the next read fail too. In "pointer_down 10 20 left"
        // the button number cannot be read; clearing the state lets "left" be found and refused.
        line.clear();
        if (line >> extra) return fail("unexpected '" + extra + "'");
        script.add(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string& error) {
    // Read as a stream rather than sized first, so that /dev/null (an empty script) and pipes work too.
    std::error_code ec;
    // Opening a folder can succeed on some systems, so it is refused up front. Passing ec keeps a
    // missing path from throwing; it fails at the open below instead.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // One byte past the limit tells a script of exactly the limit from a longer one.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail, which is normal here, so just bad is
    // tested. gcount then tells how much to keep.
    if (in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = file.string() + " is larger than 4 MiB";
        return std::nullopt;
    }
    return parse(text, error);
}

void InputScript::add(Event e) { events_.push_back(std::move(e)); }

// Events catch up after a slow frame: those timed 1.00 and 1.02 both fire in one call at 1.05.
void InputScript::apply(Input& input, double unscaledTime, long frame,
                        const std::function<bool(const std::string&)>& clickWidget, const std::function<void()>& quit) {
    // Ends the previous call's taps before anything new, so a tap is held for one frame with down
    // and up in separate frames. The same key can then be tapped again in this call and give a new
    // down edge.
    for (Key k : pendingTapUps_) input.setKey(k, false);
    pendingTapUps_.clear();
    for (ControllerButton b : pendingPadUps_) input.setControllerButton(b, false);
    pendingPadUps_.clear();
    // Every due event in the order written; scripts are short, so a scan per frame is cheap.
    for (Event& e : events_) {
        if (e.applied) continue;
        // A frame number, when set, takes precedence over the time. The small margin absorbs
        // rounding: 0.1 added ten times falls just short of 1.0, yet an event at 1.0 is due.
        const bool due = e.frame >= 0 ? frame >= e.frame : unscaledTime + 1e-9 >= e.time;
        if (!due) continue;
        e.applied = true;
        ++applied_;
        switch (e.op) {
            case Op::KeyDown: input.setKey(e.key, true); break;
            case Op::KeyUp: input.setKey(e.key, false); break;
            case Op::KeyTap:
                input.setKey(e.key, true);
                pendingTapUps_.push_back(e.key);
                break;
            case Op::PointerMove: input.setMousePosition(e.position); break;
            case Op::PointerDown:
                input.setMousePosition(e.position);
                input.setMouseButton(e.id, true);
                break;
            case Op::PointerUp:
                input.setMousePosition(e.position);
                input.setMouseButton(e.id, false);
                break;
            case Op::Scroll: input.addScroll(e.position); break;
            case Op::TouchBegin: input.touchBegin(e.id, e.position); break;
            case Op::TouchMove: input.touchMove(e.id, e.position); break;
            case Op::TouchEnd: input.touchEnd(e.id, e.position); break;
            case Op::PadDown:
            case Op::PadUp:
            case Op::PadTap:
                if (!input.controllerConnected()) input.setControllerConnected(true);  // a scripted controller
                input.setControllerButton(e.button, e.op != Op::PadUp);
                if (e.op == Op::PadTap) pendingPadUps_.push_back(e.button);
                break;
            case Op::PadAxis:
                if (!input.controllerConnected()) input.setControllerConnected(true);
                // The value stays over later frames, since beginFrame leaves axes alone; a script
                // centres a stick again with a pad_axis of 0.
                input.setControllerAxis(e.axis, e.value);
                break;
            case Op::Click:
                // Tried once: the event is already marked applied, so a widget that appears later
                // is not clicked. A missing callback reports the same error.
                if (!clickWidget || !clickWidget(e.target))
                    Console::error("script line " + std::to_string(e.line) + ": no pressable widget '" + e.target + "'");
                break;
            case Op::Quit:
                // The loop goes on, so events listed after this one and due now still run.
                if (quit) quit();
                break;
        }
    }
}

}  // namespace engine
