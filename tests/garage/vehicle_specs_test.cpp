// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle stats content and its loader's checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/console.h"
#include "src/garage/vehicle_specs.h"
#include "tests/support/temp_folder.h"

namespace skyway {
namespace {

// Checks the vehicle stats in two ways: the shipped file must load and make sense as a price list,
// and made-up JSON must be accepted or refused with an exact message. loadVehicleSpecification
// covers reading a file, its absence and its size, while parseVehicleSpecification takes text and
// a label for its errors. specText supplies a valid document that a test spoils in one place, so a
// refusal can be traced to that change.
const std::filesystem::path kShippedFile = std::filesystem::path(SKYWAY_ASSETS_DIR) / kVehicleSpecificationFile;

TEST(VehicleSpecification, ShippedFileHasOneValidEntryPerVehicleAndDearerVehiclesAreBetter) {
    engine::ConsoleCapture console;
    auto stats = loadVehicleSpecification(kShippedFile);
    ASSERT_TRUE(stats) << (console.lines().empty() ? "" : console.lines().back().text);
    // Has to stop the test on a mismatch, since the loop below indexes up to kVehicleCount.
    ASSERT_EQ(stats->vehicleSpecs.size(), kVehicleCount);
    // Comparing neighbours is enough to order the whole list. A single stat may stay level with
    // the cheaper vehicle's, but the sum must grow, so at least one of the three improves at each
    // step.
    for (std::size_t i = 1; i < kVehicleCount; ++i) {
        const auto& cheaper = stats->vehicleSpecs[i - 1];
        const auto& dearer = stats->vehicleSpecs[i];
        EXPECT_GT(dearer.price, cheaper.price) << i;
        EXPECT_GE(dearer.speed, cheaper.speed) << i;
        EXPECT_GE(dearer.handling, cheaper.handling) << i;
        EXPECT_GE(dearer.brake, cheaper.brake) << i;
        EXPECT_GT(dearer.speed + dearer.handling + dearer.brake, cheaper.speed + cheaper.handling + cheaper.brake) << i;
    }
}

// Twenty valid entries, with `change` applied to the JSON.
std::string specText(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc;
    doc["vehicleSpecs"] = nlohmann::json::array();
    // Prices run from 0 in steps of 1000, and the stats lie inside their ranges, so the document
    // is valid until `change` touches it.
    for (std::size_t i = 0; i < kVehicleCount; ++i)
        doc["vehicleSpecs"].push_back({{"speed", 0.2}, {"handling", 0.3}, {"brake", 0.2}, {"price", 1000 * i}});
    change(doc);
    return doc.dump();
}

TEST(VehicleSpecification, RangesIncludeTheirEnds) {
    auto stats = parseVehicleSpecification(specText([](nlohmann::json& d) {
                                              // Price has no range of its own beyond a 32-bit
                                              // integer, so -5 passes here and 2147483647, the
                                              // largest such value, passes in the last entry.
                                              d["vehicleSpecs"][0] = {{"speed", 0.1}, {"handling", 0.1}, {"brake", 0.1}, {"price", -5}};
                                              d["vehicleSpecs"][19] = {{"speed", 0.4}, {"handling", 0.6}, {"brake", 0.4}, {"price", 2147483647}};
                                          }),
                                          "test");
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->vehicleSpecs[0].speed, 0.1f);
    EXPECT_EQ(stats->vehicleSpecs[0].price, -5);
    // 0.6f is about 0.60000002, slightly above the 0.6 in the JSON. A check that compared the
    // narrowed float with a double limit would refuse this upper end.
    EXPECT_EQ(stats->vehicleSpecs[19].handling, 0.6f);
    EXPECT_EQ(stats->vehicleSpecs[19].price, 2147483647);
}

TEST(VehicleSpecification, BadContentIsAClearErrorNamingTheEntry) {
    struct Case {
        std::string text;
        const char* error;
    };
    // Changes one key of one entry and leaves the rest valid. The lambda copies its captures, and
    // specText runs it before returning.
    auto entry = [](int i, const char* key, nlohmann::json value) {
        return specText([=](nlohmann::json& d) { d["vehicleSpecs"][i][key] = value; });
    };
    // 1e999 is correct JSON but overflows a double, so it has a message apart from the syntax
    // error. The prices of 3000000000 either way are whole numbers outside 32 bits, and the LL
    // keeps them exact on the way into the JSON.
    const Case cases[] = {
        {"{\"vehicleSpecs\": [", "is not valid JSON"},
        {"{\"vehicleSpecs\": [1e999]}", "holds a number out of range"},
        {"[]", "vehicleSpecs is missing"},
        {"{\"vehicleSpecs\": {}}", "vehicleSpecs must be an array"},
        {specText([](nlohmann::json& d) { d["vehicleSpecs"].erase(19); }), "vehicleSpecs has 19 entries; it needs one per vehicle (20)"},
        {specText([](nlohmann::json& d) { d["vehicleSpecs"].push_back(d["vehicleSpecs"][0]); }), "vehicleSpecs has 21 entries"},
        {specText([](nlohmann::json& d) { d["vehicleSpecs"][4] = 7; }), "vehicleSpecs[4] must be an object"},
        {entry(3, "speed", 0.45), "vehicleSpecs[3].speed must be a number from 0.1 to 0.4"},
        {entry(0, "speed", 0.09), "vehicleSpecs[0].speed must be a number from 0.1 to 0.4"},
        {entry(7, "handling", 0.61), "vehicleSpecs[7].handling must be a number from 0.1 to 0.6"},
        {entry(19, "brake", 0.5), "vehicleSpecs[19].brake must be a number from 0.1 to 0.4"},
        {entry(19, "brake", -1), "vehicleSpecs[19].brake must be a number from 0.1 to 0.4"},
        {entry(2, "speed", "fast"), "vehicleSpecs[2].speed must be a number from 0.1 to 0.4"},
        {specText([](nlohmann::json& d) { d["vehicleSpecs"][5].erase("handling"); }), "vehicleSpecs[5].handling is missing"},
        {entry(6, "price", 99.5), "vehicleSpecs[6].price must be a whole number"},
        {entry(6, "price", 3000000000LL), "vehicleSpecs[6].price must be a whole number"},
        {entry(6, "price", -3000000000LL), "vehicleSpecs[6].price must be a whole number"},
    };
    for (const auto& c : cases) {
        engine::ConsoleCapture console;
        EXPECT_FALSE(parseVehicleSpecification(c.text, "\"stats.json\"")) << c.error;
        // The label goes into the message as passed, quotes included, and the error must follow it
        // directly, so the wrong entry or key in the text fails the check.
        EXPECT_TRUE(console.contains(std::string("Vehicle stats \"stats.json\": ") + c.error))
            << c.error << "\n got: " << (console.lines().empty() ? "nothing" : console.lines().back().text);
    }
}

TEST(VehicleSpecification, MissingOrOversizedFileIsAnError) {
    test::TempFolder folder;
    engine::ConsoleCapture console;
    EXPECT_FALSE(loadVehicleSpecification(folder / "none.json"));
    EXPECT_TRUE(console.contains("none.json\": is missing"));

    std::string big = specText([](nlohmann::json&) {});
    // Spaces after the document are legal JSON, so the content stays valid and the one byte over 1
    // MiB is the sole reason to refuse it.
    big.resize(1024 * 1024 + 1, ' ');
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(folder / "big.json") << big;
    EXPECT_FALSE(loadVehicleSpecification(folder / "big.json"));
    EXPECT_TRUE(console.contains("big.json\": is larger than 1 MiB"));
}

}  // namespace
}  // namespace skyway
