// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/level_file.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.h"
#include "src/core/static_objects.h"

namespace skyway {

namespace {

using nlohmann::json;
using engine::JsonReader;
using engine::JsonValue;

// Level files are hand-written content a few kilobytes long; anything far bigger is not one.
constexpr size_t kMaximumFileBytes = 4 * 1024 * 1024;
// Bounds one row. readLevel tests kMaximumPieces only after a whole row has been added, so the
// list can run past 20000 by at most one row, to 20200, before reading stops.
constexpr int kMaximumCoinsInRow = 200;
// Far beyond any course, and small enough that sums of positions stay finite floats.
constexpr float kFar = 1e6f;
// Pieces (coin rows expanded), nodes and waypoints a level may hold: bounds the memory a file asks for.
constexpr size_t kMaximumPieces = 20000;

// The zero fallback suits fields that may be left out, such as "rotation" and "offset". A caller
// that can't do without the value adds required() first, as the positions do.
glm::vec3 vector(const JsonValue& value, glm::vec3 fallback = glm::vec3(0)) { return value.asVec3(fallback, -kFar, kFar); }

// A value that isn't there gives the default pose with no complaint from here. readLevel marks all
// three poses as required before passing them in.
Pose readPose(const JsonValue& value) {
    if (!value.there()) return {};
    if (!value.isObject()) {
        value.fail("must be an object with \"position\" and optionally \"rotation\"");
        return {};
    }
    return {vector(value["position"].required()), vector(value["rotation"])};
}

PieceMotion readMotion(const JsonValue& value) {
    PieceMotion motion;
    if (!value.isObject()) {
        value.fail("must be an object");
        return motion;
    }
    motion.offset = vector(value["offset"]);
    motion.period = value["period"].asFloat(0, 0, 3600);
    motion.spin = vector(value["spin"]);
    // A period of 0 means no sliding, so a piece with an offset would never move along it. An
    // offset of [-4, 0, 0] with period 3 passes and with period 0 fails, while "spin" needs no
    // period.
    if (motion.offset != glm::vec3(0) && motion.period == 0) value.fail("an \"offset\" needs a \"period\" above 0");
    return motion;
}

// The numbers of the shaped kinds and boost pads, each kept within what the sweep can build.
void readShape(const JsonValue& value, PieceData& piece) {
    // Relies on piece.kind and piece.size being filled in already, so readPiece calls it last.
    // Kinds without a branch here keep every shape number at 0.
    PieceShape& shape = piece.shape;
    // Each number a branch asks for is required, because the 0 fallback is no usable shape and for
    // some of them lies outside the range given.
    const auto number = [&](const char* key, float low, float high) {
        return value[key].required().asFloat(0, low, high);
    };
    const std::string& kind = piece.kind;
    if (kind == "slope") {
        shape.rise = number("rise", -100, 100);
        // The rise may be at most 0.4 of the length, uphill or downhill alike. A slope 60 long may
        // rise up to 24, so 20 passes and 25 fails; at the default length of 40 the limit is 16.
        if (std::abs(shape.rise) > piece.size.z * 0.4f) value["rise"].fail("is too steep for the slope's length");
    } else if (kind == "megaRamp" || kind == "landingRamp") {
        shape.rise = number("rise", 1, 100);
        shape.lip = number("lip", 5, 60);
    } else if (kind == "bankedCurve") {
        shape.radius = number("radius", 5, 500);
        shape.angle = number("angle", -180, 180);
        shape.bank = number("bank", 0, 45);
    } else if (kind == "loop") {
        shape.radius = number("radius", 4, 40);
    } else if (kind == "boost") {
        shape.push = number("push", 0, 40);
    }
}

// The kind comes from the caller rather than from the JSON, which is why entries under
// "checkpoints" need no "kind" field. It also supplies the size when the file gives none.
PieceData readPiece(const JsonValue& value, const PieceKind& kind) {
    PieceData piece;
    piece.kind = std::string(kind.name);
    piece.pose = {vector(value["position"].required()), vector(value["rotation"])};
    const JsonValue size = value["size"];
    piece.size = size.asVec3(kind.defaultSize, -kFar, kFar);
    if (piece.size.x <= 0 || piece.size.y <= 0 || piece.size.z <= 0) {
        size.fail("every extent must be above 0");
        // The failure already condemns the level. Putting the default back keeps the extents
        // positive for the rest of the reading, including the slope test in readShape, which
        // multiplies size.z.
        piece.size = kind.defaultSize;
    }
    // The colour stays unset when the file gives none, so users of the piece can tell "no colour
    // chosen" from an explicit white.
    if (const JsonValue color = value["color"]; color.present()) piece.color = color.asVec3(glm::vec3(1), 0, 1);
    if (const JsonValue move = value["move"]; move.present()) piece.motion = readMotion(move);
    readShape(value, piece);
    return piece;
}

// "coins": a straight row of `count` coins from `from` to `to`, both ends included.
void readCoinRow(const JsonValue& value, std::vector<PieceData>& out) {
    // Both ends are checked before anything is read, because vector would otherwise fall back to
    // the origin and the row could start or stop there.
    if (!value["from"].present() || !value["to"].present()) {
        value.fail("a coin row needs \"from\" and \"to\"");
        return;
    }
    const glm::vec3 a = vector(value["from"]), b = vector(value["to"]);
    const int count = value["count"].required().asInt(0, 1, kMaximumCoinsInRow);
    // Dereferenced without a null test, so the table in pieceKinds must keep its "coin" entry.
    const PieceKind& coin = *findPieceKind("coin");
    for (int i = 0; i < count; ++i) {
        PieceData piece;
        piece.kind = std::string(coin.name);
        // Coins from a row always have the default size and no colour or motion. A coin that needs
        // any of these has to be listed on its own with kind "coin".
        piece.size = coin.defaultSize;
        // Dividing by count - 1 puts the last coin exactly at the far end: from z 20 to z 40 with
        // 5 coins gives 20, 25, 30, 35 and 40. A single coin sits at "from", which also avoids
        // dividing 0 by 0.
        piece.pose.position = count == 1 ? a : a + (b - a) * (static_cast<float>(i) / (count - 1));
        out.push_back(piece);
    }
}

std::vector<AiPathNode> readAiPath(const JsonValue& list) {
    std::vector<AiPathNode> nodes;
    if (!list.isArray()) {
        list.fail("must be an array of nodes");
        return nodes;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonValue value = list[i];
        const size_t n = value.size();
        // A malformed node is left out and reading goes on. The shortened path never reaches a
        // caller, since parseWith drops the level after a failure.
        if (!value.isArray() || (n != 3 && n != 4)) {
            value.fail("must be [x, y, z] or [x, y, z, speed]");
            continue;
        }
        AiPathNode node;
        for (int k = 0; k < 3; ++k) node.position[k] = value[static_cast<size_t>(k)].asFloat(0, -kFar, kFar);
        // A node of three numbers keeps speed 0, which stands for as fast as the turns allow.
        if (n == 4) node.speed = value[3].asFloat(0, 0, kFar);
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<AirplaneData> readAirplanes(const JsonValue& list) {
    std::vector<AirplaneData> planes;
    if (!list.isArray()) {
        list.fail("must be an array");
        return planes;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonValue value = list[i];
        if (!value.isObject()) {
            value.fail("must be an object");
            continue;
        }
        AirplaneData plane;
        const JsonValue speed = value["speed"];
        plane.speed = speed.asFloat(10, 0, kFar);
        // The range above begins at 0, so 0 itself has to be refused separately. Written as "not
        // greater", the test would refuse a NaN too.
        if (!(plane.speed > 0)) speed.fail("must be above 0");
        const JsonValue points = value["waypoints"];
        // A route needs two points to lead anywhere. The message is attached to the airplane
        // entry, not to its "waypoints" field.
        if (!points.isArray() || points.size() < 2) {
            value.fail("needs two or more \"waypoints\"");
            continue;
        }
        for (size_t k = 0; k < points.size(); ++k) plane.waypoints.push_back(vector(points[k]));
        planes.push_back(plane);
    }
    return planes;
}

std::vector<ExplosionData> readExplosions(const JsonValue& list) {
    std::vector<ExplosionData> blasts;
    if (!list.isArray()) {
        list.fail("must be an array");
        return blasts;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonValue value = list[i];
        if (!value.isObject()) {
            value.fail("must be an object");
            continue;
        }
        ExplosionData blast;
        blast.position = vector(value["position"].required());
        blast.delay = value["delay"].asFloat(1, 0, 3600);
        blast.maximumStress = value["maximumStress"].asFloat(0.6f, 0, 1);
        const JsonValue range = value["range"];
        blast.range = range.asFloat(45, 0, kFar);
        if (!(blast.range > 0)) range.fail("must be above 0");
        blasts.push_back(blast);
    }
    return blasts;
}

// Returns nothing on failure: problems are recorded through the JSON values, and `level` may be
// left half filled. Only parseWith decides whether the result is used.
void readLevel(const JsonValue& root, LevelData& level) {
    if (!root.isObject()) {
        root.fail("must be a JSON object");
        return;
    }
    level.name = root["name"].asString({}, 200);
    level.theme = root["theme"].asString({}, 200);
    level.levelReward = root["levelReward"].required().asInt(0, 0, 1000000);
    level.levelTime = root["levelTime"].required().asInt(60, 1, 3600);
    // The number compared is the position in the list of choices, so "RARizoru" must stay second.
    // Swapping the two names would swap the modes without any error.
    level.levelType = root["levelType"].required().asChoice({"RiveRadu", "RARizoru"}, 0) == 1 ? LevelType::RARizoru
                                                                                              : LevelType::RiveRadu;
    level.spawnPoint = readPose(root["spawnPoint"].required());
    level.startPointPos = readPose(root["startPointPos"].required());
    level.finishPointPos = readPose(root["finishPointPos"].required());

    const PieceKind& checkpoint = *findPieceKind("checkpoint");
    if (const JsonValue list = root["checkpoints"]; list.present()) {
        if (!list.isArray()) list.fail("must be an array");
        // The isArray test in the loop condition keeps a value of the wrong type, already reported
        // above, from being walked as if it were a list.
        for (size_t i = 0; i < list.size() && list.isArray(); ++i) {
            if (!list[i].isObject()) list[i].fail("must be an object");
            else level.checkpoints.push_back(readPiece(list[i], checkpoint));
        }
    }

    const JsonValue pieces = root["pieces"].required();
    if (pieces.there() && !pieces.isArray()) pieces.fail("must be an array");
    for (size_t i = 0; i < pieces.size() && pieces.isArray(); ++i) {
        const JsonValue value = pieces[i];
        if (!value.isObject()) {
            value.fail("must be an object");
            continue;
        }
        const JsonValue kindField = value["kind"];
        const std::string kindName = kindField.asString({}, 200);
        // Tested before the table lookup because "coins" is not a kind of its own: it expands into
        // many pieces of kind "coin".
        if (kindName == "coins") {
            readCoinRow(value, level.pieces);
        } else if (const PieceKind* kind = findPieceKind(kindName); kind && kind->name != "checkpoint") {
            // Checkpoints are refused among the pieces, though the table knows them, because their
            // order matters and they have their own list. Such an entry ends up at the
            // unknown-kind message.
            level.pieces.push_back(readPiece(value, *kind));
        } else if (kindField.isString() || !kindField.present()) {
            kindField.fail("unknown piece kind \"" + kindName + "\"");
        }
        // Tested after every entry, so a file full of coin rows stops growing here instead of
        // being expanded to the end first.
        if (level.pieces.size() > kMaximumPieces) {
            pieces.fail("holds more than " + std::to_string(kMaximumPieces) + " pieces");
            return;
        }
    }
    if (const JsonValue path = root["aiPath"]; path.present()) level.aiPath = readAiPath(path);
    if (const JsonValue planes = root["airplanes"]; planes.present()) level.airplanes = readAirplanes(planes);
    if (const JsonValue blasts = root["explosions"]; blasts.present()) level.explosions = readExplosions(blasts);
    level.autopilotTime = root["autopilotTime"].asFloat(0, 0, 36000);
}

// `reader` must be the one that parsed the document, since it gathers the failures made while
// reading. The outcome is all or nothing: one failure anywhere discards the whole level, and only
// the first is reported.
std::optional<LevelData> parseWith(const JsonReader& reader, const json& document, std::string& error) {
    LevelData level;
    readLevel(reader.root(document), level);
    if (!reader.ok()) {
        error = reader.firstError();
        return std::nullopt;
    }
    return level;
}

}  // namespace

// Built once on first use and never changed, so pointers from findPieceKind stay valid for as long
// as the program runs. The sizes are the defaults for pieces that give none.
const std::vector<PieceKind>& pieceKinds() {
    static const std::vector<PieceKind> kinds = {
        {"road", "Untagged", PieceVolume::Solid, {10, 1, 20}},
        {"platform", "Untagged", PieceVolume::Solid, {12, 1, 12}},
        {"ramp", "Untagged", PieceVolume::Solid, {8, 3, 12}},
        {"wall", "Untagged", PieceVolume::Solid, {0.5f, 1.2f, 20}},
        {"scenery", "Untagged", PieceVolume::None, {4, 4, 4}},
        {"coin", StaticObjects::CoinTag, PieceVolume::Trigger, {1.6f, 1.6f, 1.6f}},
        {"checkpoint", StaticObjects::CheckPointTag, PieceVolume::Trigger, {12, 6, 1}},
        {"slowMo", StaticObjects::SlowMoTag, PieceVolume::Trigger, {10, 6, 2}},
        {"fall", StaticObjects::FallTriggerTag, PieceVolume::Trigger, {200, 2, 200}},
        {"hurdle", StaticObjects::HurdleTag, PieceVolume::Solid, {1.5f, 1.5f, 1.5f}},
        {"bumper", StaticObjects::PinBallTag, PieceVolume::Solid, {1.6f, 1.6f, 1.6f}},
        {"prop", StaticObjects::PropTag, PieceVolume::Trigger, {0.8f, 1.2f, 0.8f}},
        {"cameraUpStart", StaticObjects::StartFixCameraUpTag, PieceVolume::Trigger, {10, 6, 1}},
        {"cameraUpEnd", StaticObjects::EndFixCameraUpTag, PieceVolume::Trigger, {10, 6, 1}},
        {"slope", "Untagged", PieceVolume::Solid, {12, 1, 40}},
        {"megaRamp", "Untagged", PieceVolume::Solid, {12, 1.5f, 1}},
        {"landingRamp", "Untagged", PieceVolume::Solid, {14, 1.5f, 1}},
        {"bankedCurve", "Untagged", PieceVolume::Solid, {12, 1, 1}},
        {"loop", "Untagged", PieceVolume::Solid, {8, 0.8f, 1}},
        {"boost", "Untagged", PieceVolume::Trigger, {6, 1, 4}},
    };
    return kinds;
}

// The match is exact, including upper and lower case. Returns null for an unknown name, which
// readLevel turns into an error message.
const PieceKind* findPieceKind(std::string_view name) {
    for (const auto& kind : pieceKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

std::optional<LevelData> parseLevel(const nlohmann::json& document, std::string& error) {
    const JsonReader reader("level", JsonReader::Policy::Refuse);
    return parseWith(reader, document, error);
}

std::optional<LevelData> parseLevelText(std::string_view text, std::string_view source, std::string& error) {
    const JsonReader reader(std::string(source), JsonReader::Policy::Refuse);
    const auto document = reader.parse(text);
    if (!document) {
        error = reader.firstError();
        return std::nullopt;
    }
    return parseWith(reader, *document, error);
}

// Errors name the file without its folders, as in "rarizoru_01.json: ...".
std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string& error) {
    const JsonReader reader(file.filename().string(), JsonReader::Policy::Refuse);
    const auto document = reader.parseFile(file, kMaximumFileBytes);
    if (!document) {
        error = reader.firstError();
        return std::nullopt;
    }
    return parseWith(reader, *document, error);
}

// Only builds the paths, in the order listed. The level files themselves are not opened, so a
// missing one shows up later, in loadLevelFile.
std::optional<LevelList> loadLevelList(const std::filesystem::path& assetsFolder, std::string& error) {
    const auto file = assetsFolder / "levels" / "levels.json";
    const JsonReader reader("levels/levels.json", JsonReader::Policy::Refuse);
    const auto document = reader.parseFile(file, kMaximumFileBytes);
    if (!document) {
        error = reader.firstError();
        return std::nullopt;
    }
    const JsonValue root = reader.root(*document);
    LevelList list;
    // Each key is paired with a pointer to its list, so the copied pair still fills `list` itself.
    for (auto [key, out] : {std::pair{"RiveRadu", &list.riveRadu}, std::pair{"RARizoru", &list.raRizoru}}) {
        const JsonValue names = root[key];
        if (!names.isArray() || names.size() == 0) {
            names.fail("must be a non-empty array of level file names");
            // Leaves the loop over the modes, whereas the break for a bad name below ends only
            // that mode's list. Either way the ok() test after the loops refuses the result.
            break;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string name = names[i].asString({}, 255);
            // Plain file names only: the list never points outside the levels folder.
            if (name.empty() || name == "." || name == ".." || std::filesystem::path(name).filename() != name) {
                // "sub/one.json" is refused because its last part, "one.json", differs from the
                // whole. "." and ".." need their own tests, since each equals its own last part.
                names[i].fail("is not a plain file name");
                break;
            }
            out->push_back(assetsFolder / "levels" / name);
        }
    }
    if (!reader.ok()) {
        error = reader.firstError();
        return std::nullopt;
    }
    return list;
}

}  // namespace skyway
