#include "src/ui/menu_look.h"

#include "engine/ui/uniform_text.h"
#include "src/localization/localized_text.h"
#include "src/ui/ui_effects.h"

namespace skyway::menu {

namespace ui = engine::ui;

engine::Text* label(engine::Transform& parent, const std::string& name, const std::string& key, const ui::Place& place,
                    ui::TextRole role, engine::TextAnchor alignment) {
    engine::Text* text = ui::createLabel(parent, name, key, place, role, alignment);
    text->gameObject().addComponent<LocalizedText>(key);
    return text;
}

engine::Button* button(engine::Transform& parent, const std::string& name, const std::string& key,
                       const ui::Place& place, ui::ButtonKind kind) {
    engine::Button* b = ui::createButton(parent, name, key, place, kind);
    if (auto* caption = b->transform().children().front()->gameObject().getComponent<engine::Text>())
        caption->gameObject().addComponent<LocalizedText>(key);
    return b;
}

engine::GameObject* dialog(engine::Transform& parent, const std::string& name, glm::vec2 size, engine::Image** panelOut) {
    engine::GameObject* root = ui::createRect(parent, name, ui::Place::fill());
    ui::createBackdrop(root->transform(), "Backdrop");
    engine::Image* panel = ui::createPanel(root->transform(), "Panel", ui::Place::center(size));
    // A modal panel is solid: the main menu's big title and buttons must not show through it.
    panel->color.a = 1;
    if (panelOut) *panelOut = panel;
    return root;
}

void sameTextSize(engine::GameObject& holder, const std::vector<engine::Button*>& row, bool wrap) {
    auto* group = holder.addComponent<engine::UniformTextSize>();
    for (engine::Button* b : row) {
        engine::Transform* label = b ? b->transform().find("Label") : nullptr;
        auto* caption = label ? label->gameObject().getComponent<engine::Text>() : nullptr;
        if (!caption) continue;
        caption->wrap = wrap;
        group->texts.push_back(caption);
    }
}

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
    const float radius = place.size.x * 0.5f;
    engine::Image* coin = ui::createImage(parent, name, place, kGold, radius);
    engine::Image* inner =
        ui::createImage(coin->transform(), "Inner", ui::Place::fill(place.size.x * 0.16f), {0.93f, 0.62f, 0.08f, 1}, radius);
    inner->raycastTarget = false;
    coin->raycastTarget = false;
    return coin;
}

}  // namespace skyway::menu
