// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The track kit of a theme (assets/models/track/<theme>.glb, made by tools/art): a model per piece
// kind whose parts are fitted to a piece's size by their "fit" letters (see tools/art/README.md),
// so long roads repeat whole texture tiles and kerbs keep their width. The static pieces of a level
// are merged into one mesh per material; physics never reads any of it.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace skyway {

// One axis of a part fitted to a piece: `copies` side by side, vertex' = scale × vertex + offset
// for the first, each further copy `step` along.
struct AxisFit {
    int copies = 1;
    float scale = 1;
    float offset = 0;
    float step = 0;
};
// `mode`: s stretch, l / h keep the size at the low / high side, c keep, r repeat `tile`-long copies.
AxisFit fitAxis(char mode, float pieceSize, float referenceSize, float tile);

// Meshes gathered per material, to draw many pieces at once.
struct MergedLook {
    std::vector<std::pair<engine::MaterialRef, engine::MeshRef>> meshes;
    engine::Mesh& meshFor(const engine::MaterialRef& material);
};

class TrackKit {
public:
    // The kit of `theme` under the assets folder; none (with the loader's console error) when the
    // file is missing or broken, and the level keeps its plain shapes.
    static std::optional<TrackKit> load(const std::filesystem::path& assetsFolder, std::string_view theme);
    explicit TrackKit(engine::ModelRef model) : model_(std::move(model)) {}

    bool has(std::string_view kind) const;
    // Adds the parts of `kind` fitted to `size`, placed by `pose` (the piece's local matrix), to `out`.
    void build(std::string_view kind, glm::vec3 size, const glm::mat4& pose, MergedLook& out) const;
    const engine::ModelRef& model() const { return model_; }

private:
    engine::ModelRef model_;
};

}  // namespace skyway
