#include "src/vehicles/vehicle_templates.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {

constexpr std::size_t kMaxFileBytes = 1024 * 1024;
constexpr const char* kStyles[] = {"sports", "muscle", "pickup", "buggy", "monster",
                                   "rally",  "van",    "formula", "hatch", "suv"};
constexpr const char* kRimStyles[] = {"spoked", "star", "mesh", "dish", "split", "turbine", "classic", "offroad"};

// Reading one entry: every problem is kept as the first error, with the entry's name.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string entry) : object_(object), entry_(std::move(entry)) {}

    float number(const char* key, float fallback, float lowest, float highest) {
        if (!object_.contains(key)) return fallback;
        const auto& v = object_[key];
        if (!v.is_number()) return fail(std::string(key) + " is not a number"), fallback;
        const float f = v.get<float>();
        if (!std::isfinite(f) || f < lowest || f > highest)
            return fail(std::string(key) + " is outside " + range(lowest, highest)), fallback;
        return f;
    }
    int integer(const char* key, int fallback, int lowest, int highest) {
        if (!object_.contains(key)) return fallback;
        const auto& v = object_[key];
        if (!v.is_number_integer()) return fail(std::string(key) + " is not a whole number"), fallback;
        const auto n = v.get<long long>();
        if (n < lowest || n > highest) return fail(std::string(key) + " is outside " + range(lowest, highest)), fallback;
        return static_cast<int>(n);
    }
    bool flag(const char* key, bool fallback) {
        if (!object_.contains(key)) return fallback;
        if (!object_[key].is_boolean()) return fail(std::string(key) + " is not true or false"), fallback;
        return object_[key].get<bool>();
    }
    std::string text(const char* key) {
        if (!object_.contains(key) || !object_[key].is_string() || object_[key].get<std::string>().empty())
            return fail(std::string("needs a text \"") + key + "\""), std::string();
        return object_[key].get<std::string>();
    }
    template <size_t N>
    std::string oneOf(const char* key, const char* const (&choices)[N]) {
        std::string value = text(key);
        for (const char* c : choices)
            if (value == c) return value;
        if (!value.empty()) fail(std::string(key) + " \"" + value + "\" is not a known one");
        return value;
    }
    glm::vec3 color(const char* key) {
        const auto& v = object_.contains(key) ? object_[key] : nlohmann::json();
        if (!v.is_array() || v.size() != 3) return fail(std::string(key) + " needs three numbers 0..1"), glm::vec3(1);
        glm::vec3 c;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number() || v[i].get<float>() < 0 || v[i].get<float>() > 1)
                return fail(std::string(key) + " needs three numbers 0..1"), glm::vec3(1);
            c[i] = v[i].get<float>();
        }
        return c;
    }
    const std::string& error() const { return error_; }
    void fail(const std::string& what) {
        if (error_.empty()) error_ = entry_ + ": " + what;
    }

private:
    template <class T>
    static std::string range(T lowest, T highest) {
        std::ostringstream s;
        s << lowest << ".." << highest;
        return s.str();
    }
    const nlohmann::json& object_;
    std::string entry_;
    std::string error_;
};

bool readVehicle(const nlohmann::json& e, const std::string& entry, VehicleDescription& v, std::string& error) {
    if (!e.is_object()) return error = entry + " is not an object", false;
    Reader r(e, entry);
    v.name = r.text("name");
    v.fileName = r.text("fileName");
    v.style = r.oneOf("style", kStyles);
    v.color = r.color("color");
    v.length = r.number("length", v.length, 2, 8);
    v.width = r.number("width", v.width, 1, 3.5f);
    v.height = r.number("height", v.height, 0.3f, 3);
    v.mass = r.number("mass", v.mass, 200, 6000);
    v.wheelRadius = r.number("wheelRadius", v.wheelRadius, 0.2f, 1.2f);
    v.wheelbase = r.number("wheelbase", v.wheelbase, 1.2f, 6);
    v.track = r.number("track", v.track, 0.8f, 3.5f);
    v.suspensionRest = r.number("suspensionRest", v.suspensionRest, 0.1f, 1.2f);
    v.suspensionStiffness = r.number("suspensionStiffness", v.suspensionStiffness, 5, 200);
    v.suspensionDamping = r.number("suspensionDamping", v.suspensionDamping, 0.5f, 20);
    v.grip = r.number("grip", v.grip, 0.5f, 6);
    v.defaultRim = r.integer("defaultRim", 0, 0, 1000);
    BikeSetting& d = v.drive;
    d.bikePower = r.number("bikePower", d.bikePower, 1, 1000);
    d.brakePower = r.number("brakePower", d.brakePower, 100, 100000);
    d.maxSpeed = r.number("maxSpeed", d.maxSpeed, 20, 600);
    d.gears = r.integer("gears", d.gears, 1, 8);
    d.automaticGear = r.flag("automaticGear", d.automaticGear);
    d.nitroBoost = r.number("nitroBoost", d.nitroBoost, 1, 5);
    d.steerAngle = r.number("steerAngle", d.steerAngle, 5, 50);
    d.highSpeedSteerAngle = r.number("highSpeedSteerAngle", d.highSpeedSteerAngle, 1, 50);
    if (e.contains("driveWheels")) {
        const auto& w = e["driveWheels"];
        if (w == "rear") d.drive = DriveWheels::Rear;
        else if (w == "front") d.drive = DriveWheels::Front;
        else if (w == "all") d.drive = DriveWheels::All;
        else r.fail("driveWheels is not rear, front or all");
    }
    // The centre of mass sits low, under the body, so the cars corner flat and land on their wheels.
    const float low = -0.5f * v.height - 0.15f;
    d.accelCenter = {0, low, -0.12f * v.wheelbase * 0.5f};
    d.brakeCenter = {0, low, 0.08f * v.wheelbase * 0.5f};
    if (r.error().empty() && v.wheelbase > v.length) r.fail("wheelbase is longer than the body");
    if (r.error().empty() && v.track > v.width + 0.6f) r.fail("track is much wider than the body");
    error = r.error();
    return error.empty();
}

bool readRim(const nlohmann::json& e, const std::string& entry, RimDescription& rim, std::string& error) {
    if (!e.is_object()) return error = entry + " is not an object", false;
    Reader r(e, entry);
    rim.name = r.text("name");
    rim.style = r.oneOf("style", kRimStyles);
    rim.spokes = r.integer("spokes", rim.spokes, 0, 24);
    rim.color = r.color("color");
    error = r.error();
    return error.empty();
}

// ---- looks ---------------------------------------------------------------------------------------

ShapePart box(glm::vec3 center, glm::vec3 size, glm::vec3 color, const char* material) {
    return {ShapeKind::Box, center, size, color, material};
}

}  // namespace

// The body of each style from a few boxes: the hull, a cabin, and the details that set it apart.
std::vector<ShapePart> vehicleBodyParts(const VehicleDescription& v) {
    const glm::vec3 paint = v.color;
    const glm::vec3 glass{0.15f, 0.2f, 0.28f}, trim{0.08f, 0.08f, 0.09f}, light{1, 0.95f, 0.8f};
    const float L = v.length, W = v.width, H = v.height;
    std::vector<ShapePart> parts;
    auto hull = [&](float heightShare) { parts.push_back(box({0, -H * (1 - heightShare) * 0.5f, 0}, {W, H * heightShare, L}, paint, "paint")); };
    auto cabin = [&](float lengthShare, float z, float heightShare) {
        parts.push_back(box({0, H * 0.5f * heightShare, z}, {W * 0.86f, H * heightShare, L * lengthShare}, glass, "glass"));
    };
    const std::string& s = v.style;
    if (s == "formula") {
        parts.push_back(box({0, -H * 0.2f, 0}, {W * 0.35f, H * 0.6f, L}, paint, "paint"));
        parts.push_back(box({0, -H * 0.25f, L * 0.45f}, {W, H * 0.08f, L * 0.08f}, trim, "trim"));   // front wing
        parts.push_back(box({0, H * 0.35f, -L * 0.46f}, {W * 0.9f, H * 0.08f, L * 0.1f}, trim, "trim"));  // rear wing
        parts.push_back(box({0, H * 0.15f, -L * 0.05f}, {W * 0.25f, H * 0.3f, L * 0.15f}, glass, "glass"));
    } else if (s == "pickup") {
        hull(0.55f);
        cabin(0.3f, L * 0.12f, 0.9f);
        parts.push_back(box({0, -H * 0.05f, -L * 0.3f}, {W, H * 0.25f, L * 0.38f}, trim, "trim"));  // bed rails
    } else if (s == "van") {
        hull(0.5f);
        parts.push_back(box({0, H * 0.25f, -L * 0.05f}, {W, H * 1.0f, L * 0.85f}, paint, "paint"));
        parts.push_back(box({0, H * 0.4f, L * 0.4f}, {W * 0.9f, H * 0.5f, L * 0.06f}, glass, "glass"));
    } else if (s == "buggy") {
        parts.push_back(box({0, -H * 0.25f, 0}, {W * 0.8f, H * 0.35f, L * 0.9f}, paint, "paint"));
        for (float x : {-0.4f, 0.4f})  // roll cage
            parts.push_back(box({x * W, H * 0.3f, -L * 0.05f}, {0.06f, H * 0.8f, L * 0.45f}, trim, "metal"));
    } else if (s == "monster") {
        hull(0.6f);
        cabin(0.4f, 0, 0.7f);
        parts.push_back(box({0, -H * 0.6f, 0}, {W * 0.3f, H * 0.3f, L * 0.8f}, trim, "metal"));  // frame rails
    } else if (s == "muscle") {
        hull(0.6f);
        cabin(0.35f, -L * 0.08f, 0.6f);
        parts.push_back(box({0, H * 0.05f, L * 0.25f}, {W * 0.3f, H * 0.15f, L * 0.2f}, trim, "trim"));  // hood scoop
    } else if (s == "rally") {
        hull(0.6f);
        cabin(0.4f, -L * 0.05f, 0.75f);
        parts.push_back(box({0, H * 0.55f, -L * 0.45f}, {W * 0.9f, H * 0.06f, L * 0.08f}, trim, "trim"));  // spoiler
        parts.push_back(box({0, H * 0.2f, L * 0.5f}, {W * 0.6f, H * 0.12f, 0.05f}, light, "light"));  // light pod
    } else if (s == "suv") {
        hull(0.6f);
        cabin(0.55f, -L * 0.05f, 0.85f);
    } else if (s == "hatch") {
        hull(0.55f);
        cabin(0.5f, -L * 0.12f, 0.85f);
    } else {  // sports
        hull(0.55f);
        cabin(0.3f, -L * 0.05f, 0.55f);
        parts.push_back(box({0, H * 0.2f, -L * 0.48f}, {W * 0.85f, H * 0.05f, L * 0.06f}, trim, "trim"));
    }
    for (float x : {-0.35f, 0.35f})
        parts.push_back(box({x * W, -H * 0.2f, L * 0.5f}, {W * 0.18f, H * 0.1f, 0.04f}, light, "light"));
    return parts;
}

std::vector<ShapePart> seatedDriverParts(glm::vec3 suit) {
    const glm::vec3 helmet{0.95f, 0.95f, 0.95f};
    return {box({0, 0, 0}, {0.34f, 0.42f, 0.24f}, suit, "trim"), box({0, 0.32f, 0}, {0.22f, 0.22f, 0.22f}, helmet, "metal"),
            box({0, -0.28f, 0.15f}, {0.3f, 0.14f, 0.36f}, suit, "trim")};
}

std::optional<VehicleCatalogue> parseVehicleCatalogue(std::string_view jsonText, std::string_view source) {
    auto fail = [&](const std::string& what) -> std::optional<VehicleCatalogue> {
        engine::Console::error("Vehicle catalogue " + std::string(source) + ": " + what);
        return std::nullopt;
    };
    auto doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object() || !doc.contains("vehicles") || !doc["vehicles"].is_array() || !doc.contains("rims") ||
        !doc["rims"].is_array())
        return fail("needs a \"vehicles\" list and a \"rims\" list");
    VehicleCatalogue catalogue;
    std::string error;
    for (size_t i = 0; i < doc["rims"].size(); ++i) {
        RimDescription rim;
        if (!readRim(doc["rims"][i], "rims[" + std::to_string(i) + "]", rim, error)) return fail(error);
        catalogue.rims.push_back(rim);
    }
    if (catalogue.rims.empty()) return fail("has no rims");
    for (size_t i = 0; i < doc["vehicles"].size(); ++i) {
        VehicleDescription v;
        const std::string entry = "vehicles[" + std::to_string(i) + "]";
        if (!readVehicle(doc["vehicles"][i], entry, v, error)) return fail(error);
        if (v.defaultRim >= static_cast<int>(catalogue.rims.size())) return fail(entry + ": defaultRim is not a rim");
        for (const auto& other : catalogue.vehicles)
            if (other.fileName == v.fileName) return fail(entry + ": fileName \"" + v.fileName + "\" is used twice");
        catalogue.vehicles.push_back(v);
    }
    if (catalogue.vehicles.empty()) return fail("has no vehicles");
    return catalogue;
}

std::optional<VehicleCatalogue> loadVehicleCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Console::error("Vehicle catalogue " + file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        engine::Console::error("Vehicle catalogue " + file.string() + ": larger than 1 MiB");
        return std::nullopt;
    }
    return parseVehicleCatalogue(text, file.string());
}

glm::vec3 driverSuit(int figure) {
    constexpr glm::vec3 kSuits[] = {{0.9f, 0.3f, 0.1f}, {0.15f, 0.45f, 0.9f}, {0.2f, 0.7f, 0.35f}, {0.85f, 0.2f, 0.6f}};
    return kSuits[((figure % 4) + 4) % 4];
}

engine::GameObject* buildRimTemplate(engine::Scene& scene, const RimDescription& rim) {
    engine::GameObject* model = scene.createTemplate(rim.name);
    auto* look = model->addComponent<ShapeLook>();
    look->style = "rim:" + rim.style;
    // A hub, a barrel and the spokes as thin boxes around the axle (X), radius 1 (scaled to the wheel).
    look->parts.push_back({ShapeKind::Cylinder, {0, 0, 0}, {0.9f, 1.4f, 1.4f}, rim.color, "metal"});
    look->parts.push_back({ShapeKind::Cylinder, {0, 0, 0}, {1.0f, 0.3f, 0.3f}, rim.color * 0.7f, "metal"});
    for (int s = 0; s < rim.spokes; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(rim.spokes);
        look->parts.push_back(box({0.1f, 0.35f * std::cos(a), 0.35f * std::sin(a)}, {0.1f, 0.5f, 0.08f}, rim.color, "metal"));
    }
    // Drawn by "Hub", at wheel size 1: the vehicle scales it to its wheels and shows it on both sides.
    scene.createObject("Hub", &model->transform())
        ->addComponent<engine::MeshRenderer>(meshOfParts(look->parts, false), plainMaterial(glm::vec3(1), 0.8f));
    return model;
}

engine::GameObject* buildVehicleDisplayModel(engine::Scene& scene, const VehicleDescription& v,
                                             engine::Transform* parent) {
    engine::GameObject* car = scene.createObject(v.name, parent);
    auto* look = car->addComponent<ShapeLook>();
    look->style = v.style;
    look->parts = vehicleBodyParts(v);
    showLook(*car, *look, plainMaterial(v.color, 0.65f));

    // The same places as the driving template's wheels, at rest on the floor.
    const float mountY = -0.5f * v.height + 0.1f;
    const float restY = mountY - v.suspensionRest;
    for (bool front : {true, false}) {
        engine::GameObject* axle = scene.createObject(front ? "WheelFront" : "WheelBack", &car->transform());
        axle->transform().setLocalPosition({0, restY, (front ? 0.5f : -0.5f) * v.wheelbase});
        auto* pair = axle->addComponent<WheelPair>();
        pair->halfTrack = 0.5f * v.track;
        pair->wheelRadius = v.wheelRadius;
        pair->tyreWidth = v.wheelRadius * 0.7f;
    }
    const engine::MaterialRef rubber = plainMaterial({0.07f, 0.07f, 0.08f}, 0.1f);
    auto tyreMesh = std::make_shared<engine::Mesh>();
    tyreMesh->append(*engine::Mesh::torus(v.wheelRadius * 0.76f, v.wheelRadius * 0.24f, 28, 10),
                     glm::mat4_cast(glm::angleAxis(-1.5707964f, glm::vec3(0, 0, 1))));
    engine::GameObject* tyreGroup = scene.createObject("Tyres", &car->transform());
    int n = 0;
    for (float z : {0.5f * v.wheelbase, -0.5f * v.wheelbase})
        for (float x : {-0.5f * v.track, 0.5f * v.track}) {
            engine::GameObject* tyre = scene.createObject("Tyre" + std::to_string(n++), &tyreGroup->transform());
            tyre->transform().setLocalPosition({x, restY, z});
            tyre->addComponent<engine::MeshRenderer>(tyreMesh, rubber);
        }
    // The body sits on its tyres: its floor is this far above the wheels' contact points.
    car->transform().setLocalPosition({0, v.wheelRadius - restY, 0});
    return car;
}

engine::GameObject* buildDriverFigure(engine::Scene& scene, const std::string& name, glm::vec3 suit,
                                      engine::Transform* parent) {
    engine::GameObject* figure = scene.createObject(name, parent);
    auto* look = figure->addComponent<ShapeLook>();
    const glm::vec3 helmet{0.95f, 0.95f, 0.95f}, boots{0.1f, 0.1f, 0.12f};
    // Standing: legs, body, arms and helmet, 1.8 m tall with its feet at the object's origin.
    look->parts = {box({-0.12f, 0.45f, 0}, {0.16f, 0.9f, 0.2f}, suit * 0.8f, "trim"),
                   box({0.12f, 0.45f, 0}, {0.16f, 0.9f, 0.2f}, suit * 0.8f, "trim"),
                   box({0, 0.05f, 0.04f}, {0.46f, 0.1f, 0.3f}, boots, "trim"),
                   box({0, 1.2f, 0}, {0.46f, 0.62f, 0.26f}, suit, "trim"),
                   box({-0.3f, 1.18f, 0}, {0.12f, 0.58f, 0.14f}, suit, "trim"),
                   box({0.3f, 1.18f, 0}, {0.12f, 0.58f, 0.14f}, suit, "trim"),
                   box({0, 1.66f, 0}, {0.3f, 0.3f, 0.3f}, helmet, "metal")};
    showLook(*figure, *look, nullptr);
    return figure;
}

}  // namespace skyway
