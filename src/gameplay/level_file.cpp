#include "src/gameplay/level_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "src/core/static_objects.h"

namespace skyway {

namespace {

using nlohmann::json;

// Level files are hand-written content a few kilobytes long; anything far bigger is not one.
constexpr std::uintmax_t kMaximumFileBytes = 4 * 1024 * 1024;
constexpr int kMaximumCoinsInRow = 200;

// Thrown inside the reader with the place and the reason; turned into `error` at the top.
struct BadContent {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw BadContent{where + ": " + what}; }

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

glm::vec3 readVector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) fail(where, "must be an array of three numbers");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) fail(where, "must be an array of three numbers");
        v[i] = value[i].get<float>();
    }
    return v;
}

glm::vec3 optionalVector(const json& object, const char* key, const std::string& where, glm::vec3 fallback) {
    const json* value = member(object, key);
    return value ? readVector(*value, where + "." + key) : fallback;
}

int readInt(const json& object, const char* key, const std::string& where, int minimum, int maximum) {
    const json* value = member(object, key);
    if (!value) fail(where, std::string("\"") + key + "\" is missing");
    if (!value->is_number_integer()) fail(where + "." + key, "must be a whole number");
    const auto n = value->get<long long>();
    if (n < minimum || n > maximum)
        fail(where + "." + key, "must be between " + std::to_string(minimum) + " and " + std::to_string(maximum));
    return static_cast<int>(n);
}

float readFloat(const json& object, const char* key, const std::string& where, float fallback) {
    const json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) fail(where + "." + key, "must be a number");
    return value->get<float>();
}

std::string optionalString(const json& object, const char* key, const std::string& where) {
    const json* value = member(object, key);
    if (!value) return {};
    if (!value->is_string()) fail(where + "." + key, "must be a string");
    return value->get<std::string>();
}

Pose readPose(const json& object, const char* key, const std::string& where, bool required) {
    const json* value = member(object, key);
    if (!value) {
        if (required) fail(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    const std::string here = where + "." + key;
    if (!value->is_object()) fail(here, "must be an object with \"position\" and optionally \"rotation\"");
    const json* position = member(*value, "position");
    if (!position) fail(here, "\"position\" is missing");
    return {readVector(*position, here + ".position"), optionalVector(*value, "rotation", here, glm::vec3(0))};
}

void checkSize(glm::vec3 size, const std::string& where) {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) fail(where + ".size", "every extent must be above 0");
}

PieceMotion readMotion(const json& value, const std::string& where) {
    if (!value.is_object()) fail(where, "must be an object");
    PieceMotion motion;
    motion.offset = optionalVector(value, "offset", where, glm::vec3(0));
    motion.period = readFloat(value, "period", where, 0);
    motion.spin = optionalVector(value, "spin", where, glm::vec3(0));
    if (motion.period < 0) fail(where + ".period", "must not be negative");
    if (motion.offset != glm::vec3(0) && motion.period == 0) fail(where, "an \"offset\" needs a \"period\" above 0");
    return motion;
}

// The numbers of the shaped kinds and boost pads, each kept within what the sweep can build.
void readShape(const json& value, PieceData& piece, const std::string& where) {
    PieceShape& shape = piece.shape;
    const auto number = [&](const char* key, float low, float high) {
        const json* v = member(value, key);
        if (!v) fail(where, std::string("\"") + key + "\" is missing");
        const float n = readFloat(value, key, where, 0);
        if (!(n >= low && n <= high))
            fail(where + "." + key, "must be between " + std::to_string(static_cast<int>(low)) + " and " +
                                        std::to_string(static_cast<int>(high)));
        return n;
    };
    const std::string& kind = piece.kind;
    if (kind == "slope") {
        shape.rise = number("rise", -100, 100);
        if (std::abs(shape.rise) > piece.size.z * 0.4f) fail(where + ".rise", "is too steep for its length");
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

PieceData readPiece(const json& value, const PieceKind& kind, const std::string& where) {
    PieceData piece;
    piece.kind = std::string(kind.name);
    const json* position = member(value, "position");
    if (!position) fail(where, "\"position\" is missing");
    piece.pose.position = readVector(*position, where + ".position");
    piece.pose.rotation = optionalVector(value, "rotation", where, glm::vec3(0));
    piece.size = optionalVector(value, "size", where, kind.defaultSize);
    checkSize(piece.size, where);
    if (const json* color = member(value, "color")) {
        const glm::vec3 c = readVector(*color, where + ".color");
        if (glm::any(glm::lessThan(c, glm::vec3(0))) || glm::any(glm::greaterThan(c, glm::vec3(1))))
            fail(where + ".color", "each channel must be between 0 and 1");
        piece.color = c;
    }
    if (const json* move = member(value, "move")) piece.motion = readMotion(*move, where + ".move");
    readShape(value, piece, where);
    return piece;
}

// "coins": a straight row of `count` coins from `from` to `to`, both ends included.
void readCoinRow(const json& value, const std::string& where, std::vector<PieceData>& out) {
    const json* from = member(value, "from");
    const json* to = member(value, "to");
    if (!from || !to) fail(where, "a coin row needs \"from\" and \"to\"");
    const glm::vec3 a = readVector(*from, where + ".from"), b = readVector(*to, where + ".to");
    const int count = readInt(value, "count", where, 1, kMaximumCoinsInRow);
    const PieceKind& coin = *findPieceKind("coin");
    for (int i = 0; i < count; ++i) {
        PieceData piece;
        piece.kind = std::string(coin.name);
        piece.size = coin.defaultSize;
        piece.pose.position = count == 1 ? a : a + (b - a) * (static_cast<float>(i) / (count - 1));
        out.push_back(piece);
    }
}

LevelType readLevelType(const json& object, const std::string& where) {
    const json* value = member(object, "levelType");
    if (!value) fail(where, "\"levelType\" is missing");
    if (*value == "RiveRadu") return LevelType::RiveRadu;
    if (*value == "RARizoru") return LevelType::RARizoru;
    fail(where + ".levelType", "must be \"RiveRadu\" or \"RARizoru\"");
}

std::vector<AiPathNode> readAiPath(const json& list, const std::string& where) {
    if (!list.is_array()) fail(where, "must be an array of nodes");
    std::vector<AiPathNode> nodes;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& value = list[i];
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!value.is_array() || (value.size() != 3 && value.size() != 4))
            fail(here, "must be [x, y, z] or [x, y, z, speed]");
        for (const json& n : value)
            if (!n.is_number()) fail(here, "must be [x, y, z] or [x, y, z, speed]");
        AiPathNode node;
        node.position = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        if (value.size() == 4) node.speed = value[3].get<float>();
        if (node.speed < 0) fail(here, "the speed must not be negative");
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<AirplaneData> readAirplanes(const json& list, const std::string& where) {
    if (!list.is_array()) fail(where, "must be an array");
    std::vector<AirplaneData> planes;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) fail(here, "must be an object");
        AirplaneData plane;
        plane.speed = readFloat(list[i], "speed", here, 10);
        if (!(plane.speed > 0)) fail(here + ".speed", "must be above 0");
        const json* points = member(list[i], "waypoints");
        if (!points || !points->is_array() || points->size() < 2) fail(here, "needs two or more \"waypoints\"");
        for (size_t k = 0; k < points->size(); ++k)
            plane.waypoints.push_back(readVector((*points)[k], here + ".waypoints[" + std::to_string(k) + "]"));
        planes.push_back(plane);
    }
    return planes;
}

std::vector<ExplosionData> readExplosions(const json& list, const std::string& where) {
    if (!list.is_array()) fail(where, "must be an array");
    std::vector<ExplosionData> blasts;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) fail(here, "must be an object");
        const json* position = member(list[i], "position");
        if (!position) fail(here, "\"position\" is missing");
        ExplosionData blast;
        blast.position = readVector(*position, here + ".position");
        blast.delay = readFloat(list[i], "delay", here, 1);
        blast.maximumStress = readFloat(list[i], "maximumStress", here, 0.6f);
        blast.range = readFloat(list[i], "range", here, 45);
        if (blast.delay < 0) fail(here + ".delay", "must not be negative");
        if (!(blast.range > 0)) fail(here + ".range", "must be above 0");
        blasts.push_back(blast);
    }
    return blasts;
}

LevelData readLevel(const json& document) {
    const std::string where = "level";
    if (!document.is_object()) fail(where, "must be a JSON object");
    LevelData level;
    level.name = optionalString(document, "name", where);
    level.theme = optionalString(document, "theme", where);
    level.levelReward = readInt(document, "levelReward", where, 0, 1000000);
    level.levelTime = readInt(document, "levelTime", where, 1, 3600);
    level.levelType = readLevelType(document, where);
    level.spawnPoint = readPose(document, "spawnPoint", where, true);
    level.startPointPos = readPose(document, "startPointPos", where, true);
    level.finishPointPos = readPose(document, "finishPointPos", where, true);

    const PieceKind& checkpoint = *findPieceKind("checkpoint");
    if (const json* list = member(document, "checkpoints")) {
        if (!list->is_array()) fail(where + ".checkpoints", "must be an array");
        for (size_t i = 0; i < list->size(); ++i)
            level.checkpoints.push_back(readPiece((*list)[i], checkpoint, where + ".checkpoints[" + std::to_string(i) + "]"));
    }

    const json* pieces = member(document, "pieces");
    if (!pieces || !pieces->is_array()) fail(where, "\"pieces\" must be an array");
    for (size_t i = 0; i < pieces->size(); ++i) {
        const json& value = (*pieces)[i];
        const std::string here = where + ".pieces[" + std::to_string(i) + "]";
        if (!value.is_object()) fail(here, "must be an object");
        const std::string kindName = optionalString(value, "kind", here);
        if (kindName == "coins") {
            readCoinRow(value, here, level.pieces);
            continue;
        }
        const PieceKind* kind = findPieceKind(kindName);
        if (!kind || kind->name == "checkpoint") fail(here + ".kind", "unknown piece kind \"" + kindName + "\"");
        level.pieces.push_back(readPiece(value, *kind, here));
    }
    if (const json* path = member(document, "aiPath")) level.aiPath = readAiPath(*path, where + ".aiPath");
    if (const json* planes = member(document, "airplanes")) level.airplanes = readAirplanes(*planes, where + ".airplanes");
    if (const json* blasts = member(document, "explosions")) level.explosions = readExplosions(*blasts, where + ".explosions");
    level.autopilotTime = readFloat(document, "autopilotTime", where, 0);
    if (level.autopilotTime < 0) fail(where + ".autopilotTime", "must not be negative");
    return level;
}

std::optional<json> readJsonFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": can't be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (bytes > kMaximumFileBytes) {
        error = file.string() + ": too big for a level file (" + std::to_string(bytes) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = file.string() + ": can't be read";
        return std::nullopt;
    }
    json document = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return document;
}

}  // namespace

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

const PieceKind* findPieceKind(std::string_view name) {
    for (const auto& kind : pieceKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

std::optional<LevelData> parseLevel(const nlohmann::json& document, std::string& error) {
    try {
        return readLevel(document);
    } catch (const BadContent& bad) {
        error = bad.message;
    } catch (const json::exception& e) {
        error = std::string("level: ") + e.what();
    }
    return std::nullopt;
}

std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string& error) {
    auto document = readJsonFile(file, error);
    if (!document) return std::nullopt;
    auto level = parseLevel(*document, error);
    if (!level) error = file.filename().string() + ": " + error;
    return level;
}

std::optional<LevelList> loadLevelList(const std::filesystem::path& assetsFolder, std::string& error) {
    const auto file = assetsFolder / "levels" / "levels.json";
    auto document = readJsonFile(file, error);
    if (!document) return std::nullopt;
    LevelList list;
    for (auto [key, out] : {std::pair{"RiveRadu", &list.riveRadu}, std::pair{"RARizoru", &list.raRizoru}}) {
        const json* names = document->is_object() ? member(*document, key) : nullptr;
        if (!names || !names->is_array() || names->empty()) {
            error = file.string() + ": \"" + key + "\" must be a non-empty array of level file names";
            return std::nullopt;
        }
        for (const json& name : *names) {
            // Plain file names only: the list never points outside the levels folder.
            if (!name.is_string() || name.get<std::string>().empty() ||
                std::filesystem::path(name.get<std::string>()).filename() != name.get<std::string>()) {
                error = file.string() + ": \"" + key + "\" holds an entry that is not a plain file name";
                return std::nullopt;
            }
            out->push_back(assetsFolder / "levels" / name.get<std::string>());
        }
    }
    return list;
}

}  // namespace skyway
