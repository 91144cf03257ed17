// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/sdl_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include <SDL.h>
#include <stb_image.h>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"

namespace engine {

namespace {

// The same mask starts the subsystems in open() and gives them back in the destructor. SDL counts
// starts and quits per subsystem, so the two must stay equal: a flag added to one side only would
// leave a subsystem running or stop one still in use.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Called before each attempt to create a window, because SDL picks the window's pixel format from
// these attributes. The reset comes first so that nothing set for the ES attempt carries over into
// the desktop GL one.
void setContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // These sizes are minimums: SDL may give a format with more bits per colour.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own targets and copies the finished frame to the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// Tells the desktop which application the window belongs to before SDL starts its video: the audio
// and screen-saver lists show the name, X11 and Wayland match the window class to the desktop entry.
// Values the player set in the environment are kept.
void announceApplication(const std::string& appId) {
    if (appId.empty()) return;
    SDL_SetHint(SDL_HINT_APP_NAME, appId.c_str());
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

// Every failure in here is only a warning, so a missing or broken icon doesn't stop the window
// from opening.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& file) {
    if (file.empty()) return;
    constexpr size_t kMaxIconBytes = 4u << 20;
    const AssetBytes read = readAsset(file, kMaxIconBytes);
    if (!read) {
        Console::warning("Window: no icon, \"" + file.string() + "\" " + read.error);
        return;
    }
    // A window icon is a few hundred pixels across at most; a bigger picture is not decoded.
    constexpr int kMaxIconSide = 1024;
    // stb_image takes lengths as int; the 4 MiB limit passed to readAsset is far below what an int
    // can hold.
    const int bytes = static_cast<int>(read.bytes.size());
    int w = 0, h = 0, channels = 0;
    // stbi_info reads only the picture's header, so the size limit is applied before memory is
    // taken for the pixels. A 1024 x 1024 picture passes, 1025 x 16 does not.
    const bool sensible = bytes > 0 && stbi_info_from_memory(read.bytes.data(), bytes, &w, &h, &channels) && w > 0 &&
                          h > 0 && w <= kMaxIconSide && h <= kMaxIconSide;
    // The last argument asks for four channels whatever the file holds, so the surface below can
    // count on RGBA; `channels` still gets the file's own number and isn't used further.
    stbi_uc* pixels = sensible ? stbi_load_from_memory(read.bytes.data(), bytes, &w, &h, &channels, 4) : nullptr;
    if (!pixels) {
        // stb_image has a reason to give only if decoding was tried. For a picture turned down by
        // the check above, the fixed text is used instead.
        const char* why = sensible ? stbi_failure_reason() : nullptr;
        Console::warning("Window: no icon from \"" + file.string() + "\": " +
                         (why ? why : "not a picture of at most 1024 pixels a side"));
        return;
    }
    // The surface uses `pixels` in place and doesn't copy or own them, so they are freed only
    // after the surface is gone. The pitch is bytes per row: a picture 256 wide has 256 * 4 =
    // 1024.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }
    // Reached whether or not the surface could be made, so the decoded picture is released either
    // way.
    stbi_image_free(pixels);
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
// brings it back to exactly -1. 32767 gives 1 and 0 stays 0.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// handleEvent searches this table for each button event and uses the second value as an index into
// Pad::buttons. An SDL button that isn't listed matches no row and changes nothing.
constexpr std::pair<int, ControllerButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, ControllerButton::A},
    {SDL_CONTROLLER_BUTTON_B, ControllerButton::B},
    {SDL_CONTROLLER_BUTTON_X, ControllerButton::X},
    {SDL_CONTROLLER_BUTTON_Y, ControllerButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, ControllerButton::Back},
    {SDL_CONTROLLER_BUTTON_START, ControllerButton::Start},
    {SDL_CONTROLLER_BUTTON_GUIDE, ControllerButton::Guide},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, ControllerButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ControllerButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ControllerButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ControllerButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, ControllerButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ControllerButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ControllerButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ControllerButton::DPadRight},
};

// Used like kButtons, for Pad::axes. handleEvent also cuts the two triggers off below zero, so
// they run from 0 to 1 while the sticks run from -1 to 1.
constexpr std::pair<int, ControllerAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, ControllerAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, ControllerAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, ControllerAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, ControllerAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, ControllerAxis::TriggerLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, ControllerAxis::TriggerRight},
};

// 1,048,576 bytes; a file of exactly that size is still read, since only a larger one is refused.
constexpr uintmax_t kMaxMappingBytes = 1u << 20;

}  // namespace

// Reads line by line and hands SDL what is left after trimming and filtering. One bad line is
// reported and skipped, so the lines after it still count. open() calls this before it looks for
// controllers, so that SDL already knows the mappings when asked what is a game controller.
int addControllerMappings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    const std::string name = file.filename().string();
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxMappingBytes) {
        Console::error("Controller mappings " + file.string() + (ec ? " couldn't be read" : " are larger than 1 MiB") +
                       "; none were taken");
        return 0;
    }
    // Binary mode leaves a Windows line ending's '\r' in place; the trim of trailing white space
    // below takes it off before SDL sees the line.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Console::error("Controller mappings " + file.string() + " couldn't be read; none were taken");
        return 0;
    }
    // SDL_GetPlatform gives a name such as "Linux", so the text looked for is "platform:Linux". A
    // line with no platform field at all isn't filtered out and goes to SDL.
    const std::string platform = std::string("platform:") + SDL_GetPlatform();
    int taken = 0, lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before any line is skipped, so the number in an error matches what a text editor
        // shows, comments and blank lines included.
        ++lineNo;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line.erase(0, start);
        // A line for another platform is no mistake: the shared file holds them all.
        if (line.find("platform:") != std::string::npos && line.find(platform) == std::string::npos) continue;
        // SDL gives 1 for a new mapping, 0 for one that updates a known controller and -1 for an
        // error, so replacements count as taken too.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            Console::error(name + " line " + std::to_string(lineNo) + ": not a controller mapping (" + SDL_GetError() + ")");
            continue;
        }
        ++taken;
    }
    return taken;
}

Key keyFromSdl(int code) {
    // The three ranges work by offset and need Key's letters, digits and F keys to stand in the
    // same unbroken order as SDL's. SDLK_c, for example, is SDLK_a + 2 and becomes Key::A + 2.
    // Reordering those parts of Key would silently mix up keys.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // the phone's back button
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        default: return Key::Unknown;
    }
}

// Only prints the reason; all the work is in the overload with `whyNot`.
std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowOptions& options) {
    std::string whyNot;
    auto window = open(options, whyNot);
    if (!window) Console::error("Window: " + whyNot);
    return window;
}

// The order matters: hints and environment values before SDL starts, attributes before each
// window, a current context before the swap interval, and mappings before controllers.
std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowOptions& options, std::string& whyNot) {
    announceApplication(options.appId);
    // Mouse clicks are not touches; touches still move the pointer, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // A phone's back button is the game's Escape (pause, a panel's Back), not "close the app".
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Controllers are heard by the window's own idea of focus (see handleEvent): SDL's would drop
    // them for a window that never gets keyboard focus (no window manager, the offscreen driver).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure nothing has been built yet, so no SdlWindow destructor runs and the subsystems
    // aren't given back here.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        whyNot = std::string("SDL could not start video") + (driver ? " (SDL_VIDEODRIVER=" + std::string(driver) + ")" : "") +
                 ": " + SDL_GetError();
        return nullptr;
    }
    // The constructor is private, which std::make_unique can't reach, hence the plain new. From
    // here on the object owns what is opened, and an early return cleans up through its
    // destructor.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // The driver name can be null, and a std::string must not be built from a null pointer.
    w->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string failures;
    // ES is tried first and desktop GL only if that fails. Each failure's text is collected, so
    // the final error explains both attempts.
    for (bool es : {true, false}) {
        setContextAttributes(es);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.size.x, options.size.y, flags);
        if (!w->window_) {
            failures += std::string(es ? " GLES 3.0 window: " : " GL 3.3 window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->glES_ = es;
            break;
        }
        // SDL's error is read before the window is destroyed, since later SDL calls may replace
        // it. The window goes too, because its pixel format was chosen for the profile that just
        // failed; clearing the pointer keeps the destructor from destroying it twice.
        failures += std::string(es ? " GLES 3.0: " : " GL 3.3 core: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        whyNot = "no OpenGL ES 3.0 or OpenGL 3.3 context (video driver " + w->videoDriver_ + "):" + failures;
        return nullptr;  // the destructor gives the subsystems back
    }
    setWindowIcon(w->window_, options.icon);
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // vsync_ records what was obtained, not what was asked for: it is true only if the option is
    // on and SDL accepted an interval of 1. Otherwise the interval is set to 0 explicitly, as the
    // driver's default may differ.
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = options.fullscreen;
    w->setKeepScreenOn(true);

    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            // The first accelerometer that opens is kept; if one can't be opened, the search goes
            // on to the next.
            w->accelerometer_ = SDL_SensorOpen(i);
            if (w->accelerometer_) break;
        }
    if (!options.controllerMappings.empty()) addControllerMappings(options.controllerMappings);
    // SDL also queues an "added" event for controllers present at start. openController sees by
    // instance id that they are open and doesn't add them a second time.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) w->openController(i);
    return w;
}

SdlWindow::~SdlWindow() {
    while (!pads_.empty()) closeController(pads_.back().instanceId);
    // Things are released in reverse order of need: the context before its window, and the
    // subsystems last, since the other calls rely on them. The null checks also cover an open()
    // that gave up halfway.
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

// In the window's own units, the ones SDL's mouse events use. On a high-density screen
// drawableSize() can be larger, so use that one for the GL viewport.
glm::ivec2 SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

void SdlWindow::setFullscreen(bool fullscreen) {
    // The "desktop" kind of fullscreen keeps the desktop's resolution and doesn't switch the
    // display mode. fullscreen_ changes only after SDL agrees, so F11 toggles from the real state
    // even after a failed switch.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Console::warning(std::string("Window: fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void SdlWindow::setSize(glm::ivec2 size) {
    if (size.x < 1 || size.y < 1) return;
    SDL_SetWindowSize(window_, size.x, size.y);
}

ScreenOrientation SdlWindow::orientation() const {
    // A negative index means SDL couldn't tell which display the window is on; the first display
    // is asked instead.
    const int display = SDL_GetWindowDisplayIndex(window_);
    switch (SDL_GetDisplayOrientation(display < 0 ? 0 : display)) {
        case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::Landscape;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeFlipped;
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitFlipped;
        default: return ScreenOrientation::Unknown;
    }
}

void SdlWindow::setKeepScreenOn(bool keepOn) {
    if (keepOn) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// Takes a device index, which can shift as controllers come and go. The pad is therefore stored
// under its instance id, which stays the same while it is connected and is what later events
// carry.
void SdlWindow::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (pad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;  // already open (its "added" event)
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Console::warning(std::string("Controller ") + (SDL_GameControllerNameForIndex(deviceIndex) ?: "?") +
                         " couldn't be opened: " + SDL_GetError());
        return;
    }
    Pad p;
    p.controller = controller;
    p.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back(p);
}

// An unknown id does nothing, which covers the removal of a device that was never opened. Erasing
// invalidates the iterator, so the loop ends right there.
void SdlWindow::closeController(int instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (it->instanceId == instanceId) {
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            return;
        }
}

// The pointer leads into pads_ and is good only until a pad is added or removed; don't keep it
// beyond the current event.
SdlWindow::Pad* SdlWindow::pad(int instanceId) {
    for (auto& p : pads_)
        if (p.instanceId == instanceId) return &p;
    return nullptr;
}

// A button is held if any pad holds it, and an axis takes the value furthest from zero: 0.3 on one
// pad and -0.8 on another give -0.8. With no pads left, all buttons come out released and all axes
// 0.
void SdlWindow::mergePads(Input& input) const {
    for (size_t b = 0; b < static_cast<size_t>(ControllerButton::Count); ++b) {
        const bool held = std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.buttons[b]; });
        // Only real changes are passed on, so a second pad pressing a button that is already held
        // doesn't count as a new press.
        if (held != input.controllerButton(static_cast<ControllerButton>(b)))
            input.setControllerButton(static_cast<ControllerButton>(b), held);
    }
    for (size_t a = 0; a < static_cast<size_t>(ControllerAxis::Count); ++a) {
        float v = 0;
        for (const Pad& p : pads_)
            if (std::abs(p.axes[a]) > std::abs(v)) v = p.axes[a];
        input.setControllerAxis(static_cast<ControllerAxis>(a), v);
    }
}

// The pads' stored state is cleared as well as Input's; otherwise the next mergePads would press
// the old buttons again.
void SdlWindow::releaseAll(Input& input) {
    for (Pad& p : pads_) {
        p.buttons.fill(false);
        p.axes.fill(0);
    }
    input.releaseAll();
}

// Fingers 70 and 71 get slots 0 and 1. When 70 lifts, slot 0 is free and the next finger takes it,
// while 71 keeps 1. Without `allocate` an unknown finger gives -1.
int SdlWindow::touchSlot(long long fingerId, bool allocate) {
    if (auto it = touchSlots_.find(fingerId); it != touchSlots_.end()) return it->second;
    if (!allocate) return -1;
    int slot = 0;
    while (std::any_of(touchSlots_.begin(), touchSlots_.end(), [&](const auto& kv) { return kv.second == slot; }))
        ++slot;
    touchSlots_[fingerId] = slot;
    return slot;
}

bool SdlWindow::pollEvents(Input& input) {
    bool open = true;
    SDL_Event event;
    // The queue is emptied even after a quit event, so the rest of the frame's input still
    // arrives; `open` stays false once set.
    while (SDL_PollEvent(&event))
        if (!handleEvent(event, input)) open = false;
    // Told only when the count changes, so a script's stand-in controller lasts on a machine without one.
    if (static_cast<int>(pads_.size()) != reportedPads_) {
        reportedPads_ = static_cast<int>(pads_.size());
        input.setControllerCount(reportedPads_);
    }
    return open;
}

bool SdlWindow::handleEvent(const SDL_Event& e, Input& input) {
    const glm::ivec2 windowSize = size();
    // SDL measures y down from the top, the game up from the bottom: in a window 720 high, SDL's y
    // = 100 becomes 620.
    const auto toGame = [&](float x, float y) { return glm::vec2(x, static_cast<float>(windowSize.y) - y); };
    switch (e.type) {
        case SDL_QUIT: return false;
        // Both the "will" and "did" events are handled the same way, so the state is right
        // whichever of them comes first; repeating it does no harm.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            minimised_ = true;
            releaseAll(input);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Focus and minimising are tracked separately because focused() needs both: a
                    // restored window without keyboard focus still doesn't count as focused.
                    hasFocus_ = false;
                    releaseAll(input);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    releaseAll(input);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = keyFromSdl(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            // Repeats are left out, or holding F11 would keep switching back and forth. The key
            // still goes on to Input below like any other.
            if (down && !e.key.repeat && key == Key::F11) setFullscreen(!fullscreen_);
            if (!e.key.repeat) input.setKey(key, down);
            break;
        }
        case SDL_MOUSEMOTION: input.setMousePosition(toGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position is set before the button, so the press or release is taken at the point
            // of the click and not at the last motion event.
            input.setMousePosition(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            input.setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With "natural" scrolling SDL reports the values reversed and marks them as flipped;
            // multiplying by -1 turns them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.addScroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse posing as a touch
            // Finger positions come as fractions of the window. In a 1280 x 720 window (0.5, 0.25)
            // is (640, 180) from the top, which toGame turns into (640, 540).
            const glm::vec2 p = toGame(e.tfinger.x * static_cast<float>(windowSize.x), e.tfinger.y * static_cast<float>(windowSize.y));
            // Only a finger going down may claim a slot. A move or lift of a finger whose start
            // wasn't seen gets -1 and is dropped.
            const int slot = touchSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) input.touchBegin(slot, p);
            else if (e.type == SDL_FINGERMOTION) input.touchMove(slot, p);
            else {
                // The slot is freed on lifting, so slot numbers stay small however many fingers
                // come and go.
                input.touchEnd(slot, p);
                touchSlots_.erase(static_cast<long long>(e.tfinger.fingerId));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;  // a device index
        case SDL_CONTROLLERDEVICEREMOVED:                                        // an instance id
            closeController(e.cdevice.which);
            // Merging after the removal lets go of whatever the unplugged pad was holding, unless
            // another pad holds it too.
            mergePads(input);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL delivers controller events in the background as well, because of the hint set in
            // open(), so focus has to be checked here. An event from a pad that isn't in pads_ is
            // ignored.
            if (Pad* p = pad(e.caxis.which); p && focused()) {
                for (const auto& [sdl, axis] : kAxes)
                    if (e.caxis.axis == sdl) {
                        float v = axisValue(e.caxis.value);
                        if (axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight) v = std::max(0.0f, v);
                        p->axes[static_cast<size_t>(axis)] = v;
                    }
                mergePads(input);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A game in the background hears no controller (it is paused; a press there is for
            // whatever has the focus).
            if (Pad* p = pad(e.cbutton.which); p && focused()) {
                for (const auto& [sdl, button] : kButtons)
                    if (e.cbutton.button == sdl) p->buttons[static_cast<size_t>(button)] = e.type == SDL_CONTROLLERBUTTONDOWN;
                mergePads(input);
            }
            break;
        case SDL_SENSORUPDATE:
            // Other sensors' updates are passed over. The negative divisor does the sign and the
            // unit in one step: a reading of (0, 9.80665, 0) becomes (0, -1, 0).
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL reports the push against gravity in m/s²; the game reads gravity itself, in g.
                input.setAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                      -SDL_STANDARD_GRAVITY);
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace engine
