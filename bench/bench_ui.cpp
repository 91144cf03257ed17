// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The interface's per-frame cost headless: layout, pointer routing and the UI draw list for the
// showcase panel and for a long menu of buttons. Headless frames skip the draw list (nothing is
// drawn), so each frame asks for it, as a window's renderer would.
#include <benchmark/benchmark.h>

#include "engine/ui/widgets.h"
#include "src/scenes/showcase_panel.h"
#include "tests/support/test_game.h"

namespace {

void ShowcasePanelFrame(benchmark::State& state) {
    skyway::test::HeadlessGame game;
    game.engine().scenes().registerScene("panel", [](engine::Scene& scene) { skyway::buildShowcasePanel(scene, nullptr); });
    game.engine().scenes().loadScene("panel");
    game.frames(3);
    auto& ui = engine::UiSystem::of(game.engine());
    for (auto _ : state) {
        game.engine().runFrame();
        benchmark::DoNotOptimize(ui.drawList().indices.size());
    }
    state.counters["triangles"] = double(engine::UiSystem::of(game.engine()).drawList().indices.size() / 3);
    state.counters["draws"] = double(engine::UiSystem::of(game.engine()).drawList().commands.size());
}
BENCHMARK(ShowcasePanelFrame)->Unit(benchmark::kMicrosecond);

// A scrolling list of labelled buttons, the pointer moving over it every frame.
void MenuOfButtonsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    skyway::test::HeadlessGame game;
    game.engine().scenes().registerScene("menu", [count](engine::Scene& scene) {
        namespace ui = engine::ui;
        engine::GameObject* canvas = ui::createCanvas(scene);
        engine::ScrollRect* list = ui::createScrollArea(canvas->transform(), "List", ui::Place::fill(40),
                                                       {0, count * 110.0f}, false);
        for (int i = 0; i < count; ++i)
            ui::createButton(list->content->transform(), "Item " + std::to_string(i), "Level " + std::to_string(i + 1),
                             ui::Place::at({0.5f, 1}, {0, -10 - i * 110.0f}, {600, 100}));
    });
    game.engine().scenes().loadScene("menu");
    game.frames(3);
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        game.engine().runFrame();
        benchmark::DoNotOptimize(engine::UiSystem::of(game.engine()).drawList().indices.size());
        game.engine().input().setMousePosition({x, 360});
    }
    state.counters["triangles"] = double(engine::UiSystem::of(game.engine()).drawList().indices.size() / 3);
}
BENCHMARK(MenuOfButtonsFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
