// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/piece_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skyway {

namespace {

// Works out a centreline from a piece's numbers, gives each point an up axis and skins the result
// as a slab. centreline() alone holds the curve of each kind; sweepFrames() adds the axes and the
// bank, and shapeSurface() builds triangles from those frames. pieceExit() and rampLip() need just
// the last centreline point, so they skip the frames. Nothing is kept between calls, and a kind
// without a curve gives an empty line, which ends in default or empty results.
constexpr float kPi = 3.14159265358979f;
constexpr float kStep = 1.5f;          // metres between frames along straight-ish decks
constexpr float kMaximumTurn = 4.0f;   // degrees between frames on curves and loops
constexpr float kBankRamp = 0.25f;     // share of a banked curve at each end that tilts in and out

float radians(float degrees) { return degrees * kPi / 180; }

float smoothstep(float t) { return t * t * (3 - 2 * t); }

// How far along a banked curve's tilt is at `t` (0 at the ends, 1 in the middle).
float bankShare(float t) {
    // An eighth of the way in, edge is 0.125 / 0.25 = 0.5 and the share 0.5; from a quarter to
    // three quarters the tilt is full.
    const float edge = std::min(t, 1 - t) / kBankRamp;
    return edge >= 1 ? 1 : smoothstep(std::max(edge, 0.0f));
}

// An arc that bends from level to the lip angle climbs r * (1 - cos(lip)), solved here for r: a
// rise of 10 with a lip of 60 degrees gives 20. The lower clamp keeps the divisor above zero, and
// the sign of the rise is dropped.
float rampRadius(const PieceData& piece) {
    const float lip = radians(std::clamp(piece.shape.lip, 1.0f, 80.0f));
    return std::abs(piece.shape.rise) / (1 - std::cos(lip));
}

// Counts the gaps, so callers emit one frame more. The finer demand wins: 30 m with a 90 degree
// turn asks for 20 by length and 23 by angle, giving 23. The upper limit of 400 lets the spacing
// grow on very long pieces.
int framesFor(float length, float turnDegrees) {
    const int byLength = static_cast<int>(std::ceil(length / kStep));
    const int byTurn = static_cast<int>(std::ceil(std::abs(turnDegrees) / kMaximumTurn));
    return std::clamp(std::max(byLength, byTurn), 4, 400);
}

struct Centre {
    glm::vec3 position, forward, side;
    float along;
};

// The first point is the origin for every kind, and `along` starts at 0 and grows towards the
// exit.
std::vector<Centre> centreline(const PieceData& piece) {
    std::vector<Centre> out;
    const std::string& kind = piece.kind;
    if (kind == "slope") {
        const float length = piece.size.z, rise = piece.shape.rise;
        const int n = framesFor(length, 0);
        float along = 0;
        glm::vec3 last(0);
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            const glm::vec3 p(0, rise * smoothstep(t), length * t);
            // The derivative of the height by z, so forward follows the curve: level at both ends
            // and steepest in the middle, where a rise of 10 over 30 m gives 0.5.
            const float grade = rise * 6 * t * (1 - t) / length;
            // Length is summed from the straight pieces between points; `last` starts at the
            // origin, so the first frame adds 0.
            along += glm::length(p - last);
            last = p;
            out.push_back({p, glm::normalize(glm::vec3(0, grade, 1)), {1, 0, 0}, along});
        }
    } else if (kind == "megaRamp" || kind == "landingRamp") {
        const float r = rampRadius(piece), lip = radians(std::clamp(piece.shape.lip, 1.0f, 80.0f));
        const int n = framesFor(r * lip, piece.shape.lip);
        const bool launch = kind == "megaRamp";
        for (int i = 0; i <= n; ++i) {
            const float s = lip * static_cast<float>(i) / n;  // angle swept so far
            glm::vec3 p, f;
            if (launch) {
                p = {0, r * (1 - std::cos(s)), r * std::sin(s)};
                f = {0, std::sin(s), std::cos(s)};
            } else {
                // Runs the launch arc backwards, from the lip angle to 0. At the entry both
                // differences below vanish, giving the origin; at the end the height is -r * (1 -
                // cos(lip)), which is the rise taken downwards.
                const float down = lip - s;  // the slope still to level out
                p = {0, -r * (std::cos(down) - std::cos(lip)), r * (std::sin(lip) - std::sin(down))};
                f = {0, -std::sin(down), std::cos(down)};
            }
            out.push_back({p, f, {1, 0, 0}, r * s});
        }
    } else if (kind == "bankedCurve") {
        const float r = piece.shape.radius, turn = radians(std::abs(piece.shape.angle));
        const float sign = piece.shape.angle >= 0 ? 1.0f : -1.0f;
        const int n = framesFor(r * turn, piece.shape.angle);
        for (int i = 0; i <= n; ++i) {
            const float a = turn * static_cast<float>(i) / n;
            // A right turn of 90 degrees on a radius of 20 ends at (20, 0, 20), heading along +x
            // with its side along -z.
            const glm::vec3 p(sign * r * (1 - std::cos(a)), 0, r * std::sin(a));
            const glm::vec3 f(sign * std::sin(a), 0, std::cos(a));
            out.push_back({p, f, {std::cos(a), 0, -sign * std::sin(a)}, r * a});
        }
    } else if (kind == "loop") {
        const float r = piece.shape.radius, shift = piece.size.x + 1;
        const int n = framesFor(2 * kPi * r, 360);
        for (int i = 0; i <= n; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / n;
            // The sideways shift grows evenly with the angle, so the exit lands beside the entry:
            // a deck 8 wide ends 9 to the right, and the top of the loop is 4.5 across and 2r up.
            const glm::vec3 p(shift * a / (2 * kPi), r * (1 - std::cos(a)), r * std::sin(a));
            out.push_back({p, {0, std::sin(a), std::cos(a)}, {1, 0, 0}, r * a});
        }
    }
    return out;
}

}  // namespace

// Keep this list in step with the branches of centreline(): a kind named here without a curve
// there would yield no frames.
bool isShapedPiece(std::string_view kind) {
    return kind == "slope" || kind == "megaRamp" || kind == "landingRamp" || kind == "bankedCurve" || kind == "loop";
}

std::vector<SweepFrame> sweepFrames(const PieceData& piece) {
    std::vector<SweepFrame> frames;
    const auto line = centreline(piece);
    // The floor keeps the division for the bank from dividing by zero.
    const float total = line.empty() ? 1 : std::max(line.back().along, 1e-3f);
    for (const Centre& c : line) {
        // Removes any part of side that lies along forward, so the two are at right angles before
        // up is made from them.
        const glm::vec3 side = glm::normalize(c.side - c.forward * glm::dot(c.side, c.forward));
        // Forward cross side gives +y on a level deck heading along +z. At the top of a loop
        // forward is -z, so up becomes -y and the drivable face looks at the loop's centre.
        glm::vec3 up = glm::normalize(glm::cross(c.forward, side));
        if (piece.kind == "bankedCurve") {
            // The outer edge rises: the turn's centre lies on +side for a turn above 0.
            const float tilt = -radians(piece.shape.bank) * (piece.shape.angle >= 0 ? 1.0f : -1.0f) *
                               bankShare(c.along / total);
            // Rolls up about forward. For a right turn banked 30 degrees the tilt is -30, so up
            // gains half of side and leans towards the turn's centre.
            up = up * std::cos(tilt) - side * std::sin(tilt);
        }
        frames.push_back({c.position, c.forward, up, c.along});
    }
    return frames;
}

PieceExit pieceExit(const PieceData& piece) {
    const auto line = centreline(piece);
    if (line.empty()) return {};
    return {line.back().position, piece.kind == "bankedCurve" ? piece.shape.angle : 0.0f};
}

RampLip rampLip(const PieceData& piece) {
    const auto line = centreline(piece);
    if (line.empty()) return {};
    // Only a mega ramp reports its lip angle; other shaped kinds give their end point with an
    // angle of 0.
    return {line.back().position, piece.kind == "megaRamp" ? piece.shape.lip : 0.0f};
}

ShapeSurface shapeSurface(const PieceData& piece) {
    ShapeSurface out;
    const auto frames = sweepFrames(piece);
    // A strip needs two rings to span, so anything less returns empty arrays and no top triangles.
    if (frames.size() < 2) return out;
    const float half = piece.size.x / 2, thickness = piece.size.y;
    // Four corners a frame: top left, top right, bottom right, bottom left.
    std::vector<std::array<glm::vec3, 4>> rings;
    for (const SweepFrame& f : frames) {
        // Side is taken from the banked up, so the deck's edges tilt with it.
        const glm::vec3 side = glm::normalize(glm::cross(f.up, f.forward));
        rings.push_back({f.position - side * half, f.position + side * half, f.position + side * half - f.up * thickness,
                         f.position - side * half - f.up * thickness});
    }
    // Each face of the slab is its own strip so its edges stay sharp: top first (the drivable part).
    const auto strip = [&](int a, int b, bool top) {
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (size_t i = 0; i < rings.size(); ++i) {
            const glm::vec3 across = rings[i][b] - rings[i][a];
            // The corners are passed in ring order, which makes this point out of the slab: the
            // top's across is +side and gives up, the +side wall's is -up and gives +side.
            const glm::vec3 normal = glm::normalize(glm::cross(frames[i].forward, across));
            out.vertices.push_back(rings[i][a]);
            out.vertices.push_back(rings[i][b]);
            out.normals.push_back(normal);
            out.normals.push_back(normal);
            out.along.push_back(frames[i].along);
            out.along.push_back(frames[i].along);
        }
        for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
            // Each ring adds two vertices to the strip, so k and k + 1 are this ring's pair and k
            // + 2 and k + 3 the next one's.
            const std::uint32_t k = base + 2 * i;
            for (std::uint32_t v : {k, k + 2, k + 1, k + 1, k + 2, k + 3}) out.indices.push_back(v);
            if (top) out.topTriangles += 2;
        }
    };
    // The top must stay the first strip, because topTriangles counts from the front of the
    // indices.
    strip(0, 1, true);   // top
    strip(1, 2, false);  // the +side wall
    strip(2, 3, false);  // underside
    strip(3, 0, false);  // the −side wall
    // End caps.
    for (size_t end : {size_t{0}, rings.size() - 1}) {
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const glm::vec3 normal = end == 0 ? -frames[end].forward : frames[end].forward;
        for (int c = 0; c < 4; ++c) {
            out.vertices.push_back(rings[end][c]);
            out.normals.push_back(normal);
            out.along.push_back(frames[end].along);
        }
        for (std::uint32_t v : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + v);
    }
    return out;
}

}  // namespace skyway
