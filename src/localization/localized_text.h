// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A label that shows the string of its key in the current language and follows every language
// choice while it is active. It writes the `engine::Text` on its own object; an empty string, a
// missing key or an entry without this language leaves the label as it is.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/widgets.h"
#include "src/localization/localization_manager.h"

namespace skyway {

class LocalizedText : public engine::Cloneable<LocalizedText> {
public:
    std::string key;
    engine::Ref<engine::Text> m_text;
    // The language number current when the label was created.
    int lastSavedLanguage = 0;

    // The key is given at construction so that a label added to a live scene has it when it wakes:
    // `addComponent<LocalizedText>("pause.resume")`.
    explicit LocalizedText(std::string key = {}) : key(std::move(key)) {}
    // A clone takes the key; its label and subscription are its own.
    LocalizedText(const LocalizedText& other) : engine::Cloneable<LocalizedText>(other), key(other.key) {}

    const char* typeName() const override { return "LocalizedText"; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void Refresh();

    engine::Ref<LocalizationManager> subscribedTo_;
    int subscription_ = 0;
};

}  // namespace skyway
