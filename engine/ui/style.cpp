// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/style.h"

namespace engine::ui {

// Turns a Place, a Style and a few strings into ready-made scene objects for menus. The private
// helper newObject makes a named child and gives it its rectangle, addText puts a Text on an
// existing object, and the public builders combine these with images and widget components. The
// toggle, slider and drop-down builders also connect their child objects to the widget's fields,
// and only then set its starting value. What comes back is a raw pointer to an object made in the
// scene, or to one of its components.
const Style& Style::standard() {
    static const Style style;
    return style;
}

// Both anchors meet in one point, so the size delta is the size itself. The pivot is that same
// point: anchor {1, 0.5}, position {-24, 0} and size {40, 40} put the right edge 24 units inside
// the parent's right edge.
Place Place::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }

Place Place::center(glm::vec2 size, glm::vec2 position) { return at({0.5f, 0.5f}, position, size); }

// With anchors on opposite corners the size delta is added to the parent's size. An inset of 6
// gives -12 per axis, and the centred pivot splits that into 6 units at every edge.
Place Place::fill(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

// Y grows upwards, so the margin is negative to move the band down from the top edge. Height 96
// with margin 24 gives a 96-unit band, 24 below the top and 48 narrower than the parent.
Place Place::top(float height, float margin) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -margin}, {-2 * margin, height}}; }

Place Place::bottom(glm::vec2 size, float margin) { return at({0.5f, 0}, {0, margin}, size); }

void Place::applyTo(RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

namespace {

// The parent's object must already belong to a scene, since the child is created through it. The
// name becomes a step in the widget's path, so renaming a child changes the ids that scripts look
// up.
GameObject* newObject(Transform& parent, const std::string& name, const Place& place) {
    GameObject* object = parent.gameObject().scene()->createObject(name, &parent);
    place.applyTo(*object->addComponent<RectTransform>());
    return object;
}

Text* addText(GameObject& object, const std::string& text, float size, glm::vec4 color, const std::string& font,
              TextAnchor alignment) {
    auto* t = object.addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->font = font;
    t->alignment = alignment;
    return t;
}

}  // namespace

Canvas* makeCanvas(GameObject& root) {
    // An existing canvas is returned as it stands, with its scale mode untouched; createCanvas
    // sets the mode itself afterwards.
    if (auto* existing = root.getComponent<Canvas>()) return existing;
    return root.addComponent<Canvas>();
}

GameObject* createCanvas(Scene& scene, const std::string& name) {
    GameObject* root = scene.createObject(name);
    // The game's screens are laid out on the reference canvas: it always fits the window.
    makeCanvas(*root)->scaleMode = Canvas::ScaleMode::Expand;
    return root;
}

GameObject* createRect(Transform& parent, const std::string& name, const Place& place) {
    return newObject(parent, name, place);
}

Image* createImage(Transform& parent, const std::string& name, const Place& place, glm::vec4 color, float cornerRadius) {
    auto* image = newObject(parent, name, place)->addComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Image* createBackdrop(Transform& parent, const std::string& name, const Style& style) {
    // No corner radius is passed, so the default of 0 keeps the corners square and the dimming
    // reaches right into the parent's corners.
    return createImage(parent, name, Place::fill(), style.backdrop);
}

Image* createPanel(Transform& parent, const std::string& name, const Place& place, const Style& style) {
    return createImage(parent, name, place, style.panel, style.cornerRadius);
}

Text* createLabel(Transform& parent, const std::string& name, const std::string& text, const Place& place, TextRole role,
                  TextAnchor alignment, const Style& style) {
    GameObject* object = newObject(parent, name, place);
    // Titles and headings stay on one line, shrinking to fit rather than spilling over what's below.
    auto oneLine = [&](Text* t) {
        t->wrap = false;
        t->bestFit = true;
        // The caption size is the floor for shrinking: with the standard style a title goes from
        // 56 down to 26 at the least.
        t->minFontSize = style.captionSize;
        return t;
    };
    switch (role) {
        case TextRole::Title: return oneLine(addText(*object, text, style.titleSize, style.text, style.boldFont, alignment));
        case TextRole::Heading: return oneLine(addText(*object, text, style.headingSize, style.text, style.boldFont, alignment));
        case TextRole::Body: return addText(*object, text, style.bodySize, style.text, style.font, alignment);
        case TextRole::Caption: return addText(*object, text, style.captionSize, style.textMuted, style.font, alignment);
    }
    // Each TextRole has returned by now; only a value outside the enum gets here.
    return nullptr;
}

Button* createButton(Transform& parent, const std::string& name, const std::string& label, const Place& place,
                     ButtonKind kind, const Style& style) {
    // Secondary is the kind left over after the two tests, and takes the neutral surface colour.
    const glm::vec4 fill = kind == ButtonKind::Primary ? style.accent : kind == ButtonKind::Danger ? style.danger : style.surface;
    // Only the secondary button has a neutral fill, so it alone uses the ordinary text colour; the
    // accent and danger fills take onAccent.
    const glm::vec4 ink = kind == ButtonKind::Secondary ? style.text : style.onAccent;
    Image* background = createImage(parent, name, place, fill, style.cornerRadius);
    GameObject& object = background->gameObject();
    // The Button shares the object with its background image, so the widget's path is the name
    // given here and not a child's.
    auto* button = object.addComponent<Button>();
    button->highlightedColor = {0.9f, 0.92f, 0.96f, 1};
    button->pressedColor = {0.72f, 0.74f, 0.8f, 1};
    // Half the standard padding is 12 units on every side, which leaves a 360x96 button 336x72 for
    // its caption.
    GameObject* caption = newObject(object.transform(), "Label", Place::fill(style.padding * 0.5f));
    Text* text = addText(*caption, label, style.buttonTextSize, ink, style.boldFont, TextAnchor::MiddleCenter);
    text->wrap = false;
    text->bestFit = true;
    // Captions may shrink below the usual caption size: 26 * 0.75 is 19.5 units in the standard
    // style.
    text->minFontSize = style.captionSize * 0.75f;
    return button;
}

Toggle* createToggle(Transform& parent, const std::string& name, const std::string& label, const Place& place, bool on,
                     const Style& style) {
    GameObject* object = newObject(parent, name, place);
    auto* toggle = object->addComponent<Toggle>();
    const float box = 56;
    // Pinned to the middle of the left edge, so the box keeps its size and place however wide the
    // toggle is.
    Image* frame = createImage(object->transform(), "Box", Place::at({0, 0.5f}, {0, 0}, {box, box}), style.surface,
                               style.smallCornerRadius * 0.75f);
    // Inset by 6 in a 56-unit box, the mark is 44 units square, and its smaller corner radius
    // follows the frame's rounding.
    Image* mark = createImage(frame->transform(), "Checkmark", Place::fill(6), style.accent, style.smallCornerRadius * 0.5f);
    // The tick is a child of the mark, so deactivating the mark's object takes both out of the
    // layout.
    addText(*newObject(mark->transform(), "Tick", Place::fill()), "\u2713", 36, style.onAccent, style.boldFont,
            TextAnchor::MiddleCenter);
    GameObject* caption = newObject(object->transform(), "Label", Place::fill());
    auto* captionRt = caption->getComponent<RectTransform>();
    // The label first fills the whole toggle, then its left edge moves past the box and a gap: 56
    // + 16 = 72 units in the standard style.
    captionRt->setOffsetMin({box + style.spacing, 0});
    Text* text = addText(*caption, label, style.bodySize, style.text, style.font, TextAnchor::MiddleLeft);
    text->wrap = false;
    text->bestFit = true;
    text->minFontSize = style.captionSize * 0.75f;
    toggle->targetGraphic = frame;
    toggle->checkmark = &mark->gameObject();
    // Comes after the graphic and checkmark are connected, so the starting state finds both in
    // place; this setter is the one that doesn't notify listeners.
    toggle->setIsOnWithoutNotify(on);
    return toggle;
}

Slider* createSlider(Transform& parent, const std::string& name, const Place& place, float minValue, float maxValue,
                     float value, const Style& style) {
    GameObject* object = newObject(parent, name, place);
    auto* slider = object->addComponent<Slider>();
    // The limits go in before the value below, which has to be read against them.
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    const float knob = 48;
    const float track = 14;
    // The track is one knob narrower than the slider, half a knob at either end. On a 400-unit
    // slider it runs from 24 to 376, so a knob centred on its right end reaches exactly 400.
    Place trackPlace{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-knob, track}};
    Image* trackImage = createImage(object->transform(), "Track", trackPlace, style.surface, track / 2);
    // Starts with no width: both horizontal anchors sit on the track's left edge and the size
    // delta is zero.
    Image* fill = createImage(trackImage->transform(), "Fill", Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}},
                              style.accent, track / 2);
    GameObject* area = createRect(object->transform(), "Handle Area", trackPlace);
    // The area spans the same width as the track but has no height, so the knob anchored in it
    // sits on the track's centre line.
    area->getComponent<RectTransform>()->sizeDelta.y = 0;
    Image* handle = createImage(area->transform(), "Handle", Place::at({0, 0.5f}, {0, 0}, {knob, knob}),
                                style.text, knob / 2);
    // Place::at put the pivot on the knob's left edge. Centring it makes the knob's middle, not
    // its edge, stand at the anchor.
    handle->gameObject().getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    slider->fillRect = fill->gameObject().getComponent<RectTransform>();
    slider->handleRect = handle->gameObject().getComponent<RectTransform>();
    slider->targetGraphic = handle;
    slider->setValueWithoutNotify(value);
    return slider;
}

Dropdown* createDropdown(Transform& parent, const std::string& name, const Place& place, std::vector<std::string> options,
                         int value, const Style& style) {
    Image* background = createImage(parent, name, place, style.surface, style.smallCornerRadius);
    auto* dropdown = background->gameObject().addComponent<Dropdown>();
    GameObject* caption = newObject(background->transform(), "Label", Place::fill());
    auto* captionRt = caption->getComponent<RectTransform>();
    captionRt->setOffsetMin({style.padding, 0});
    // Keeps the text clear of the arrow, which is 40 wide and one padding in from the right: 24 +
    // 40 = 64 units in the standard style.
    captionRt->setOffsetMax({-(style.padding + 40), 0});
    Text* text = addText(*caption, "", style.bodySize, style.text, style.font, TextAnchor::MiddleLeft);
    text->wrap = false;
    text->bestFit = true;
    text->minFontSize = style.captionSize * 0.75f;
    addText(*newObject(background->transform(), "Arrow", Place::at({1, 0.5f}, {-style.padding, 0}, {40, 40})),
            "\u25BE", style.bodySize, style.textMuted, style.font, TextAnchor::MiddleCenter);
    dropdown->options = std::move(options);
    dropdown->captionText = text;
    dropdown->highlightedColor = {0.92f, 0.94f, 0.98f, 1};
    // Needs the options and the caption text assigned first, since the value is an index into
    // those options.
    dropdown->setValueWithoutNotify(value);
    return dropdown;
}

ScrollRect* createScrollArea(Transform& parent, const std::string& name, const Place& place, glm::vec2 contentSize,
                             bool horizontal, const Style& style) {
    // Only the alpha is halved, so the window keeps the surface colour and lets what lies behind
    // show through.
    Image* window = createImage(parent, name, place, style.surface * glm::vec4(1, 1, 1, 0.5f), style.smallCornerRadius);
    GameObject& object = window->gameObject();
    // The mask clips the children, not this object: layoutNode records an element before it
    // applies the element's own mask.
    object.addComponent<RectMask>();
    auto* scroll = object.addComponent<ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    // Only the scrolling axis of contentSize counts. A horizontal row given {1200, 300} is 1200
    // wide, starts at the left edge and takes its height from the window; a vertical one hangs
    // from the top and takes its width from the window.
    const Place content = horizontal ? Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {contentSize.x, 0}}
                                     : Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentSize.y}};
    scroll->content = createRect(object.transform(), "Content", content)->getComponent<RectTransform>();
    return scroll;
}

DragArea* createDragArea(Transform& parent, const std::string& name, const Place& place) {
    return newObject(parent, name, place)->addComponent<DragArea>();
}

}  // namespace engine::ui
