// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "tests/render/gl_game.h"

#include <cstdlib>
#include <set>

#include <stb/stb_image.h>

namespace skyway::test {

// Opens a real window with a GL renderer, runs an engine on it and reads saved screenshots back as
// pixels to measure. When no window opens, the constructor gathers the captured console text as
// the reason and leaves the engine unset, so ok() must hold before the engine is used. Frames step
// a fixed 1/60 s with scene builds unthreaded, so a frame count stands for a set game time. A
// Picture must be loaded before its pixels are read.
GlGame::GlGame(std::filesystem::path dataFolder) {
    engine::Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
    auto window = engine::SdlWindow::open();
    if (!window) {
        for (const auto& line : console_.lines()) whyNot_ += line.text;
        return;
    }
    if (dataFolder.empty()) {
        temp_ = std::make_unique<TempFolder>();
        dataFolder = temp_->path();
    }
    engine::EngineOptions options;
    options.headless = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.threadedSceneBuilds = false;
    options.dataFolder = dataFolder;
    engine::Backends backends;
    // The renderer needs the window itself, so it is built before the pointer is moved away.
    backends.renderer = std::make_unique<engine::GlRenderer>(*window);
    backends.window = std::move(window);
    engine_ = std::make_unique<engine::Engine>(options, std::move(backends));
}

// The engine goes first, while the console capture and data folder still exist.
GlGame::~GlGame() { engine_.reset(); }

void GlGame::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
}

bool Picture::load(const std::string& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

glm::ivec4 Picture::at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int Picture::distinctColors(int x0, int y0, int x1, int y1) const {
    std::set<int> colors;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec4 c = at(x, y);
            // Dropping three bits merges near shades: 200 and 207 both give 25, while 208 gives
            // 26.
            colors.insert(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
        }
    return static_cast<int>(colors.size());
}

glm::vec3 Picture::meanColor(int x0, int y0, int x1, int y1) const {
    glm::dvec3 sum(0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += glm::dvec3(glm::vec3(at(x, y)));
    // An empty rectangle divides by 1 and gives black.
    return glm::vec3(sum / static_cast<double>(std::max(1, (x1 - x0) * (y1 - y0))));
}

}  // namespace skyway::test
