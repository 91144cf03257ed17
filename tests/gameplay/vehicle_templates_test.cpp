// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle catalogue: twenty distinct vehicles in a clear progression, at least eight rims, and
// bad catalogues turned away with a console error that names the entry.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "src/gameplay/bike_control.h"
#include "src/scenes/driven_vehicle.h"
#include "src/vehicles/vehicle_look.h"
#include "tests/support/test_game.h"

using skyway::VehicleCatalogue;

namespace {

// Walks the catalogue in list order and compares each vehicle with the one before it, so an entry
// put in the wrong place fails here even when its own values are fine. It then builds a template
// from entry 9 and checks the parts.
TEST(VehicleCatalogueTest, TwentyDistinctVehiclesGetFasterAndDearerWithEightRims) {
    skyway::test::HeadlessGame game;
    auto catalogue = skyway::loadVehicleCatalogue(game.engine().assetsFolder() / skyway::kVehicleCatalogueFile);
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->vehicles.size(), 20u);
    EXPECT_GE(catalogue->rims.size(), 8u);
    // Sets drop duplicates, so a size of 20 further down proves that no two of the twenty vehicles
    // share a file name or a name. Styles may repeat, as long as eight different ones appear.
    std::set<std::string> files, names, styles;
    for (size_t i = 0; i < catalogue->vehicles.size(); ++i) {
        const auto& v = catalogue->vehicles[i];
        files.insert(v.fileName);
        names.insert(v.name);
        styles.insert(v.style);
        // The first vehicle has nothing to be compared with, and i - 1 would wrap round for an
        // unsigned 0. The skip comes after the inserts so that vehicle 0 still counts in the sets.
        if (i == 0) continue;
        const auto& before = catalogue->vehicles[i - 1];
        EXPECT_GT(v.drive.maxSpeed, before.drive.maxSpeed) << v.name;
        // Compares power per unit of mass, not raw power: 3600 over 2000 is 1.8 and would fail
        // after 3000 over 1500, which is 2.
        EXPECT_GT(v.drive.bikePower / v.mass, before.drive.bikePower / before.mass) << v.name << " pulls harder";
    }
    EXPECT_EQ(files.size(), 20u);
    EXPECT_EQ(names.size(), 20u);
    EXPECT_GE(styles.size(), 8u) << "sports, muscle, pickup, buggy, monster, rally, van, formula…";

    // A template carries everything the driving scene reaches for.
    engine::GameObject* t = skyway::buildVehicleTemplate(game.world().activeScene(), catalogue->vehicles[9], 9);
    auto* bike = t->getComponent<skyway::BikeControl>();
    // Stops the test here if a component is missing, because the lines below use these pointers
    // without checking them again.
    ASSERT_TRUE(bike && t->getComponent<engine::Rigidbody>() && t->getComponent<engine::RaycastVehicle>());
    EXPECT_EQ(bike->fileName, catalogue->vehicles[9].fileName);
    EXPECT_EQ(bike->bikeWheels.wheelFront->name, "WheelFront");
    EXPECT_EQ(bike->bikeWheels.wheelBack->name, "WheelBack");
    EXPECT_EQ(bike->rider->name, "Rider");
    EXPECT_EQ(bike->rider->getComponent<skyway::ShapeLook>()->style, "driver:1")
        << "the figure the garage shows beside vehicle 9";
    ASSERT_TRUE(bike->rider->transform().find("Model")) << "the seated driver's model";
    // The vehicle's own model, its wheel pivots (with their tyres) placed by the physics wheels.
    ASSERT_TRUE(t->transform().find("Model"));
    // Two empty lists would also be equal, so the count of four on the next line is what proves
    // that tyres were found at all.
    EXPECT_EQ(bike->tyres, skyway::modelWheels(*t));
    EXPECT_EQ(bike->tyres.size(), 4u);
    EXPECT_TRUE(skyway::vehiclePaint(*t)) << "the model's CarPaint";
    EXPECT_EQ(t->getComponent<engine::RaycastVehicle>()->wheels.size(), 4u);
}

// Only level 0 expects the light files; levels 1 and 2 both expect the full ones. The rounds share
// one game and one scene, and each builds new templates.
TEST(VehicleCatalogueTest, TheLowPresetDrawsTheLightModelsOfVehiclesAndRims) {
    skyway::test::HeadlessGame game;
    auto catalogue = skyway::loadVehicleCatalogue(game.engine().assetsFolder() / skyway::kVehicleCatalogueFile);
    ASSERT_TRUE(catalogue);
    // Gives the bare file name of the model under the child called `holder`. A missing child,
    // component or model gives an empty string, so the comparison fails with a readable message
    // instead of following a null pointer.
    auto modelOf = [](engine::GameObject* object, const char* holder) {
        engine::Transform* model = object->transform().find(holder);
        auto* instance = model ? model->gameObject().getComponent<engine::ModelInstance>() : nullptr;
        return instance && instance->model ? std::filesystem::path(instance->model->name).filename().string() : "";
    };
    for (int level : {0, 1, 2}) {
        // The level has to be set before the templates are built, since the test looks at the
        // models they hold straight after building.
        game.engine().renderer().setQualityLevel(level);
        const char* suffix = level == 0 ? "_lod1.glb" : ".glb";
        engine::Scene& scene = game.world().activeScene();
        engine::GameObject* car = skyway::buildVehicleTemplate(scene, catalogue->vehicles[7], 7);
        // Entry 7 is expected as vehicle07_lod1.glb at level 0 and vehicle07.glb otherwise.
        // Vehicle numbers have two digits, while rim 3 below is plain rim3.
        EXPECT_EQ(modelOf(car, "Model"), std::string("vehicle07") + suffix) << "quality " << level;
        engine::GameObject* rim = skyway::buildRimTemplate(scene, catalogue->rims[3]);
        // A rim's model sits one step deeper than a vehicle's, under Hub and then Model, so the
        // lookup starts from the hub.
        EXPECT_EQ(modelOf(&rim->transform().find("Hub")->gameObject(), "Model"), std::string("rim3") + suffix);
        // Colliders and wheels are the physics' own, whatever is drawn.
        EXPECT_EQ(car->getComponent<engine::BoxCollider>()->size,
                  glm::vec3(catalogue->vehicles[7].width, catalogue->vehicles[7].height, catalogue->vehicles[7].length));
    }
}

TEST(VehicleCatalogueTest, BadCataloguesAreTurnedAwayWithTheEntryNamed) {
    skyway::test::HeadlessGame game;
    const std::string rim = R"({"name": "R", "style": "star", "spokes": 5, "color": [1, 1, 1]})";
    // Left without its closing brace on purpose, so that a case can append one more field, such as
    // a mass of -5, before closing the object. The rim above is already complete.
    const std::string car = R"({"name": "C", "fileName": "c.dat", "style": "van", "color": [1, 0, 0])";
    struct Case {
        std::string json;
        const char* error;
    };
    // In the style case the object already says "van", so the expected error relies on the later
    // of two equal keys winning. 1e999 is too large for a double and fails as a number, while
    // 1e300 fits and fails the range of mass.
    const Case cases[] = {
        {"{", "test: is not valid JSON"},
        {R"({"rims": [1e999]})", "test: holds a number out of range"},
        {R"({"vehicles": []})", "test: rims is missing"},
        {R"({"rims": {}, "vehicles": []})", "test: rims must be a list"},
        {R"({"rims": [], "vehicles": [)" + car + "}]}", "test: rims must list at least one rim"},
        {R"({"rims": [)" + rim + R"(], "vehicles": []})", "test: vehicles must list at least one vehicle"},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "mass": -5}]})",
         "test: vehicles[0].mass must be a number from 200 to 6000"},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "mass": 1e300}]})",
         "test: vehicles[0].mass must be a number from 200 to 6000"},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "gears": 4.5}]})",
         "test: vehicles[0].gears must be a whole number from 1 to 8"},
        // Found by fuzzing: a 0 written in the file passed the minimum.
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "gears": 0}]})",
         "test: vehicles[0].gears must be a whole number from 1 to 8"},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "style": "tank"}]})",
         "test: vehicles[0].style must be one of \"sports\""},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + R"(, "defaultRim": 3}]})",
         "test: vehicles[0].defaultRim is not a rim"},
        {R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + "}, " + car + "}]}",
         "test: vehicles[1].fileName \"c.dat\" is used twice"},
        {R"({"rims": [{"name": "R", "style": "star", "color": [2, 0, 0]}], "vehicles": [)" + car + "}]}",
         "test: rims[0].color must be an array of 3 numbers from 0 to 1"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy a later one: both mass
        // cases expect the same text.
        game.console().clear();
        EXPECT_FALSE(skyway::parseVehicleCatalogue(c.json, "test")) << c.json;
        EXPECT_TRUE(game.console().contains(std::string("Vehicle catalogue ") + c.error)) << c.json;
    }
    // The same rim and car pass when nothing is changed, which shows that the refusals above come
    // from the altered part and not from the shared pieces.
    EXPECT_TRUE(skyway::parseVehicleCatalogue(R"({"rims": [)" + rim + R"(], "vehicles": [)" + car + "}]}", "test"));
}

}  // namespace
