// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// A garage vehicle model's build, on a headless garage scene with the real record files.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "src/garage/customization_manager.h"
#include "src/garage/record_file.h"
#include "src/garage/vehicle_info.h"
#include "tests/garage/record_cases.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::HeadlessGame;

namespace {

// Drives VehicleInfo through visits to a small garage scene and checks the vehicle, its wheels and
// its record file. Garage registers a builder that makes the scene's objects from fixed editor
// values; open() runs it again, so changes survive a visit only through the file. A test therefore
// changes the build, calls open() and looks at the new car. The first visit happens in the Garage
// constructor, so a record already exists when a test body starts.
const glm::vec4 kEditorPaint{0.8f, 0.2f, 0.1f, 1};
constexpr int kWheels = 4;
constexpr int kRims = 3;

// A garage scene: the rim list with three rim templates, and one vehicle model with four wheel
// points, each carrying its own wheel mesh.
struct Garage {
    HeadlessGame game;

    Garage() {
        game.engine().scenes().registerScene("garage", [](engine::Scene& scene) {
            auto* manager = scene.createObject("CustomizationManager")->addComponent<CustomizationManager>();
            for (int i = 0; i < kRims; ++i) manager->rimModels.push_back(scene.createTemplate("Rim" + std::to_string(i)));

            auto* car = scene.createObject("Car");
            auto* info = car->addComponent<VehicleInfo>();
            // The fields are filled after addComponent, so the tests count on the vehicle's set-up
            // running once the builder is done.
            info->fileName = "car_07.dat";
            info->defaultTyre = 2;
            info->bodyMat = std::make_shared<engine::Material>();
            // The material is made anew on each visit with the editor's paint, so another colour
            // after open() must have come from the record.
            info->bodyMat->setColor(kEditorPaint);
            // Template 0 differs from the default tyre 2, which lets the tests tell a rim taken
            // from this field from one taken from the record.
            info->rimModel = manager->rimModels[0];
            for (int i = 0; i < kWheels; ++i) {
                auto* point = scene.createObject("Wheel" + std::to_string(i), &car->transform());
                point->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(), nullptr);
                info->wheelTransforms.push_back(&point->transform());
            }
        });
        open();
    }

    // Loads the garage scene afresh, as each visit to the garage does.
    void open() {
        game.engine().scenes().loadScene("garage");
        game.frames(2);
    }

    // Looks the vehicle up on each call. A reference kept from before open() would point into the
    // scene that was replaced, so call this again afterwards.
    VehicleInfo& car() { return *game.world().findFirstOfType<VehicleInfo>(); }
    std::filesystem::path file() { return game.dataFolder() / "car_07.dat"; }
    std::optional<PlayerData> onDisk() { return loadRecordFile(file()); }
};

}  // namespace

TEST(VehicleInfo, FirstSetUpSavesTheEditorBuildAndTheNextVisitReadsItBack) {
    Garage garage;
    EXPECT_FALSE(garage.game.console().contains(garage.file().string())) << "the console is for problems";
    const PlayerData fresh("car_07.dat", kEditorPaint.r, kEditorPaint.g, kEditorPaint.b, 2);
    EXPECT_EQ(garage.onDisk(), fresh);
    EXPECT_EQ(garage.car().playerData, fresh);

    garage.car().UpgradeTurbo();
    garage.open();
    PlayerData upgraded = fresh;
    // Levels start at 1, so one upgrade gives 2. The save is made by UpgradeTurbo itself, as
    // nothing else runs before the garage is opened again.
    upgraded.currentTurbo = 2;
    EXPECT_EQ(garage.car().playerData, upgraded);
}

TEST(VehicleInfo, SetUpMountsTheRecordsRimOnEveryWheelUnturnedAndHidesTheWheelMesh) {
    Garage garage;
    // Rim 1 is neither the default tyre 2 nor the template 0 in rimModel, so finding "Rim1" after
    // the reload proves that it came from the record.
    garage.car().ApplyRim(1);
    garage.open();
    for (engine::Transform* point : garage.car().wheelTransforms) {
        ASSERT_EQ(point->childCount(), 1);
        const engine::Transform& rim = *point->child(0);
        EXPECT_EQ(rim.gameObject().name, "Rim1");
        EXPECT_EQ(rim.localPosition(), glm::vec3(0));
        // glm takes w first, so this is the identity rotation. Maintenance Add differs here: it
        // turns the even wheels.
        EXPECT_EQ(rim.localRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_FALSE(point->gameObject().getComponent<engine::MeshRenderer>()->enabled());
    }
}

TEST(VehicleInfo, PaintIsSavedWithoutAlphaAndComesBackOpaque) {
    Garage garage;
    garage.car().bodyMat->setColor({0.1f, 0.5f, 0.9f, 0.3f});
    garage.car().ApplyPaint();
    garage.open();
    EXPECT_EQ(garage.car().bodyMat->color(), glm::vec4(0.1f, 0.5f, 0.9f, 1));
    EXPECT_FLOAT_EQ(garage.onDisk()->bodyBColor, 0.9f);
}

TEST(VehicleInfo, EachUpgradeRaisesItsOwnLevelWithoutACapAndSaves) {
    struct Case {
        // Pointers to members pair each upgrade method with the level it should raise, so one loop
        // can test the six of them.
        void (VehicleInfo::*upgrade)();
        std::int32_t PlayerData::*level;
    };
    const Case cases[] = {
        {&VehicleInfo::UpgradeEngine, &PlayerData::currentEngine},
        {&VehicleInfo::UpgradeTurbo, &PlayerData::currentTurbo},
        {&VehicleInfo::UpgradeTires, &PlayerData::currentTires},
        {&VehicleInfo::UpgradeTransmission, &PlayerData::currentTransmission},
        {&VehicleInfo::UpgradeSuspension, &PlayerData::currentSuspension},
        {&VehicleInfo::UpgradeNitro, &PlayerData::currentNitro},
    };
    for (const Case& c : cases) {
        Garage garage;
        // Eleven upgrades take the level from 1 to 12. Setting it back to 1 below must then give
        // the fresh build again, which shows that the other levels, the rim and the paint did not
        // move.
        for (int i = 0; i < 11; ++i) (garage.car().*c.upgrade)();
        PlayerData expected = *garage.car().playerData;
        EXPECT_EQ(expected.*c.level, 12);
        expected.*c.level = 1;
        EXPECT_EQ(expected, PlayerData("car_07.dat", kEditorPaint.r, kEditorPaint.g, kEditorPaint.b, 2))
            << "another level moved";
        EXPECT_EQ((*garage.onDisk()).*c.level, 12);
    }
}

TEST(VehicleInfo, AFileThatIsNotABuildRecordIsReplacedByAFreshOne) {
    auto cases = test::notARecordFiles();
    // No reason is given because this test does not look at `why`, just at the file being named on
    // the console.
    cases.push_back({"a record header alone", {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01}, ""});
    const PlayerData fresh("car_07.dat", kEditorPaint.r, kEditorPaint.g, kEditorPaint.b, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Garage garage;
        // Raises nitro to 2 first, so the level 1 expected after the reload shows that nothing of
        // the earlier build was carried over.
        garage.car().UpgradeNitro();
        test::writeBytes(garage.file(), c.bytes);
        garage.open();
        EXPECT_EQ(garage.car().playerData, fresh);
        EXPECT_EQ(test::readBytes(garage.file()), encodePlayerData(fresh));
        EXPECT_TRUE(garage.game.console().contains(garage.file().string())) << "the bad file is named";
    }
}

TEST(VehicleInfo, MaintenanceAddTurnsEvenWheelsAndDeleteUnmountsAtOnce) {
    Garage garage;
    VehicleInfo& car = garage.car();
    car.Delete();
    // No frame runs between Delete and this check, so the rims must be off their wheel points at
    // once. Otherwise Add would leave two children on a point.
    for (engine::Transform* point : car.wheelTransforms) EXPECT_EQ(point->childCount(), 0);
    car.Add();
    const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    for (int i = 0; i < kWheels; ++i) {
        const engine::Transform* point = car.wheelTransforms[i];
        ASSERT_EQ(point->childCount(), 1);
        // Add mounts the template in rimModel, not the record's rim, which is 2 here.
        EXPECT_EQ(point->child(0)->gameObject().name, "Rim0");
        // The size of the dot product is 1 for equal rotations and 0 for rotations half a turn
        // apart. The sign is dropped because q and -q are the same rotation. Even wheels thus give
        // 1, and unturned odd ones 0.
        const float turn = glm::abs(glm::dot(point->child(0)->localRotation(), halfTurn));
        EXPECT_NEAR(turn, i % 2 == 0 ? 1.0f : 0.0f, 1e-5f) << "wheel " << i;
    }
    // A frame lets any removal that was put off take effect before the vehicle itself is counted.
    garage.game.frames(1);
    EXPECT_EQ(garage.game.world().findAllOfType<VehicleInfo>().size(), 1u);
}
