// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The consent question of the first run, on its own canvas above everything else; its object
// carries the consent component and survives scene changes.
#include "engine/scene/world.h"

namespace skyway {

void buildConsentQuestion(engine::Scene& scene);

}  // namespace skyway
