// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/localization/localized_text.h"

#include "engine/platform/console.h"
#include "engine/scene/game_object.h"

namespace skyway {

void LocalizedText::awake() {
    m_text = gameObject().getComponent<engine::Text>();
    if (!m_text) engine::Console::error("LocalizedText \"" + key + "\" on " + gameObject().path() + " has no text label");
    // A translation may run longer than the English the label was laid out for: shrink it to fit.
    else m_text->bestFit = true;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) {
        engine::Console::error("LocalizedText \"" + key + "\" on " + gameObject().path() +
                               ": there is no LocalizationManager; the label keeps its text");
        return;
    }
    Refresh();
    lastSavedLanguage = manager->currentLanguage;
}

void LocalizedText::onEnable() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    subscribedTo_ = manager;
    subscription_ = manager->onLanguageChange.subscribe([this] { Refresh(); });
    // Catches a choice made while the label was hidden.
    if (lastSavedLanguage != manager->currentLanguage) Refresh();
}

void LocalizedText::onDisable() {
    if (LocalizationManager* manager = subscribedTo_.get()) manager->onLanguageChange.unsubscribe(subscription_);
    subscribedTo_ = nullptr;
}

void LocalizedText::Refresh() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager || !m_text) return;
    std::string text = manager->GetLocalizedData(key);
    if (!text.empty()) m_text->text = std::move(text);
}

}  // namespace skyway
