// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/screenshot_taker.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/core/stored_keys.h"

namespace skyway {

// Carries the shot number over from the stored preferences, and both the key and the button write
// it back after their shot. save() turns the number into a file name and does the writing for
// both.
void ScreenShotTaker::start() { ssNo = engine::Engine::current().preferences().getInt(keys::kScreenshotNumber); }

void ScreenShotTaker::update() {
    if (!engine::Engine::current().input().getKeyDown(engine::Key::L)) return;
    save(ssNo);
    ++ssNo;
    engine::Engine::current().preferences().setInt(keys::kScreenshotNumber, ssNo);
}

void ScreenShotTaker::TakeScreenShot() {
    auto& prefs = engine::Engine::current().preferences();
    // Reads the stored number rather than ssNo, so the button does not depend on start() having
    // run.
    ssNo = prefs.getInt(keys::kScreenshotNumber) + 1;
    save(ssNo);
    prefs.setInt(keys::kScreenshotNumber, ssNo);
}

void ScreenShotTaker::save(int number) {
    auto& engine = engine::Engine::current();
    const auto file = engine.dataFolder() / (std::to_string(number) + ".png");
    // Only a successful save is logged; callers get no result and move the number on either way.
    if (engine.renderer().saveScreenshot(file)) engine::Console::info("Screenshot saved: " + file.string());
}

}  // namespace skyway
