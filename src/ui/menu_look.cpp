// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/menu_look.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/uniform_text.h"
#include "src/localization/localized_text.h"
#include "src/ui/ui_effects.h"

namespace skyway::menu {

namespace ui = engine::ui;

// Builds the menu's shared widgets on top of the engine's ui builders, adding translation, icons,
// gradients and the modal look. New objects are attached under the given parent, and the returned
// pointers are handles for further styling. Captions are found by structure: the first child of a
// new button, or the child named "Label" in the functions that adjust an existing one. Those
// adjusting functions work on the caption's present rectangle, so calling one twice on a button
// shifts its caption twice.
engine::Text* label(engine::Transform& parent, const std::string& name, const std::string& key, const ui::Place& place,
                    ui::TextRole role, engine::TextAnchor alignment) {
    engine::Text* text = ui::createLabel(parent, name, key, place, role, alignment);
    text->gameObject().addComponent<LocalizedText>(key);
    return text;
}

engine::Button* button(engine::Transform& parent, const std::string& name, const std::string& key,
                       const ui::Place& place, ui::ButtonKind kind) {
    engine::Button* b = ui::createButton(parent, name, key, place, kind);
    // front() relies on createButton having made at least one child. The key given as the caption
    // is also what LocalizedText looks up.
    if (auto* caption = b->transform().children().front()->gameObject().getComponent<engine::Text>())
        caption->gameObject().addComponent<LocalizedText>(key);
    return b;
}

// Content belongs in the panel handed out through panelOut, while showing and hiding is done on
// the returned root, so that the backdrop goes with it.
engine::GameObject* dialog(engine::Transform& parent, const std::string& name, glm::vec2 size, engine::Image** panelOut) {
    engine::GameObject* root = ui::createRect(parent, name, ui::Place::fill());
    ui::createBackdrop(root->transform(), "Backdrop");
    engine::Image* panel = ui::createPanel(root->transform(), "Panel", ui::Place::center(size));
    // A modal panel is solid: the main menu's big title and buttons must not show through it.
    panel->color.a = 1;
    if (panelOut) *panelOut = panel;
    return root;
}

engine::Image* icon(engine::Transform& parent, const std::string& name, const std::string& icon, const ui::Place& place,
                    glm::vec4 tint) {
    engine::Image* image = ui::createImage(parent, name, place, tint);
    image->texture = "icons/ui/" + icon + "-128.png";
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

engine::Button* iconButton(engine::Transform& parent, const std::string& name, const std::string& iconName,
                           const ui::Place& place, ui::ButtonKind kind, float inset) {
    // Uses the engine's builder rather than button() above, so the empty caption gets no
    // LocalizedText and no lookup of an empty key.
    engine::Button* b = ui::createButton(parent, name, "", place, kind);
    icon(b->transform(), "Icon", iconName, ui::Place::fill(inset));
    return b;
}

void addButtonIcon(engine::Button& button, const std::string& iconName, float size) {
    const float inset = size * 0.3f;
    icon(button.transform(), "Icon", iconName, ui::Place::at({0, 0.5f}, {inset, 0}, {size, size}));
    if (engine::Transform* caption = button.transform().find("Label"))
        if (auto* rect = caption->gameObject().getComponent<engine::RectTransform>()) {
            // The caption keeps its insets but starts right of the icon.
            const float shift = size + inset;
            // Moving by the part of the width right of the pivot, then narrowing by the full
            // shift, keeps the right edge in place. With size 40 the shift is 52: at pivot 0.5 the
            // caption moves 26 right and loses 52 of width, so its left edge moves 52.
            rect->anchoredPosition.x += shift * (1 - rect->pivot.x);
            rect->sizeDelta.x -= shift;
        }
}

void addButtonIconAbove(engine::Button& button, const std::string& iconName, float size) {
    const float inset = size * 0.2f;
    icon(button.transform(), "Icon", iconName, ui::Place::at({0.5f, 1}, {0, -inset}, {size, size}));
    if (engine::Transform* caption = button.transform().find("Label"))
        if (auto* rect = caption->gameObject().getComponent<engine::RectTransform>()) {
            // The caption keeps its bottom; its top moves below the icon, and it takes nearly the
            // button's whole width (a row of narrow buttons under icons).
            const float shift = size + inset;
            // The same idea vertically: size 50 gives a shift of 60, so at pivot 0.5 the caption
            // drops 30 and loses 60 of height. The bottom stays and the top comes down 60.
            rect->anchoredPosition.y -= shift * rect->pivot.y;
            rect->sizeDelta.y -= shift;
            // On a caption stretched across the button, sizeDelta.x is the width relative to the
            // button's. A value of -40 becomes -8, while one already above -8 is kept.
            rect->sizeDelta.x = std::max(rect->sizeDelta.x, -8.0f);
        }
}

void sameTextSize(engine::GameObject& holder, const std::vector<engine::Button*>& row, bool wrap) {
    auto* group = holder.addComponent<engine::UniformTextSize>();
    for (engine::Button* b : row) {
        engine::Transform* label = b ? b->transform().find("Label") : nullptr;
        auto* caption = label ? label->gameObject().getComponent<engine::Text>() : nullptr;
        // Null buttons and buttons without a "Label" text are left out of the group, so a row may
        // have gaps.
        if (!caption) continue;
        caption->wrap = wrap;
        group->texts.push_back(caption);
    }
}

// Reads each dialog's own active flag, not that of its parents, and counts an empty reference as
// closed. The component should sit on an object other than the piece, since hiding its own object
// could stop the updates that bring the piece back.
void ClearOfDialogs::lateUpdate() {
    engine::GameObject* shown = piece.get();
    if (!shown) return;
    bool open = false;
    for (const auto& d : dialogs) open = open || (d && d->activeSelf());
    if (shown->activeSelf() == open) shown->setActive(!open);
}

engine::Text* gradientTitle(engine::Text* title, glm::u8vec4 top, glm::u8vec4 bottom) {
    if (!title) return title;
    auto* gradient = title->gameObject().addComponent<TextGradient>();
    gradient->StartColor = top;
    gradient->EndColor = bottom;
    return title;
}

engine::Image* coinIcon(engine::Transform& parent, const std::string& name, const ui::Place& place) {
    return icon(parent, name, "coin", place);
}

}  // namespace skyway::menu
