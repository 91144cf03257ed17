#pragma once
// The vehicle templates and the rim models, built from assets/vehicles/vehicles.json.
//
// A vehicle template: a body (box collider, Rigidbody, four wheels on RaycastVehicle, BikeControl),
// the two axle points "WheelFront" and "WheelBack", the driver figure "Rider" and the engine sound
// object "EngineSounds", with its look as procedural shapes. A rim model: a wheel look that a
// vehicle mounts on its axle points.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "src/gameplay/bike_control.h"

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
};

struct RimDescription {
    std::string name;
    std::string style;  // spoked, star, mesh, dish, split, turbine, classic, offroad
    int spokes = 5;
    glm::vec3 color{0.8f};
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

// The driven vehicle; `number` is its place in the catalogue (it chooses the driver's suit).
engine::GameObject* buildVehicleTemplate(engine::Scene& scene, const VehicleDescription& vehicle, int number = 0);
engine::GameObject* buildRimTemplate(engine::Scene& scene, const RimDescription& rim);

// The garage's display model of a vehicle: the template's look (painted "Body" with a material of
// its own, "Details", the tyres and the axle points "WheelFront" and "WheelBack") without physics,
// driver or sounds, so it stands still on the display spot.
engine::GameObject* buildVehicleDisplayModel(engine::Scene& scene, const VehicleDescription& vehicle,
                                             engine::Transform* parent);
// A driver figure standing beside a display model; `suit` is its overall colour.
engine::GameObject* buildDriverFigure(engine::Scene& scene, const std::string& name, glm::vec3 suit,
                                      engine::Transform* parent);

}  // namespace skyway
