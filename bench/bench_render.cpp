// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The showcase park drawn by the GL renderer at 1280x720 with 500 objects (under the offscreen
// driver: Mesa's software renderer here). Reports the frame time and the draw calls per frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "src/scenes/showcase_scene.h"
#include "tests/support/temp_folder.h"

namespace {

void ShowcaseFrameWith500Objects(benchmark::State& state) {
    auto window = engine::SdlWindow::open();
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    skyway::test::TempFolder data;
    engine::EngineOptions options;
    options.headless = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.threadedSceneBuilds = false;
    options.dataFolder = data.path();
    engine::Backends backends;
    backends.renderer = std::make_unique<engine::GlRenderer>(*window);
    backends.window = std::move(window);
    engine::Engine engine(options, std::move(backends));

    // The park itself holds 72 objects; props make up the rest.
    skyway::ShowcaseOptions showcase;
    showcase.extraProps = 428;
    skyway::registerShowcaseScene(engine.scenes(), showcase);
    engine.scenes().loadScene("showcase");
    for (int i = 0; i < 10; ++i) engine.runFrame();

    for (auto _ : state) engine.runFrame();
    const engine::RenderStats stats = engine.renderer().stats();
    state.counters["objects"] = static_cast<double>(engine.world().liveObjectCount());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(ShowcaseFrameWith500Objects)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
