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
    if (!vehicleName || !DatabaseManager::instance) return;
    vehicleName->text = "#" + std::to_string(DatabaseManager::instance->GetCurrentVehicle() + 1);
}

void VehicleStep::Continue() {
    click();
    if (levelSelectionPanel) levelSelectionPanel->setActive(true);
    gameObject().setActive(false);
}

void VehicleStep::Back() {
    click();
    if (modePanel) modePanel->setActive(true);
    gameObject().setActive(false);
}

}  // namespace skyway
