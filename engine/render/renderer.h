// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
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
    int skyLightBakes = 0;  // the sky drawn into the environment map anew (a new scene or sky)
};

// What one quality preset draws. Lower presets draw the 3D frame at fewer pixels (scaled up to the
// window; the interface stays sharp), without or with coarser shadows, fewer particles, no screen
// effects, no edge smoothing and a simpler material, for phones that can't keep 60 frames a second
// otherwise.
struct QualityPreset {
    float resolutionScale = 1;  // share of the window's width and height the 3D frame is drawn at
    bool shadows = true;
    int shadowMapSize = 2048;
    float particleShare = 1;    // share of each particle system's particles drawn
    bool screenEffects = true;  // blur and depth of field
    int msaaSamples = 0;        // edge smoothing by multisampling (up to what the device offers)
    bool fxaa = false;          // edge smoothing after the frame is drawn (far cheaper than multisampling)
    // The whole material: normal maps, car-paint flakes and sky reflections prefiltered for every
    // roughness. Without it (phones from five years ago) surfaces are smooth-shaded, paint has no
    // flakes and every reflection reads one blurred level of the sky.
    bool fullMaterials = true;
    // Pictures blended between their two nearest mipmap levels (without it, read from the nearer
    // one: half the texel reads, a faint seam where a level gives way to the next).
    bool trilinearFiltering = true;

    // The preset of `level` (0 low, 1 medium, 2 high) as the content's settings/quality.json sets
    // it; without a running engine, the full-quality defaults above.
    static const QualityPreset& forLevel(int level);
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

    // The graphics quality preset: 0 low, 1 medium, 2 high (see QualityPreset).
    void setQualityLevel(int level) { qualityLevel_ = level < 0 ? 0 : level > 2 ? 2 : level; }
    int qualityLevel() const { return qualityLevel_; }
    const QualityPreset& quality() const { return QualityPreset::forLevel(qualityLevel_); }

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
