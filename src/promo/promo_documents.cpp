// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/promo/promo_documents.h"

#include "engine/platform/json_reader.h"

namespace skyway {

namespace {

// Turns downloaded bodies into plain strings, all or nothing. Both public readers hand a lambda to
// readObject, which parses the text, insists on an object at the top, runs the lambda on it and
// then asks the reader whether a field failed. The caller gets a complete value, or nullopt with
// the first reason in error.
constexpr size_t kMaxLinkBytes = 2048;

// The document's top as an object, or nothing (with the reason).
template <class Read>
auto readObject(std::string_view body, const std::string& source, std::string& error, Read read)
    -> std::optional<decltype(read(std::declval<const engine::JsonValue&>()))> {
    engine::JsonReader reader(source, engine::JsonReader::Policy::Refuse);
    const auto document = reader.parse(body);
    if (!document) {
        error = reader.firstError();
        return std::nullopt;
    }
    const engine::JsonValue root = reader.root(*document);
    if (!root.isObject()) {
        error = source + ": the document is not a JSON object";
        return std::nullopt;
    }
    auto value = read(root);
    // This check has to follow read(): a bad field is noted in the reader while the lambda still
    // returns a value, which would otherwise pass as good.
    if (!reader.ok()) {
        error = reader.firstError();
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::array<std::string, 4>> readLinksDocument(std::string_view body, const std::string& source,
                                                             std::string& error) {
    return readObject(body, source, error, [](const engine::JsonValue& root) {
        std::array<std::string, 4> links;
        // The array index is one below the number in the key: i = 0 reads "Gameurl1" into
        // links[0].
        for (int i = 0; i < 4; ++i) links[i] = root["Gameurl" + std::to_string(i + 1)].asString("", kMaxLinkBytes);
        return links;
    });
}

std::optional<BannerDocument> readBannerDocument(std::string_view body, const std::string& source, std::string& error) {
    return readObject(body, source, error, [](const engine::JsonValue& root) {
        return BannerDocument{root["FirstGameBundleID"].asString("", 256), root["Gameurl1"].asString("", kMaxLinkBytes),
                              root["Gameurl2"].asString("", kMaxLinkBytes)};
    });
}

}  // namespace skyway
