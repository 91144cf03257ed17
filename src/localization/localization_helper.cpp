#include "src/localization/localization_helper.h"

#include <nlohmann/json.hpp>

#include "engine/platform/console.h"
#include "engine/platform/web_request.h"

namespace skyway {

namespace {

// An answer to one short text is a few hundred bytes; anything near this is not a translation.
constexpr size_t kMaxAnswerBytes = 1 << 20;

}  // namespace

std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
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

std::string translationInAnswer(const std::string& body, std::string& error) {
    error.clear();
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded()) {
        error = "it is not JSON";
        return {};
    }
    if (!answer.is_array() || answer.empty() || !answer[0].is_array() || answer[0].empty()) {
        error = "it holds no list of translated sentences";
        return {};
    }
    std::string text;
    for (const auto& sentence : answer[0]) {
        if (!sentence.is_array() || sentence.empty() || !sentence[0].is_string()) {
            error = "a sentence of it has no translated text";
            return {};
        }
        text += sentence[0].get<std::string>();
    }
    return text;
}

void LocalizationHelper::start() {
    for (int i = 0; i < kLanguageCount; ++i) languages[i] = kLanguageCodes[i];
}

std::string LocalizationHelper::RequestUrl(const std::string& text) const {
    return server + "/translate_a/single?client=gtx&sl=" + m_SourceLang + "&tl=" + m_TargetLang +
           "&dt=t&q=" + percentEncode(text);
}

engine::Sequence LocalizationHelper::TranslateAsync(std::string text) {
    LocalizationItem item{key, std::vector<std::string>(kLanguageCount)};
    localizationItemToShow = {key, std::vector<std::string>(kLanguageCount)};
    for (int i = 0; i < kLanguageCount; ++i) {
        m_TargetLang = languages[i];
        m_SourceLang = "en";
        const std::string target = m_TargetLang;  // another run may change the shared field meanwhile
        auto request = engine::WebRequest::Get(RequestUrl(text));
        request.timeoutSeconds = requestTimeoutSeconds;
        request.maxBodyBytes = kMaxAnswerBytes;
        co_await request.send();
        engine::Console::info(target + " answer: " + request.text());
        if (request.result() != engine::WebRequestResult::Success) {
            engine::Console::error("Translation to " + target + " failed: " + request.error() +
                                   "; its string stays empty");
            continue;
        }
        std::string why;
        std::string translation = translationInAnswer(request.text(), why);
        if (!why.empty()) {
            engine::Console::error("Translation to " + target + ": the answer is not a translation (" + why +
                                   "); the run stops and no entry is added");
            co_return;
        }
        engine::Console::info(target + ": " + translation);
        item.values[i] = translation;
        localizationItemToShow.values[i] = std::move(translation);
    }
    if (localizationData) localizationData->Add(std::move(item));
}

}  // namespace skyway
