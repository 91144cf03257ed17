// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "tests/support/text_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway::test {

namespace {

using engine::GameObject;
using engine::UiRect;

bool overlaps(const UiRect& a, const UiRect& b, float margin) {
    return a.min.x < b.max.x - margin && b.min.x < a.max.x - margin && a.min.y < b.max.y - margin &&
           b.min.y < a.max.y - margin;
}

bool isEmpty(const UiRect& r) { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

bool isUnder(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().isChildOf(ancestor.transform());
}

struct Shown {
    engine::Text* text;
    UiRect box;   // window pixels of the text's rectangle
    UiRect ink;   // window pixels of what the glyphs cover
};

std::string describe(const Shown& s) { return s.text->gameObject().path() + " \"" + s.text->text + "\""; }

// Whether something drawn later (a dialog's backdrop) catches the pointer over the middle of the
// text: then the player doesn't see it.
bool covered(engine::UiSystem& ui, const GameObject& object, const UiRect& at) {
    const auto hit = ui.hitTest(at.center());
    if (hit.blocked) return true;
    if (!hit.object) return false;
    // The hit is on the text's own panel (an ancestor), or on something the text draws over.
    if (isUnder(object, *hit.object)) return false;
    return ui.drawOrder(*hit.object) > ui.drawOrder(object);
}

std::vector<Shown> shownTexts(engine::Engine& engine, engine::UiSystem& ui) {
    std::vector<Shown> out;
    for (engine::Text* text : engine.world().findAllOfType<engine::Text>()) {
        if (!text->isActiveAndEnabled() || text->text.empty() || text->color.a < 0.05f) continue;
        const GameObject& object = text->gameObject();
        const UiRect shown = ui.shownRect(object);
        if (isEmpty(shown) || ui.drawOrder(object) < 0) continue;
        const UiRect box = engine::screenRectOf(object);
        const engine::TextLayout& laid = text->layout();
        if (laid.glyphs.empty()) continue;
        // The ink: each glyph's bitmap, as the interface draws it.
        const engine::Font* face = ui.font(text->font);
        if (!face) continue;
        UiRect ink{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (const auto& g : laid.glyphs) {
            const engine::AtlasGlyph* entry = ui.atlas().glyph(*face, g.glyph, laid.pixelSize);
            if (!entry || entry->size.x == 0) continue;
            const glm::vec2 low{g.pen.x + float(entry->offset.x), g.pen.y - float(entry->offset.y + entry->size.y)};
            ink.min = glm::min(ink.min, box.min + low);
            ink.max = glm::max(ink.max, box.min + low + glm::vec2(entry->size));
        }
        if (isEmpty(ink)) continue;
        // What a list's window hides of it doesn't show.
        const UiRect seen{glm::max(ink.min, shown.min), glm::min(ink.max, shown.max)};
        if (isEmpty(seen)) continue;
        ink = seen;
        if (covered(ui, object, ink)) continue;
        out.push_back({text, box, ink});
    }
    return out;
}

}  // namespace

std::vector<std::string> textFitProblems(engine::Engine& engine) {
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    ui.layout();
    std::vector<std::string> problems;
    const std::vector<Shown> texts = shownTexts(engine, ui);
    const UiRect window{{0, 0}, glm::vec2(engine.window().size())};

    for (const Shown& s : texts) {
        engine::TextLayout laid = s.text->layout();
        if (laid.width() > s.box.width() + 1.5f || laid.height > s.box.height() * 1.25f + 2)
            problems.push_back("clipped: " + describe(s) + " (" + std::to_string(laid.width()) + "x" + std::to_string(laid.height) +
                               " in " + std::to_string(s.box.width()) + "x" + std::to_string(s.box.height()) + ")");
        if (s.ink.min.x < window.min.x - 1 || s.ink.max.x > window.max.x + 1 || s.ink.min.y < window.min.y - 1 ||
            s.ink.max.y > window.max.y + 1)
            problems.push_back("off the screen: " + describe(s));
    }
    // Two texts running into each other (a title and its shadow, or a star over its empty place,
    // are one picture: the same string).
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Shown &a = texts[i], &b = texts[j];
            if (a.text->text == b.text->text) continue;
            if (overlaps(a.ink, b.ink, -3)) problems.push_back("touching: " + describe(a) + " and " + describe(b));
        }
    // Text running into a button it isn't on.
    for (engine::Selectable* widget : ui.selectables()) {
        auto* button = widget->as<engine::Button>();
        if (!button || !widget->isActiveAndEnabled()) continue;
        const GameObject& object = button->gameObject();
        const UiRect rect = ui.shownRect(object);
        if (isEmpty(rect) || !button->gameObject().getComponent<engine::Image>()) continue;
        if (rect.width() >= 0.9f * window.width() && rect.height() >= 0.9f * window.height()) continue;
        if (covered(ui, object, rect)) continue;
        for (const Shown& s : texts) {
            if (isUnder(s.text->gameObject(), object)) continue;
            if (overlaps(s.ink, rect, 1)) problems.push_back("on a button: " + describe(s) + " over " + object.path());
        }
    }
    // A row of like buttons (siblings of one size at one height) shows its captions in one size.
    std::map<std::string, std::vector<std::pair<engine::Text*, std::string>>> rows;
    for (engine::Selectable* widget : ui.selectables()) {
        auto* button = widget->as<engine::Button>();
        if (!button || !widget->isActiveAndEnabled() || !button->transform().parent()) continue;
        const UiRect rect = ui.shownRect(button->gameObject());
        if (isEmpty(rect)) continue;
        if (covered(ui, button->gameObject(), rect)) continue;
        engine::Transform* label = button->transform().find("Label");
        auto* caption = label ? label->gameObject().getComponent<engine::Text>() : nullptr;
        if (!caption || !caption->isActiveAndEnabled() || caption->text.empty() || !caption->bestFit) continue;
        std::ostringstream key;
        key << button->transform().parent()->gameObject().path() << " y" << std::lround(rect.center().y) << " h"
            << std::lround(rect.height()) << " w" << std::lround(rect.width()) << " f" << caption->fontSize;
        rows[key.str()].push_back({caption, button->gameObject().path()});
    }
    for (auto& [key, row] : rows) {
        if (row.size() < 2) continue;
        float low = INFINITY, high = 0;
        for (auto& [caption, path] : row) {
            low = std::min(low, caption->renderedFontSize());
            high = std::max(high, caption->renderedFontSize());
        }
        if (high - low > 0.75f) problems.push_back("uneven row: " + row.front().second + " … (" + key + ")");
    }
    return problems;
}

std::vector<std::string> offScreenPieces(engine::Engine& engine) {
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    ui.layout();
    const glm::vec2 window{engine.window().size()};
    std::vector<std::string> out;
    for (engine::Image* image : engine.world().findAllOfType<engine::Image>()) {
        if (!image->isActiveAndEnabled() || image->color.a < 0.05f) continue;
        const GameObject& object = image->gameObject();
        if (ui.drawOrder(object) < 0 || isEmpty(ui.shownRect(object))) continue;
        // Scroll areas' content goes past their window by design; what shows of it is inside.
        bool inScrollArea = false;
        for (engine::Transform* t = object.transform().parent(); t && !inScrollArea; t = t->parent())
            inScrollArea = t->gameObject().getComponent<engine::RectMask>() != nullptr;
        if (inScrollArea) continue;
        const UiRect r = engine::screenRectOf(object);
        // Full-window pieces (backdrops, shades) go to the edges by design.
        if (r.width() >= window.x - 1 && r.height() >= window.y - 1) continue;
        if (r.min.x < -1 || r.min.y < -1 || r.max.x > window.x + 1 || r.max.y > window.y + 1) out.push_back(object.path());
    }
    return out;
}

}  // namespace skyway::test
