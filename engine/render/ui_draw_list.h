// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The interface's drawing for one frame, handed from the widgets to the renderer.
//
// Coordinates are window pixels (Screen::width() x Screen::height()) with the origin at the
// bottom-left corner, the same as pointer and touch positions. Texture coordinates: (0, 0) is the
// first pixel of Texture::pixels (its top-left), (1, 1) the last (bottom-right). A vertex's colour
// (straight alpha, 0..1) multiplies the texture; a command without a texture draws plain colour.
// Commands are drawn in list order over the finished 3D frame (after post effects), with alpha
// blending and no depth test, each clipped to its rectangle.
//
// The widgets own the list and refill it every frame (clear(), then add); the renderer reads it
// while rendering, which runs after every lateUpdate and the frame's deferred destroys.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct UiVertex {
    glm::vec2 position{0};  // window pixels, origin bottom-left
    glm::vec2 uv{0};
    glm::vec4 color{1};
};

struct UiDrawCommand {
    TextureRef texture;        // null: plain colour
    uint32_t firstIndex = 0;   // into UiDrawList::indices
    uint32_t indexCount = 0;   // a multiple of 3 (triangles)
    glm::ivec4 clip{0, 0, 0, 0};  // x, y, width, height in window pixels, origin bottom-left;
                                  // width or height <= 0: not clipped
};

class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // into vertices
    std::vector<UiDrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return commands.empty(); }

    // Appends triangles; `localIndices` count from the first of `newVertices`. Joins the last
    // command when it has the same texture and clip, so a panel of text is one draw.
    void addTriangles(const TextureRef& texture, const glm::ivec4& clip, std::span<const UiVertex> newVertices,
                      std::span<const uint32_t> localIndices) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
        const auto first = static_cast<uint32_t>(indices.size());
        for (uint32_t i : localIndices) indices.push_back(base + i);
        const auto count = static_cast<uint32_t>(localIndices.size());
        if (!commands.empty() && commands.back().texture == texture && commands.back().clip == clip &&
            commands.back().firstIndex + commands.back().indexCount == first) {
            commands.back().indexCount += count;
        } else {
            commands.push_back(UiDrawCommand{texture, first, count, clip});
        }
    }

    // An axis-aligned rectangle from `min` to `max` (bottom-left to top-right). `uvMin` is the
    // texture coordinate at the top-left corner, `uvMax` at the bottom-right. Corner colours go
    // bottom-left, bottom-right, top-right, top-left (gradients, text effects).
    void addQuad(const TextureRef& texture, const glm::ivec4& clip, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                 glm::vec2 uvMax, const glm::vec4 (&colors)[4]) {
        const UiVertex quad[4] = {
            {{min.x, min.y}, {uvMin.x, uvMax.y}, colors[0]},
            {{max.x, min.y}, {uvMax.x, uvMax.y}, colors[1]},
            {{max.x, max.y}, {uvMax.x, uvMin.y}, colors[2]},
            {{min.x, max.y}, {uvMin.x, uvMin.y}, colors[3]},
        };
        static constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
        addTriangles(texture, clip, quad, kQuadIndices);
    }
    void addQuad(const TextureRef& texture, const glm::ivec4& clip, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                 glm::vec2 uvMax, const glm::vec4& color) {
        const glm::vec4 colors[4] = {color, color, color, color};
        addQuad(texture, clip, min, max, uvMin, uvMax, colors);
    }
    void addRect(const glm::ivec4& clip, glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
        addQuad(nullptr, clip, min, max, {0, 0}, {1, 1}, color);
    }
};

}  // namespace engine
