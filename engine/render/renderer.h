#pragma once
// Draws the live scenes once per frame. The null renderer draws nothing (headless runs and tests).
#include <cstdint>
#include <filesystem>

#include "engine/render/ui_draw_list.h"

namespace engine {

class World;

// What the last frame cost: every draw call and triangle of every pass (shadows, scene, particles,
// post effects, interface).
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int shadowDrawCalls = 0;
    int visibleRenderers = 0;  // mesh renderers drawn by the cameras
    int particles = 0;
    int uiDrawCalls = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(World& world) = 0;
    // Saves the frame just drawn as a PNG; false (with a console error) when it can't.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    virtual RenderStats stats() const { return {}; }
    virtual bool drawsPixels() const = 0;

    // The interface drawn over the 3D frame (see ui_draw_list.h); null draws none. The list is not
    // owned: its owner fills it before every render and sets null before it goes away.
    void setUiDrawList(const UiDrawList* list) { uiDrawList_ = list; }
    const UiDrawList* uiDrawList() const { return uiDrawList_; }

    // The graphics quality preset: 0 low, 1 medium, 2 high (sharper shadows, smoothed edges).
    void setQualityLevel(int level) { qualityLevel_ = level < 0 ? 0 : level > 2 ? 2 : level; }
    int qualityLevel() const { return qualityLevel_; }

private:
    const UiDrawList* uiDrawList_ = nullptr;
    int qualityLevel_ = 2;
};

class NullRenderer : public Renderer {
public:
    void render(World&) override { ++frames_; }
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool drawsPixels() const override { return false; }
    int64_t frames() const { return frames_; }

private:
    int64_t frames_ = 0;
};

}  // namespace engine
