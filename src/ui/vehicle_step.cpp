#include "src/ui/vehicle_step.h"

#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"

namespace skyway {

namespace {
void click() {
    if (auto* sound = SoundManager::instance) sound->PlayOneShotClip(sound->buttonClickClip);
}
}  // namespace

void VehicleStep::onEnable() {
    if (!DatabaseManager::instance) return;
    const int vehicle = DatabaseManager::instance->GetCurrentVehicle();
    if (vehicleName) vehicleName->text = "#" + std::to_string(vehicle + 1);
    if (vehicle < 0 || static_cast<size_t>(vehicle) >= specs.size()) return;
    // Each bar is full at the top of its range.
    const VehicleSpecs& s = specs[static_cast<size_t>(vehicle)];
    if (speedBar) speedBar->fillAmount = s.speed / 0.4f;
    if (handlingBar) handlingBar->fillAmount = s.handling / 0.6f;
    if (brakeBar) brakeBar->fillAmount = s.brake / 0.4f;
}

// The next level uses the vehicle this step shows; storing it also gives a fresh install its
// "CurrentVehicle".
void VehicleStep::Continue() {
    click();
    if (auto* progress = DatabaseManager::instance) progress->SetCurrentVehicle(progress->GetCurrentVehicle());
    if (levelSelectionPanel) levelSelectionPanel->setActive(true);
    gameObject().setActive(false);
}

void VehicleStep::Back() {
    click();
    if (modePanel) modePanel->setActive(true);
    gameObject().setActive(false);
}

}  // namespace skyway
