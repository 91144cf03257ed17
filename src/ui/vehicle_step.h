#pragma once
// The vehicle step between the mode and the level choice: shows the vehicle the next level will
// use and continues to level selection or goes back to the mode panel. (The full vehicle browser
// with buying replaces it.)
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "src/garage/vehicle_specs.h"

namespace skyway {

class VehicleStep : public engine::Component {
public:
    engine::Ref<engine::GameObject> modePanel;
    engine::Ref<engine::GameObject> levelSelectionPanel;
    engine::Ref<engine::Text> vehicleName;
    // The vehicle's speed, handling and brake bars, filled from its specs.
    engine::Ref<engine::Image> speedBar, handlingBar, brakeBar;
    std::vector<VehicleSpecs> specs;

    void Continue();
    void Back();

    const char* typeName() const override { return "VehicleStep"; }

protected:
    void onEnable() override;
};

}  // namespace skyway
