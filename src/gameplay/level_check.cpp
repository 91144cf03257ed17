// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/level_check.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/folders.h"
#include "engine/scene/transform.h"
#include "src/gameplay/level_preview.h"
#include "src/gameplay/piece_shapes.h"

namespace skyway {

namespace {

// Starts inside out, so the first point added sets both corners. Until then `low` is above `high`,
// and min and max need no special case for an empty box.
struct Box {
    glm::vec3 low{1e30f}, high{-1e30f};
    void add(glm::vec3 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

// The world box around a piece, including the whole reach of its slide.
Box boundsOf(const PieceData& piece) {
    // Shaped pieces are measured from their swept vertices, everything else from the eight corners
    // of its box. Both are taken after rotation, so the result is aligned to the world's axes and
    // can be larger than the turned piece itself.
    Box box;
    if (isShapedPiece(piece.kind)) {
        const glm::mat4 pose = glm::translate(glm::mat4(1), piece.pose.position) *
                               glm::mat4_cast(engine::quatFromEuler(piece.pose.rotation));
        for (const glm::vec3& v : shapeSurface(piece).vertices) box.add(pose * glm::vec4(v, 1));
        return box;
    }
    const glm::quat rotation = engine::quatFromEuler(piece.pose.rotation);
    const glm::vec3 half = piece.size / 2.0f;
    const bool ramp = piece.kind == "ramp";  // a wedge stands on its origin
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks the sign on one axis: corner 5 (binary 101) is +x, -y, +z.
        // Counting from 0 to 7 therefore visits all eight corners once.
        glm::vec3 c{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
        // The wedge's mesh runs from y = 0 up to `size.y`, not from minus half to plus half.
        // Lifting the corners in the piece's own axes, before the rotation, keeps a tilted ramp's
        // box right too.
        if (ramp) c.y += half.y;
        glm::vec3 p = piece.pose.position + rotation * c;
        box.add(p);
        // Both ends of the slide are enough, because a box that holds them also holds the straight
        // line between them. The offset is added after the rotation, so it must not be turned with
        // the piece.
        if (piece.motion) box.add(p + piece.motion->offset);  // slides in its parent's axes
    }
    if (piece.motion && piece.motion->spin != glm::vec3(0)) {
        // A spinning piece sweeps a circle as wide as its longest side.
        const float r = glm::length(glm::vec2(half.x, half.z));
        // `r` is half the diagonal of the x–z footprint, the farthest a corner gets from the
        // centre. A base 6 by 8 metres has halves 3 and 4, so the box reaches at least 5 metres
        // each way. Height is left as the corners set it.
        box.add(piece.pose.position + glm::vec3(r, 0, r));
        box.add(piece.pose.position - glm::vec3(r, 0, r));
    }
    return box;
}

// The kinds `checkLevel` wants a fall volume beneath. Coins, props, scenery and trigger volumes
// are not among them.
bool isSolidCourse(const std::string& kind) {
    return kind == "road" || kind == "platform" || kind == "ramp" || kind == "wall" || kind == "hurdle" ||
           kind == "bumper" || isShapedPiece(kind);
}

// A drivable surface under `point` within a few metres.
bool standsOnCourse(const LevelData& level, glm::vec3 point) {
    for (const PieceData& piece : level.pieces) {
        if (piece.kind != "road" && piece.kind != "platform" && piece.kind != "ramp" && !isShapedPiece(piece.kind)) continue;
        const Box b = boundsOf(piece);
        // Height is compared with the top of the piece's box, from 3 metres below to 4 above. A
        // flat road 1 metre thick centred at y = 0 has its top at 0.5, so markers from y = -2.5 to
        // 4.5 count as standing on it.
        if (point.x >= b.low.x && point.x <= b.high.x && point.z >= b.low.z && point.z <= b.high.z &&
            point.y >= b.high.y - 3 && point.y <= b.high.y + 4)
            return true;
    }
    return false;
}

// Where along the AI path (metres from its first node) it comes closest to `point`, and how close.
struct OnPath {
    float along = 0;
    // Far larger than any real distance, so the first segment always replaces it. A path with
    // fewer than two nodes has no segments and keeps this value, which every distance limit here
    // then reads as off the path.
    float distance = 1e30f;
};
// Projects `point` onto each segment in turn and keeps the nearest hit. With nodes (0,0,0),
// (0,0,10), (10,0,10) and the point (4,1,10), the first segment gives a distance of about 4.1. The
// second gives t = 0.4 and a distance of 1, so the answer is along = 10 + 4 = 14. On a tie the
// earlier segment stays.
OnPath closestOnPath(const std::vector<AiPathNode>& path, glm::vec3 point) {
    OnPath best;
    float start = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = path[i - 1].position, b = path[i].position, ab = b - a;
        const float length = glm::length(ab);
        // Clamping keeps the closest point on the segment rather than on its endless line. Two
        // nodes in the same place would divide by zero, so such a segment counts as its first
        // node.
        const float t = length < 1e-4f ? 0 : std::clamp(glm::dot(point - a, ab) / (length * length), 0.0f, 1.0f);
        const float d = glm::length(a + ab * t - point);
        if (d < best.distance) best = {start + t * length, d};
        // Added only after the segment has been measured, so `start` is the path length up to the
        // segment's first node.
        start += length;
    }
    return best;
}

int countOf(const LevelData& level, const char* kind) {
    return static_cast<int>(std::count_if(level.pieces.begin(), level.pieces.end(),
                                           [&](const PieceData& p) { return p.kind == kind; }));
}

int movingCount(const LevelData& level) {
    return static_cast<int>(std::count_if(level.pieces.begin(), level.pieces.end(),
                                           [](const PieceData& p) { return p.motion.has_value(); }));
}

std::string at(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

constexpr int kMinimumCheckpoints = 3;
constexpr int kMinimumCoins = 5;
constexpr float kCoinOffLine = 6;        // metres from the AI path
constexpr float kGatePassDistance = 6;   // the path passes a checkpoint or the finish this close
constexpr float kSlowMoToRamp = 15;      // metres between a jump zone and its ramp
// Level indices count from zero, so 2 is the third level of a mode.
constexpr int kObstaclesFromLevel = 2;   // the third level

}  // namespace

namespace {

// Where a ramp throws the car: a mega ramp at its lip, a plain ramp where it stands.
glm::vec3 launchPoint(const PieceData& ramp) {
    if (ramp.kind != "megaRamp") return ramp.pose.position;
    // `rampLip` answers in the piece's own axes, so the lip has to go through the pose before it
    // can be compared with other pieces' positions.
    const glm::mat4 pose = glm::translate(glm::mat4(1), ramp.pose.position) *
                           glm::mat4_cast(engine::quatFromEuler(ramp.pose.rotation));
    return pose * glm::vec4(rampLip(ramp).position, 1);
}

constexpr float kGravity = 9.81f;
// Paces in the level and the vehicle file are in read-out units and are divided by this before any
// physics: 135 units are 50 m/s. Messages multiply by it again, so they show the numbers a level's
// author edits.
constexpr float kSpeedUnit = 2.7f;      // speed read-out units per metre per second
constexpr float kFlightStep = 0.02f;    // seconds between samples of a jump's flight
constexpr float kLongestFlight = 12;    // seconds
constexpr float kLoopRoofMargin = 1.5f; // times g·r of speed² still left at a loop's roof

// Rotation is applied first, then translation. There is no scale, because the vertices passed
// through it already carry the piece's size.
glm::mat4 poseOf(const PieceData& piece) {
    return glm::translate(glm::mat4(1), piece.pose.position) * glm::mat4_cast(engine::quatFromEuler(piece.pose.rotation));
}

// A drivable top triangle in world space, and the piece it belongs to.
struct Top {
    glm::vec3 a, b, c;
    // Index into `level.pieces`, by which `checkStunts` keeps a ramp from counting as its own
    // landing.
    size_t piece;
};

// Gathers the surfaces a jump may land on. Motion is not read here, so a moving road or platform
// counts where its pose puts it.
std::vector<Top> drivableTops(const LevelData& level) {
    std::vector<Top> tops;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const PieceData& piece = level.pieces[i];
        const glm::mat4 pose = poseOf(piece);
        const auto world = [&](glm::vec3 v) { return glm::vec3(pose * glm::vec4(v, 1)); };
        if (piece.kind == "road" || piece.kind == "platform") {
            const glm::vec3 h = piece.size / 2.0f;
            const glm::vec3 p[4] = {world({-h.x, h.y, -h.z}), world({h.x, h.y, -h.z}), world({h.x, h.y, h.z}), world({-h.x, h.y, h.z})};
            // The top face is split along the diagonal from p[0] to p[2]. The two triangles share
            // that edge, so no gap opens between them.
            tops.push_back({p[0], p[1], p[2], i});
            tops.push_back({p[0], p[2], p[3], i});
        } else if (isShapedPiece(piece.kind)) {
            const ShapeSurface surface = shapeSurface(piece);
            // Only the first `topTriangles` triangles of the index list are taken, so this depends
            // on `shapeSurface` listing the drivable ones before the sides and the underside.
            for (size_t t = 0; t < surface.topTriangles; ++t)
                tops.push_back({world(surface.vertices[surface.indices[3 * t]]), world(surface.vertices[surface.indices[3 * t + 1]]),
                                world(surface.vertices[surface.indices[3 * t + 2]]), i});
        }
    }
    return tops;
}

// The height of `top` under `p` when `p` lies over it.
std::optional<float> heightOver(const Top& top, glm::vec3 p) {
    // The triangle is looked at from straight above, so the `y` of these 2D points is the world's
    // z.
    const glm::vec2 a{top.a.x, top.a.z}, b{top.b.x, top.b.z}, c{top.c.x, top.c.z}, q{p.x, p.z};
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A triangle standing upright has no area from above, and dividing by it would give no usable
    // weights.
    if (std::abs(area) < 1e-6f) return std::nullopt;
    // Weights of the corners, each being the part of the area opposite its corner. Dividing by the
    // signed area makes them positive inside for either winding. With a (0,2,0), b (4,2,0), c
    // (0,6,4) and p at x = 1, z = 1, they are 0.5, 0.25 and 0.25, and the height is 1 + 0.5 + 1.5
    // = 3.
    const float u = ((b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y)) / area;
    const float v = ((c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y)) / area;
    const float w = 1 - u - v;
    if (u < 0 || v < 0 || w < 0) return std::nullopt;
    return u * top.a.y + v * top.b.y + w * top.c.y;
}

// The pace (read-out units) the AI path holds where it passes `point`: its node's pace there, or
// the top speed, never above it.
float paceAt(const LevelData& level, glm::vec3 point, float topSpeed) {
    float best = 1e30f, pace = 0;
    for (size_t i = 1; i < level.aiPath.size(); ++i) {
        const glm::vec3 a = level.aiPath[i - 1].position, ab = level.aiPath[i].position - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 < 1e-6f ? 0 : std::clamp(glm::dot(point - a, ab) / l2, 0.0f, 1.0f);
        const float d = glm::length(a + ab * t - point);
        // The pace comes from the node that begins the nearest segment and holds for all of it,
        // with no blending towards the next node. The last node's own speed is therefore never
        // read.
        if (d < best) best = d, pace = level.aiPath[i - 1].speed;
    }
    // A node speed of zero or less sets no pace, and neither does a path without segments. Both
    // fall back to the top speed.
    return pace > 0 ? std::min(pace, topSpeed) : topSpeed;
}

}  // namespace

// The slowest vehicle is the one that matters: `checkStunts` uses its speed as the cap, so jumps
// and loops are judged by the car least able to make them.
std::optional<float> slowestTopSpeed(const std::filesystem::path& assets, std::string& error) {
    const auto file = assets / "vehicles" / "vehicles.json";
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value that is not an
    // object. The search is then skipped and `slowest` keeps its starting value, which the test
    // below turns into the error.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    float slowest = 1e30f;
    if (document.is_object() && document.contains("vehicles") && document["vehicles"].is_array())
        for (const auto& vehicle : document["vehicles"])
            if (vehicle.is_object() && vehicle.contains("maxSpeed") && vehicle["maxSpeed"].is_number())
                slowest = std::min(slowest, vehicle["maxSpeed"].get<float>());
    if (slowest > 1e29f || !(slowest > 0)) {
        error = file.string() + ": no vehicle with a \"maxSpeed\"";
        return std::nullopt;
    }
    return slowest;
}

// Judges the stunts by calculation, without running the game: each mega ramp's flight is sampled
// against the drivable tops, each loop's entry pace is compared with what its roof needs, and the
// time limit is compared with the autopilot's time. `topSpeed` is in read-out units.
std::vector<std::string> checkStunts(const LevelData& level, float topSpeed) {
    std::vector<std::string> problems;
    const std::vector<Top> tops = drivableTops(level);
    // The floor of the search: once a flight is a metre below the lowest drivable point, it can't
    // land any more.
    float lowestTop = 1e30f;
    for (const Top& t : tops) lowestTop = std::min({lowestTop, t.a.y, t.b.y, t.c.y});
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const PieceData& ramp = level.pieces[i];
        if (ramp.kind != "megaRamp") continue;
        // Leaving the lip at the run-up's pace less what the climb took.
        const glm::mat4 pose = poseOf(ramp);
        const RampLip lip = rampLip(ramp);
        const glm::vec3 from = pose * glm::vec4(lip.position, 1);
        // The pace is taken at the ramp's origin, not at its lip, because the climb is subtracted
        // separately in the next step.
        const float run = paceAt(level, pose * glm::vec4(0, 0, 0, 1), topSpeed) / kSpeedUnit;
        // Energy balance: v² = run² - 2·g·rise. At 50 m/s up a 10 metre rise, that is 2500 -
        // 196.2, or about 48 m/s off the lip. A run too slow for the climb would make the root
        // negative, so it is held at zero and the car simply drops from the lip.
        const float speed = std::sqrt(std::max(0.0f, run * run - 2 * kGravity * ramp.shape.rise));
        // The w of 0 turns the direction without moving it. Flattening it before normalizing
        // leaves the compass heading only, since the upward part comes from the lip's angle and
        // would otherwise count twice.
        const glm::vec3 heading = glm::normalize(glm::vec3(pose * glm::vec4(0, 0, 1, 0)) * glm::vec3(1, 0, 1));
        const float angle = glm::radians(lip.angle);
        const glm::vec3 velocity = heading * (speed * std::cos(angle)) + glm::vec3(0, speed * std::sin(angle), 0);
        bool landed = false;
        glm::vec3 last = from;
        for (float t = kFlightStep; t < kLongestFlight && !landed; t += kFlightStep) {
            const glm::vec3 p = from + velocity * t - glm::vec3(0, 0.5f * kGravity * t * t, 0);
            if (p.y < lowestTop - 1) break;
            for (const Top& top : tops) {
                // The flight starts on this ramp's own surface, which could otherwise pass for the
                // landing at once.
                if (top.piece == i) continue;
                const auto h = heightOver(top, p);
                // Coming down through the top between two samples.
                if (h && p.y <= *h && last.y >= *h - 0.5f && p.y < last.y) {
                    landed = true;
                    break;
                }
            }
            last = p;
        }
        if (!landed) {
            char text[160];
            std::snprintf(text, sizeof text, "the landing after the mega ramp at %s is out of reach at %.0f (%.1f m/s off the lip)",
                          at(ramp.pose.position).c_str(), run * kSpeedUnit, speed);
            problems.push_back(text);
        }
    }
    for (const PieceData& loop : level.pieces) {
        if (loop.kind != "loop") continue;
        const float entry = paceAt(level, loop.pose.position, topSpeed) / kSpeedUnit;
        // Climbing to the roof, 2r up, costs 4·g·r of speed², and the margin asks for 1.5·g·r to
        // be left there, above the 1·g·r that just holds a car to the track. A radius of 8 metres
        // gives √(9.81·8·5.5), about 20.8 m/s or 56 on the read-out.
        const float needed = std::sqrt(kGravity * loop.shape.radius * (4 + kLoopRoofMargin));
        if (entry < needed) {
            char text[160];
            std::snprintf(text, sizeof text, "the loop at %s is entered at %.0f, needs %.0f or more",
                          at(loop.pose.position).c_str(), entry * kSpeedUnit, needed * kSpeedUnit);
            problems.push_back(text);
        }
    }
    // Written as a negated comparison so that a NaN fails as well as zero or less. The time limit
    // is compared only when there is a real autopilot time to compare it with.
    if (!(level.autopilotTime > 0)) {
        problems.push_back("has no autopilotTime (the autopilot's time when the level was made)");
    } else if (level.levelTime < kTimeLimitOverAutopilot * level.autopilotTime) {
        char text[160];
        std::snprintf(text, sizeof text, "levelTime %d is below %.1f times the autopilot's %.1f s", level.levelTime,
                      kTimeLimitOverAutopilot, level.autopilotTime);
        problems.push_back(text);
    }
    return problems;
}

// Checks one level by itself and returns a message for each problem found, so an empty list means
// it passed. `index` is its zero-based place in its mode. Rules that need the level before it are
// in `checkLevelOrder`.
std::vector<std::string> checkLevel(const LevelData& level, int index, LevelType mode, float topSpeed) {
    std::vector<std::string> problems = checkStunts(level, topSpeed);
    if (level.levelType != mode)
        problems.push_back(std::string("levelType is ") + levelTypeName(level.levelType) + " in the list of " +
                           levelTypeName(mode));

    // Markers on the course.
    for (auto [name, pose] : {std::pair{"spawnPoint", level.spawnPoint}, std::pair{"startPointPos", level.startPointPos},
                              std::pair{"finishPointPos", level.finishPointPos}})
        if (!standsOnCourse(level, pose.position))
            problems.push_back(std::string("marker ") + name + " at " + at(pose.position) + " stands on no road");

    // The AI path, the checkpoints on it in order, then the finish.
    if (level.aiPath.size() < 2) {
        // Without a single segment there is nothing to measure along, so the checkpoint, finish
        // and coin rules are skipped rather than each reporting the same cause.
        problems.push_back("the AI path needs two or more nodes");
    } else {
        if (glm::length(level.aiPath.front().position - level.spawnPoint.position) > 10)
            problems.push_back("the AI path does not begin at the spawn point");
        if (static_cast<int>(level.checkpoints.size()) < kMinimumCheckpoints)
            problems.push_back("has " + std::to_string(level.checkpoints.size()) + " checkpoints, needs " +
                               std::to_string(kMinimumCheckpoints) + " or more");
        // Below any position on the path, so a first checkpoint right at the first node (along =
        // 0) is still in order.
        float last = -1;
        for (size_t i = 0; i < level.checkpoints.size(); ++i) {
            const glm::vec3 gate = level.checkpoints[i].pose.position;
            // Gate volumes stand on the road, a few metres above the path's nodes.
            const OnPath use = closestOnPath(level.aiPath, gate);
            // The gate's position is the middle of its volume, so half its height is allowed on
            // top of the limit: a gate 6 metres high may be up to 9 metres from the path.
            if (use.distance > kGatePassDistance + level.checkpoints[i].size.y / 2) {
                problems.push_back("checkpoint " + std::to_string(i + 1) + " at " + at(gate) + " is off the AI path");
                // A gate off the path has no meaningful place along it, so it leaves `last` alone
                // and can't put later gates out of order.
                continue;
            }
            if (use.along <= last)
                problems.push_back("checkpoint " + std::to_string(i + 1) + " comes before checkpoint " +
                                   std::to_string(i) + " along the course");
            // Keeps the farthest place reached, so a misplaced gate doesn't lower the bar. With
            // gates at 50, 120 and 80 metres the third is reported, and the finish must still lie
            // beyond 120.
            last = std::max(last, use.along);
        }
        const OnPath finish = closestOnPath(level.aiPath, level.finishPointPos.position);
        if (finish.distance > kGatePassDistance) problems.push_back("the finish is off the AI path");
        else if (finish.along <= last) problems.push_back("the finish comes before the last checkpoint");

        // Coins along the line.
        const int coins = countOf(level, "coin");
        if (coins < kMinimumCoins)
            problems.push_back("has " + std::to_string(coins) + " coins, needs " + std::to_string(kMinimumCoins) + " or more");
        for (const PieceData& piece : level.pieces)
            if (piece.kind == "coin" && closestOnPath(level.aiPath, piece.pose.position).distance > kCoinOffLine) {
                problems.push_back("coin at " + at(piece.pose.position) + " is off the line");
                // One stray coin is enough to report; a whole row off the line would bury the
                // other messages.
                break;
            }
    }

    // Fall volumes under every solid piece.
    std::vector<Box> falls;
    for (const PieceData& piece : level.pieces)
        if (piece.kind == "fall") falls.push_back(boundsOf(piece));
    for (const PieceData& piece : level.pieces) {
        if (!isSolidCourse(piece.kind)) continue;
        const Box b = boundsOf(piece);
        // One volume has to span the piece's whole x–z box and lie entirely below its lowest
        // point. Two volumes that each cover half of it don't count. For pieces measured by their
        // corners, the box includes the slide, so the volume must reach under its far end too.
        const bool under = std::any_of(falls.begin(), falls.end(), [&](const Box& f) {
            return f.low.x <= b.low.x && f.high.x >= b.high.x && f.low.z <= b.low.z && f.high.z >= b.high.z &&
                   f.high.y < b.low.y;
        });
        if (!under) {
            problems.push_back("no fall volume under the " + piece.kind + " at " + at(piece.pose.position));
            break;
        }
    }

    // A slow-motion jump zone at a ramp.
    bool jumpZone = false;
    // Distance runs from the zone's centre to where the car leaves the ramp. For a mega ramp that
    // is the lip, so a zone at the foot of a long one can be too far away.
    for (const PieceData& zone : level.pieces)
        for (const PieceData& ramp : level.pieces)
            if (zone.kind == "slowMo" && (ramp.kind == "ramp" || ramp.kind == "megaRamp") &&
                glm::length(zone.pose.position - launchPoint(ramp)) <= kSlowMoToRamp)
                jumpZone = true;
    if (!jumpZone) problems.push_back("no slow-motion zone at a ramp");

    if (index >= kObstaclesFromLevel) {
        for (const char* kind : {"hurdle", "bumper", "prop"})
            if (countOf(level, kind) == 0) problems.push_back(std::string("has no ") + kind + " (needed from the third level)");
        if (movingCount(level) == 0) problems.push_back("has no moving piece (needed from the third level)");
    }
    return problems;
}

// Compares a level with the one before it in the same mode. Time limit and reward must rise
// strictly, so equal values are reported too.
std::vector<std::string> checkLevelOrder(const LevelData& previous, const LevelData& level, int index) {
    std::vector<std::string> problems;
    if (level.levelTime <= previous.levelTime)
        problems.push_back("levelTime " + std::to_string(level.levelTime) + " is not above the previous level's " +
                           std::to_string(previous.levelTime));
    if (level.levelReward <= previous.levelReward)
        problems.push_back("levelReward " + std::to_string(level.levelReward) + " is not above the previous level's " +
                           std::to_string(previous.levelReward));
    const auto obstacles = [](const LevelData& l) {
        // Motion is counted on top of the kind, so a moving hurdle adds two.
        return countOf(l, "hurdle") + countOf(l, "bumper") + countOf(l, "prop") + movingCount(l);
    };
    // Strictly greater, unlike the test in `checkLevel`: the comparison starts at the fourth
    // level, the first whose predecessor must have obstacles itself. An equal number passes.
    if (index > kObstaclesFromLevel && obstacles(level) < obstacles(previous))
        problems.push_back("has fewer hurdles, bumpers, props and moving pieces than the previous level");
    return problems;
}

namespace {

// One level file after loading: `level` is set on success, otherwise `error` says why not.
struct Loaded {
    std::filesystem::path file;
    std::optional<LevelData> level;
    std::string error;
};

// Only an unreadable level list gives nullopt. A level file that fails stays in its place with its
// error, so the numbering holds and callers can report it and go on.
std::optional<std::vector<std::pair<LevelType, std::vector<Loaded>>>> loadAll(const std::filesystem::path& assets) {
    std::string error;
    auto list = loadLevelList(assets, error);
    if (!list) {
        std::cerr << "error: " << error << "\n";
        return std::nullopt;
    }
    std::vector<std::pair<LevelType, std::vector<Loaded>>> modes;
    // The file lists are paired by pointer, so they are read in place from `list`, which outlives
    // the loop.
    for (auto [type, files] : {std::pair{LevelType::RiveRadu, &list->riveRadu}, std::pair{LevelType::RARizoru, &list->raRizoru}}) {
        std::vector<Loaded> levels;
        for (const auto& file : *files) {
            Loaded l{file, std::nullopt, {}};
            l.level = loadLevelFile(file, l.error);
            levels.push_back(std::move(l));
        }
        modes.emplace_back(type, std::move(levels));
    }
    return modes;
}

// Prints a line per level and a total. Returns 0 when every level passes, 1 when any is broken or
// when the level list or the vehicle speeds can't be read.
int check(const std::filesystem::path& assets) {
    auto modes = loadAll(assets);
    if (!modes) return 1;
    std::string error;
    const auto topSpeed = slowestTopSpeed(assets, error);
    if (!topSpeed) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    int broken = 0, total = 0;
    for (auto& [type, levels] : *modes) {
        for (size_t i = 0; i < levels.size(); ++i) {
            ++total;
            const Loaded& l = levels[i];
            std::vector<std::string> problems;
            if (!l.level) problems.push_back(l.error);
            else {
                problems = checkLevel(*l.level, static_cast<int>(i), type, *topSpeed);
                // When the previous file didn't load there is nothing to compare with, so the
                // order rules are skipped for this level and only its own problems count.
                if (i > 0 && levels[i - 1].level)
                    for (auto& p : checkLevelOrder(*levels[i - 1].level, *l.level, static_cast<int>(i))) problems.push_back(p);
            }
            std::cout << levelTypeName(type) << " " << (i + 1) << " " << l.file.filename().string() << ": ";
            if (problems.empty()) {
                std::cout << "ok\n";
                continue;
            }
            ++broken;
            for (size_t k = 0; k < problems.size(); ++k) std::cout << (k ? "; " : "") << problems[k];
            std::cout << "\n";
        }
    }
    std::cout << total << " levels, " << broken << " broken\n";
    return broken ? 1 : 0;
}

int preview(const std::filesystem::path& assets, const std::filesystem::path& folder) {
    auto modes = loadAll(assets);
    if (!modes) return 1;
    std::error_code ec;
    // A folder that already exists is not an error here, so previews can be written into the same
    // place again.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "error: can't make " << folder.string() << " (" << ec.message() << ")\n";
        return 1;
    }
    int failed = 0;
    for (auto& [type, levels] : *modes)
        for (const Loaded& l : levels) {
            if (!l.level) {
                std::cerr << "error: " << l.error << "\n";
                // A level that can't be loaded or drawn is counted and the rest are still written;
                // the count only decides the exit code.
                ++failed;
                continue;
            }
            const auto out = folder / (l.file.stem().string() + ".png");
            std::string error;
            if (!writeLevelPreview(*l.level, out, error)) {
                std::cerr << "error: " << error << "\n";
                ++failed;
                continue;
            }
            std::cout << out.string() << "\n";
        }
    return failed ? 1 : 0;
}

}  // namespace

// Returns 0 for success or help, 1 when the command ran and found problems, and 2 when it couldn't
// start because of bad arguments or missing content.
int runLevelsCommand(const std::vector<std::string>& args) {
    std::filesystem::path assets;
    constexpr const char* kUsage = "usage: skyway levels check [--assets DIR]\n       skyway levels preview DIR [--assets DIR]\n";
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (args[i] == "--assets") {
            if (i + 1 >= args.size()) {
                std::cerr << "error: --assets needs a folder\n";
                return 2;
            }
            // Takes the folder and steps past it, so it isn't collected as a word. `preview shots
            // --assets data` leaves the words `preview` and `shots`, wherever the option stands.
            assets = args[++i];
        } else {
            // Unknown options land here as well. They make the word count or the command wrong,
            // or, after `preview`, are taken as the output folder.
            words.push_back(args[i]);
        }
    }
    const bool checking = words.size() == 1 && words[0] == "check";
    const bool previewing = words.size() == 2 && words[0] == "preview";
    if (!checking && !previewing) {
        std::cerr << kUsage;
        return 2;
    }
    // Without --assets, the content the game itself would read (installed or in the build tree).
    if (assets.empty()) {
        const auto content = engine::findContentFolder(engine::ContentSearch::forThisProgram({}));
        if (!content.found) {
            std::cerr << "error: " << content.error << "\n";
            return 2;
        }
        assets = content.folder;
    }
    return checking ? check(assets) : preview(assets, words[1]);
}

}  // namespace skyway
