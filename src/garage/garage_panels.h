// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The two paid look panels of the garage, each with a live preview on the current vehicle:
// `RimsPanel` steps through the rim models, `BodyPaintPanel` recolours the body from the picker.
// Applying pays `upgradeCost` and saves; `Back` puts back what the vehicle had on opening.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class VehicleInfo;
class ColorPickerHSV;

class RimsPanel : public engine::Component {
public:
    int upgradeCost = 1000;
    engine::Ref<engine::GameObject> confirmationPanel;

    void Next();
    void Previous();
    void Back();
    void ApplyChanges();
    void CloseConfirmationPanel();

    int shownRim() const { return currentRim; }
    const char* typeName() const override { return "RimsPanel"; }

protected:
    void onEnable() override;

private:
    void remount(int rim, bool turn);

    VehicleInfo* vehicleInfo = nullptr;
    std::int32_t currentRim = 0;
    std::int32_t startRim = 0;
};

class BodyPaintPanel : public engine::Component {
public:
    engine::Ref<ColorPickerHSV> colorPicker;
    engine::Ref<engine::GameObject> confirmationPanel;
    int upgradeCost = 1500;

    void OnColorChange();
    void Back();
    void ApplyChanges();
    void CloseConfirmationPanel();

    const char* typeName() const override { return "BodyPaintPanel"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec4 bodyStartColor{1};
    VehicleInfo* vehicleInfo = nullptr;
    int listener_ = 0;  // the picker subscription of this showing, 0 when none
};

}  // namespace skyway
