// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game's window on SDL2: an OpenGL ES 3.0 context (desktop OpenGL 3.3 core where ES is not
// offered), the frame's events turned into Input, fullscreen (F11), vsync, keeping the screen
// awake, and focus: a minimised or unfocused window, or a phone app sent to the background, reads as
// not focused, which pauses the game. Every connected game controller drives (plugged in or out
// while the game runs); a phone's back button arrives as Escape instead of closing the app.
//
// With no display server SDL's offscreen driver still gives a GL context, so frames can be drawn
// and saved as screenshots on a machine without X.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/platform/window.h"

struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Sensor;
union SDL_Event;

namespace engine {

struct SdlWindowOptions {
    std::string title = "Skyway Stunts";
    glm::ivec2 size{1280, 720};
    bool vsync = true;
    bool fullscreen = false;
    // Controller mappings in SDL's gamecontrollerdb.txt format, read at start when the file is there
    // (the data folder's gamecontrollerdb.txt). SDL_GAMECONTROLLERCONFIG still wins for a controller
    // it names.
    std::filesystem::path controllerMappings;
    // The reverse-DNS application id the desktop knows the game by (its desktop entry, icon and
    // window class); empty leaves SDL's defaults.
    std::string appId;
    // A PNG shown as the window's icon; empty for none.
    std::filesystem::path icon;
};

// The key of an SDL key code; Unknown for keys the game has no name for.
Key keyFromSdl(int sdlKeycode);

// Adds the controller mappings of a gamecontrollerdb.txt file (one mapping a line, '#' comments,
// other platforms' lines skipped); returns how many were taken. A missing file is no error; an
// unreadable or oversized one, and every line SDL refuses, is a console error naming the line.
// Needs SDL's game controller subsystem.
int addControllerMappings(const std::filesystem::path& file);

class SdlWindow : public Window {
public:
    // Opens the window and makes its GL context current; null (with a console error) when neither
    // a GLES 3.0 nor a GL 3.3 context can be had.
    static std::unique_ptr<SdlWindow> open(const SdlWindowOptions& options = {});
    // The same, with the reason for a null in `whyNot` instead of the console.
    static std::unique_ptr<SdlWindow> open(const SdlWindowOptions& options, std::string& whyNot);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool pollEvents(Input& input) override;
    glm::ivec2 size() const override;
    bool focused() const override { return hasFocus_ && !minimised_; }
    void present() override;
    bool headless() const override { return false; }
    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override { return fullscreen_; }
    void setKeepScreenOn(bool keepOn) override;
    void setSize(glm::ivec2 size) override;
    ScreenOrientation orientation() const override;

    // Pixels of the GL surface (more than size() on high-density screens).
    glm::ivec2 drawableSize() const;
    // True for an OpenGL ES context, false for desktop OpenGL core.
    bool glES() const { return glES_; }
    // The first line every shader starts with for this context.
    const char* glslVersionLine() const { return glES_ ? "#version 300 es\n" : "#version 330 core\n"; }
    bool vsync() const { return vsync_; }
    const std::string& videoDriver() const { return videoDriver_; }
    bool hasController() const { return !pads_.empty(); }
    int controllerCount() const { return static_cast<int>(pads_.size()); }
    bool hasAccelerometer() const { return accelerometer_ != nullptr; }

    // Feeds one SDL event into `input` (pollEvents does this for each queued event); false for quit.
    bool handleEvent(const SDL_Event& event, Input& input);

private:
    SdlWindow() = default;
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int instanceId = -1;
        std::array<bool, static_cast<size_t>(ControllerButton::Count)> buttons{};
        std::array<float, static_cast<size_t>(ControllerAxis::Count)> axes{};
    };
    void openController(int deviceIndex);
    void closeController(int instanceId);
    Pad* pad(int instanceId);
    // Every pad's buttons and axes as the one controller the game reads.
    void mergePads(Input& input) const;
    // Focus gone: nothing stays held (keys, pointer, fingers, every pad).
    void releaseAll(Input& input);
    int touchSlot(long long fingerId, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool glES_ = true;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool hasFocus_ = true;
    bool minimised_ = false;
    std::string videoDriver_;
    std::vector<Pad> pads_;
    int reportedPads_ = 0;  // the count last handed to Input
    _SDL_Sensor* accelerometer_ = nullptr;
    // SDL finger ids → small touch ids (the lowest free one), as the game's touches use.
    std::unordered_map<long long, int> touchSlots_;
};

}  // namespace engine
