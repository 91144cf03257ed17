// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/controls_page.h"

#include <utility>

#include "engine/engine.h"
#include "src/core/sound_manager.h"
#include "src/core/visibility.h"
#include "src/localization/localization_manager.h"

namespace skyway {

namespace {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::Key;

// Runs the key-binding list: a press on a slot puts the page into a listening state, update waits
// for one key, button or trigger pull, and the result goes through DriveBindings into the
// preferences and back onto the labels. The state is listening_, -1 when idle and otherwise an
// index into slots, which the bind methods use without checking it again. Key and controller slots
// share this path and differ in what update scans for. Labels are redrawn together after a change,
// because one binding can alter the text of another slot.
constexpr const char* kNone = "\u2014";

}  // namespace

std::string ControlsPage::keyText(Key key) {
    static const std::pair<Key, const char*> names[] = {
        {Key::Unknown, kNone},       {Key::Up, "\u2191"},         {Key::Down, "\u2193"},        {Key::Left, "\u2190"},
        {Key::Right, "\u2192"},      {Key::Return, "Enter"},      {Key::LeftShift, "Shift"},    {Key::RightShift, "R-Shift"},
        {Key::LeftCtrl, "Ctrl"},     {Key::RightCtrl, "R-Ctrl"},  {Key::LeftAlt, "Alt"},        {Key::RightAlt, "R-Alt"},
        {Key::PageUp, "PgUp"},       {Key::PageDown, "PgDn"},     {Key::Backspace, "Bksp"},
    };
    for (const auto& [k, name] : names)
        if (k == key) return name;
    // Keys outside the table, such as the letters, keep the engine's own name.
    return engine::keyName(key);
}

std::string ControlsPage::padText(const PadInput& input) {
    if (input.kind == PadInput::Kind::None) return kNone;
    // The axis is a two-way choice: whatever isn't the left trigger reads "RT". That holds as long
    // as update offers nothing but the two triggers for binding.
    if (input.kind == PadInput::Kind::Axis) return input.axis == ControllerAxis::TriggerLeft ? "LT" : "RT";
    static const std::pair<ControllerButton, const char*> names[] = {
        {ControllerButton::LeftShoulder, "LB"},     {ControllerButton::RightShoulder, "RB"},
        {ControllerButton::LeftStick, "L3"},        {ControllerButton::RightStick, "R3"},
        {ControllerButton::DPadUp, "D-pad \u2191"},   {ControllerButton::DPadDown, "D-pad \u2193"},
        {ControllerButton::DPadLeft, "D-pad \u2190"}, {ControllerButton::DPadRight, "D-pad \u2192"},
    };
    for (const auto& [b, name] : names)
        if (b == input.button) return name;
    return engine::controllerButtonName(input.button);
}

void ControlsPage::onEnable() {
    bindings_ = DriveBindings::load(engine::Engine::current().preferences());
    listening_ = -1;
    showAll();
}

void ControlsPage::showAll() {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        engine::Text* label = s.label.get();
        if (!label) continue;
        if (static_cast<int>(i) == listening_) label->text = "\u2026";
        else label->text = s.slot == kPadSlot ? padText(bindings_.pad(s.action)) : keyText(bindings_.key(s.action, s.slot));
    }
    if (engine::Text* h = hint.get()) {
        const bool pad = listening_ >= 0 && slots[static_cast<size_t>(listening_)].slot == kPadSlot;
        h->text = listening_ < 0 ? std::string() : localized(pad ? "Press a controller button" : "Press a key");
    }
}

void ControlsPage::Listen(int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    playOneShot(&SoundManager::buttonClickClip);
    listening_ = index;
    // A slot pressed in frame 100 gives 101 here, so update skips frame 100. Without this the
    // Enter or click that pressed the slot would itself be bound, or would cancel the listening at
    // once.
    listenFrom_ = engine::Engine::current().clock().frameCount() + 1;
    // Every key and button is the binding's now, Escape and B included (they stop listening).
    if (engine::UiPanel* panel = keys.get()) panel->keyboardTyping = panel->controllerTyping = true;
    showAll();
}

void ControlsPage::StopListening() {
    listening_ = -1;
    if (engine::UiPanel* panel = keys.get()) panel->keyboardTyping = panel->controllerTyping = false;
    showAll();
}

void ControlsPage::ResetToDefaults() {
    playOneShot(&SoundManager::buttonClickClip);
    // Listening ends first so that the panel gets its keys back. That call still draws the old
    // bindings; the showAll at the end draws the reloaded ones.
    StopListening();
    auto& prefs = engine::Engine::current().preferences();
    DriveBindings::resetStored(prefs);
    bindings_ = DriveBindings::load(prefs);
    showAll();
}

// Needs listening_ to be a valid index, so StopListening, which sets it to -1, has to come last.
// Its redraw also shows the new binding.
void ControlsPage::bindKey(Key key) {
    const Slot& s = slots[static_cast<size_t>(listening_)];
    bindings_.bindKey(s.action, s.slot, key);
    bindings_.save(engine::Engine::current().preferences());
    StopListening();
}

void ControlsPage::bindPad(PadInput input) {
    const Slot& s = slots[static_cast<size_t>(listening_)];
    bindings_.bindPad(s.action, input);
    bindings_.save(engine::Engine::current().preferences());
    StopListening();
}

void ControlsPage::update() {
    if (listening_ < 0) return;
    auto& engine = engine::Engine::current();
    if (engine.clock().frameCount() < listenFrom_) return;  // the press that started it
    const engine::Input& in = engine.input();
    // Cancelling is tested before either scan, so these inputs can't reach a binding. It works
    // across devices: B also cancels a key slot, and so does a left click.
    if (in.getKeyDown(Key::Escape) || in.controllerButtonDown(ControllerButton::B) ||
        in.controllerButtonDown(ControllerButton::Back) || in.getMouseButtonDown(0)) {
        StopListening();
        return;
    }
    const bool pad = slots[static_cast<size_t>(listening_)].slot == kPadSlot;
    if (!pad) {
        // The first hit in enum order wins, so two keys going down in the same frame bind just the
        // lower-numbered one.
        for (int k = 1; k < static_cast<int>(Key::Count); ++k)
            if (in.getKeyDown(static_cast<Key>(k))) {
                bindKey(static_cast<Key>(k));
                return;
            }
        return;
    }
    for (int b = 0; b < static_cast<int>(ControllerButton::Count); ++b) {
        const auto button = static_cast<ControllerButton>(b);
        if (button == ControllerButton::Guide || !in.controllerButtonDown(button)) continue;
        bindPad(PadInput::ofButton(button));
        return;
    }
    // A trigger has to cross the threshold between two frames: going from 0.2 to 0.9 binds it,
    // resting at 0.9 does not. One already held when listening starts must be let go and pulled
    // again.
    for (ControllerAxis trigger : {ControllerAxis::TriggerLeft, ControllerAxis::TriggerRight})
        if (in.controllerAxis(trigger) >= DriveBindings::kTriggerPressed &&
            in.controllerAxisBefore(trigger) < DriveBindings::kTriggerPressed) {
            bindPad(PadInput::ofAxis(trigger));
            return;
        }
}

}  // namespace skyway
