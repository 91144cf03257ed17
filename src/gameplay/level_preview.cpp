// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/level_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/png_file.h"
#include "engine/scene/transform.h"
#include "src/gameplay/piece_shapes.h"

namespace skyway {

namespace {

// Paints a level from above into an RGBA buffer, adds a strip with the height profile below it,
// and hands the buffer to the PNG writer. writeLevelPreview first measures the course, because
// that extent fixes the scale and size of the Canvas used for everything after it. Canvas converts
// world x and z into pixels and drops writes outside the buffer. Later shapes overwrite earlier
// ones, so the order of the drawing calls is the layering, from decks at the bottom to the gates
// on top; drawProfile comes last and repaints its own rows.
constexpr int kLongSide = 768;  // pixels
constexpr float kMargin = 10;   // metres around the course

struct Colour {
    std::uint8_t r, g, b;
};

struct Canvas {
    int width = 0, height = 0;  // the map; the side profile's rows follow below it
    // Total rows, map and profile together; `rgba` holds width * rows * 4 bytes.
    int rows = 0;
    // World x and z of the map's bottom left corner.
    glm::vec2 low{0};
    float pixelsPerMetre = 1;
    std::vector<std::uint8_t> rgba;

    // World z grows upwards while rows grow downwards, hence the flip. With a height of 100 and 2
    // pixels per metre, a point 10 m above `low.y` lands on row 99 - 20 = 79.
    glm::vec2 toPixel(glm::vec2 xz) const {
        return {(xz.x - low.x) * pixelsPerMetre, height - 1 - (xz.y - low.y) * pixelsPerMetre};
    }
    // Clips against `rows`, not `height`, so the profile can be drawn through it too. A map shape
    // crossing the lower edge therefore reaches the strip, which drawProfile paints over
    // afterwards.
    void set(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= width || y >= rows) return;
        std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    // A rectangle `size` (x, z) turned by `yawDegrees` about its centre.
    void rectangle(glm::vec2 centre, glm::vec2 size, float yawDegrees, Colour c) {
        const float yaw = glm::radians(yawDegrees);
        // The rectangle's own axes in (x, z). At yaw 0 forward is +z; at 90 degrees it is +x.
        const glm::vec2 right{std::cos(yaw), -std::sin(yaw)}, forward{std::sin(yaw), std::cos(yaw)};
        // Half the diagonal covers the rectangle at any yaw, and one pixel is added for rounding.
        // A 6 by 8 m piece scans 5 m plus a pixel each way from its centre.
        const float reach = glm::length(size) / 2 + 1 / pixelsPerMetre;
        const glm::vec2 a = toPixel(centre - glm::vec2(reach)), b = toPixel(centre + glm::vec2(reach));
        // Half a pixel of slack on each side keeps thin pieces from slipping between pixel
        // positions. At 0.5 pixels per metre it is 1 m, so a wall 0.2 m thick accepts positions up
        // to 1.1 m from its middle.
        const float half = 0.5f / pixelsPerMetre;
        for (int y = static_cast<int>(std::floor(std::min(a.y, b.y))); y <= static_cast<int>(std::ceil(std::max(a.y, b.y))); ++y)
            for (int x = static_cast<int>(std::floor(std::min(a.x, b.x))); x <= static_cast<int>(std::ceil(std::max(a.x, b.x))); ++x) {
                // The inverse of toPixel; the two must change together.
                const glm::vec2 world{low.x + x / pixelsPerMetre, low.y + (height - 1 - y) / pixelsPerMetre};
                const glm::vec2 d = world - centre;
                if (std::abs(glm::dot(d, right)) <= size.x / 2 + half && std::abs(glm::dot(d, forward)) <= size.y / 2 + half)
                    set(x, y, c);
            }
    }
    void dot(glm::vec2 centre, float radiusPixels, Colour c) {
        const glm::vec2 p = toPixel(centre);
        const int r = static_cast<int>(std::ceil(radiusPixels));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= radiusPixels * radiusPixels)
                    set(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
    }
    void line(glm::vec2 from, glm::vec2 to, Colour c) {
        const glm::vec2 a = toPixel(from), b = toPixel(to);
        // At least one step, so ends that share a pixel still draw it and `i / steps` never
        // divides by zero.
        const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
            set(static_cast<int>(p.x), static_cast<int>(p.y), c);
        }
    }
};

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

constexpr int kProfileRows = 160;     // pixels of side profile under the map
constexpr float kHighestColour = 80;  // metres up where the elevation colours end

// Decks by their height: slate at the ground, through teal, to gold at skyway height.
Colour byElevation(float y) {
    // Heights below the ground take the lowest colour, and those above the limit the highest.
    const float t = std::clamp(y / kHighestColour, 0.0f, 1.0f);
    const glm::vec3 low(90, 94, 104), middle(40, 170, 160), high(250, 200, 60);
    // Two blends joined at 40 m. At 60 m `t` is 0.75, which is halfway from middle to high: (145,
    // 185, 110).
    const glm::vec3 c = t < 0.5f ? glm::mix(low, middle, t * 2) : glm::mix(middle, high, t * 2 - 1);
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)};
}

bool isDeck(const std::string& kind) { return kind == "road" || kind == "platform"; }

Colour colourOf(const std::string& kind) {
    if (kind == "road") return {90, 94, 104};
    if (kind == "platform") return {112, 116, 130};
    if (kind == "ramp") return {242, 140, 38};
    if (kind == "wall") return {220, 220, 230};
    if (kind == "slowMo") return {70, 150, 255};
    if (kind == "boost") return {30, 230, 255};
    if (kind == "hurdle") return {230, 40, 40};
    if (kind == "bumper") return {216, 52, 216};
    if (kind == "prop") return {255, 115, 15};
    if (kind == "cameraUpStart" || kind == "cameraUpEnd") return {150, 150, 160};
    return {200, 200, 200};
}

// The side profile under the map: the racing line's height against the distance along it, with the
// ground and every 20 m of height marked.
void drawProfile(const LevelData& level, Canvas& canvas) {
    const int top = canvas.height;
    // Filled before the early return, so a level with fewer than two path nodes still gets a plain
    // strip.
    for (int y = top; y < canvas.rows; ++y)
        for (int x = 0; x < canvas.width; ++x) canvas.set(x, y, {16, 24, 40});
    if (level.aiPath.size() < 2) return;
    // These starting values keep the ground in view and stop a flat course from being stretched:
    // the span below is at least 10 - 0 + 5 = 15 m.
    float total = 0, highest = 10, lowest = 0;
    // Only horizontal distance counts, so a climb does not widen its part of the profile.
    for (size_t i = 1; i < level.aiPath.size(); ++i)
        total += glm::length(flat(level.aiPath[i].position - level.aiPath[i - 1].position));
    for (const AiPathNode& node : level.aiPath) {
        highest = std::max(highest, node.position.y);
        lowest = std::min(lowest, node.position.y);
    }
    const float pad = 8, span = highest - lowest + 5;
    // The lowest height sits `pad` pixels above the bottom edge. With heights from 0 to 10 the
    // span is 15, so height 0 falls on row top + 152 and height 10 on top + 152 - 96 = top + 56.
    const auto toRow = [&](float y) { return top + kProfileRows - pad - (y - lowest) / span * (kProfileRows - 2 * pad); };
    // The floor of 1 avoids dividing by zero when all nodes lie above the same spot.
    const auto toColumn = [&](float along) { return along / std::max(total, 1.0f) * (canvas.width - 1); };
    // The ground line is solid; the higher marks are dotted, one pixel in four.
    for (float mark = 0; mark <= highest; mark += 20)
        for (int x = 0; x < canvas.width; x += mark == 0 ? 1 : 4) canvas.set(x, static_cast<int>(toRow(mark)), {60, 70, 90});
    float along = 0;
    for (size_t i = 1; i < level.aiPath.size(); ++i) {
        const glm::vec3 a = level.aiPath[i - 1].position, b = level.aiPath[i].position;
        const float next = along + glm::length(flat(b - a));
        const int x0 = static_cast<int>(toColumn(along)), x1 = static_cast<int>(toColumn(next));
        // Both end columns are included, so neighbouring segments meet, and a segment narrower
        // than one column still draws one, at the height of its first node.
        for (int x = x0; x <= std::max(x0, x1); ++x) {
            const float t = x1 > x0 ? static_cast<float>(x - x0) / (x1 - x0) : 0;
            const float y = glm::mix(a.y, b.y, t);
            const int row = static_cast<int>(toRow(y));
            // Shades from the line down to the lowest height, which also covers the height marks
            // there.
            for (int r = row; r < static_cast<int>(toRow(lowest)); ++r) canvas.set(x, r, {36, 48, 72});
            canvas.set(x, row, byElevation(y));
            canvas.set(x, row - 1, byElevation(y));
        }
        along = next;
    }
}

}  // namespace

// The return value and `error` come from the PNG writer alone; no earlier step reports a failure.
bool writeLevelPreview(const LevelData& level, const std::filesystem::path& file, std::string& error) {
    // The course's extent: everything but the fall volumes and the far scenery.
    glm::vec2 low{1e30f}, high{-1e30f};
    // Grows the box by a circle of radius `r` around `p`. The inverted starting limits make the
    // first call set all four sides.
    auto include = [&](glm::vec2 p, float r) {
        low = glm::min(low, p - glm::vec2(r));
        high = glm::max(high, p + glm::vec2(r));
    };
    // Half the footprint's diagonal bounds the piece at any yaw, so its corners need not be worked
    // out.
    for (const PieceData& piece : level.pieces)
        if (piece.kind != "fall" && piece.kind != "scenery") include(flat(piece.pose.position), glm::length(flat(piece.size)) / 2);
    for (const AiPathNode& node : level.aiPath) include(flat(node.position), 0);
    // The spawn and finish points give the box real limits even when a level has no pieces and no
    // path.
    include(flat(level.spawnPoint.position), 0);
    include(flat(level.finishPointPos.position), 0);
    low -= glm::vec2(kMargin);
    high += glm::vec2(kMargin);

    Canvas canvas;
    const glm::vec2 extent = high - low;
    // The longer side gets about 768 pixels and the other follows in proportion: 400 by 100 m
    // gives 1.92 pixels per metre and a map of about 768 by 192. The margins make each side at
    // least 20 m, so the divisor is not zero.
    canvas.pixelsPerMetre = kLongSide / std::max(extent.x, extent.y);
    canvas.width = std::max(1, static_cast<int>(extent.x * canvas.pixelsPerMetre));
    canvas.height = std::max(1, static_cast<int>(extent.y * canvas.pixelsPerMetre));
    canvas.low = low;
    canvas.rows = canvas.height + kProfileRows;
    canvas.rgba.assign(static_cast<size_t>(canvas.width) * canvas.rows * 4, 0);
    for (size_t i = 0; i < canvas.rgba.size(); i += 4)
        canvas.rgba[i] = 28, canvas.rgba[i + 1] = 44, canvas.rgba[i + 2] = 70, canvas.rgba[i + 3] = 255;

    // Surfaces first, then what stands on them.
    auto draw = [&](auto pick) {
        for (const PieceData& piece : level.pieces)
            if (pick(piece.kind)) canvas.rectangle(flat(piece.pose.position), flat(piece.size), piece.pose.rotation.y, colourOf(piece.kind));
    };
    // Decks are coloured by their top surface, half a thickness above their centre: one at 10 m
    // that is 1 m thick uses 10.5 m.
    for (const PieceData& piece : level.pieces)
        if (isDeck(piece.kind))
            canvas.rectangle(flat(piece.pose.position), flat(piece.size), piece.pose.rotation.y,
                             byElevation(piece.pose.position.y + piece.size.y / 2));
    // Shaped decks a strip at a time, each coloured by its own height.
    for (const PieceData& piece : level.pieces) {
        if (!isShapedPiece(piece.kind)) continue;
        // Rotation applies first, then translation, which takes the sweep frames from the piece's
        // own space into the world.
        const glm::mat4 pose = glm::translate(glm::mat4(1), piece.pose.position) *
                               glm::mat4_cast(engine::quatFromEuler(piece.pose.rotation));
        const auto frames = sweepFrames(piece);
        // Each strip joins two neighbouring frames, so fewer than two draw nothing.
        for (size_t i = 1; i < frames.size(); ++i) {
            const glm::vec3 a = pose * glm::vec4(frames[i - 1].position, 1), b = pose * glm::vec4(frames[i].position, 1);
            const glm::vec2 d = flat(b - a);
            // `d.y` holds world z here, so the yaw is measured from +z as `rectangle` expects: a
            // step along +x gives 90 degrees.
            const float yaw = glm::degrees(std::atan2(d.x, d.y));
            // The extra 0.5 m makes strips overlap, which hides gaps on the outside of a bend: a 2
            // m step draws 2.5 m. Steps with almost no horizontal length still draw 1 m.
            canvas.rectangle(flat(a + b) / 2.0f, {piece.size.x, std::max(glm::length(d), 0.5f) + 0.5f}, yaw,
                             piece.kind == "megaRamp" || piece.kind == "landingRamp" ? Colour{242, 140, 38}
                                                                                       : byElevation((a.y + b.y) / 2));
        }
    }
    draw([](const std::string& k) { return k == "ramp" || k == "wall" || k == "slowMo" || k == "boost"; });
    draw([](const std::string& k) { return k == "hurdle" || k == "bumper" || k == "prop"; });
    for (const PieceData& piece : level.pieces) {
        if (piece.kind == "coin") canvas.dot(flat(piece.pose.position), 2, {255, 210, 40});
        // Moving pieces: a line to the far end of their slide.
        if (piece.motion && piece.motion->offset != glm::vec3(0))
            canvas.line(flat(piece.pose.position), flat(piece.pose.position + piece.motion->offset), {255, 255, 255});
    }
    // Thin gates are widened to 1.5 m along their depth so they stay visible.
    for (const PieceData& gate : level.checkpoints)
        canvas.rectangle(flat(gate.pose.position), {gate.size.x, std::max(gate.size.z, 1.5f)}, gate.pose.rotation.y, {50, 230, 100});
    for (size_t i = 1; i < level.aiPath.size(); ++i)
        canvas.line(flat(level.aiPath[i - 1].position), flat(level.aiPath[i].position), {255, 128, 0});
    canvas.dot(flat(level.spawnPoint.position), 4, {255, 255, 255});
    // Both gates follow the racing line so that it does not run over them.
    canvas.rectangle(flat(level.startPointPos.position), {12, 1.5f}, level.startPointPos.rotation.y, {255, 255, 255});
    canvas.rectangle(flat(level.finishPointPos.position), {12, 2.5f}, level.finishPointPos.rotation.y, {20, 20, 20});
    drawProfile(level, canvas);
    return engine::writePngFile(file, canvas.width, canvas.rows, canvas.rgba, error);
}

}  // namespace skyway
