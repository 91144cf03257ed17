// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/customization_manager.h"

#include <algorithm>
#include <string>

#include "engine/platform/console.h"
#include "engine/ui/animator.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/visibility.h"
#include "src/garage/camera_rotate.h"
#include "src/garage/vehicle_info.h"

namespace skyway {

namespace {



// The garage camera heads for a preset view: yaw, pitch, distance. It is on show whenever a garage
// panel is; when it is not, there is no view to move.
void cameraTo(float x, float y, float dd) {
    // The sequence is started on the camera, not on the manager that asked for the move.
    if (auto* camera = CameraRotate::instance; camera && camera->isActiveAndEnabled())
        camera->startSequence(camera->SetPos(x, y, dd));
}

}  // namespace

// One row per upgrade, made of pointers to members, so fillUpgrade and buyUpgrade serve all five.
// The row order is fixed by the indexes in the Upgrade methods at the end. Texts, bars and prices
// share types across rows, so a member put in the wrong row still compiles.
const CustomizationManager::Upgrade CustomizationManager::kUpgrades[5] = {
    {&PlayerData::currentEngine, &CustomizationManager::engineBasePrice, &CustomizationManager::engineLevelText,
     &CustomizationManager::enginePriceText, &CustomizationManager::engineLevelFillBar,
     &CustomizationManager::engineAnimator, &VehicleInfo::UpgradeEngine, "engine"},
    {&PlayerData::currentTurbo, &CustomizationManager::turboBasePrice, &CustomizationManager::turboLevelText,
     &CustomizationManager::turboPriceText, &CustomizationManager::turboLevelFillBar,
     &CustomizationManager::turboAnimator, &VehicleInfo::UpgradeTurbo, "turbo"},
    {&PlayerData::currentTires, &CustomizationManager::tiresBasePrice, &CustomizationManager::tiresLevelText,
     &CustomizationManager::tiresPriceText, &CustomizationManager::tiresLevelFillBar,
     &CustomizationManager::wheelsAnimator, &VehicleInfo::UpgradeTires, "tyre"},
    {&PlayerData::currentTransmission, &CustomizationManager::transmissionBasePrice,
     &CustomizationManager::transmissionLevelText, &CustomizationManager::transmissionPriceText,
     &CustomizationManager::transmissionLevelFillBar, &CustomizationManager::transmissionAnimator,
     &VehicleInfo::UpgradeTransmission, "transmission"},
    {&PlayerData::currentNitro, &CustomizationManager::nitroBasePrice, &CustomizationManager::nitroLevelText,
     &CustomizationManager::nitroPriceText, &CustomizationManager::nitroLevelFillBar,
     &CustomizationManager::nitroAnimator, &VehicleInfo::UpgradeNitro, "nitro"},
};

int CustomizationManager::currentVehicle() const {
    const int n = DatabaseManager::instance ? DatabaseManager::instance->currentVehicle : 0;
    // Anything out of range becomes 0: with six vehicles, a stored 6 or -1 gives 0. An empty list
    // gives 0 as well, so callers must check for that before indexing.
    return n >= 0 && n < static_cast<int>(vehiclesInfo.size()) ? n : 0;
}

VehicleInfo* CustomizationManager::currentVehicleInfo() const {
    if (vehiclesInfo.empty()) return nullptr;
    VehicleInfo* info = vehiclesInfo[static_cast<size_t>(currentVehicle())];
    // A model shown for the first time this frame has not run its start yet.
    if (info) info->setUp();
    return info;
}

engine::GameObject* CustomizationManager::currentCharacter() const {
    if (characters.empty()) return nullptr;
    // The figures repeat over the vehicles: with four of them, vehicle 5 gets figure 1.
    return characters[static_cast<size_t>(currentVehicle()) % characters.size()];
}

void CustomizationManager::start() {
    instance = this;
    if (DatabaseManager::instance) {
        const int stored = DatabaseManager::instance->currentVehicle;
        // currentVehicle() returns the stored number unchanged when it is valid, so a difference
        // means it was out of range. The store is then corrected too, so that other readers of it
        // agree with what is displayed.
        if (stored != currentVehicle()) {
            engine::Console::error("Garage: there is no vehicle " + std::to_string(stored) + "; showing vehicle 0");
            DatabaseManager::instance->currentVehicle = 0;
        }
    }
    if (!vehiclesInfo.empty() && vehiclesInfo[static_cast<size_t>(currentVehicle())])
        vehiclesInfo[static_cast<size_t>(currentVehicle())]->gameObject().setActive(true);
    if (auto* figure = currentCharacter()) figure->setActive(true);
    startSequence(SetVehicleSpecsSoon());
}

engine::Sequence CustomizationManager::SetVehicleSpecsSoon() {
    // The vehicle is looked up after the wait, so the bars are worked out for whichever one is
    // current by then.
    co_await engine::WaitSeconds{0.2};
    SetVehicleSpecs();
}

void CustomizationManager::SetVehicleSpecs() {
    const size_t n = static_cast<size_t>(currentVehicle());
    VehicleInfo* info = currentVehicleInfo();
    // Without base values or a build record the earlier bar targets stay in place.
    if (n >= vehicleSpecification.vehicleSpecs.size() || !info || !info->playerData) return;
    const VehicleSpecs& s = vehicleSpecification.vehicleSpecs[n];
    const PlayerData& d = *info->playerData;
    auto f = [](std::int32_t level) { return static_cast<float>(level); };
    // Each level adds a hundredth of the bar: a base of 0.5 with engine 3, turbo 2 and nitro 1
    // gives 0.56. Tyres count double for braking, so level 4 adds 0.08 there. The sums are not
    // limited here; update() clamps what the bars show.
    speedFillAmount = s.speed + 0.01f * f(d.currentEngine) + 0.01f * f(d.currentTurbo) + 0.01f * f(d.currentNitro);
    brakeFillAmount = s.brake + 0.02f * f(d.currentTires);
    handlingFillAmount = s.handling + 0.01f * f(d.currentTires) + 0.01f * f(d.currentTransmission);
}

void CustomizationManager::update() {
    // A bar goes at most the whole of its range per frame: it shows its new target at once.
    auto follow = [](const engine::Ref<engine::Image>& bar, float target) {
        if (!bar) return;
        // The step is taken from what the bar shows now, so no separate animation state is kept. A
        // target of 1.05 leaves a full bar at 1.
        const float step = std::clamp(target - bar->fillAmount, -1.0f, 1.0f);
        bar->fillAmount = std::clamp(bar->fillAmount + step, 0.0f, 1.0f);
    };
    follow(speedFillBar, speedFillAmount);
    follow(brakeFillBar, brakeFillAmount);
    follow(handlingFillBar, handlingFillAmount);
}

// ---- panels --------------------------------------------------------------------------------------

void CustomizationManager::OpenMainCustomizationPanel() {
    show(cameraDragPanel, true);
    show(mainCustomizationPanel, true);
    show(previousPanel, false);
    show(specsBar, false);
    // The driver figure is hidden while customizing and comes back in CloseMainCustomizationPanel.
    // Both look it up by the current vehicle, so changing vehicle in between would bring back a
    // different figure.
    if (auto* figure = currentCharacter()) figure->setActive(false);
}

void CustomizationManager::CloseMainCustomizationPanel() {
    show(cameraDragPanel, false);
    show(mainCustomizationPanel, false);
    show(previousPanel, true);
    show(specsBar, true);
    cameraTo(15, 10, 6);
    if (auto* figure = currentCharacter()) figure->setActive(true);
}

void CustomizationManager::OpenUpgradesPanel() {
    show(upgradesPanel, true);
    show(previousPanel, false);
    // The rows are refilled at every opening because their levels belong to the current vehicle,
    // which may have changed since the last time.
    for (const Upgrade& u : kUpgrades) fillUpgrade(u);
    cameraTo(20, 5, 5.5f);
    if (auto* figure = currentCharacter()) figure->setActive(false);
}

void CustomizationManager::CloseUpgradesPanel() {
    show(upgradesPanel, false);
    show(previousPanel, true);
    cameraTo(15, 10, 6);
    if (auto* figure = currentCharacter()) figure->setActive(true);
}

void CustomizationManager::OpenRimsPanel() {
    show(rimsPanel, true);
    // Takes the place of the main panel instead of lying over it. The drag area and the driver
    // figure are not touched, so they stay as OpenMainCustomizationPanel left them.
    show(mainCustomizationPanel, false);
    cameraTo(45, 10, 4.5f);
    playOneShot(&SoundManager::buttonClickClip);
}

void CustomizationManager::CloseRimsPanel() {
    show(rimsPanel, false);
    show(mainCustomizationPanel, true);
    cameraTo(15, 10, 6);
    playOneShot(&SoundManager::buttonClickClip);
}

void CustomizationManager::OpenBodyPaintPanel(int) {
    cameraTo(-70, 15, 4.5f);
    show(mainCustomizationPanel, false);
    show(bodyPaintPanel, true);
    playOneShot(&SoundManager::buttonClickClip);
}

void CustomizationManager::CloseBodyPaintPanel() {
    show(bodyPaintPanel, false);
    show(mainCustomizationPanel, true);
    // Returns to the same view CloseMainCustomizationPanel uses, so leaving the paint, rims or
    // upgrades panel ends at one common camera position.
    cameraTo(15, 10, 6);
    playOneShot(&SoundManager::buttonClickClip);
}

void CustomizationManager::CloseNotEnoughCoinsPanel() { show(notEnoughCoinsPanel, false); }

void CustomizationManager::ApplyRim(int selectedRim) {
    // Without a current vehicle the choice is dropped silently; ApplyPaint does the same.
    if (auto* info = currentVehicleInfo()) info->ApplyRim(selectedRim);
}

void CustomizationManager::ApplyPaint() {
    if (auto* info = currentVehicleInfo()) info->ApplyPaint();
}

// ---- upgrades ------------------------------------------------------------------------------------

void CustomizationManager::fillUpgrade(const Upgrade& u) {
    VehicleInfo* info = currentVehicleInfo();
    if (!info || !info->playerData) return;
    // Reads the level through the row's member pointer, so the same line serves each of the five
    // upgrades.
    const int level = (*info->playerData).*u.level;
    // The next level costs the current level times the base price: an engine at level 3 shows 3 *
    // 500 = 1500. buyUpgrade charges by the same formula, so the two must change together or the
    // label and the charge will differ.
    if (auto& price = this->*u.priceText)
        price->text = level < maxLevels ? std::to_string(level * this->*u.price) : "Max";
    if (auto& text = this->*u.levelText) text->text = levelOf(level);
    if (auto& bar = this->*u.levelBar) bar->fillAmount = static_cast<float>(level / maxLevels);
}

std::string CustomizationManager::levelOf(int level) { return std::to_string(level) + " / " + std::to_string(maxLevels); }

void CustomizationManager::buyUpgrade(const Upgrade& u) {
    VehicleInfo* info = currentVehicleInfo();
    if (!info || !info->playerData || !DatabaseManager::instance) return;
    auto& priceText = this->*u.priceText;
    // A copy taken before the purchase, because the buy step alters the record it comes from.
    const int level = (*info->playerData).*u.level;
    // Checked before the coins, so a finished upgrade never opens the panel for missing coins.
    if (level >= maxLevels) {
        if (priceText) priceText->text = "Max";
        return;
    }
    const int price = level * this->*u.price;
    // Having exactly the price is enough. With less, the panel opens and neither coins nor build
    // change.
    if (DatabaseManager::instance->coins < price) {
        show(notEnoughCoinsPanel, true);
        return;
    }
    const std::string what = std::string("The ") + u.name + " upgrade of vehicle " + std::to_string(currentVehicle());
    // Nothing on the row is updated until the save has succeeded, so after a failure the labels
    // still match the unchanged build. The row captured by reference is an entry of the static
    // table.
    if (!BuyBuild(what, price, [&u](VehicleInfo& vehicle) { (vehicle.*u.buy)(); })) return;
    // Needs the new level in the record, so it comes after the purchase; update() then moves the
    // bars.
    SetVehicleSpecs();
    // The labels are worked out from this number and not read back from the record, which takes it
    // that the buy step raises the level by exactly one.
    const int next = level + 1;
    if (auto& text = this->*u.levelText) text->text = levelOf(next);
    if (auto& bar = this->*u.levelBar) bar->fillAmount = static_cast<float>(next / maxLevels);
    if (priceText) priceText->text = std::to_string(next * this->*u.price);
    if (auto& animator = this->*u.animator) animator->setTrigger("anim");
    playOneShot(&SoundManager::upgradeClip);
    // Replaces the price written just above: an engine reaching level 10 first gets 5000, then
    // "Max".
    if (next == maxLevels && priceText) priceText->text = "Max";
    // The coins were taken with the level (BuyBuild); the coin labels follow the coin-changed event.
}

bool CustomizationManager::BuyBuild(const std::string& what, int price,
                                    const std::function<void(VehicleInfo&)>& change) {
    VehicleInfo* info = currentVehicleInfo();
    DatabaseManager* progress = DatabaseManager::instance;
    // Returns before anything is changed and without a console line. The balance is not checked
    // here either; the caller has to compare the coins with the price first, as buyUpgrade does.
    if (!info || !info->playerData || !progress) return false;
    // The build change and the coin deduction sit in one callback so that they are saved as a
    // unit; moving either outside could leave a paid upgrade missing or a free one kept. The
    // callback captures this function's locals by reference.
    const bool saved = progress->SaveTogether(what, [&] {
        change(*info);
        progress->SubtractCoins(price);
    });
    // Committed: the record file catches up now (or, if it cannot be written, at the next read).
    if (saved) info->SaveData();
    return saved;
}

// The index picks the row in kUpgrades, so reordering that table would make a button sell a
// different upgrade.
void CustomizationManager::UpgradeEngine() { buyUpgrade(kUpgrades[0]); }
void CustomizationManager::UpgradeTurbo() { buyUpgrade(kUpgrades[1]); }
void CustomizationManager::UpgradeTires() { buyUpgrade(kUpgrades[2]); }
void CustomizationManager::UpgradeTransmission() { buyUpgrade(kUpgrades[3]); }
void CustomizationManager::UpgradeNitro() { buyUpgrade(kUpgrades[4]); }

}  // namespace skyway
