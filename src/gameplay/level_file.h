// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Level content files (assets/levels/*.json): a level's values and its pieces, read into plain data
// and checked before anything is built from them.
//
//   {
//     "name": "Cloud Run", "levelReward": 300, "levelTime": 60, "levelType": "RiveRadu",
//     "theme": "sky",
//     "spawnPoint": {"position": [0, 1, -4], "rotation": [0, 0, 0]},
//     "startPointPos": {"position": [0, 0, 0]}, "finishPointPos": {"position": [0, 0, 180]},
//     "checkpoints": [{"position": [0, 0, 60]}, {"position": [0, 0, 120]}],
//     "pieces": [
//       {"kind": "road", "position": [0, -0.5, 90], "size": [10, 1, 200]},
//       {"kind": "coins", "from": [0, 1, 20], "to": [0, 1, 40], "count": 5},
//       {"kind": "hurdle", "position": [2, 1, 70], "size": [1, 2, 1], "move": {"offset": [-4, 0, 0], "period": 3}}
//     ],
//     "aiPath": [[0, 0.5, -4], [0, 0.5, 60, 80], [0, 0.5, 180]],
//     "autopilotTime": 41.5,
//     "airplanes": [{"speed": 10, "waypoints": [[-60, 40, 0], [60, 40, 0], [0, 45, 150]]}],
//     "explosions": [{"position": [30, 2, 90], "delay": 1, "maximumStress": 0.6, "range": 45}]
//   }
//
// The AI path runs along the racing line from the spawn point to the finish; a node's optional
// fourth number is the speed (speed read-out units) to hold from there on, for jumps that need a
// run-up of just the right pace.
//
// Positions are in metres, rotations Euler angles in degrees, sizes full extents. Each piece kind
// stands for one marker tag and volume (see `pieceKinds`). Shaped pieces carry their own numbers:
//       {"kind": "slope", "position": [0, 0, 40], "size": [12, 1, 60], "rise": 20},
//       {"kind": "megaRamp", "position": [0, 20, 100], "size": [12, 1.5, 1], "rise": 12, "lip": 30},
//       {"kind": "landingRamp", "position": [0, 25, 190], "size": [14, 1.5, 1], "rise": 25, "lip": 30},
//       {"kind": "bankedCurve", "position": [0, 0, 250], "size": [12, 1, 1], "radius": 30, "angle": 90, "bank": 20},
//       {"kind": "loop", "position": [0, 0, 300], "size": [8, 0.8, 1], "radius": 9},
//       {"kind": "boost", "position": [0, 0.2, 320], "size": [6, 1, 4], "push": 8}
// "autopilotTime" is what the autopilot took when the level was made (the time limit's yardstick).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "src/gameplay/level_info.h"

namespace skyway {

enum class PieceVolume { Solid, Trigger, None };

struct PieceKind {
    std::string_view name;
    std::string_view tag;  // a tag of StaticObjects, or "Untagged"
    PieceVolume volume;
    glm::vec3 defaultSize;
};
// Every kind a level file may use.
const std::vector<PieceKind>& pieceKinds();
const PieceKind* findPieceKind(std::string_view name);

struct Pose {
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // Euler degrees
};

// A moving piece goes under the level's "NonStatic" group.
struct PieceMotion {
    glm::vec3 offset{0};  // slides to position + offset and back
    float period = 0;     // seconds for one full back-and-forth; 0 = no sliding
    glm::vec3 spin{0};    // degrees per second about its own axes
};

// The numbers of a shaped piece (see piece_shapes.h) and of a boost pad.
struct PieceShape {
    float rise = 0;    // slope, megaRamp, landingRamp: metres up (down for a landing ramp)
    float lip = 0;     // megaRamp, landingRamp: degrees off level at the high end
    float radius = 0;  // bankedCurve, loop: metres to the middle of the deck
    float angle = 0;   // bankedCurve: degrees turned, right when above 0
    float bank = 0;    // bankedCurve: degrees the deck tilts into the turn at most
    float push = 0;    // boost: metres per second the pad adds along its +z
};

struct PieceData {
    std::string kind;
    Pose pose;
    glm::vec3 size{1};
    PieceShape shape;
    std::optional<glm::vec3> color;
    std::optional<PieceMotion> motion;
};

struct AiPathNode {
    glm::vec3 position{0};
    float speed = 0;  // 0: as fast as the turns allow
};

// Scenery: a plane flying its loop of waypoints.
struct AirplaneData {
    float speed = 10;
    std::vector<glm::vec3> waypoints;
};

// Scenery: a blast that shakes the camera when it goes off.
struct ExplosionData {
    glm::vec3 position{0};
    float delay = 1, maximumStress = 0.6f, range = 45;
};

struct LevelData {
    std::string name;
    int levelReward = 0;
    int levelTime = 60;
    LevelType levelType = LevelType::RiveRadu;
    std::string theme;
    Pose spawnPoint, startPointPos, finishPointPos;
    std::vector<PieceData> checkpoints;  // course order
    std::vector<PieceData> pieces;       // coin rows already expanded into coins
    std::vector<AiPathNode> aiPath;      // the racing line, in course order
    std::vector<AirplaneData> airplanes;
    std::vector<ExplosionData> explosions;
    float autopilotTime = 0;  // seconds the autopilot took when the level was made; 0: not measured
};

// Reads a level; on bad content returns none and puts what is wrong (with its place) in `error`,
// e.g. "rarizoru_01.json: pieces[3].size every extent must be above 0".
std::optional<LevelData> parseLevel(const nlohmann::json& document, std::string& error);
// The same from the file's text; `source` names it in the error.
std::optional<LevelData> parseLevelText(std::string_view text, std::string_view source, std::string& error);
std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string& error);

// The level files of each mode, in level order, from assets/levels/levels.json.
struct LevelList {
    std::vector<std::filesystem::path> riveRadu;
    std::vector<std::filesystem::path> raRizoru;
};
std::optional<LevelList> loadLevelList(const std::filesystem::path& assetsFolder, std::string& error);

}  // namespace skyway
