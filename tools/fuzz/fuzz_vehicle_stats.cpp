// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle stats: never crash; an accepted file has one entry per vehicle, each in its range.
#include "src/garage/vehicle_specs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const int errorsBefore = engine::Console::errorCount();
    const auto stats = skyway::parseVehicleSpecification(fuzz::text(data, size), "fuzz");
    if (!stats) {
        fuzz::check(engine::Console::errorCount() > errorsBefore);
        return 0;
    }
    fuzz::check(stats->vehicleSpecs.size() == skyway::kVehicleCount);
    for (const auto& s : stats->vehicleSpecs)
        fuzz::check(s.speed >= 0.1f && s.speed <= 0.4f && s.handling >= 0.1f && s.handling <= 0.6f &&
                    s.brake >= 0.1f && s.brake <= 0.4f);
    return 0;
}
