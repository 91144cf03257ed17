// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The vehicle catalogue (assets/vehicles/vehicles.json) and what the garage and the levels both make
// of it: the vehicles' and the driver's looks as procedural shapes, the rim models, the garage's
// display models and driver figures. A rim model is a wheel look that a vehicle mounts on its axle
// points. The driven vehicle itself (physics, drive component, rider) is put together by the scenes
// that drive it (src/scenes/driven_vehicle.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "src/vehicles/bike_setting.h"
#include "src/vehicles/vehicle_look.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace skyway {

struct VehicleDescription {
    std::string name;
    std::string fileName;  // its build-record file
    std::string style;     // sports, muscle, pickup, buggy, monster, rally, van, formula, hatch, suv
    glm::vec3 color{1};
    float length = 4.2f, width = 1.8f, height = 1.0f;  // the body box
    float mass = 1200;
    float wheelRadius = 0.35f;
    float wheelbase = 2.6f;
    float track = 1.6f;
    float suspensionRest = 0.3f;
    float suspensionStiffness = 30;
    float suspensionDamping = 3.5f;
    float grip = 2.2f;
    int defaultRim = 0;
    BikeSetting drive;
    std::string model;  // its model in assets/models, by catalogue place: "vehicles/vehicle07"
};

struct RimDescription {
    std::string name;
    std::string style;  // spoked, star, mesh, dish, split, turbine, classic, offroad
    int spokes = 5;
    glm::vec3 color{0.8f};
    std::string model;  // "rims/rim3", by rim list place
};

struct VehicleCatalogue {
    std::vector<VehicleDescription> vehicles;  // vehicle index order
    std::vector<RimDescription> rims;          // rim index order
};

inline constexpr const char* kVehicleCatalogueFile = "vehicles/vehicles.json";  // in the assets folder

// Reads and checks the catalogue; anything wrong gets a console error naming the file and entry.
std::optional<VehicleCatalogue> loadVehicleCatalogue(const std::filesystem::path& file);
std::optional<VehicleCatalogue> parseVehicleCatalogue(std::string_view jsonText, std::string_view source);

// The garage shows driver figure n mod 4 beside vehicle n; the driver in the level wears that suit.
glm::vec3 driverSuit(int figure);

// The body of a vehicle of the description's style, in its colour: the hull, a cabin and the
// details that set the style apart.
std::vector<ShapePart> vehicleBodyParts(const VehicleDescription& vehicle);
// The driver seated in a vehicle, in `suit`.
std::vector<ShapePart> seatedDriverParts(glm::vec3 suit);

engine::GameObject* buildRimTemplate(engine::Scene& scene, const RimDescription& rim);

// The garage's display model of a vehicle: the template's look (painted "Body" with a material of
// its own, "Details", the tyres and the axle points "WheelFront" and "WheelBack") without physics,
// driver or sounds, so it stands still on the display spot.
engine::GameObject* buildVehicleDisplayModel(engine::Scene& scene, const VehicleDescription& vehicle,
                                             engine::Transform* parent);
// Driver figure `figure` (0..3) standing beside a display model, its feet at the object's origin.
engine::GameObject* buildDriverFigure(engine::Scene& scene, const std::string& name, int figure,
                                      engine::Transform* parent);

}  // namespace skyway
