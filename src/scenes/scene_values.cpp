// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/scene_values.h"

#include <charconv>
#include <optional>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"

namespace skyway {

namespace {

// Turns a scene's JSON file into typed values, each with the caller's default standing in where
// the file gives nothing usable. Loading or parsing fills one document; each typed getter then
// walks a dotted path through it and records that path as read. The closing report compares the
// document with the recorded paths, so it must run after the last getter, or values still to be
// read would be reported as unknown. Problems gather in the shared reader, which also answers
// whether all went well. The limit here is 1 MiB.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// "#RRGGBB" or "#RRGGBBAA".
std::optional<glm::vec4> hexColor(const std::string& text) {
    // The length test comes first, so text[0] exists when it is checked, and the channel count
    // below can only be 3 (7 characters) or 4 (9 characters).
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Starts at 1 in every channel, so alpha stays 1 when only six digits are given: "#FF8000"
    // becomes about (1, 0.502, 0, 1).
    glm::vec4 color(1);
    const std::size_t channels = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // A pair with one good digit parses without an error but stops early: "1G" yields 1 with
        // end one character short, so the end must be checked as well.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

}  // namespace

// The document begins as an empty object, so after a missing file or a failed parse the getters
// still have something to look their paths up in.
SceneValues::SceneValues(std::string source)
    : reader_(std::make_unique<engine::JsonReader>(std::move(source), engine::JsonReader::Policy::KeepDefault)),
      document_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

SceneValues SceneValues::load(const std::filesystem::path& assetsFolder, std::string_view scene) {
    const std::string relative = "scenes/" + std::string(scene) + ".json";
    const std::filesystem::path file = assetsFolder / relative;
    const engine::AssetBytes read = engine::readAsset(file, kMaxFileBytes);
    if (!read) {
        engine::Console::error(relative + ": " + read.error + "; the scene is built with its own defaults");
        return SceneValues(relative);
    }
    return parse(read.text(), relative);
}

SceneValues SceneValues::parse(std::string_view text, std::string source) {
    SceneValues values(std::move(source));
    if (auto document = values.reader_->parse(text)) {  // a syntax error is reported by the reader
        // Only an object replaces the empty document. A top-level array or number is reported and
        // dropped, which leaves every getter on its default.
        if (document->is_object()) values.document_->swap(*document);
        else values.reader_->fail("", "must hold a JSON object of values");
    }
    return values;
}

engine::JsonValue SceneValues::at(std::string_view path) {
    // Recorded before the lookup, whether or not the file holds the value.
    read_.emplace(path);
    engine::JsonValue value = reader_->root(*document_);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        // Steps one name deeper per pass: "hud.padColor" looks up "hud" (start 0, dot 3), then
        // "padColor" (start 4, no further dot) and stops.
        value = value[path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return value;
}

float SceneValues::number(std::string_view path, float fallback, float minimum, float maximum) {
    return at(path).asFloat(fallback, minimum, maximum);
}

int SceneValues::whole(std::string_view path, int fallback, int minimum, int maximum) {
    return at(path).asInt(fallback, minimum, maximum);
}

glm::vec2 SceneValues::pair(std::string_view path, glm::vec2 fallback, float minimum, float maximum) {
    return at(path).asVec2(fallback, minimum, maximum);
}

glm::vec3 SceneValues::triple(std::string_view path, glm::vec3 fallback, float minimum, float maximum) {
    return at(path).asVec3(fallback, minimum, maximum);
}

glm::vec4 SceneValues::color(std::string_view path, glm::vec4 fallback) {
    const engine::JsonValue value = at(path);
    if (value.isString()) {
        if (auto c = hexColor(value.asString(""))) return *c;
        value.fail("must be a colour: \"#RRGGBB\", \"#RRGGBBAA\" or three or four numbers from 0 to 1");
        return fallback;
    }
    if (value.isArray() && value.size() == 3) {
        // Counting problems before and after shows whether the three numbers were accepted. If
        // not, the whole fallback is returned with its own alpha, instead of its red, green and
        // blue with alpha forced to 1.
        const std::size_t problems = reader_->problems().size();
        const glm::vec3 rgb = value.asVec3(glm::vec3(fallback), 0, 1);
        return reader_->problems().size() == problems ? glm::vec4(rgb, 1) : fallback;
    }
    // An absent value passes this test and takes the default below; only a value that is there
    // with the wrong shape is reported here.
    if (value.present() && !(value.isArray() && value.size() == 4)) {
        value.fail("must be a colour: \"#RRGGBB\", \"#RRGGBBAA\" or three or four numbers from 0 to 1");
        return fallback;
    }
    return value.asVec4(fallback, 0, 1);
}

glm::vec3 SceneValues::color(std::string_view path, glm::vec3 fallback) {
    const engine::JsonValue value = at(path);
    if (value.isString()) {
        const auto c = hexColor(value.asString(""));
        // The length test turns away the eight-digit form even when its alpha is FF, since this
        // overload has nowhere to put an alpha.
        if (c && c->a == 1 && value.asString("").size() == 7) return glm::vec3(*c);
        value.fail("must be a colour: \"#RRGGBB\" or three numbers from 0 to 1");
        return fallback;
    }
    return value.asVec3(fallback, 0, 1);
}

glm::vec4 SceneValues::rect(std::string_view path, glm::vec4 fallback) {
    const engine::JsonValue value = at(path);
    const glm::vec4 r = value.asVec4(fallback, -1e5f, 1e5f);
    // The range given above allows negative numbers because x and y may be negative, so width and
    // height need this separate check.
    if (r.z <= 0 || r.w <= 0) {
        value.fail("must have a width and a height above 0");
        return fallback;
    }
    return r;
}

engine::ui::Place SceneValues::place(std::string_view path, const engine::ui::Place& fallback) {
    const engine::JsonValue value = at(path);
    if (value.present() && !value.isObject()) {
        value.fail("must be an object of \"anchor\", \"at\" and \"size\"");
        return fallback;
    }
    const std::string prefix(path);
    // Each member is read by its own full path, such as "hud.pad.anchor" for "hud.pad", and falls
    // back alone. The default's pivot stands in for a missing anchor.
    const glm::vec2 anchor = at(prefix + ".anchor").asVec2(fallback.pivot, 0, 1);
    const glm::vec2 position = at(prefix + ".at").asVec2(fallback.position, -1e5f, 1e5f);
    const glm::vec2 size = at(prefix + ".size").asVec2(fallback.size, 0, 1e5f);
    return engine::ui::Place::at(anchor, position, size);
}

void SceneValues::reportUnread() const { reportUnread(reader_->root(*document_)); }

void SceneValues::reportUnread(const engine::JsonValue& value) const {
    // A path that was read ends the descent there; an object no getter named, such as a plain
    // group, is searched key by key instead.
    if (!value.path().empty() && read_.count(value.path())) return;
    if (!value.isObject()) {
        value.fail("is not a value of this scene");
        return;
    }
    for (const std::string& key : value.keys()) reportUnread(value[key]);
}

}  // namespace skyway
