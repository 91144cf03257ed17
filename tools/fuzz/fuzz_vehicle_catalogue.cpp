// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle catalogue: never crashes; an accepted one has rims and vehicles whose values are all
// within the ranges the vehicle builder was made for.
#include <cmath>

#include "src/vehicles/vehicle_templates.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const int errorsBefore = engine::Console::errorCount();
    const auto catalogue = skyway::parseVehicleCatalogue(fuzz::text(data, size), "fuzz");
    if (!catalogue) {
        fuzz::check(engine::Console::errorCount() > errorsBefore);  // a refusal is never silent
        return 0;
    }
    fuzz::check(!catalogue->rims.empty() && !catalogue->vehicles.empty());
    for (const auto& v : catalogue->vehicles) {
        fuzz::check(!v.name.empty() && !v.fileName.empty());
        fuzz::check(v.mass >= 200 && v.mass <= 6000 && v.wheelbase <= v.length && std::isfinite(v.grip));
        fuzz::check(v.defaultRim >= 0 && v.defaultRim < static_cast<int>(catalogue->rims.size()));
        fuzz::check(v.drive.gears >= 1 && v.drive.gears <= 8);
    }
    return 0;
}
