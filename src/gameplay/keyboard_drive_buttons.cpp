#include "src/gameplay/keyboard_drive_buttons.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "sdk/vehicle_physics/drive_controls.h"

namespace skyway {

void KeyboardDriveButtons::onCloned(const engine::CloneMap& map) {
    raceButton = map.map(raceButton);
    brakeButton = map.map(brakeButton);
    leftButton = map.map(leftButton);
    rightButton = map.map(rightButton);
    nitroButton = map.map(nitroButton);
}

namespace {

struct Binding {
    sdk::DriveButton* button;
    engine::Key first, second;
};

}  // namespace

void KeyboardDriveButtons::forEachBinding(const std::function<void(sdk::DriveButton&, engine::Key, engine::Key)>& visit) const {
    using engine::Key;
    const Binding bindings[] = {{raceButton, Key::W, Key::Up},      {brakeButton, Key::S, Key::Down},
                                {leftButton, Key::A, Key::Left},    {rightButton, Key::D, Key::Right},
                                {nitroButton, Key::F, Key::LeftShift}};
    for (const Binding& b : bindings)
        if (b.button) visit(*b.button, b.first, b.second);
}

void KeyboardDriveButtons::onEnable() {
    // The drive buttons come on at "GO": a key held through the countdown already holds its button.
    const engine::Input& input = engine::Engine::current().input();
    forEachBinding([&](sdk::DriveButton& button, engine::Key first, engine::Key second) {
        if (input.getKey(first) || input.getKey(second)) button.pressed = true;
    });
}

void KeyboardDriveButtons::update() {
    const engine::Input& input = engine::Engine::current().input();
    forEachBinding([&](sdk::DriveButton& button, engine::Key first, engine::Key second) {
        // A press wins over a release in the same frame: the button stays held until the next release.
        if (input.getKeyDown(first) || input.getKeyDown(second)) button.pressed = true;
        else if (input.getKeyUp(first) || input.getKeyUp(second)) button.pressed = false;
    });
}

}  // namespace skyway
