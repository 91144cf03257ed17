// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The shaped pieces of a level (slopes, mega ramps, landing ramps, banked curves, loops): a deck of
// the piece's width and thickness swept along a centreline worked out from the piece's numbers.
// The collider, the look and the level checker all read the same sweep, so what the wheels touch
// is what the player sees and what the checker measures.
//
// A shaped piece's position is the middle of its deck where the car drives on; it runs along its
// local +z and `exit` says where the next piece joins on (the same in tools/levelgen/).
//   slope        climbs `rise` metres (or drops, below 0) over its length `size.z`, level at both ends
//   megaRamp     a curved launch ramp: flat at the foot, steepening to `lip` degrees `rise` metres up
//   landingRamp  the other way round: `lip` degrees down from its top, `rise` metres down to level
//   bankedCurve  turns `angle` degrees (right when above 0) on a `radius`, tilted up to `bank` degrees
//                into the turn and back to level at its ends
//   loop         a full vertical loop of `radius`, its exit one deck width and a metre to the right
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "src/gameplay/level_file.h"

namespace skyway {

bool isShapedPiece(std::string_view kind);

// One step along a sweep, in the piece's own axes: the deck's top middle and its axes.
struct SweepFrame {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    float along = 0;  // metres from the entry
};
std::vector<SweepFrame> sweepFrames(const PieceData& piece);

// Where the next piece joins on, in the piece's own axes: the end of the deck and the heading
// change (degrees about +y, right when above 0).
struct PieceExit {
    glm::vec3 position{0};
    float turn = 0;
};
PieceExit pieceExit(const PieceData& piece);

// The closed slab of the sweep in the piece's own axes; `topTriangles` counts the triangles at the
// front of `indices` that are the drivable top.
struct ShapeSurface {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<float> along;  // metres from the entry, for texture rows
    std::vector<std::uint32_t> indices;
    size_t topTriangles = 0;
};
ShapeSurface shapeSurface(const PieceData& piece);

// Launch and landing numbers of a mega ramp, in the piece's own axes.
struct RampLip {
    glm::vec3 position{0};
    float angle = 0;  // degrees above level
};
RampLip rampLip(const PieceData& piece);

}  // namespace skyway
