// The backends of a run: the SDL window with the GL renderer and SDL_mixer sound for a real run, the
// null ones for headless runs (and, with a console error, when no window can be opened).
#include "app/options.h"
#include "engine/audio/sdl_audio.h"
#include "engine/platform/console.h"
#include "engine/platform/services.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"

namespace app {

engine::Backends makeBackends(const Options& options) {
    engine::Backends backends;
    if (options.headless) return backends;
    engine::SdlWindowOptions windowOptions;
    // Mappings for controllers SDL doesn't know, from the player's data folder.
    const std::filesystem::path data = options.dataFolder.empty() ? engine::defaultDataFolder() : std::filesystem::path(options.dataFolder);
    windowOptions.controllerMappings = data / "gamecontrollerdb.txt";
    auto window = engine::SdlWindow::open(windowOptions);
    if (!window) {
        engine::Console::error("No window could be opened; running without one");
        return backends;
    }
    backends.renderer = std::make_unique<engine::GlRenderer>(*window);
    backends.window = std::move(window);
    backends.audio = engine::makeSdlAudio();
    return backends;
}

}  // namespace app
