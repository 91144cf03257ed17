// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The interface's look and the builders game code makes panels with: rounded panels, clear type
// and large touch targets on the 1280x720 reference canvas.
//
//   GameObject* canvas = ui::createCanvas(scene);
//   Image* panel = ui::createPanel(canvas->transform(), "MainPanel", ui::Place::center({640, 420}));
//   ui::createLabel(panel->transform(), "Title", "Skyway Stunts", ui::Place::top(96, 24), ui::TextRole::Title);
//   Button* play = ui::createButton(panel->transform(), "Play", "Play", ui::Place::bottom({360, 96}, 40));
//   play->onClick.addListener([] { /* start */ });
//
// Every builder names the object it makes, so the widget's id is its path ("Canvas/MainPanel/Play").
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectables.h"

namespace engine::ui {

struct Style {
    // Colours (straight alpha).
    glm::vec4 backdrop{0.02f, 0.03f, 0.06f, 0.55f};  // dims the game behind a modal panel
    glm::vec4 panel{0.10f, 0.12f, 0.17f, 0.94f};
    glm::vec4 surface{0.17f, 0.20f, 0.27f, 1};        // tracks, fields, secondary buttons
    glm::vec4 surfaceRaised{0.22f, 0.26f, 0.34f, 1};  // drop-down lists
    glm::vec4 accent{0.16f, 0.56f, 1.0f, 1};          // primary buttons, fills, check marks
    glm::vec4 onAccent{1, 1, 1, 1};
    glm::vec4 text{0.95f, 0.96f, 0.98f, 1};
    glm::vec4 textMuted{0.66f, 0.71f, 0.80f, 1};
    glm::vec4 danger{0.94f, 0.32f, 0.32f, 1};
    glm::vec4 success{0.22f, 0.78f, 0.45f, 1};

    // Shapes, canvas units.
    float cornerRadius = 28;
    float smallCornerRadius = 16;
    float padding = 24;
    float spacing = 16;
    float buttonHeight = 96;
    float minTouchTarget = 88;  // no pressable thing smaller than this on a side

    // Type, canvas units.
    float titleSize = 56;
    float headingSize = 40;
    float bodySize = 32;
    float buttonTextSize = 36;
    float captionSize = 26;
    std::string font;                     // the regular face
    std::string boldFont = "DejaVuSans-Bold";

    static const Style& standard();
};

enum class TextRole { Title, Heading, Body, Caption };
enum class ButtonKind { Primary, Secondary, Danger };

// Where a new rectangle goes in its parent: anchors, pivot, position and size.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0};  // anchored position
    glm::vec2 size{100};    // size delta (the size itself when the anchors meet)

    // Pinned to a point of the parent (0..1 each), the same point of itself at `position` from it.
    static Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static Place center(glm::vec2 size, glm::vec2 position = {0, 0});
    // Stretched over the parent, `inset` in from every edge.
    static Place fill(float inset = 0);
    // A band across the top / bottom of the parent, `margin` in from the edge.
    static Place top(float height, float margin = 0);
    static Place bottom(glm::vec2 size, float margin = 0);

    void applyTo(RectTransform& rect) const;
};

// A root canvas named `name` in the scene (its builder's scene), or on an existing root object;
// it scales to fit the reference canvas inside any window shape (Canvas::ScaleMode::Expand).
GameObject* createCanvas(Scene& scene, const std::string& name = "Canvas");
Canvas* makeCanvas(GameObject& root);
// An empty rectangle (a group to show and hide).
GameObject* createRect(Transform& parent, const std::string& name, const Place& place);
// A full-window dimmed backdrop that also stops presses reaching what lies behind.
Image* createBackdrop(Transform& parent, const std::string& name, const Style& style = Style::standard());
// A rounded panel.
Image* createPanel(Transform& parent, const std::string& name, const Place& place, const Style& style = Style::standard());
Image* createImage(Transform& parent, const std::string& name, const Place& place, glm::vec4 color, float cornerRadius = 0);
Text* createLabel(Transform& parent, const std::string& name, const std::string& text, const Place& place,
                  TextRole role = TextRole::Body, TextAnchor alignment = TextAnchor::MiddleCenter,
                  const Style& style = Style::standard());
// A rounded button with a centred label (child "Label") that shrinks long captions to fit.
Button* createButton(Transform& parent, const std::string& name, const std::string& label, const Place& place,
                     ButtonKind kind = ButtonKind::Primary, const Style& style = Style::standard());
// A check box with a label to its right; the box is the touch target together with the label.
Toggle* createToggle(Transform& parent, const std::string& name, const std::string& label, const Place& place,
                     bool on = false, const Style& style = Style::standard());
// A rounded track with a fill and a round knob.
Slider* createSlider(Transform& parent, const std::string& name, const Place& place, float minValue = 0,
                     float maxValue = 1, float value = 0, const Style& style = Style::standard());
Dropdown* createDropdown(Transform& parent, const std::string& name, const Place& place,
                         std::vector<std::string> options, int value = 0, const Style& style = Style::standard());
// A clipped window (the scroll area's own object) onto a content row (child "Content") of the
// given size; put the row's items under `scroll->content`.
ScrollRect* createScrollArea(Transform& parent, const std::string& name, const Place& place, glm::vec2 contentSize,
                             bool horizontal = true, const Style& style = Style::standard());
DragArea* createDragArea(Transform& parent, const std::string& name, const Place& place);

}  // namespace engine::ui
