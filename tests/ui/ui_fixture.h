// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A headless game with one interface scene, and scripted pointer and touch input through the real
// frame loop.
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "tests/support/test_game.h"

namespace skyway::test {

struct UiTest : ::testing::Test {
    HeadlessGame game;
    engine::GameObject* canvas = nullptr;

    engine::UiSystem& ui() { return engine::UiSystem::of(game.engine()); }
    engine::NullWindow& window() { return static_cast<engine::NullWindow&>(game.engine().window()); }

    // Builds a scene whose root canvas `fill` populates, and runs its first frame.
    void build(std::function<void(engine::Transform& canvas)> fill) {
        game.engine().scenes().registerScene("panel", [this, fill](engine::Scene& scene) {
            canvas = engine::ui::createCanvas(scene);
            fill(canvas->transform());
        });
        game.engine().scenes().loadScene("panel");
        game.frames(2);
    }

    void play(const std::string& lines) { game.play(lines); }

    int errors() {
        int n = 0;
        for (const auto& line : game.console().lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }

    static std::string xy(glm::vec2 p) {
        std::ostringstream out;
        out << p.x << " " << p.y;
        return out.str();
    }
    // The middle of an object's rectangle, window pixels.
    static glm::vec2 middle(const engine::Component& c) { return engine::screenRectOf(c.gameObject()).center(); }
    static glm::vec2 middle(const engine::GameObject& o) { return engine::screenRectOf(o).center(); }

    // A mouse press and release at one point, on two frames.
    void tap(glm::vec2 p) { play("+1 pointer_down " + xy(p) + "\n+2 pointer_up " + xy(p)); }
    // A mouse drag from `a` to `b` in `steps` moves.
    void drag(glm::vec2 a, glm::vec2 b, int steps = 6) {
        std::ostringstream s;
        s << "+1 pointer_down " << xy(a) << "\n";
        for (int i = 1; i <= steps; ++i) s << "+" << 1 + i << " pointer_move " << xy(a + (b - a) * (float(i) / steps)) << "\n";
        s << "+" << 2 + steps << " pointer_up " << xy(b);
        play(s.str());
    }
};

}  // namespace skyway::test
