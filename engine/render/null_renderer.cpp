// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include <string>

#include "engine/platform/console.h"
#include "engine/render/renderer.h"

namespace engine {

const QualityPreset& QualityPreset::forLevel(int level) {
    static const QualityPreset presets[3] = {
        {0.6f, false, 1024, 0.35f, false, 0, false, false},  // low
        {0.8f, true, 1024, 0.7f, true, 0, false, true},      // medium
        {1.0f, true, 2048, 1.0f, true, 0, true, true},       // high
    };
    return presets[level < 0 ? 0 : level > 2 ? 2 : level];
}

bool NullRenderer::saveScreenshot(const std::filesystem::path& file) {
    Console::warning("Screenshot not taken (headless run, nothing is drawn): " + file.string());
    return false;
}

}  // namespace engine
