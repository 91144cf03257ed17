// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The window the game runs in: events into Input, its size, presenting frames. Headless runs use
// the null window, which has a fixed size and never receives events.
#include <filesystem>

#include <glm/glm.hpp>

namespace engine {

class Input;

// How the screen is turned, as a phone reports it. Landscape: turned a quarter anticlockwise from
// portrait, its (portrait) right edge up; LandscapeFlipped: a quarter clockwise, its left edge up.
enum class ScreenOrientation { Unknown, Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

class Window {
public:
    virtual ~Window() = default;
    // Feeds the frame's events into `input`; returns false when the player closed the window.
    virtual bool pollEvents(Input& input) = 0;
    virtual glm::ivec2 size() const = 0;
    // False while minimised or without focus: the game pauses its clock then.
    virtual bool focused() const { return true; }
    virtual void present() {}
    virtual bool headless() const = 0;
    virtual void setFullscreen(bool) {}
    virtual bool fullscreen() const { return false; }
    // The size of the window when it is not fullscreen (desktops); ignored where windows have none.
    virtual void setSize(glm::ivec2) {}
    // Unknown on desktops (the game is played landscape there).
    virtual ScreenOrientation orientation() const { return ScreenOrientation::Unknown; }
    // Keep the screen from dimming while a level is played.
    virtual void setKeepScreenOn(bool) {}
};

class NullWindow : public Window {
public:
    explicit NullWindow(glm::ivec2 size = {1280, 720}) : size_(size) {}
    bool pollEvents(Input&) override { return true; }
    glm::ivec2 size() const override { return size_; }
    bool headless() const override { return true; }
    bool focused() const override { return focused_; }
    void resize(glm::ivec2 size) { size_ = size; }
    void setSize(glm::ivec2 size) override { resize(size); }
    void setFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool fullscreen() const override { return fullscreen_; }
    ScreenOrientation orientation() const override { return orientation_; }
    void setOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    // As a window losing focus or an app sent to the background would (tests).
    void setFocused(bool focused) { focused_ = focused; }
    // Kept so that tests can see what the game asked for.
    void setKeepScreenOn(bool keepOn) override { keepScreenOn_ = keepOn; }
    bool keepScreenOn() const { return keepScreenOn_; }

private:
    glm::ivec2 size_;
    bool keepScreenOn_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::Unknown;
};

}  // namespace engine
