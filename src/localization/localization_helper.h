// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Authoring aid for the translation table: asks a machine-translation web service for an English
// text in each of the five interface languages, one after the other, and appends the result to a
// table as a new entry. It plays no part in the running game; `skyway translate` drives it.
#include <array>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "src/localization/languages.h"
#include "src/localization/localization_data.h"

namespace skyway {

class LocalizationHelper : public engine::Component {
public:
    std::string targetText;  // the English text to translate
    std::string key;         // the table key of the new entry
    LocalizationData* localizationData = nullptr;
    // The service's address, scheme and host only ("https://translate.googleapis.com").
    std::string server;
    // How long the whole run (all five languages) may take; a request still under way then fails,
    // and so does every language not asked yet.
    double deadlineSeconds = 30;

    enum class Outcome { Running, Added, BadAnswer, NoAnswer };
    // How the last run ended: an entry added, stopped by an answer that is not a translation, or
    // nothing added because no language could be translated at all.
    Outcome outcome = Outcome::Running;

    std::string m_TargetLang;
    std::string m_SourceLang;
    std::array<std::string, kLanguageCount> languages;  // target codes in table order, filled by start
    LocalizationItem localizationItemToShow;           // copy of the entry being built, for inspection

    // Translates `targetText`; the sequence runs in the frame loop.
    engine::SequenceHandle Run() { return startSequence(TranslateAsync(targetText)); }
    // Requests `text` in each language in turn (English too, from "en" to "en") and appends the entry.
    // A failed request leaves that language's string empty and the run goes on; when every one
    // fails, nothing is appended. An answer that is not a translation stops the run with a console
    // error and appends nothing.
    engine::Sequence TranslateAsync(std::string text);

    // The request address for one language; the text is percent-encoded into the query.
    std::string RequestUrl(const std::string& text) const;

    const char* typeName() const override { return "LocalizationHelper"; }

protected:
    // Fills `languages` from kLanguageCodes.
    void start() override;
};

// RFC 3986 percent-encoding of every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string percentEncode(std::string_view text);

// The translated text in one of the service's answers: a nested array whose first element lists the
// translated sentences, each an array starting with the sentence's translation:
//   [[["Bonjour, le monde.","Hello, world.",null,null,10],["Salut","Hi",...]],null,"en",...]
// The sentences are joined. Empty, with `error` set, when the answer does not have that shape.
std::string translationInAnswer(const std::string& body, std::string& error);

}  // namespace skyway
