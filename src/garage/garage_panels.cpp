// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/garage_panels.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene/world.h"
#include "src/analytics/game_analytics_controller.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/garage/color_picker_hsv.h"
#include "src/garage/customization_manager.h"
#include "src/garage/vehicle_info.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {


// The money rule of both panels: false (and the garage's message) when the coins fall short.
bool canPay(int cost) {
    auto* garage = CustomizationManager::instance;
    // Only a check: no coins are taken here. A missing database manager counts as falling short.
    if (DatabaseManager::instance && DatabaseManager::instance->coins >= cost) return true;
    if (garage && garage->notEnoughCoinsPanel) garage->notEnoughCoinsPanel->setActive(true);
    return false;
}


void send(const std::string& event, int value) {
    // Without an analytics instance the event is dropped.
    if (auto* analytics = GameAnalyticsController::Instance()) analytics->SendCustomEvent(event, static_cast<float>(value));
}

}  // namespace

// ---- rims ----------------------------------------------------------------------------------------

void RimsPanel::onEnable() {
    auto* garage = CustomizationManager::instance;
    vehicleInfo = garage ? garage->currentVehicleInfo() : nullptr;
    // A vehicle without saved data counts as having rim 0. The value is kept twice: `currentRim`
    // moves with the preview, `startRim` stays for `Back`.
    startRim = vehicleInfo && vehicleInfo->playerData ? vehicleInfo->playerData->currentRim : 0;
    currentRim = startRim;
}

void RimsPanel::Next() {
    auto* garage = CustomizationManager::instance;
    // The size is cast to int before 1 is subtracted, so an empty list gives -1 and returns here
    // instead of wrapping to a huge unsigned number. With 5 models the last step is from 3 to 4.
    if (!garage || currentRim >= static_cast<int>(garage->rimModels.size()) - 1) return;
    ++currentRim;
    remount(currentRim, true);
    playOneShot(&SoundManager::buttonClickClip);
}

void RimsPanel::Previous() {
    if (currentRim <= 0) return;
    --currentRim;
    remount(currentRim, true);
    playOneShot(&SoundManager::buttonClickClip);
}

void RimsPanel::Back() {
    // Takes the preview off by mounting the opening rim again; nothing was paid or saved while
    // stepping.
    remount(startRim, false);
    if (auto* garage = CustomizationManager::instance) garage->CloseRimsPanel();
}

void RimsPanel::remount(int rim, bool turn) {
    auto* garage = CustomizationManager::instance;
    // `startRim` comes from saved data and may not fit the list: rim 7 of 5 models leaves the
    // wheels as they are. The check must precede the indexing below.
    if (!vehicleInfo || !garage || rim < 0 || rim >= static_cast<int>(garage->rimModels.size())) return;
    engine::World& world = engine::Engine::current().world();
    const engine::GameObject& model = *garage->rimModels[static_cast<size_t>(rim)];
    for (size_t i = 0; i < vehicleInfo->wheelTransforms.size(); ++i) {
        engine::Transform* point = vehicleInfo->wheelTransforms[i];
        // Gone at the end of the frame; the new rim is the first child from then on.
        if (point->childCount() > 0) world.destroy(&point->child(0)->gameObject());
        engine::GameObject* copy = world.instantiate(model, point);
        // Zeroing the local position seats the copy on the mount point whatever offset the model
        // itself has.
        copy->transform().setLocalPosition(glm::vec3(0));
        // With `turn` set, the wheels at even indexes (0, 2) get a half turn about the vertical
        // axis and the odd ones keep the identity rotation.
        const bool halfTurn = turn && i % 2 == 0;
        copy->transform().setLocalRotation(halfTurn ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))
                                                    : glm::quat(1, 0, 0, 0));
        // The new copy is passed explicitly because the old rim is still the point's first child
        // until the frame ends.
        if (auto* pair = point->gameObject().getComponent<WheelPair>()) pair->dressRim(*copy);
    }
}

void RimsPanel::ApplyChanges() {
    // Stops before any change when the coins fall short, leaving the preview and the confirmation
    // panel as they are.
    if (!canPay(upgradeCost)) return;
    auto* garage = CustomizationManager::instance;
    // The rim and its price are saved together; the coin labels follow the coin-changed event.
    const std::string what = "The rim change of vehicle " + std::to_string(garage ? garage->currentVehicle() : 0);
    // The rim is applied inside the callback, so it belongs to the purchase rather than following
    // it. When `BuyBuild` answers false, the panel is not closed and neither sound nor event is
    // sent.
    if (!garage || !garage->BuyBuild(what, upgradeCost, [&](VehicleInfo&) { garage->ApplyRim(currentRim); }))
        return;
    // `Back` is not used here, since it would mount `startRim` over the rim just bought.
    garage->CloseRimsPanel();
    playOneShot(&SoundManager::changePieceClip);
    CloseConfirmationPanel();
    send("rimChanged", currentRim);
}

void RimsPanel::CloseConfirmationPanel() {
    if (confirmationPanel) confirmationPanel->setActive(false);
}

// ---- paint ---------------------------------------------------------------------------------------

void BodyPaintPanel::onEnable() {
    auto* garage = CustomizationManager::instance;
    vehicleInfo = garage ? garage->currentVehicleInfo() : nullptr;
    // Must be read before the picker can repaint the body, because `Back` relies on this being the
    // colour from before the preview.
    if (vehicleInfo && vehicleInfo->bodyMat) bodyStartColor = vehicleInfo->bodyMat->color();
    // The picker opens at the body's own colour (before this panel listens, so nothing repaints).
    if (colorPicker && vehicleInfo && vehicleInfo->bodyMat) colorPicker->AssignColor(bodyStartColor);
    // The zero test keeps a second enable from subscribing twice, which would leave one
    // subscription with no id to remove it by.
    if (colorPicker && listener_ == 0) listener_ = colorPicker->onValueChanged.subscribe([this](glm::vec4) { OnColorChange(); });
}

void BodyPaintPanel::onDisable() {
    // The callback captures `this`, so it must not outlive the showing of the panel. Clearing the
    // id lets the next `onEnable` subscribe again.
    if (colorPicker && listener_ != 0) colorPicker->onValueChanged.unsubscribe(listener_);
    listener_ = 0;
}

void BodyPaintPanel::OnColorChange() {
    // The preview paints the vehicle's own body material directly, so the colour is already in
    // place when `ApplyPaint` is called without one.
    if (vehicleInfo && vehicleInfo->bodyMat && colorPicker) vehicleInfo->bodyMat->setColor(colorPicker->CurrentColor());
}

void BodyPaintPanel::Back() {
    if (vehicleInfo && vehicleInfo->bodyMat) vehicleInfo->bodyMat->setColor(bodyStartColor);
    if (auto* garage = CustomizationManager::instance) garage->CloseBodyPaintPanel();
}

void BodyPaintPanel::ApplyChanges() {
    if (!canPay(upgradeCost)) return;
    auto* garage = CustomizationManager::instance;
    // The paint and its price are saved together; the coin labels follow the coin-changed event.
    const std::string what = "The body paint of vehicle " + std::to_string(garage ? garage->currentVehicle() : 0);
    // As with the rims, a refused purchase returns with the panel open and the previewed colour
    // still on the body.
    if (!garage || !garage->BuyBuild(what, upgradeCost, [&](VehicleInfo&) { garage->ApplyPaint(); })) return;
    garage->CloseBodyPaintPanel();
    playOneShot(&SoundManager::changePieceClip);
    CloseConfirmationPanel();
    // The value sent is the vehicle's number, whereas the rim panel sends the chosen rim.
    send("bodyPaint", garage->currentVehicle());
}

void BodyPaintPanel::CloseConfirmationPanel() {
    if (confirmationPanel) confirmationPanel->setActive(false);
}

}  // namespace skyway
