// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The vehicle choice between the mode and the level choice: the player browses the 20 vehicles on
// the garage's display spot (buttons or the arrow keys), sees each one's bars, buys a locked one
// with coins and continues to level selection with the shown vehicle.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

class VehicleSelection : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectButton, buyButton;
    engine::Ref<engine::GameObject> modeSelectionPanel, levelSelectionPanel, notEnoughCashPanel, storePanel;
    engine::Ref<engine::GameObject> nextButton, prevButton;
    engine::Ref<engine::GameObject> specsBar;
    engine::Ref<engine::GameObject> upgradesButton, customizationButton;
    std::vector<engine::GameObject*> bikes;  // the display models, by vehicle index
    engine::Transform* activePos = nullptr;  // the display spot
    engine::Ref<engine::Text> priceText;
    std::vector<int> prices;             // by vehicle index
    std::vector<bool> vehiclesUnlocked;  // rebuilt on every show

    void Previous();
    void Next();
    void BuyVehicle();
    void OpenStore();
    void Back();
    void CloseNotEnoughCashPanel();
    void Continue();

    const char* typeName() const override { return "VehicleSelection"; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void showVehicle(int n, bool on);
    void refreshOwned();
    void readUnlocked();
    void leaveGarage();
};

}  // namespace skyway
