// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A game on the real window and GL renderer for render tests: fixed 1/60 s frames, a throw-away
// data folder, console captured. With no display the offscreen video driver is used, so the tests
// run without X. When no GL context can be had at all the tests skip with the reason.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "tests/support/test_game.h"

namespace skyway::test {

class GlGame {
public:
    // A throw-away data folder unless one is given (which the caller keeps).
    explicit GlGame(std::filesystem::path dataFolder = {});
    ~GlGame();
    bool ok() const { return engine_ != nullptr; }
    const std::string& whyNot() const { return whyNot_; }

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::GlRenderer& renderer() { return static_cast<engine::GlRenderer&>(engine_->renderer()); }
    engine::SdlWindow& window() { return static_cast<engine::SdlWindow&>(engine_->window()); }
    engine::ConsoleCapture& console() { return console_; }
    void frames(int n);

private:
    std::unique_ptr<TempFolder> temp_;
    engine::ConsoleCapture console_;
    std::unique_ptr<engine::Engine> engine_;
    std::string whyNot_;
};

// Starts a GL game or skips the test with the reason no GL context could be had.
#define SKYWAY_GL_GAME(name)                                           \
    ::skyway::test::GlGame name;                                       \
    if (!name.ok()) GTEST_SKIP() << "no GL context: " << name.whyNot()

// A decoded RGBA picture, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool load(const std::string& file);
    glm::ivec4 at(int x, int y) const;
    // Distinct colours (quantised to 5 bits per channel) in the rectangle.
    int distinctColors(int x0, int y0, int x1, int y1) const;
    glm::vec3 meanColor(int x0, int y0, int x1, int y1) const;
};

}  // namespace skyway::test
