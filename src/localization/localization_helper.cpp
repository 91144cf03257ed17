// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/localization/localization_helper.h"

#include <chrono>

#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/web_request.h"

namespace skyway {

namespace {

// An answer to one short text is a few hundred bytes; anything near this is not a translation.
constexpr size_t kMaxAnswerBytes = 1 << 20;

}  // namespace

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" gives
// "%C3%A9", and a space gives "%20".
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Must be unsigned: where char is signed, a byte from 0x80 up would be negative, and c >> 4
    // would index before the digit table.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Expects a list whose first element is the list of sentences, each one a list that starts with
// its translated text: [[["Bonjour "],["toi"]]] gives "Bonjour toi". Callers must judge success by
// `error` being empty, because an empty result can also come from an empty translation.
std::string translationInAnswer(const std::string& body, std::string& error) {
    // Clears a message left from an earlier call, which would otherwise read as a failure of this
    // one.
    error.clear();
    const engine::JsonReader reader("the answer", engine::JsonReader::Policy::Refuse);
    const auto answer = reader.parse(body);
    if (!answer) {
        error = "it is not JSON";
        return {};
    }
    const engine::JsonValue sentences = reader.root(*answer)[0];
    if (!sentences.isArray() || sentences.size() == 0) {
        error = "it holds no list of translated sentences";
        return {};
    }
    std::string text;
    for (size_t i = 0; i < sentences.size(); ++i) {
        const engine::JsonValue translated = sentences[i][0];
        if (!translated.isString()) {
            error = "a sentence of it has no translated text";
            return {};
        }
        // Joined without a separator, so the spaces between sentences must come from the answer
        // itself.
        text += translated.asString({}, kMaxAnswerBytes);
    }
    return text;
}

// Must run before TranslateAsync, which takes its target codes from languages. The order is that
// of kLanguageCodes, so index i here is also index i in an entry's values.
void LocalizationHelper::start() {
    for (int i = 0; i < kLanguageCount; ++i) languages[i] = kLanguageCodes[i];
}

// Just the text is percent-encoded; the server and the language codes go in as they stand.
// TranslateAsync sets both codes right before each call.
std::string LocalizationHelper::RequestUrl(const std::string& text) const {
    return server + "/translate_a/single?client=gtx&sl=" + m_SourceLang + "&tl=" + m_TargetLang +
           "&dt=t&q=" + percentEncode(text);
}

// Asks for one language at a time and adds the entry at the end, if at least one succeeded. The
// text is taken by value so that it lives in the coroutine while it is suspended.
engine::Sequence LocalizationHelper::TranslateAsync(std::string text) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers all the languages together. The steady clock keeps it unaffected by
    // changes to the system time.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(deadlineSeconds));
    outcome = Outcome::Running;
    // Starts with an empty string for each language, so a skipped one leaves a gap at its own
    // index and the others keep their places. item stays private until the run ends, while
    // localizationItemToShow fills in as answers arrive.
    LocalizationItem item{key, std::vector<std::string>(kLanguageCount)};
    localizationItemToShow = {key, std::vector<std::string>(kLanguageCount)};
    int translated = 0;
    for (int i = 0; i < kLanguageCount; ++i) {
        m_TargetLang = languages[i];
        m_SourceLang = "en";
        const std::string target = m_TargetLang;  // another run may change the shared field meanwhile
        const double secondsLeft = std::chrono::duration<double>(deadline - Clock::now()).count();
        // Less than 0.05 s counts as used up. Going on to the next language instead of leaving the
        // loop gives each remaining one its own error message.
        if (secondsLeft < 0.05) {
            engine::Console::error("Translation to " + target + " failed: the run's " +
                                   std::to_string(static_cast<int>(deadlineSeconds)) +
                                   " s are up; its string stays empty");
            continue;
        }
        auto request = engine::WebRequest::Get(RequestUrl(text));
        // The request gets what is left of the run: with a 20 s deadline and 12 s used, it may
        // take 8 s.
        request.timeoutSeconds = secondsLeft;
        request.maxBodyBytes = kMaxAnswerBytes;
        co_await request.send();
        engine::Console::info(target + " answer: " + request.text());
        // A failed request costs this one language; an answer that arrives but cannot be read ends
        // the whole run further down.
        if (request.result() != engine::WebRequestResult::Success) {
            engine::Console::error("Translation to " + target + " failed: " +
                                   request.failure("the " + target + " translation") + "; its string stays empty");
            continue;
        }
        std::string why;
        std::string translation = translationInAnswer(request.text(), why);
        // Returns before Add, so translations already received stay in localizationItemToShow but
        // do not reach the table.
        if (!why.empty()) {
            engine::Console::error("Translation to " + target + ": the answer is not a translation (" + why +
                                   "); the run stops and no entry is added");
            outcome = Outcome::BadAnswer;
            co_return;
        }
        engine::Console::info(target + ": " + translation);
        item.values[i] = translation;
        localizationItemToShow.values[i] = std::move(translation);
        ++translated;
    }
    // One success is enough to go on: with French alone translated, the entry is kept with four
    // empty strings.
    if (translated == 0) {
        engine::Console::error("Translation: no language could be translated; no entry is added");
        outcome = Outcome::NoAnswer;
        co_return;
    }
    if (localizationData) localizationData->Add(std::move(item));
    outcome = Outcome::Added;
}

}  // namespace skyway
