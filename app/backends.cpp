// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The backends of a run: the SDL window with the GL renderer and SDL_mixer sound for a real run, the
// null ones for headless runs.
#include "app/options.h"
#include "engine/audio/sdl_audio.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"

namespace app {

std::optional<engine::Backends> makeBackends(const Options& options, const std::filesystem::path& contentFolder,
                                             const std::filesystem::path& dataFolder, std::string& whyNot) {
    engine::Backends backends;
    if (options.headless) return backends;
    engine::SdlWindowOptions windowOptions;
    windowOptions.size = {options.windowWidth, options.windowHeight};
    windowOptions.appId = SKYWAY_APP_ID;
    windowOptions.icon = contentFolder / "icons" / "app" / "skyway-stunts-128.png";
    // Mappings for controllers SDL doesn't know, from the player's data folder.
    windowOptions.controllerMappings = dataFolder / "gamecontrollerdb.txt";
    auto window = engine::SdlWindow::open(windowOptions, whyNot);
    if (!window) return std::nullopt;
    backends.renderer = std::make_unique<engine::GlRenderer>(*window);
    backends.window = std::move(window);
    backends.audio = engine::makeSdlAudio();
    return backends;
}

}  // namespace app
