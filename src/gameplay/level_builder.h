// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Builds a level from its content: the level root with its `LevelInfo`, the markers, the
// checkpoints in course order, and every piece with its tag and its solid or trigger volume.
// Fixed pieces go under "Static", moving ones under "NonStatic", coins under "Coins" (which spins
// them).
#include <vector>

#include "engine/scene/world.h"
#include "src/gameplay/level_file.h"

namespace engine {
class Model;
class Camera;
class RenderSettings;
}  // namespace engine

namespace skyway {

// Under the active scene's root. Returns the level root, which carries the `LevelInfo`.
engine::GameObject* buildLevel(const LevelData& level, engine::World& world);

// A piece on its own (the level tools use it too), under `parent`.
// Draws a gate ("start", "finish") from the kit of `theme` under `gate` as its child "Look", fitted
// to `size` (width, height, depth; its origin at the middle of its foot). False, drawing nothing,
// when the theme has no kit or the kit no such gate.
bool addGateLook(engine::GameObject& gate, std::string_view kind, glm::vec3 size, std::string_view theme);

engine::GameObject* buildPiece(const PieceData& piece, engine::World& world, engine::Transform& parent);

// The sky a world model carries in its root's extras ("sky": fog start, end and colour, zenith and
// horizon): the fog goes to `settings` (when given), the sky's colours to each of `cameras`. A
// value missing or of the wrong shape leaves what it would set as it was.
void applyWorldSky(const engine::Model& model, engine::RenderSettings* settings, const std::vector<engine::Camera*>& cameras);

}  // namespace skyway
