// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/track_kit.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"

namespace skyway {

// Turns a theme's model file into track pieces of a requested size. load wraps the cached model,
// has tells whether a kind exists, and build fits each child part of a kind axis by axis through
// fitAxis, then appends it to the mesh that meshFor finds for its material. Pieces built into the
// same MergedLook share one mesh per material. The model is only read; what grows is the caller's
// MergedLook.
AxisFit fitAxis(char mode, float pieceSize, float referenceSize, float tile) {
    AxisFit fit;
    switch (mode) {
        case 's':
            // A reference of 4 on a piece of 10 gives 2.5; a reference of zero or less keeps the
            // modelled size instead of dividing by it.
            fit.scale = referenceSize > 0 ? pieceSize / referenceSize : 1;
            break;
        case 'l':
            // Sizes are centred on the origin, so growing from 4 to 10 moves the low edge from -2
            // to -5: an offset of -3.
            fit.offset = -(pieceSize - referenceSize) / 2;
            break;
        case 'h':
            fit.offset = (pieceSize - referenceSize) / 2;
            break;
        case 'r':
            if (tile > 0) {
                // Whole copies only: a piece of 10 with tile 3 gets 3 copies, step 3.33, scale
                // 1.11 and a first centre at -5 + 1.67 = -3.33. The minimum of one keeps the
                // step's division valid for pieces shorter than half a tile.
                fit.copies = std::max(1, static_cast<int>(std::lround(pieceSize / tile)));
                fit.step = pieceSize / static_cast<float>(fit.copies);
                fit.scale = fit.step / tile;
                fit.offset = -pieceSize / 2 + fit.step / 2;
            }
            break;
        default:  // 'c' and anything unknown: as modelled
            break;
    }
    return fit;
}

engine::Mesh& MergedLook::meshFor(const engine::MaterialRef& material) {
    for (auto& [m, mesh] : meshes)
        if (m == material) return *mesh;
    // The mesh sits behind a shared pointer, so references returned earlier stay valid when the
    // vector grows.
    meshes.emplace_back(material, std::make_shared<engine::Mesh>());
    meshes.back().second->name = "track look";
    return *meshes.back().second;
}

std::optional<TrackKit> TrackKit::load(const std::filesystem::path& assetsFolder, std::string_view theme) {
    if (theme.empty()) return std::nullopt;
    const std::filesystem::path file = assetsFolder / "models" / "track" / (std::string(theme) + ".glb");
    if (!engine::assetExists(file)) {
        engine::Console::error("Track kit " + file.string() + ": there is no such file");
        return std::nullopt;
    }
    engine::ModelRef model = engine::ModelCache::load(file);
    if (!model || model->failed) return std::nullopt;
    return TrackKit(std::move(model));
}

bool TrackKit::has(std::string_view kind) const {
    const int node = model_->findNode(kind);
    // Only a node without a parent counts as a kind, so the name of a part does not.
    return node >= 0 && model_->nodes[static_cast<size_t>(node)].parent < 0;
}

void TrackKit::build(std::string_view kind, glm::vec3 size, const glm::mat4& pose, MergedLook& out) const {
    const int kindNode = model_->findNode(kind);
    if (kindNode < 0) return;
    const engine::Model::Node& root = model_->nodes[static_cast<size_t>(kindNode)];
    // Without a size in the extras the reference equals the piece: s then scales by 1, and l and h
    // shift nothing.
    glm::vec3 reference = size;
    if (root.extras.is_object() && root.extras.contains("size") && root.extras["size"].is_array() &&
        root.extras["size"].size() == 3)
        for (int a = 0; a < 3; ++a) reference[a] = root.extras["size"][a].get<float>();
    for (int child : root.children) {
        const engine::Model::Node& part = model_->nodes[static_cast<size_t>(child)];
        if (part.mesh < 0) continue;
        std::string fit = "ccc";
        float tile = 0;
        if (part.extras.is_object()) {
            if (part.extras.contains("fit") && part.extras["fit"].is_string()) fit = part.extras["fit"].get<std::string>();
            if (part.extras.contains("tile") && part.extras["tile"].is_number()) tile = part.extras["tile"].get<float>();
        }
        // Three letters are indexed below, so a string of another length falls back to keeping
        // every axis as modelled.
        if (fit.size() != 3) fit = "ccc";
        AxisFit axes[3];
        int repeated = -1;
        for (int a = 0; a < 3; ++a) {
            axes[a] = fitAxis(fit[static_cast<size_t>(a)], size[a], reference[a], tile);
            // Copies run along one axis only, the last that needs more than one.
            if (axes[a].copies > 1) repeated = a;
        }
        const int copies = repeated < 0 ? 1 : axes[repeated].copies;
        for (int c = 0; c < copies; ++c) {
            // Per axis: vertex' = scale × (node position + vertex) + offset (+ the copy's step).
            glm::vec3 scale, offset;
            for (int a = 0; a < 3; ++a) {
                scale[a] = axes[a].scale;
                offset[a] = axes[a].offset + (a == repeated ? axes[a].step * static_cast<float>(c) : 0.0f);
            }
            // Read from right to left: the node's own scale, rotation and position come first, so
            // the fit acts on the part as it sits in the kit, and pose is applied last.
            glm::mat4 fitted = glm::translate(glm::mat4(1), offset) * glm::scale(glm::mat4(1), scale) *
                               glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(part.rotation) *
                               glm::scale(glm::mat4(1), part.scale);
            const glm::mat4 placed = pose * fitted;
            for (const auto& primitive : model_->meshes[static_cast<size_t>(part.mesh)].primitives)
                if (primitive.mesh) out.meshFor(primitive.material).append(*primitive.mesh, placed);
        }
    }
}

}  // namespace skyway
