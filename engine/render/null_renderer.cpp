// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include <string>

#include "engine/platform/console.h"
#include "engine/render/renderer.h"

namespace engine {

bool NullRenderer::saveScreenshot(const std::filesystem::path& file) {
    Console::warning("Screenshot not taken (headless run, nothing is drawn): " + file.string());
    return false;
}

}  // namespace engine
