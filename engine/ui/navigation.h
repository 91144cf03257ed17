// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Menus without a pointer: a focus that the keyboard and game controllers move between the
// widgets that can be pressed, a visible ring around it, and a panel's back action.
//
// Keys: the arrows, the d-pad and the left stick move the focus to the nearest widget in that
// direction (Tab and Shift+Tab go through them in order); Return or A presses it (a button clicks,
// a toggle flips, a drop-down opens, and in its open list the arrows pick and Return chooses);
// a focused slider moves by a tenth of its range with the arrows along its track. Escape (a
// phone's back button), B and Back run the back action of the panel on top: an open drop-down
// list closes first.
//
// A panel marks itself with `UiPanel`: the first widget to focus when it opens, its back action,
// and whether the keys navigate it at all (driving controls use them to drive). When a panel opens
// its first widget takes the focus; when it closes the focus goes back to where it was on the panel
// below. Focus only moves to widgets a tap could reach now (shown, not covered by a dialog's
// backdrop, pressable), and to those of a scroll area's content that are scrolled out of its
// window, which is then scrolled to show them.
//
// The ring shows once a key or button navigates and hides when the mouse or a finger is used; the
// focus itself is kept either way.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Engine;
class Selectable;
class UiSystem;
class UiDrawList;

class UiPanel : public Cloneable<UiPanel> {
public:
    // Focused when the panel opens; the first widget of the panel that can be pressed when not set
    // (or not pressable).
    Ref<Selectable> firstSelected;
    // Focused instead when the first is hidden (the garage's Buy where Select would be).
    Ref<Selectable> fallbackSelected;
    // The panel's Back: Escape, the phone's back button, a controller's B or Back.
    UiEvent<> onBack;
    // Whether arrows, d-pad and stick move the focus here (and Return / A press). Off for a panel
    // whose keys do something else, as the driving controls: its back action still works.
    bool navigable = true;
    // The keyboard belongs to the panel (a text field's key pad takes letters, Return and Escape):
    // only controllers navigate it.
    bool keyboardTyping = false;
    // The controllers' buttons belong to the panel (one is being bound): only keys navigate it.
    bool controllerTyping = false;

    const char* typeName() const override { return "UiPanel"; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onCloned(const CloneMap& map) override;
};

class UiNavigation {
public:
    // The engine's navigation, installed with its interface (UiSystem::of).
    static UiNavigation& of(Engine& engine);
    static UiNavigation* find(const Engine& engine);
    ~UiNavigation();
    UiNavigation(const UiNavigation&) = delete;
    UiNavigation& operator=(const UiNavigation&) = delete;

    Selectable* focused() const { return focused_.get(); }
    // Moves the focus (null clears it); a widget in a scroll area's content is scrolled into view
    // (the player's moves do; a panel opening leaves its own scrolling alone).
    void setFocus(Selectable* widget, bool scrollIntoView = true);
    bool ringShown() const { return ringShown_; }
    void setRingShown(bool shown) { ringShown_ = shown; }
    // Where the ring is drawn, window pixels (empty when it isn't).
    UiRect ringRect() const { return ringRect_; }
    // The open panel on top (the one Back acts on), or null.
    UiPanel* topPanel() const;
    // Whether a key, button or tap could reach the widget now (what the focus may move to).
    bool reachable(const Selectable& widget) const;

    // Panels register themselves while enabled.
    void addPanel(UiPanel& panel);
    void removePanel(UiPanel& panel);

    // Window pixels the focus ring stands off the widget, and its thickness, per canvas unit.
    static constexpr float kRingGap = 5;
    static constexpr float kRingWidth = 4;

private:
    UiNavigation(Engine& engine, UiSystem& ui);
    enum class Direction { Left, Right, Up, Down };
    struct Held {
        bool held = false;
        float heldFor = 0;
        float nextRepeat = 0;
    };

    void frameStart();
    void paintOverlay(UiDrawList& list);
    void keepFocus();
    void readInput();
    bool stepped(Held& state, bool heldNow, float dt);
    void move(Direction direction);
    void moveInOrder(int step);
    void press();
    void back();
    void remember(bool stillOpen);
    Selectable* firstOf(UiPanel* panel) const;
    std::vector<Selectable*> candidates() const;
    void reveal(Selectable& widget);
    void drawRing(UiDrawList& list);

    Engine& engine_;
    UiSystem& ui_;
    Ref<Selectable> focused_;
    std::vector<Ref<UiPanel>> panels_;
    std::vector<Ref<UiPanel>> openLastFrame_;
    Ref<UiPanel> topLastFrame_;
    // Per panel, the widget focused on it when another panel covered it.
    std::vector<std::pair<Ref<UiPanel>, Ref<Selectable>>> remembered_;
    Ref<Component> dropdownOpen_;      // the drop-down whose list was open last frame
    Ref<Selectable> beforeDropdown_;  // focus to return to when its list closes
    Held directions_[4];
    bool stickHeld_[4] = {};
    bool ringShown_ = false;
    UiRect ringRect_;
};

}  // namespace engine
