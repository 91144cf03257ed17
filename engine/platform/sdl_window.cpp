// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/sdl_window.h"

#include <algorithm>

#include <SDL.h>
#include <stb_image.h>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

void setContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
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
    const int bytes = static_cast<int>(read.bytes.size());
    int w = 0, h = 0, channels = 0;
    const bool sensible = bytes > 0 && stbi_info_from_memory(read.bytes.data(), bytes, &w, &h, &channels) && w > 0 &&
                          h > 0 && w <= kMaxIconSide && h <= kMaxIconSide;
    stbi_uc* pixels = sensible ? stbi_load_from_memory(read.bytes.data(), bytes, &w, &h, &channels, 4) : nullptr;
    if (!pixels) {
        const char* why = sensible ? stbi_failure_reason() : nullptr;
        Console::warning("Window: no icon from \"" + file.string() + "\": " +
                         (why ? why : "not a picture of at most 1024 pixels a side"));
        return;
    }
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

Key keyFromSdl(int code) {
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

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowOptions& options) {
    std::string whyNot;
    auto window = open(options, whyNot);
    if (!window) Console::error("Window: " + whyNot);
    return window;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowOptions& options, std::string& whyNot) {
    announceApplication(options.appId);
    // Mouse clicks are not touches; touches still move the pointer, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        whyNot = std::string("SDL could not start video") + (driver ? " (SDL_VIDEODRIVER=" + std::string(driver) + ")" : "") +
                 ": " + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string failures;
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
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = options.fullscreen;
    w->setKeepScreenOn(true);

    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            w->accelerometer_ = SDL_SensorOpen(i);
            if (w->accelerometer_) break;
        }
    w->openFirstController();
    return w;
}

SdlWindow::~SdlWindow() {
    closeController();
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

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
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Console::warning(std::string("Window: fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void SdlWindow::setKeepScreenOn(bool keepOn) {
    if (keepOn) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlWindow::openFirstController() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    }
}

void SdlWindow::closeController() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
}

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
    while (SDL_PollEvent(&event))
        if (!handleEvent(event, input)) open = false;
    input.setControllerConnected(controller_ != nullptr);
    return open;
}

bool SdlWindow::handleEvent(const SDL_Event& e, Input& input) {
    const glm::ivec2 windowSize = size();
    const auto toGame = [&](float x, float y) { return glm::vec2(x, static_cast<float>(windowSize.y) - y); };
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            input.releaseAll();
            break;
        case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    hasFocus_ = false;
                    input.releaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    input.releaseAll();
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
            if (down && !e.key.repeat && key == Key::F11) setFullscreen(!fullscreen_);
            if (!e.key.repeat) input.setKey(key, down);
            break;
        }
        case SDL_MOUSEMOTION: input.setMousePosition(toGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            input.setMousePosition(toGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            input.setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.addScroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse posing as a touch
            const glm::vec2 p = toGame(e.tfinger.x * static_cast<float>(windowSize.x), e.tfinger.y * static_cast<float>(windowSize.y));
            const int slot = touchSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) input.touchBegin(slot, p);
            else if (e.type == SDL_FINGERMOTION) input.touchMove(slot, p);
            else {
                input.touchEnd(slot, p);
                touchSlots_.erase(static_cast<long long>(e.tfinger.fingerId));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) openFirstController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == controllerId_) {
                closeController();
                input.setControllerConnected(false);
                openFirstController();
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != controllerId_) break;
            const float v = axisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input.setControllerAxis(ControllerAxis::LeftX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: input.setControllerAxis(ControllerAxis::LeftY, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: input.setControllerAxis(ControllerAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input.setControllerAxis(ControllerAxis::RightY, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.setControllerAxis(ControllerAxis::TriggerLeft, std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.setControllerAxis(ControllerAxis::TriggerRight, std::max(0.0f, v)); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != controllerId_) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            static constexpr std::pair<int, ControllerButton> kButtons[] = {
                {SDL_CONTROLLER_BUTTON_A, ControllerButton::A},
                {SDL_CONTROLLER_BUTTON_B, ControllerButton::B},
                {SDL_CONTROLLER_BUTTON_X, ControllerButton::X},
                {SDL_CONTROLLER_BUTTON_Y, ControllerButton::Y},
                {SDL_CONTROLLER_BUTTON_BACK, ControllerButton::Back},
                {SDL_CONTROLLER_BUTTON_START, ControllerButton::Start},
                {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ControllerButton::LeftShoulder},
                {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ControllerButton::RightShoulder},
                {SDL_CONTROLLER_BUTTON_DPAD_UP, ControllerButton::DPadUp},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ControllerButton::DPadDown},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ControllerButton::DPadLeft},
                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ControllerButton::DPadRight},
            };
            for (const auto& [sdl, button] : kButtons)
                if (e.cbutton.button == sdl) input.setControllerButton(button, down);
            break;
        }
        case SDL_SENSORUPDATE:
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
