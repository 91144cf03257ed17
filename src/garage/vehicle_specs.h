// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The garage's read-only data about each vehicle: the base fill of its speed, handling and brake bars,
// and its price. Content lives in assets/vehicles/stats.json, one entry per vehicle in index order.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace skyway {

struct VehicleSpecs {
    float speed;     // 0.1..0.4
    float handling;  // 0.1..0.6
    float brake;     // 0.1..0.4
    std::int32_t price;
};

struct VehicleSpecification {
    std::vector<VehicleSpecs> vehicleSpecs;  // indexed by vehicle index
};

inline constexpr std::size_t kVehicleCount = 20;
inline constexpr const char* kVehicleSpecificationFile = "vehicles/stats.json";  // in the assets folder

// Reads and checks the vehicle stats file: {"vehicleSpecs": [{"speed", "handling", "brake", "price"}, ...]}
// with exactly kVehicleCount entries, each value in its range. Anything else gets a console error naming
// the file and the entry, and none.
std::optional<VehicleSpecification> loadVehicleSpecification(const std::filesystem::path& file);

// The same checks on JSON text; `source` names it in console errors.
std::optional<VehicleSpecification> parseVehicleSpecification(std::string_view jsonText, std::string_view source);

}  // namespace skyway
