// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The settings' key-binding list: every driving action with its two keys and its controller
// input. Pressing a slot listens: the next key (or controller button, or a trigger pulled past half
// way) is bound there, and the action that had it takes the slot's old one. Escape (or a
// controller's B or Back) stops listening and changes nothing; those stay Back everywhere, so they
// can't be bound. Every change is stored at once; "reset to defaults" forgets them all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/navigation.h"
#include "engine/ui/widgets.h"
#include "src/gameplay/drive_bindings.h"

namespace skyway {

class ControlsPage : public engine::Component {
public:
    static constexpr int kPadSlot = -1;
    struct Slot {
        DriveAction action = DriveAction::Throttle;
        int slot = 0;  // 0 or 1 for a key, kPadSlot for the controller input
        engine::Ref<engine::Text> label;
    };
    std::vector<Slot> slots;
    engine::Ref<engine::Text> hint;        // "Press a key…" while listening
    engine::Ref<engine::UiPanel> keys;     // the page's panel: it takes the keys while listening

    // Listens for slot `index` of `slots`.
    void Listen(int index);
    void StopListening();
    void ResetToDefaults();
    bool listening() const { return listening_ >= 0; }
    const DriveBindings& bindings() const { return bindings_; }

    // How a key or controller input is written on its slot ("W", "↑", "RB", "—" for none).
    static std::string keyText(engine::Key key);
    static std::string padText(const PadInput& input);

    const char* typeName() const override { return "ControlsPage"; }

protected:
    void onEnable() override;
    void onDisable() override { StopListening(); }
    void update() override;

private:
    void showAll();
    void bindKey(engine::Key key);
    void bindPad(PadInput input);

    DriveBindings bindings_ = DriveBindings::defaults();
    int listening_ = -1;
    int64_t listenFrom_ = 0;  // the frame after the press that started listening
};

}  // namespace skyway
