// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the menu's look: localized labels and buttons, dialogs over a dimmed backdrop,
// and the gold coin chip.
#include <string>
#include <vector>

#include "engine/ui/widgets.h"

namespace skyway::menu {

inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1};
inline constexpr glm::vec4 kGreen{0.20f, 0.74f, 0.40f, 1};
inline constexpr glm::vec4 kOrange{1.0f, 0.52f, 0.16f, 1};

// A label that shows `key` of the translation table in the current language.
engine::Text* label(engine::Transform& parent, const std::string& name, const std::string& key,
                    const engine::ui::Place& place, engine::ui::TextRole role = engine::ui::TextRole::Body,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Button* button(engine::Transform& parent, const std::string& name, const std::string& key,
                       const engine::ui::Place& place, engine::ui::ButtonKind kind = engine::ui::ButtonKind::Primary);
// A full-window object with a dimmed backdrop and a centred rounded panel (child "Panel").
engine::GameObject* dialog(engine::Transform& parent, const std::string& name, glm::vec2 size,
                           engine::Image** panelOut = nullptr);
// Interface icon `icon` of assets/icons/ui (white shapes the colour tints; the coin is gold of its
// own), fitted into `place` at its own aspect; it lets presses through.
engine::Image* icon(engine::Transform& parent, const std::string& name, const std::string& icon,
                    const engine::ui::Place& place, glm::vec4 tint = {1, 1, 1, 1});
// A button that shows an icon instead of a caption (its "Label" stays, empty, for the button's look).
engine::Button* iconButton(engine::Transform& parent, const std::string& name, const std::string& icon,
                           const engine::ui::Place& place, engine::ui::ButtonKind kind = engine::ui::ButtonKind::Primary,
                           float inset = 14);
// Puts `icon` at the left of a captioned button, the caption moved right to make room for it.
void addButtonIcon(engine::Button& button, const std::string& icon, float size);
// Puts `icon` at the top of a captioned button, the caption below it across the button's width.
void addButtonIconAbove(engine::Button& button, const std::string& icon, float size);
// The captions of a row of buttons at one size, the largest that fits them all (on `holder`);
// `wrap` lets long captions take two lines.
void sameTextSize(engine::GameObject& holder, const std::vector<engine::Button*>& row, bool wrap = false);
// Keeps a corner piece (the coin counter) clear of the dialogs: hidden while one of them is open.
class ClearOfDialogs : public engine::Component {
public:
    engine::Ref<engine::GameObject> piece;
    std::vector<engine::Ref<engine::GameObject>> dialogs;
    const char* typeName() const override { return "ClearOfDialogs"; }

protected:
    void lateUpdate() override;
};
// Gives a title its gradient: bright at the top, a cooler tint at the bottom (or the colours
// given). Returns the text for chaining.
engine::Text* gradientTitle(engine::Text* title, glm::u8vec4 top = {255, 255, 255, 255},
                            glm::u8vec4 bottom = {184, 198, 226, 255});

// A round gold coin with a ring.
engine::Image* coinIcon(engine::Transform& parent, const std::string& name, const engine::ui::Place& place);

}  // namespace skyway::menu
