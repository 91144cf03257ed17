#include "src/garage/vehicle_specs.h"

#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/console.h"

namespace skyway {
namespace {

constexpr std::size_t kMaxFileBytes = 1024 * 1024;

struct Range {
    const char* key;
    float lowest;
    float highest;
    const char* text;  // the range as the author writes it
};

constexpr Range kRanges[] = {
    {"speed", 0.1f, 0.4f, "0.1..0.4"},
    {"handling", 0.1f, 0.6f, "0.1..0.6"},
    {"brake", 0.1f, 0.4f, "0.1..0.4"},
};

bool fitsInt32(const nlohmann::json& number) {
    if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    auto value = number.get<std::int64_t>();
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::optional<VehicleSpecification> parseVehicleSpecification(std::string_view jsonText, std::string_view source) {
    auto fail = [&](const std::string& what) -> std::optional<VehicleSpecification> {
        engine::Console::error("Vehicle stats " + std::string(source) + ": " + what);
        return std::nullopt;
    };

    auto doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object() || !doc.contains("vehicleSpecs") || !doc["vehicleSpecs"].is_array())
        return fail("no \"vehicleSpecs\" list");
    const auto& entries = doc["vehicleSpecs"];
    if (entries.size() != kVehicleCount)
        return fail("has " + std::to_string(entries.size()) + " entries; it needs one per vehicle (" +
                    std::to_string(kVehicleCount) + ")");

    VehicleSpecification stats;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string entry = "vehicleSpecs[" + std::to_string(i) + "]";
        const auto& e = entries[i];
        if (!e.is_object()) return fail(entry + " is not an object");

        VehicleSpecs s{};
        float* fields[] = {&s.speed, &s.handling, &s.brake};
        for (int f = 0; f < 3; ++f) {
            const Range& r = kRanges[f];
            if (!e.contains(r.key) || !e[r.key].is_number()) return fail(entry + " has no number \"" + r.key + "\"");
            auto value = static_cast<float>(e[r.key].get<double>());
            if (!(value >= r.lowest && value <= r.highest))
                return fail(entry + " " + r.key + " " + e[r.key].dump() + " is outside " + r.text);
            *fields[f] = value;
        }

        if (!e.contains("price") || !e["price"].is_number_integer())
            return fail(entry + " has no whole-number \"price\"");
        if (!fitsInt32(e["price"])) return fail(entry + " price " + e["price"].dump() + " is not a 32-bit integer");
        s.price = static_cast<std::int32_t>(e["price"].get<std::int64_t>());
        stats.vehicleSpecs.push_back(s);
    }
    return stats;
}

std::optional<VehicleSpecification> loadVehicleSpecification(const std::filesystem::path& file) {
    std::string source = file.string();
    source.insert(source.begin(), '"');
    source.push_back('"');
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Console::error("Vehicle stats " + source + ": cannot be opened");
        return std::nullopt;
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        engine::Console::error("Vehicle stats " + source + ": larger than 1 MiB");
        return std::nullopt;
    }
    return parseVehicleSpecification(text, source);
}

}  // namespace skyway
