// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/toast.h"

#include <algorithm>

#include "engine/engine.h"
#include "src/core/keep_across_scenes.h"

namespace skyway {

namespace ui = engine::ui;

namespace {
constexpr float kFadeSeconds = 0.25f;
}

void Toast::awake() {
    if (!instance) instance = this;
}

void Toast::onDestroy() {
    if (instance == this) instance = nullptr;
}

const std::string& Toast::text() const {
    static const std::string none;
    return label ? label->text : none;
}

void Toast::Show(const std::string& text) {
    if (instance) instance->show(text);
}

void Toast::show(const std::string& text) {
    if (label) label->text = text;
    if (box) box->setActive(true);
    if (fade) fade->alpha = 1;
    left_ = seconds + kFadeSeconds;
}

void Toast::update() {
    if (!showing()) return;
    // Real time: a toast over a paused level still goes.
    left_ -= engine::Engine::current().clock().unscaledDeltaTime();
    if (fade) fade->alpha = std::clamp(left_ / kFadeSeconds, 0.0f, 1.0f);
    if (left_ <= 0) box->setActive(false);
}

engine::GameObject* buildToast(engine::Scene& scene, bool keep, std::function<std::string()> pageFailed) {
    engine::GameObject* root = ui::createCanvas(scene, "Toast");
    root->getComponent<engine::Canvas>()->sortOrder = 200;  // over the consent question too
    auto* toast = root->addComponent<Toast>();
    const auto& style = ui::Style::standard();
    engine::Image* box = ui::createImage(root->transform(), "Box", ui::Place::at({0.5f, 0}, {0, 150}, {760, 84}),
                                         {0.05f, 0.06f, 0.09f, 0.92f}, 42);
    box->raycastTarget = false;  // a message, not a button: taps go through to the game
    toast->box = &box->gameObject();
    toast->fade = box->gameObject().addComponent<engine::CanvasGroup>();
    toast->fade->blocksRaycasts = false;
    engine::Text* text = ui::createLabel(box->transform(), "Text", "", ui::Place::fill(18), ui::TextRole::Body);
    text->color = style.text;
    text->bestFit = true;
    text->wrap = false;
    toast->label = text;
    box->gameObject().setActive(false);
    if (keep) root->addComponent<KeepAcrossScenes>();
    // The system's opener may fail after a moment (no browser): the player hears of it too.
    if (pageFailed)
        engine::Engine::current().urlOpener().setFailureListener([pageFailed](const std::string&) { Toast::Show(pageFailed()); });
    return root;
}

}  // namespace skyway
