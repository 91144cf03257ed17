// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/vehicle_selection.h"

#include <string>

#include "engine/engine.h"
#include "src/analytics/game_analytics_controller.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"
#include "src/garage/customization_manager.h"

namespace skyway {

namespace {



// Returned by reference, so Previous and Next step the manager's `currentVehicle` in place.
// Without a DatabaseManager the callers share one static index that starts at 0.
int& current() {
    static int none = 0;
    return DatabaseManager::instance ? DatabaseManager::instance->currentVehicle : none;
}

}  // namespace

void VehicleSelection::awake() {
    vehiclesUnlocked.assign(prices.size(), false);
    const int n = current();
    if (n == 0) show(prevButton, false);
    else if (n == static_cast<int>(bikes.size()) - 1) show(nextButton, false);
    // The buttons match the vehicle on show from the first opening, even a locked one.
    readUnlocked();
    refreshOwned();
}

void VehicleSelection::onEnable() {
    show(specsBar, true);
    if (auto* garage = CustomizationManager::instance) {
        show(garage->cameraDragPanel, true);
        show(garage->garageCamera, true);
    }
    readUnlocked();
}

// Makes one flag per price, not per display model. With no DatabaseManager every flag but the
// first comes out false.
void VehicleSelection::readUnlocked() {
    vehiclesUnlocked.assign(prices.size(), false);
    for (size_t i = 0; i < prices.size(); ++i)
        vehiclesUnlocked[i] = DatabaseManager::instance && DatabaseManager::instance->GetVehicleUnlocked(static_cast<int>(i)) != 0;
    // Vehicle 0 counts as owned whatever the stored progress says. The check is needed because an
    // empty price list leaves no element 0 to write.
    if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;
}

void VehicleSelection::update() {
    const engine::Input& input = engine::Engine::current().input();
    // Page keys and the shoulder buttons browse (the arrows and the d-pad move between the buttons).
    using B = engine::ControllerButton;
    // Previous wins when both directions are pressed in one frame, so a frame moves by one vehicle
    // at most.
    if (input.getKeyDown(engine::Key::PageUp) || input.controllerButtonDown(B::LeftShoulder)) Previous();
    else if (input.getKeyDown(engine::Key::PageDown) || input.controllerButtonDown(B::RightShoulder)) Next();
}

// An index outside `bikes` is ignored and an empty slot shows no model. The driver figures repeat
// over the vehicles: with 4 figures, vehicle 5 shows figure 5 % 4 = 1.
void VehicleSelection::showVehicle(int n, bool on) {
    if (n < 0 || n >= static_cast<int>(bikes.size())) return;
    if (engine::GameObject* bike = bikes[static_cast<size_t>(n)]) {
        bike->setActive(on);
        if (on && activePos) bike->transform().setPosition(activePos->position());
    }
    if (auto* garage = CustomizationManager::instance; garage && !garage->characters.empty())
        if (engine::GameObject* figure = garage->characters[static_cast<size_t>(n) % garage->characters.size()])
            figure->setActive(on);
}

void VehicleSelection::Previous() {
    playOneShot(&SoundManager::buttonClickClip);
    int& n = current();
    // The click has already sounded, so a press at the first vehicle is heard but changes nothing.
    if (n <= 0) return;
    // Hide before show: two neighbouring vehicles can share a driver figure (when there is only
    // one), and hiding last would leave that figure off.
    showVehicle(n, false);
    --n;
    showVehicle(n, true);
    show(prevButton, n != 0);
    show(nextButton, true);
    refreshOwned();
}

void VehicleSelection::Next() {
    playOneShot(&SoundManager::buttonClickClip);
    int& n = current();
    const int last = static_cast<int>(bikes.size()) - 1;
    // With 20 models `last` is 19. With no models it is -1, so index 0 already stops here.
    if (n >= last) return;
    showVehicle(n, false);
    ++n;
    showVehicle(n, true);
    show(nextButton, n != last);
    show(prevButton, true);
    refreshOwned();
}

// Matches the buttons, the price and the spec bars to the current index, so it has to run after
// the index has moved. An index without a flag counts as locked.
void VehicleSelection::refreshOwned() {
    const int n = current();
    const bool owned = n >= 0 && n < static_cast<int>(vehiclesUnlocked.size()) && vehiclesUnlocked[static_cast<size_t>(n)];
    show(selectButton, owned);
    show(buyButton, !owned);
    show(customizationButton, owned);
    show(upgradesButton, owned);
    // An owned vehicle leaves the old price text in place.
    if (!owned && priceText && n >= 0 && n < static_cast<int>(prices.size()))
        priceText->text = std::to_string(prices[static_cast<size_t>(n)]);
    if (auto* garage = CustomizationManager::instance) garage->SetVehicleSpecs();
}

void VehicleSelection::BuyVehicle() {
    playOneShot(&SoundManager::buttonClickClip);
    DatabaseManager* progress = DatabaseManager::instance;
    const int n = current();
    if (!progress || n < 0 || n >= static_cast<int>(prices.size())) return;
    const int price = prices[static_cast<size_t>(n)];
    // Having exactly the price is enough: 500 coins buy a vehicle that costs 500.
    if (progress->coins < price) {
        show(notEnoughCashPanel, true);
        return;
    }
    // Owned, paid for and (for vehicle 4) the achievement it earns: saved together or not at all.
    auto& prefs = engine::Engine::current().preferences();
    // The callback makes all the stored changes, and the result decides the rest: on false the
    // method leaves before the flag, the buttons, the sound and the analytics event.
    const bool bought = progress->SaveTogether("The purchase of vehicle " + std::to_string(n), [&] {
        progress->SetVehicleUnlocked(n);
        progress->SubtractCoins(price);
        // An achievement that was already claimed is not made available again.
        if (n == 4 && prefs.getInt(keys::achievementClaimed(2)) == 0) prefs.setInt(keys::achievementAvailable(2), 1);
    });
    if (!bought) return;
    // Kept in step by hand, since the flags are otherwise read only in awake and onEnable. Without
    // this, browsing away and back would offer the vehicle for sale again.
    vehiclesUnlocked[static_cast<size_t>(n)] = true;
    show(buyButton, false);
    show(selectButton, true);
    show(customizationButton, true);
    show(upgradesButton, true);
    playOneShot(&SoundManager::purchaseClip);
    if (auto* analytics = GameAnalyticsController::Instance())
        analytics->SendCustomEvent("vehiclePurchased", static_cast<float>(n));
}

void VehicleSelection::OpenStore() {
    playOneShot(&SoundManager::buttonClickClip);
    show(storePanel, true);
}

void VehicleSelection::Back() {
    playOneShot(&SoundManager::buttonClickClip);
    show(specsBar, false);
    leaveGarage();
    gameObject().setActive(false);
    show(modeSelectionPanel, true);
}

// Off with the garage's view and its drag area, which would otherwise catch the taps meant for
// the menu panels under it.
void VehicleSelection::leaveGarage() {
    if (auto* garage = CustomizationManager::instance) {
        show(garage->garageCamera, false);
        show(garage->cameraDragPanel, false);
    }
}

void VehicleSelection::CloseNotEnoughCashPanel() { show(notEnoughCashPanel, false); }

void VehicleSelection::Continue() {
    playOneShot(&SoundManager::buttonClickClip);
    // Done before the level panel is turned on, so whatever that panel reads on opening comes
    // after the choice.
    if (DatabaseManager::instance) DatabaseManager::instance->SetCurrentVehicle(current());
    leaveGarage();
    show(specsBar, false);  // the level cards show over the park alone
    show(levelSelectionPanel, true);
    gameObject().setActive(false);
}

}  // namespace skyway
