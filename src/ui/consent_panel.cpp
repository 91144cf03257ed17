// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/consent_panel.h"

#include "engine/ui/navigation.h"
#include "src/ads/set_user_access_value_for_ad_networkds.h"
#include "src/ui/menu_look.h"

namespace skyway {

namespace ui = engine::ui;

void buildConsentQuestion(engine::Scene& scene) {
    engine::GameObject* root = ui::createCanvas(scene, "Consent");
    root->getComponent<engine::Canvas>()->sortOrder = 100;
    auto* consent = root->addComponent<SetUserAccessValueForAdNetworkds>();
    consent->keepAcrossScenes = true;

    // Asked before anything else is on screen: an opaque background under the question.
    engine::GameObject* question = ui::createRect(root->transform(), "Panel", ui::Place::fill());
    ui::createImage(question->transform(), "Background", ui::Place::fill(), {0.04f, 0.06f, 0.12f, 1});
    engine::Image* panel = ui::createPanel(question->transform(), "Dialog", ui::Place::center({840, 470}));
    engine::Transform& p = panel->transform();
    menu::label(p, "Title", "consent.title", ui::Place::top(80, 24), ui::TextRole::Title)->font =
        ui::Style::standard().boldFont;
    menu::label(p, "Message", "consent.message", ui::Place::top(190, 120));
    menu::button(p, "Refuse", "consent.refuse", ui::Place::at({0.5f, 0}, {-180, 40}, {320, 100}), ui::ButtonKind::Secondary)
        ->onClick.addListener([consent] { consent->SetConsentToNo(); });
    engine::Button* allow = menu::button(p, "Allow", "consent.allow", ui::Place::at({0.5f, 0}, {180, 40}, {320, 100}));
    allow->gameObject().getComponent<engine::Image>()->color = menu::kGreen;
    allow->onClick.addListener([consent] { consent->SetConsentToYes(); });
    // A question to answer: keys and controllers start on Allow; Back does not skip it.
    question->addComponent<engine::UiPanel>()->firstSelected = allow;
    question->setActive(false);
    consent->consentPanelToEnable = question;
}

}  // namespace skyway
