// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Widgets the player presses: buttons, toggles, sliders and drop-down lists. Each tints its target
// graphic by state (normal, hover, pressed, not pressable) and takes presses from the pointer
// router; a click is a release over the same widget that took the press.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable : public UiComponent {
public:
    // Pressable: when false the widget shows its disabled look and takes no presses (they stop
    // at it and reach nothing below).
    bool interactable = true;
    // The graphic tinted by state; the one on the same object when not set.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.94f, 0.94f, 0.94f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f;  // seconds (unscaled)

    // Pressable here and now: its flag, its canvas groups, its object shown.
    bool isInteractable() const;
    // Held down by at least one pointer (mouse or finger).
    bool pressed() const { return !pressedBy_.empty(); }
    bool hovered() const { return hovered_; }
    // Whether a click (or a script's "click") means something for this widget.
    virtual bool clickable() const { return true; }
    // What a click does (the router calls it on release; scripts call it directly).
    virtual void performClick() {}

    bool handlesPress() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onPressCanceled(const PointerEventData& e) override;
    void onPointerEnter() override { hovered_ = true; }
    void onPointerExit() override { hovered_ = false; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // A clone's references into its template point into the clone. (Listeners are copied as they
    // are: bindings to objects outside the template keep working in every clone.)
    void onCloned(const CloneMap& map) override { targetGraphic = map.map(targetGraphic); }
    Graphic* target() const;
    glm::vec4 stateColor() const;

private:
    std::set<int> pressedBy_;
    bool hovered_ = false;
    // The look's cross-fade: from one state's colour to the next in fadeDuration.
    glm::vec4 fadeFrom_{1}, fadeTo_{1};
    float fadeElapsed_ = 0;
};

class Button : public Cloneable<Button, Selectable> {
public:
    UiEvent<> onClick;
    // For hold-to-use buttons (drive controls): the press beginning and ending.
    UiEvent<> onPointerDownEvent;
    UiEvent<> onPointerUpEvent;

    void performClick() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPressCanceled(const PointerEventData& e) override;
    const char* typeName() const override { return "Button"; }

protected:
    // A held button that is switched off lets go (a drive button hidden under the finger).
    void onDisable() override;
};

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    // Shown while on (a check mark).
    Ref<GameObject> checkmark;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);                // tells the listeners when it changes
    void setIsOnWithoutNotify(bool on);
    void performClick() override { setIsOn(!isOn_); }
    void beforeLayout() override { showCheckmark(); }
    const char* typeName() const override { return "Toggle"; }

protected:
    void onCloned(const CloneMap& map) override {
        Selectable::onCloned(map);
        checkmark = map.map(checkmark);
    }

private:
    void showCheckmark();
    bool isOn_ = false;
};

class Slider : public Cloneable<Slider, Selectable> {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start to the value (the filled part of the track).
    Ref<RectTransform> fillRect;
    // Moved to the value (the knob).
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);  // clamped (and rounded with wholeNumbers); tells the listeners when it changes
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    bool clickable() const override { return false; }
    bool handlesDrag() const override { return true; }
    bool dragsImmediately() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void beforeLayout() override;
    const char* typeName() const override { return "Slider"; }

protected:
    void onCloned(const CloneMap& map) override {
        Selectable::onCloned(map);
        fillRect = map.map(fillRect);
        handleRect = map.map(handleRect);
    }

private:
    float clampValue(float v) const;
    void setFromPointer(glm::vec2 windowPoint);
    float value_ = 0;
};

// A drop-down list: a caption showing the chosen option; a click opens the list of options
// below it (object "List", items "List/Content/Item N"); choosing one, or pressing anywhere
// else, closes it.
class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;
    float itemHeight = 80;     // canvas units
    int maxVisibleItems = 5;   // more options scroll

    int value() const { return value_; }
    void setValue(int index);  // clamped to the options; tells the listeners when it changes
    void setValueWithoutNotify(int index);
    bool isExpanded() const { return static_cast<bool>(list_); }
    void show();
    void hide();
    GameObject* listObject() const { return list_.get(); }

    void performClick() override;
    void beforeLayout() override;
    const char* typeName() const override { return "Dropdown"; }

protected:
    void onDisable() override;
    void onDestroy() override;
    void onCloned(const CloneMap& map) override {
        Selectable::onCloned(map);
        captionText = map.map(captionText);
        list_ = nullptr;
    }

private:
    void refreshCaption();
    void closeList();
    Ref<GameObject> list_;
    int value_ = 0;
};

}  // namespace engine
