#pragma once
// Shows the steering pieces of the driving interface that the chosen control scheme uses: the left
// and right pads for touch buttons, the wheel (turning with the steering) for the steering wheel,
// and the tilt hint for tilt. The pedals and nitro are the same in every scheme.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "sdk/vehicle_physics/drive_controls.h"

namespace skyway {

class DrivePadsForScheme : public engine::Component {
public:
    sdk::DriveControls* controls = nullptr;
    std::vector<engine::GameObject*> touchSteeringPads;
    engine::GameObject* steeringWheel = nullptr;
    engine::GameObject* steeringWheelRim = nullptr;  // turned with the steering; a child of the wheel
    engine::GameObject* tiltHint = nullptr;

    const char* typeName() const override { return "DrivePadsForScheme"; }

protected:
    void onEnable() override;
    void update() override;

private:
    void showScheme(sdk::MobileControlMode mode);
    sdk::MobileControlMode shown_ = sdk::MobileControlMode::TouchScreen;
};

}  // namespace skyway
