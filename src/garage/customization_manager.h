// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
#include <string>
// The garage controller of the menu: shows the current vehicle on the display spot with its driver
// figure, computes the speed, brake and handling bars from the vehicle's base values and its
// upgrade levels, opens and closes the garage panels and sells upgrade levels for coins. It also
// owns the ordered list of rim models the garage and the driven vehicles share: a rim index in a
// build record is a position in `rimModels`.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/widgets.h"
#include "src/garage/vehicle_specs.h"

namespace engine {
class UiAnimator;
}

namespace skyway {

class VehicleInfo;
struct PlayerData;

class CustomizationManager : public engine::Component {
public:
    static inline CustomizationManager* instance = nullptr;

    std::vector<engine::GameObject*> characters;  // four driver figures; vehicle n shows figure n mod 4
    std::vector<engine::GameObject*> rimModels;   // rim templates, in rim-index order

    engine::Ref<engine::GameObject> previousPanel;  // the vehicle selection the garage returns to
    engine::Ref<engine::GameObject> mainCustomizationPanel, upgradesPanel, rimsPanel, bodyPaintPanel;
    engine::Ref<engine::GameObject> cameraDragPanel, specsBar, notEnoughCoinsPanel;
    // The view of the display spot: on while the selection or a garage panel is in front.
    engine::Ref<engine::GameObject> garageCamera;

    engine::Ref<engine::Text> engineLevelText, turboLevelText, tiresLevelText, transmissionLevelText, nitroLevelText;
    engine::Ref<engine::Text> enginePriceText, turboPriceText, tiresPriceText, transmissionPriceText, nitroPriceText;
    engine::Ref<engine::Image> engineLevelFillBar, turboLevelFillBar, tiresLevelFillBar, transmissionLevelFillBar,
        nitroLevelFillBar;
    engine::Ref<engine::Image> speedFillBar, brakeFillBar, handlingFillBar;
    engine::Ref<engine::UiAnimator> engineAnimator, turboAnimator, wheelsAnimator, transmissionAnimator, nitroAnimator;

    std::vector<VehicleInfo*> vehiclesInfo;  // one per vehicle, by vehicle index
    VehicleSpecification vehicleSpecification;
    float speedFillAmount = 0, brakeFillAmount = 0, handlingFillAmount = 0;

    int engineBasePrice = 500, turboBasePrice = 400, tiresBasePrice = 300, transmissionBasePrice = 350,
        nitroBasePrice = 450;
    int suspensionBasePrice = 300;  // the suspension is not sold

    // The progress store's current vehicle, or 0 when it names no garage vehicle.
    int currentVehicle() const;
    // The current vehicle's build, loaded first if its model has not been shown yet.
    VehicleInfo* currentVehicleInfo() const;
    engine::GameObject* currentCharacter() const;

    void SetVehicleSpecs();

    void OpenMainCustomizationPanel();
    void CloseMainCustomizationPanel();
    void OpenUpgradesPanel();
    void CloseUpgradesPanel();
    void OpenRimsPanel();
    void CloseRimsPanel();
    void OpenBodyPaintPanel(int i);
    void CloseBodyPaintPanel();
    void CloseNotEnoughCoinsPanel();

    void ApplyRim(int selectedRim);
    void ApplyPaint();

    // A purchase of the current vehicle's build, whole or not at all: `change` alters the build
    // through VehicleInfo's operations, and the build and the `price` coins are saved together (see
    // DatabaseManager::SaveTogether), then the record file follows. False when it could not be saved
    // (`what` names it in the console error); the coins and the build are then as they were.
    bool BuyBuild(const std::string& what, int price, const std::function<void(VehicleInfo&)>& change);

    void UpgradeEngine();
    void UpgradeTurbo();
    void UpgradeTires();
    void UpgradeTransmission();
    void UpgradeNitro();
    void UpgradeSuspension() {}

    const char* typeName() const override { return "CustomizationManager"; }

    static constexpr int maxLevels = 10;
    // An upgrade's level as its row shows it: "3 / 10".
    static std::string levelOf(int level);

protected:
    // Awake rather than start: the vehicles' own set-up (in their start) reads the rim list.
    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    struct Upgrade {
        int PlayerData::*level;
        int CustomizationManager::*price;
        engine::Ref<engine::Text> CustomizationManager::*levelText;
        engine::Ref<engine::Text> CustomizationManager::*priceText;
        engine::Ref<engine::Image> CustomizationManager::*levelBar;
        engine::Ref<engine::UiAnimator> CustomizationManager::*animator;
        void (VehicleInfo::*buy)();
        const char* name;  // in console lines
    };
    static const Upgrade kUpgrades[5];
    void fillUpgrade(const Upgrade& u);
    void buyUpgrade(const Upgrade& u);
    engine::Sequence SetVehicleSpecsSoon();
};

}  // namespace skyway
