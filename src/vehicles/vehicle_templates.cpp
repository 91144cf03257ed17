// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/vehicles/vehicle_templates.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {

// The limit handed to parseFile, 1 MiB; text given straight to parseVehicleCatalogue is not
// measured against it.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// Indexed by the choice readVehicle gets back, so the names must stay in the same order as the
// list there. A new style has to be added to both, and to vehicleBodyParts if it is to have a
// shape of its own.
constexpr const char* kStyles[] = {"sports", "muscle", "pickup", "buggy", "monster",
                                   "rally",  "van",    "formula", "hatch", "suv"};
// Paired in the same way with the list in readRim.
constexpr const char* kRimStyles[] = {"spoked", "star", "mesh", "dish", "split", "turbine", "classic", "offroad"};

using engine::JsonValue;

// A text field every entry must have.
std::string text(const JsonValue& entry, const char* key) {
    const JsonValue field = entry[key].required();
    std::string value = field.asString({}, 200);
    // Only a real string gets this message; a field of another type is not called empty.
    if (field.isString() && value.empty()) field.fail("must not be empty");
    return value;
}

glm::vec3 color(const JsonValue& entry, const char* key) { return entry[key].required().asVec3(glm::vec3(1), 0, 1); }

// Fills `v` in place. The optional fields hand in the struct's present value as the fallback,
// followed by the lowest and highest value allowed, so the defaults live in the structs and not
// here. Errors collect in the reader, and readCatalogue looks at them afterwards.
void readVehicle(const JsonValue& e, VehicleDescription& v) {
    if (!e.isObject()) return e.fail("must be an object");
    v.name = text(e, "name");
    v.fileName = text(e, "fileName");
    const int style = e["style"].required().asChoice(
        {"sports", "muscle", "pickup", "buggy", "monster", "rally", "van", "formula", "hatch", "suv"}, 0);
    v.style = kStyles[style];
    v.color = color(e, "color");
    v.length = e["length"].asFloat(v.length, 2, 8);
    v.width = e["width"].asFloat(v.width, 1, 3.5f);
    v.height = e["height"].asFloat(v.height, 0.3f, 3);
    v.mass = e["mass"].asFloat(v.mass, 200, 6000);
    v.wheelRadius = e["wheelRadius"].asFloat(v.wheelRadius, 0.2f, 1.2f);
    v.wheelbase = e["wheelbase"].asFloat(v.wheelbase, 1.2f, 6);
    v.track = e["track"].asFloat(v.track, 0.8f, 3.5f);
    v.suspensionRest = e["suspensionRest"].asFloat(v.suspensionRest, 0.1f, 1.2f);
    v.suspensionStiffness = e["suspensionStiffness"].asFloat(v.suspensionStiffness, 5, 200);
    v.suspensionDamping = e["suspensionDamping"].asFloat(v.suspensionDamping, 0.5f, 20);
    v.grip = e["grip"].asFloat(v.grip, 0.5f, 6);
    // The 1000 is only a coarse bound. Whether the rim exists is checked in readCatalogue, which
    // knows the length of the rim list.
    v.defaultRim = e["defaultRim"].asInt(0, 0, 1000);
    // A reference, so the settings below go straight into the vehicle. Fields not read here, such
    // as `idleRpm` and `maxRpm`, keep the defaults of BikeSetting.
    BikeSetting& d = v.drive;
    d.bikePower = e["bikePower"].asFloat(d.bikePower, 1, 1000);
    d.brakePower = e["brakePower"].asFloat(d.brakePower, 100, 100000);
    d.maxSpeed = e["maxSpeed"].asFloat(d.maxSpeed, 20, 600);
    d.gears = e["gears"].asInt(d.gears, 1, 8);
    d.automaticGear = e["automaticGear"].asBool(d.automaticGear);
    d.nitroBoost = e["nitroBoost"].asFloat(d.nitroBoost, 1, 5);
    d.steerAngle = e["steerAngle"].asFloat(d.steerAngle, 5, 50);
    d.highSpeedSteerAngle = e["highSpeedSteerAngle"].asFloat(d.highSpeedSteerAngle, 1, 50);
    d.brakeLightGlow = e["brakeLightGlow"].asFloat(d.brakeLightGlow, 1, 20);
    d.downForce = e["downForce"].asFloat(d.downForce, 0, 50);
    d.landingSpeed = e["landingSpeed"].asFloat(d.landingSpeed, 0.5f, 100);
    constexpr DriveWheels kDrives[] = {DriveWheels::Rear, DriveWheels::Front, DriveWheels::All};
    // The index picks from `kDrives`, so both lists must keep the same order. The fallback -1
    // stands for no choice and leaves the default drive alone.
    const int drive = e["driveWheels"].asChoice({"rear", "front", "all"}, -1);
    if (drive >= 0) d.drive = kDrives[drive];
    // The centre of mass sits low, under the body, so the cars corner flat and land on their wheels.
    const float low = -0.5f * v.height - 0.15f;
    // Worked out from the size, so height and wheelbase must have been read by now. A height of
    // 1.2 and a wheelbase of 2.5 give y = -0.6 - 0.15 = -0.75, with z = -0.15 while accelerating
    // and z = 0.1 otherwise.
    d.accelCenter = {0, low, -0.12f * v.wheelbase * 0.5f};
    d.brakeCenter = {0, low, 0.08f * v.wheelbase * 0.5f};
    // Each value can be within its own range and still not fit the others, so the pairs are
    // compared last. The track may exceed the width by up to 0.6: a body 1.8 wide allows 2.4.
    if (v.wheelbase > v.length) e["wheelbase"].fail("is longer than the body");
    else if (v.track > v.width + 0.6f) e["track"].fail("is much wider than the body");
}

// Zero spokes is a valid rim; buildRimTemplate then draws only the barrel and the hub.
void readRim(const JsonValue& e, RimDescription& rim) {
    if (!e.isObject()) return e.fail("must be an object");
    rim.name = text(e, "name");
    rim.style = kRimStyles[e["style"].required().asChoice(
        {"spoked", "star", "mesh", "dish", "split", "turbine", "classic", "offroad"}, 0)];
    rim.spokes = e["spokes"].asInt(rim.spokes, 0, 24);
    rim.color = color(e, "color");
}

// ---- looks ---------------------------------------------------------------------------------------

ShapePart box(glm::vec3 center, glm::vec3 size, glm::vec3 color, const char* material) {
    // The values follow the order in which ShapePart declares its fields, so reordering that
    // struct would break this.
    return {ShapeKind::Box, center, size, color, material};
}

}  // namespace

// The body of each style from a few boxes: the hull, a cabin, and the details that set it apart.
std::vector<ShapePart> vehicleBodyParts(const VehicleDescription& v) {
    // The origin is the middle of the body's height, X runs across, Y up and +Z to the front.
    // Nearly all sizes are shares of the vehicle's length, width and height, so one recipe fits
    // any dimensions in the catalogue.
    const glm::vec3 paint = v.color;
    const glm::vec3 glass{0.15f, 0.2f, 0.28f}, trim{0.08f, 0.08f, 0.09f}, light{1, 0.95f, 0.8f};
    const float L = v.length, W = v.width, H = v.height;
    std::vector<ShapePart> parts;
    // The hull's floor stays at -H/2 whatever its share, and only the top moves. With H = 1.2 and
    // a share of 0.6 the centre is at -0.24 and the height is 0.72, so it reaches from -0.6 to
    // 0.12.
    auto hull = [&](float heightShare) { parts.push_back(box({0, -H * (1 - heightShare) * 0.5f, 0}, {W, H * heightShare, L}, paint, "paint")); };
    // The cabin starts at y = 0 and rises to H times its share. The hulls used with it have shares
    // above 0.5, so their tops lie above 0 and the cabin's foot is sunk into them without a gap.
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
        // The cabin spans -0.03 L to 0.27 L and the bed -0.49 L to -0.11 L, so the two don't
        // overlap.
        cabin(0.3f, L * 0.12f, 0.9f);
        parts.push_back(box({0, -H * 0.05f, -L * 0.3f}, {W, H * 0.25f, L * 0.38f}, trim, "trim"));  // bed rails
    } else if (s == "van") {
        hull(0.5f);
        // The upper box reaches from -0.25 H to 0.75 H and overlaps the hull, which ends at 0. Its
        // front face is at 0.375 L, so the windscreen, from 0.37 L to 0.43 L, stands out of it.
        parts.push_back(box({0, H * 0.25f, -L * 0.05f}, {W, H * 1.0f, L * 0.85f}, paint, "paint"));
        parts.push_back(box({0, H * 0.4f, L * 0.4f}, {W * 0.9f, H * 0.5f, L * 0.06f}, glass, "glass"));
    } else if (s == "buggy") {
        parts.push_back(box({0, -H * 0.25f, 0}, {W * 0.8f, H * 0.35f, L * 0.9f}, paint, "paint"));
        // One bar on each side, 0.4 W from the middle. Their thickness is a fixed 0.06 and does
        // not grow with the vehicle.
        for (float x : {-0.4f, 0.4f})  // roll cage
            parts.push_back(box({x * W, H * 0.3f, -L * 0.05f}, {0.06f, H * 0.8f, L * 0.45f}, trim, "metal"));
    } else if (s == "monster") {
        hull(0.6f);
        cabin(0.4f, 0, 0.7f);
        // The rails run from -0.75 H to -0.45 H, so they hang below the hull's floor at -0.5 H and
        // still touch it.
        parts.push_back(box({0, -H * 0.6f, 0}, {W * 0.3f, H * 0.3f, L * 0.8f}, trim, "metal"));  // frame rails
    } else if (s == "muscle") {
        hull(0.6f);
        cabin(0.35f, -L * 0.08f, 0.6f);
        // The hull ends at 0.1 H and the scoop at 0.125 H, so only a thin top edge shows.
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
        // Also the fallback: a style that none of the names above match is drawn as this one.
        hull(0.55f);
        cabin(0.3f, -L * 0.05f, 0.55f);
        parts.push_back(box({0, H * 0.2f, -L * 0.48f}, {W * 0.85f, H * 0.05f, L * 0.06f}, trim, "trim"));
    }
    // Added after the branches, so each style gets two front lights. They are centred on the front
    // end at L / 2, so half of their 0.04 depth stands out.
    for (float x : {-0.35f, 0.35f})
        parts.push_back(box({x * W, -H * 0.2f, L * 0.5f}, {W * 0.18f, H * 0.1f, 0.04f}, light, "light"));
    return parts;
}

// The origin is the middle of the torso and the legs point to +Z, the vehicle's front. The torso
// ends at y = 0.21, just where the helmet begins. No part is "paint", so meshOfParts gives the
// whole figure with `paint` false.
std::vector<ShapePart> seatedDriverParts(glm::vec3 suit) {
    const glm::vec3 helmet{0.95f, 0.95f, 0.95f};
    return {box({0, 0, 0}, {0.34f, 0.42f, 0.24f}, suit, "trim"), box({0, 0.32f, 0}, {0.22f, 0.22f, 0.22f}, helmet, "metal"),
            box({0, -0.28f, 0.15f}, {0.3f, 0.14f, 0.36f}, suit, "trim")};
}

namespace {

// The shared second half of parsing from text and from a file. Rims are read before vehicles
// because each vehicle's default rim is checked against the finished rim list. The loops stop at
// the first error, and any error discards the whole catalogue, so a caller never gets part of one.
std::optional<VehicleCatalogue> readCatalogue(const engine::JsonReader& reader, const nlohmann::json& document) {
    const JsonValue root = reader.root(document);
    const JsonValue rims = root["rims"].required(), vehicles = root["vehicles"].required();
    // A list that is absent is left to `required()`; this catches one that is there with the wrong
    // type.
    for (const JsonValue& list : {rims, vehicles})
        if (list.there() && !list.isArray()) list.fail("must be a list");
    VehicleCatalogue catalogue;
    for (size_t i = 0; reader.ok() && i < rims.size() && rims.isArray(); ++i) {
        RimDescription rim;
        readRim(rims[i], rim);
        // The model comes from the position in the list, so entry 3 uses "rims/rim3". Reordering
        // the rims in the catalogue changes which model each one shows, and which rim a
        // `defaultRim` means.
        rim.model = "rims/rim" + std::to_string(i);
        catalogue.rims.push_back(rim);
    }
    // Only reported when nothing has failed before, since an earlier error can also leave the list
    // empty.
    if (reader.ok() && catalogue.rims.empty()) rims.fail("must list at least one rim");
    for (size_t i = 0; reader.ok() && i < vehicles.size() && vehicles.isArray(); ++i) {
        VehicleDescription v;
        readVehicle(vehicles[i], v);
        // With 5 rims the valid numbers are 0 to 4.
        if (v.defaultRim >= static_cast<int>(catalogue.rims.size())) vehicles[i]["defaultRim"].fail("is not a rim");
        // Compares with the vehicles already accepted, so the later of two equal file names gets
        // the error.
        for (const auto& other : catalogue.vehicles)
            if (reader.ok() && other.fileName == v.fileName)
                vehicles[i]["fileName"].fail("\"" + v.fileName + "\" is used twice");
        // Padded to two digits, unlike the rims: entry 3 gives "vehicles/vehicle03" and entry 12
        // gives "vehicles/vehicle12".
        v.model = std::string("vehicles/vehicle") + (i < 10 ? "0" : "") + std::to_string(i);
        catalogue.vehicles.push_back(v);
    }
    if (reader.ok() && catalogue.vehicles.empty()) vehicles.fail("must list at least one vehicle");
    if (!reader.ok()) {
        engine::Console::error("Vehicle catalogue " + reader.firstError());
        return std::nullopt;
    }
    return catalogue;
}

}  // namespace

// `source` only names the text to the reader. Null means the text did not parse or an entry was
// refused; the first error is on the console in both cases.
std::optional<VehicleCatalogue> parseVehicleCatalogue(std::string_view jsonText, std::string_view source) {
    const engine::JsonReader reader(std::string(source), engine::JsonReader::Policy::Refuse);
    const auto document = reader.parse(jsonText);
    if (!document) {
        engine::Console::error("Vehicle catalogue " + reader.firstError());
        return std::nullopt;
    }
    return readCatalogue(reader, *document);
}

// Same result as parseVehicleCatalogue, with the file's path as the source name and the size limit
// applied.
std::optional<VehicleCatalogue> loadVehicleCatalogue(const std::filesystem::path& file) {
    const engine::JsonReader reader(file.string(), engine::JsonReader::Policy::Refuse);
    const auto document = reader.parseFile(file, kMaxFileBytes);
    if (!document) {
        engine::Console::error("Vehicle catalogue " + reader.firstError());
        return std::nullopt;
    }
    return readCatalogue(reader, *document);
}

glm::vec3 driverSuit(int figure) {
    constexpr glm::vec3 kSuits[] = {{0.9f, 0.3f, 0.1f}, {0.15f, 0.45f, 0.9f}, {0.2f, 0.7f, 0.35f}, {0.85f, 0.2f, 0.6f}};
    // `%` keeps the sign in C++, so 4 is added before the second one: -1 becomes 3, and 5 becomes
    // 1. Every number gets a suit.
    return kSuits[((figure % 4) + 4) % 4];
}

// The rim's shapes are stored in its ShapeLook even when a model is drawn. The visible part must
// be a child called "Hub", because WheelPair::dressRim looks for that name and copies it for the
// left side.
engine::GameObject* buildRimTemplate(engine::Scene& scene, const RimDescription& rim) {
    engine::GameObject* model = scene.createTemplate(rim.name);
    auto* look = model->addComponent<ShapeLook>();
    look->style = "rim:" + rim.style;
    // A hub, a barrel and the spokes as thin boxes around the axle (X), radius 1 (scaled to the wheel).
    look->parts.push_back({ShapeKind::Cylinder, {0, 0, 0}, {0.9f, 1.4f, 1.4f}, rim.color, "metal"});
    // Slightly longer than the barrel, 1.0 against 0.9, so the hub cap stands out by 0.05 on each
    // side.
    look->parts.push_back({ShapeKind::Cylinder, {0, 0, 0}, {1.0f, 0.3f, 0.3f}, rim.color * 0.7f, "metal"});
    for (int s = 0; s < rim.spokes; ++s) {
        // Spreads the spokes evenly: 4 of them give 0, 90, 180 and 270 degrees. With 0 spokes the
        // loop never runs, so there is no division by zero.
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(rim.spokes);
        look->parts.push_back(box({0.1f, 0.35f * std::cos(a), 0.35f * std::sin(a)}, {0.1f, 0.5f, 0.08f}, rim.color, "metal"));
    }
    // Drawn by "Hub", at wheel size 1: the vehicle scales it to its wheels and shows it on both sides.
    // The rim's model (its light version on the Low preset) where there is one, else those shapes.
    engine::GameObject* hub = scene.createObject("Hub", &model->transform());
    if (!showModel(*hub, rim.model, useLightModels()))
        hub->addComponent<engine::MeshRenderer>(meshOfParts(look->parts, false), plainMaterial(glm::vec3(1), 0.8f));
    return model;
}

// Builds the car under `parent`, with its wheels at rest and its lowest point meant for the floor.
// The axles are made for a model and for shapes alike, while separate tyres are added only to the
// shapes.
engine::GameObject* buildVehicleDisplayModel(engine::Scene& scene, const VehicleDescription& v,
                                             engine::Transform* parent) {
    engine::GameObject* car = scene.createObject(v.name, parent);
    auto* look = car->addComponent<ShapeLook>();
    look->style = v.style;
    // The vehicle's model, its tyres on its wheel pivots; procedural shapes when the model is missing.
    const bool modelled = showModel(*car, v.model, useLightModels()) != nullptr;
    // With a model the ShapeLook keeps its style but has an empty part list.
    if (!modelled) {
        look->parts = vehicleBodyParts(v);
        showLook(*car, *look, plainMaterial(v.color, 0.65f));
    }

    // The same places as the driving template's wheels, at rest on the floor.
    const float mountY = -0.5f * v.height + 0.1f;
    // Example: height 1.2 and suspension rest 0.4 put the mounts at -0.5 and the wheel centres at
    // -0.9. With a wheel radius of 0.35 the car is then raised by 0.35 + 0.9 = 1.25, which leaves
    // the wheel centres at 0.35 and the tyres' undersides at 0.
    const float restY = mountY - v.suspensionRest;
    for (bool front : {true, false}) {
        engine::GameObject* axle = scene.createObject(front ? "WheelFront" : "WheelBack", &car->transform());
        axle->transform().setLocalPosition({0, restY, (front ? 0.5f : -0.5f) * v.wheelbase});
        auto* pair = axle->addComponent<WheelPair>();
        // `track` is the full distance between the wheels, while WheelPair measures from the
        // middle to one side.
        pair->halfTrack = 0.5f * v.track;
        pair->wheelRadius = v.wheelRadius;
        pair->tyreWidth = v.wheelRadius * 0.7f;
    }
    if (!modelled) {
        const engine::MaterialRef rubber = plainMaterial({0.07f, 0.07f, 0.08f}, 0.1f);
        auto tyreMesh = std::make_shared<engine::Mesh>();
        // The two radii add up to `wheelRadius`, so the tyre's outer edge is where the wheel meets
        // the floor. All four tyres share this mesh and one material.
        tyreMesh->append(*engine::Mesh::torus(v.wheelRadius * 0.76f, v.wheelRadius * 0.24f, 28, 10),
                         glm::mat4_cast(glm::angleAxis(-1.5707964f, glm::vec3(0, 0, 1))));
        engine::GameObject* tyreGroup = scene.createObject("Tyres", &car->transform());
        int n = 0;
        // Numbers the tyres front left, front right, rear left, rear right, the same order as
        // modelWheels; negative x is the left side.
        for (float z : {0.5f * v.wheelbase, -0.5f * v.wheelbase})
            for (float x : {-0.5f * v.track, 0.5f * v.track}) {
                engine::GameObject* tyre = scene.createObject("Tyre" + std::to_string(n++), &tyreGroup->transform());
                tyre->transform().setLocalPosition({x, restY, z});
                tyre->addComponent<engine::MeshRenderer>(tyreMesh, rubber);
            }
    }
    // The body sits on its tyres: its floor is this far above the wheels' contact points.
    car->transform().setLocalPosition({0, v.wheelRadius - restY, 0});
    return car;
}

engine::GameObject* buildDriverFigure(engine::Scene& scene, const std::string& name, int number,
                                      engine::Transform* parent) {
    engine::GameObject* figure = scene.createObject(name, parent);
    auto* look = figure->addComponent<ShapeLook>();
    // Wrapped like the suits in driverSuit, so the style, the model and the suit agree: number 6
    // is figure 2 in all three.
    const int n = ((number % 4) + 4) % 4;
    look->style = "driver:" + std::to_string(n);
    // When the model loads, the figure is finished and its part list stays empty. There is no
    // light version here, whatever the quality preset.
    if (showModel(*figure, "drivers/driver" + std::to_string(n) + "_standing")) return figure;
    const glm::vec3 suit = driverSuit(n);
    const glm::vec3 helmet{0.95f, 0.95f, 0.95f}, boots{0.1f, 0.1f, 0.12f};
    // Standing: legs, body, arms and helmet, 1.8 m tall with its feet at the object's origin.
    look->parts = {box({-0.12f, 0.45f, 0}, {0.16f, 0.9f, 0.2f}, suit * 0.8f, "trim"),
                   box({0.12f, 0.45f, 0}, {0.16f, 0.9f, 0.2f}, suit * 0.8f, "trim"),
                   box({0, 0.05f, 0.04f}, {0.46f, 0.1f, 0.3f}, boots, "trim"),
                   box({0, 1.2f, 0}, {0.46f, 0.62f, 0.26f}, suit, "trim"),
                   box({-0.3f, 1.18f, 0}, {0.12f, 0.58f, 0.14f}, suit, "trim"),
                   box({0.3f, 1.18f, 0}, {0.12f, 0.58f, 0.14f}, suit, "trim"),
                   box({0, 1.66f, 0}, {0.3f, 0.3f, 0.3f}, helmet, "metal")};
    // None of these parts is "paint", so no "Body" is created and the null material is never used.
    showLook(*figure, *look, nullptr);
    return figure;
}

}  // namespace skyway
