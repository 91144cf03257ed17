// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the interface draws: images (colour, picture, fill, rounded corners) and text. Each frame
// every visible graphic builds its mesh in window pixels, the mesh modifiers on its object may
// rewrite the vertices (gradients and other effects), and the mesh joins the UI draw list.
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class UiSystem;

// One graphic's triangles for one frame.
struct UiMesh {
    TextureRef texture;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void clear();
    // A convex polygon, as a fan of triangles.
    void addPolygon(std::span<const UiVertex> polygon);
};

struct UiMeshContext {
    UiSystem* ui = nullptr;
    glm::mat4 toScreen{1};       // the object's local space → window pixels
    UiRect rect;                 // the object's rectangle (local)
    glm::vec4 colorFactor{1};    // state tint and group alpha, multiplied into every vertex
    float pixelsPerUnit = 1;     // window pixels per canvas unit
};

class Graphic : public UiComponent {
public:
    glm::vec4 color{1, 1, 1, 1};
    // Whether it catches the pointer (and so blocks what lies below it).
    bool raycastTarget = true;
    // The look of a selectable's state (normal / hover / pressed / disabled); written by the
    // selectable that targets this graphic.
    glm::vec4 stateTint{1, 1, 1, 1};

    virtual void populateMesh(UiMesh& mesh, const UiMeshContext& context) = 0;
};

// Rewrites a graphic's vertices (window pixels) each time its mesh is built; put it on the same
// object as the image or text. Vertex order follows the graphic's shapes (a text: four corners per
// glyph).
class MeshModifier : public Component {
public:
    virtual void modifyMesh(std::vector<UiVertex>& vertices) = 0;
};

// A coloured or textured rectangle; `fillAmount` (0..1) draws part of it, as progress bars and
// round timers do.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1;

    std::string texture;  // path under assets/, empty for a plain colour
    TextureRef picture;   // a picture in memory (a download); drawn instead of `texture` when set
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Fit the picture inside the rectangle at its own aspect ratio.
    bool preserveAspect = false;
    // Rounded corners, canvas units (clamped to half the shorter side).
    float cornerRadius = 0;

    // The picture drawn (loaded on first use), or null for a plain colour.
    TextureRef currentTexture() const;

    void populateMesh(UiMesh& mesh, const UiMeshContext& context) override;
    const char* typeName() const override { return "Image"; }
};

// A text label: DejaVu Sans by default, wrapped and aligned in its rectangle.
class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32;  // canvas units per em
    // A font of assets/fonts/ by file name without ".ttf"; empty for the regular DejaVu Sans.
    std::string font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // Shrinks the type (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10;
    float lineSpacing = 1;

    // The layout for the current text, rectangle and canvas scale (recomputed when they change).
    const TextLayout& layout();
    // The size the text is drawn at, canvas units (below fontSize when bestFit shrank it).
    float renderedFontSize() { return layout().fontSize; }
    // The size the text would take on one line per paragraph, canvas units.
    glm::vec2 preferredSize();

    void populateMesh(UiMesh& mesh, const UiMeshContext& context) override;
    const char* typeName() const override { return "Text"; }

private:
    struct Key {
        std::string text, font;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0, pixelsPerUnit = 0;
        glm::vec2 area{0};
        TextAnchor alignment{};
        bool wrap = false, bestFit = false;
        bool operator==(const Key&) const = default;
    };
    Key currentKey(float pixelsPerUnit, glm::vec2 area) const;
    const TextLayout& layoutFor(float pixelsPerUnit, glm::vec2 area);

    Key key_;
    bool valid_ = false;
    TextLayout layout_;
};

// A 2D picture placed in the world.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::string sprite;  // path of the picture file
    glm::vec4 color{1, 1, 1, 1};
    const char* typeName() const override { return "SpriteRenderer"; }
};

}  // namespace engine
