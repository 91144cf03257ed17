// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/vehicle_specs.h"

#include <string>

#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"

namespace skyway {
namespace {

// Turns vehicle stats in JSON, from a file or from text, into a VehicleSpecification. Both entry
// points parse with a refusing reader and hand the document to read, which does the checks they
// share. Failures collect in the reader, so one test at the end decides between the full table and
// none, and the console gets the first error.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

std::optional<VehicleSpecification> read(const engine::JsonReader& reader, const nlohmann::json& document) {
    const engine::JsonValue entries = reader.root(document)["vehicleSpecs"].required();
    // A missing list is left to required(); this reports a value that is there but of the wrong
    // kind.
    if (entries.there() && !entries.isArray()) entries.fail("must be an array");
    else if (entries.isArray() && entries.size() != kVehicleCount)
        entries.fail("has " + std::to_string(entries.size()) + " entries; it needs one per vehicle (" +
                     std::to_string(kVehicleCount) + ")");

    VehicleSpecification stats;
    // Testing reader.ok() each time round stops at the first bad entry and skips the loop
    // altogether after a wrong count: 19 entries are refused before one is read.
    for (std::size_t i = 0; reader.ok() && i < entries.size(); ++i) {
        const engine::JsonValue e = entries[i];
        if (!e.isObject()) {
            e.fail("must be an object");
            break;
        }
        VehicleSpecs s{};
        // The last two arguments are the accepted range: a speed of 0.5 is refused, not clamped to
        // 0.4.
        s.speed = e["speed"].required().asFloat(0.1f, 0.1f, 0.4f);
        s.handling = e["handling"].required().asFloat(0.1f, 0.1f, 0.6f);
        s.brake = e["brake"].required().asFloat(0.1f, 0.1f, 0.4f);
        s.price = e["price"].required().asInt(0);
        stats.vehicleSpecs.push_back(s);
    }
    // An entry with a bad field has already been appended by now, but the table is dropped here
    // with it.
    if (!reader.ok()) {
        engine::Console::error("Vehicle stats " + reader.firstError());
        return std::nullopt;
    }
    return stats;
}

}  // namespace

std::optional<VehicleSpecification> parseVehicleSpecification(std::string_view jsonText, std::string_view source) {
    // The same reader must go on to read, because the errors found there are recorded in it.
    const engine::JsonReader reader(std::string(source), engine::JsonReader::Policy::Refuse);
    const auto document = reader.parse(jsonText);
    if (!document) {
        engine::Console::error("Vehicle stats " + reader.firstError());
        return std::nullopt;
    }
    return read(reader, *document);
}

std::optional<VehicleSpecification> loadVehicleSpecification(const std::filesystem::path& file) {
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) about `"literal" + std::string&&`.
    std::string source = "\"";
    // The path is put in quotes so that it stands out in error messages; parseVehicleSpecification
    // uses its source name as given.
    source += file.string();
    source += '"';
    const engine::JsonReader reader(std::move(source), engine::JsonReader::Policy::Refuse);
    const auto document = reader.parseFile(file, kMaxFileBytes);
    if (!document) {
        engine::Console::error("Vehicle stats " + reader.firstError());
        return std::nullopt;
    }
    return read(reader, *document);
}

}  // namespace skyway
