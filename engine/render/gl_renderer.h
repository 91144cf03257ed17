// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The OpenGL ES 3.0 renderer (desktop GL 3.3 core works too), drawing into an SDL window's context.
//
// One frame: the sun's shadow map; for each camera in depth order its background (colour or sky),
// opaque renderers (instanced where they share a mesh and material), transparent ones back to
// front, particle systems; the post effects of the main camera (depth of field, screen blur);
// the interface draw list and the F3 debug overlay; then the frame goes to the window. The finished
// frame stays readable until the next one, so a screenshot can be taken at any time in a frame.
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {

class SdlWindow;

class GlRenderer : public Renderer {
public:
    // Uses the window's current context; the window must outlive the renderer.
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer() override;

    void render(World& world) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    RenderStats stats() const override;
    bool drawsPixels() const override { return true; }

    // The last finished frame, RGBA8, rows top to bottom; false before the first frame.
    bool readFrame(std::vector<uint8_t>& rgba, glm::ivec2& size) const;
    // The F3 overlay: frame time, draw calls, triangles.
    void setDebugOverlay(bool on);
    bool debugOverlay() const;
    // Material programs compiled so far (one per shader and keyword set).
    size_t programCount() const;
    // Linked programs are kept in the data folder's "shader-cache" where the driver allows it; these
    // say whether it does and how many programs this renderer took from there.
    bool cachesPrograms() const;
    int programsFromCache() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
