// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns images and text into coloured, textured triangles in window pixels. Both populateMesh
// methods work in the object's local space with y up, pass their corners through the context's
// toScreen matrix and hand convex polygons to UiMesh, which fans them into triangles. An image
// builds its shape as a list of polygons, cuts that list down to the filled part, and only then
// transforms it. Text goes through a cached layout and draws one atlas quad per glyph. Shapes
// without a picture and glyphs share the atlas texture, while an image with a picture uses that
// picture's own texture.
void UiMesh::clear() {
    texture.reset();
    vertices.clear();
    indices.clear();
}

// Fewer than three vertices add nothing, so a polygon that clipping has emptied can be passed in
// as it is. The base index is read before the insert, which lets several polygons share one mesh:
// a quad added after 8 vertices gives 8, 9, 10 and 8, 10, 11. The fan covers the right area only
// for convex input.
void UiMesh::addPolygon(std::span<const UiVertex> polygon) {
    if (polygon.size() < 3) return;
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

// ---- Image -------------------------------------------------------------------------------------

namespace {

using Polygon = std::vector<UiVertex>;

// Texture coordinates and colour are blended along with the position, so a cut edge keeps the
// picture in place instead of squeezing it into the smaller shape.
UiVertex lerpVertex(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// Keeps the part of a convex polygon where dot(normal, p) + offset >= 0.
Polygon clipHalfPlane(const Polygon& in, glm::vec2 normal, float offset) {
    Polygon out;
    if (in.empty()) return out;
    // Walks the edges, wrapping from the last vertex to the first. Kept vertices stay in order,
    // and each edge that crosses the line gains a point there.
    for (size_t i = 0; i < in.size(); ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % in.size()];
        const float da = glm::dot(normal, a.position) + offset;
        const float db = glm::dot(normal, b.position) + offset;
        if (da >= 0) out.push_back(a);
        // The division cannot be by zero, because the two distances lie on different sides. With
        // da = 3 and db = -1 the cut falls at t = 0.75.
        if ((da >= 0) != (db >= 0)) out.push_back(lerpVertex(a, b, da / (da - db)));
    }
    return out;
}

// An axis-aligned patch whose texture coordinates run linearly from uvLow (at `low`) to uvHigh.
Polygon patch(glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh, glm::vec4 color) {
    // Corners run counter-clockwise from the low one (y up), the same winding roundedPolygon
    // produces.
    return {
        {{low.x, low.y}, {uvLow.x, uvLow.y}, color},
        {{high.x, low.y}, {uvHigh.x, uvLow.y}, color},
        {{high.x, high.y}, {uvHigh.x, uvHigh.y}, color},
        {{low.x, high.y}, {uvLow.x, uvHigh.y}, color},
    };
}

// A plain rounded rectangle as nine patches of the atlas's anti-aliased disc.
void roundedPatches(const UiRect& r, float radius, const AtlasRegion& disc, glm::vec4 color, std::vector<Polygon>& out) {
    const float xs[4] = {r.min.x, r.min.x + radius, r.max.x - radius, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + radius, r.max.y - radius, r.max.y};
    const glm::vec2 mid = (disc.uvTopLeft + disc.uvBottomRight) * 0.5f;
    // The middle coordinate appears twice, so the middle strips sample the disc's centre line and
    // stretch without distorting the curved corners.
    const float us[4] = {disc.uvTopLeft.x, mid.x, mid.x, disc.uvBottomRight.x};
    // Texture rows run downwards: the bottom edge samples the disc's bottom.
    const float vs[4] = {disc.uvBottomRight.y, mid.y, mid.y, disc.uvTopLeft.y};
    // Patches without area are skipped: with a radius of 20 on a width of 40 the middle column
    // vanishes and only the corner columns remain.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back(patch({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color));
}

// A rounded rectangle as one polygon, its picture mapped over the whole rectangle.
Polygon roundedPolygon(const UiRect& r, float radius, float pixelsPerUnit, glm::vec4 color) {
    // About one segment per three window pixels of radius, within 3 to 16: a 30 pixel radius gets
    // 10, and anything from 48 pixels up gets 16.
    const int segments = std::clamp(int(radius * pixelsPerUnit / 3), 3, 16);
    // The order matches the quarter turns below: corner 0 sweeps 0 to 90° at the top right, and so
    // on counter-clockwise. Another order would make the outline cross itself.
    const glm::vec2 centers[4] = {{r.max.x - radius, r.max.y - radius},
                                  {r.min.x + radius, r.max.y - radius},
                                  {r.min.x + radius, r.min.y + radius},
                                  {r.max.x - radius, r.min.y + radius}};
    Polygon out;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each arc are included; joining one corner's last point to the next corner's
        // first makes the straight sides.
        for (int s = 0; s <= segments; ++s) {
            const float angle = (float(corner) + float(s) / float(segments)) * std::numbers::pi_v<float> / 2;
            const glm::vec2 p = centers[corner] + radius * glm::vec2(std::cos(angle), std::sin(angle));
            const glm::vec2 uv{(p.x - r.min.x) / r.width(), 1 - (p.y - r.min.y) / r.height()};
            out.push_back({p, uv, color});
        }
    }
    return out;
}

void clipAll(std::vector<Polygon>& polygons, glm::vec2 normal, float offset) {
    for (auto& p : polygons) p = clipHalfPlane(p, normal, offset);
}

// Cuts the polygons in place to the filled share of `r`, which must be in the same space as they
// are. A full amount leaves them untouched and zero removes them all.
void applyFill(std::vector<Polygon>& polygons, const UiRect& r, Image::FillMethod method, int origin, bool clockwise,
               float amount) {
    if (amount >= 1) return;
    if (amount <= 0) {
        polygons.clear();
        return;
    }
    switch (method) {
        case Image::FillMethod::Horizontal:
            // For x from 0 to 200 and an amount of 0.25, the right origin keeps x >= 150 and the
            // left origin keeps x <= 50.
            if (origin == Image::kOriginRight) clipAll(polygons, {1, 0}, -(r.max.x - r.width() * amount));
            else clipAll(polygons, {-1, 0}, r.min.x + r.width() * amount);
            break;
        case Image::FillMethod::Vertical:
            if (origin == Image::kOriginTop) clipAll(polygons, {0, 1}, -(r.max.y - r.height() * amount));
            else clipAll(polygons, {0, -1}, r.min.y + r.height() * amount);
            break;
        case Image::FillMethod::Radial360: {
            constexpr float kPi = std::numbers::pi_v<float>;
            const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
            const float start = starts[std::clamp(origin, 0, 3)];
            const float sweep = amount * 2 * kPi;
            // The filled wedge, counter-clockwise from `low`; split in halves over 180° so each
            // piece is convex (the meet of two half-planes).
            const float low = clockwise ? start - sweep : start;
            // An amount of 0.75 sweeps 270° and becomes two wedges of 135°. As one piece, the two
            // half-planes would keep only their overlap, not the wide wedge. At exactly 180° both
            // half-planes coincide, so one piece is enough.
            const int pieces = sweep > kPi ? 2 : 1;
            const glm::vec2 c = r.center();
            std::vector<Polygon> out;
            for (int k = 0; k < pieces; ++k) {
                const float a0 = low + sweep * float(k) / float(pieces);
                const float a1 = low + sweep * float(k + 1) / float(pieces);
                const glm::vec2 d0{std::cos(a0), std::sin(a0)};
                const glm::vec2 d1{std::cos(a1), std::sin(a1)};
                const glm::vec2 n0{-d0.y, d0.x};  // left of the first edge
                const glm::vec2 n1{d1.y, -d1.x};  // right of the second edge
                for (const auto& p : polygons) {
                    // The offsets make both cutting lines pass through the rectangle's centre.
                    // Each wedge cuts the original polygon, which is why results collect in a
                    // separate list.
                    Polygon piece = clipHalfPlane(clipHalfPlane(p, n0, -glm::dot(n0, c)), n1, -glm::dot(n1, c));
                    if (piece.size() >= 3) out.push_back(std::move(piece));
                }
            }
            polygons = std::move(out);
            break;
        }
    }
}

}  // namespace

TextureRef Image::currentTexture() const {
    // A picture in memory wins over the path. Without an engine a path cannot be resolved, and the
    // image is treated as a plain colour.
    if (picture) return picture;
    if (texture.empty() || !Engine::exists()) return nullptr;
    return UiSystem::of(Engine::current()).texture(texture);
}

void Image::populateMesh(UiMesh& mesh, const UiMeshContext& context) {
    UiRect r = context.rect;
    // Also protects the divisions by width and height further down.
    if (r.width() <= 0 || r.height() <= 0) return;
    const glm::vec4 tint = color * context.colorFactor;
    const TextureRef picture = currentTexture();
    if (picture && preserveAspect && picture->width > 0 && picture->height > 0) {
        const float aspect = float(picture->width) / float(picture->height);
        glm::vec2 size = r.size();
        // Only one side shrinks: a square picture in a 200 by 100 rectangle becomes 100 by 100,
        // centred. Rounding and fill then follow this smaller rectangle.
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        const glm::vec2 c = r.center();
        r = {c - size * 0.5f, c + size * 0.5f};
    }
    const float radius = std::min({cornerRadius, r.width() / 2, r.height() / 2});
    // Under half a window pixel the rounding would not show, so the cheaper single patch is used.
    const bool rounded = radius * context.pixelsPerUnit >= 0.5f;

    std::vector<Polygon> polygons;
    UiAtlas& atlas = context.ui->atlas();
    if (picture) {
        mesh.texture = picture;
        if (rounded) polygons.push_back(roundedPolygon(r, radius, context.pixelsPerUnit, tint));
        else polygons.push_back(patch(r.min, r.max, {0, 1}, {1, 0}, tint));
    } else {
        mesh.texture = atlas.texture();
        // A square plain shape gives all its corners the same white texel, leaving just the tint.
        if (rounded) roundedPatches(r, radius, atlas.circle(), tint, polygons);
        else polygons.push_back(patch(r.min, r.max, atlas.whiteUv(), atlas.whiteUv(), tint));
    }
    applyFill(polygons, r, fillMethod, fillOrigin, fillClockwise, std::clamp(fillAmount, 0.0f, 1.0f));

    for (auto& polygon : polygons) {
        // Transformed last, since the fill is cut against the local rectangle.
        for (auto& v : polygon) v.position = glm::vec2(context.toScreen * glm::vec4(v.position, 0, 1));
        mesh.addPolygon(polygon);
    }
}

// ---- Text --------------------------------------------------------------------------------------

Text::Key Text::currentKey(float pixelsPerUnit, glm::vec2 area) const {
    // Values are matched to Key's members by position, so both lists must keep the same order.
    // Whatever affects the layout belongs here; colour does not, so tinting never forces a new
    // layout.
    return {text, font, fontSize, minFontSize, lineSpacing, pixelsPerUnit, area, alignment, wrap, bestFit};
}

// The returned reference is to the cached layout, which the next call with different inputs
// overwrites.
const TextLayout& Text::layoutFor(float pixelsPerUnit, glm::vec2 area) {
    Key key = currentKey(pixelsPerUnit, area);
    if (valid_ && key == key_) return layout_;
    TextSettings settings;
    settings.font = Engine::exists() ? UiSystem::of(Engine::current()).font(font) : nullptr;
    settings.fontSize = fontSize;
    settings.minFontSize = minFontSize;
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.areaSize = area;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.bestFit = bestFit;
    settings.lineSpacing = lineSpacing;
    layout_ = layoutText(text, settings);
    key_ = std::move(key);
    valid_ = true;
    return layout_;
}

namespace {
float canvasScaleOf(const GameObject& object) {
    const auto* canvas = object.getComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}
}  // namespace

// Shares its cache with populateMesh as long as the scale and rectangle size agree with the
// drawing context.
const TextLayout& Text::layout() { return layoutFor(canvasScaleOf(gameObject()), rectOf(gameObject()).size()); }

// Lays the text out afresh, leaving the cache alone, with wrapping off and bestFit at its default
// of off, so the answer is for the full fontSize.
glm::vec2 Text::preferredSize() {
    TextSettings settings;
    settings.font = Engine::exists() ? UiSystem::of(Engine::current()).font(font) : nullptr;
    settings.fontSize = fontSize;
    settings.pixelsPerUnit = canvasScaleOf(gameObject());
    settings.wrap = false;
    settings.lineSpacing = lineSpacing;
    const TextLayout unwrapped = layoutText(text, settings);
    // Layout sizes are in pixels: 300 pixels at a scale of 1.5 are 200 canvas units.
    return glm::vec2(unwrapped.width(), unwrapped.height) / settings.pixelsPerUnit;
}

void Text::populateMesh(UiMesh& mesh, const UiMeshContext& context) {
    const Font* face = context.ui->font(font);
    if (!face) return;
    const TextLayout& laid = layoutFor(context.pixelsPerUnit, context.rect.size());
    UiAtlas& atlas = context.ui->atlas();
    mesh.texture = atlas.texture();
    const glm::vec4 tint = color * context.colorFactor;
    const glm::mat4& m = context.toScreen;
    for (const LaidGlyph& g : laid.glyphs) {
        const AtlasGlyph* entry = atlas.glyph(*face, g.glyph, laid.pixelSize);
        // Blank glyphs and those the atlas cannot place produce no quad.
        if (!entry || entry->size.x == 0) continue;
        // Pixels from the area's bottom-left; y up.
        const glm::vec2 low{g.pen.x + float(entry->offset.x), g.pen.y - float(entry->offset.y + entry->size.y)};
        // The offset counts downwards from the baseline, hence the subtraction: with the pen at
        // 20, an offset of -15 and a height of 18, the bitmap spans 17 to 35.
        const glm::vec2 high = low + glm::vec2(entry->size);
        const glm::vec2 localLow = context.rect.min + low / context.pixelsPerUnit;
        const glm::vec2 localHigh = context.rect.min + high / context.pixelsPerUnit;
        glm::vec2 corners[4] = {
            glm::vec2(m * glm::vec4(localLow.x, localLow.y, 0, 1)),
            glm::vec2(m * glm::vec4(localHigh.x, localLow.y, 0, 1)),
            glm::vec2(m * glm::vec4(localHigh.x, localHigh.y, 0, 1)),
            glm::vec2(m * glm::vec4(localLow.x, localHigh.y, 0, 1)),
        };
        // Whole window pixels keep the glyphs sharp.
        const glm::vec2 snap = glm::round(corners[0]) - corners[0];
        // One shift for all four corners keeps the quad's size and shape; a first corner at (10.3,
        // 20.6) moves everything by (-0.3, 0.4).
        for (auto& c : corners) c += snap;
        const AtlasRegion& uv = entry->region;
        // Bottom corners take the region's lower edge, as texture rows run downwards.
        const UiVertex quad[4] = {
            {corners[0], {uv.uvTopLeft.x, uv.uvBottomRight.y}, tint},
            {corners[1], {uv.uvBottomRight.x, uv.uvBottomRight.y}, tint},
            {corners[2], {uv.uvBottomRight.x, uv.uvTopLeft.y}, tint},
            {corners[3], {uv.uvTopLeft.x, uv.uvTopLeft.y}, tint},
        };
        mesh.addPolygon(quad);
    }
}

}  // namespace engine
