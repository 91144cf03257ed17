// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The values a scene's designer tunes (colours, sizes, offsets, plain-number layouts), read from
// assets/scenes/<scene>.json when the scene is built. Every read names its value by a dotted path
// ("hud.padColor") and gives the default the scene has without the file. A missing file, a value of
// the wrong type or out of its range, and a name the scene does not know (a misspelling) are each a
// console error naming the file and the value; everything else in the file still counts.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.h"
#include "engine/ui/style.h"

namespace skyway {

class SceneValues {
public:
    // assets/scenes/<scene>.json of `assetsFolder`.
    static SceneValues load(const std::filesystem::path& assetsFolder, std::string_view scene);
    // Values from `text`, named `source` in messages.
    static SceneValues parse(std::string_view text, std::string source);

    float number(std::string_view path, float fallback, float minimum = -1e6f, float maximum = 1e6f);
    int whole(std::string_view path, int fallback, int minimum, int maximum);
    glm::vec2 pair(std::string_view path, glm::vec2 fallback, float minimum = -1e6f, float maximum = 1e6f);
    glm::vec3 triple(std::string_view path, glm::vec3 fallback, float minimum = -1e6f, float maximum = 1e6f);
    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (each 0..1); alpha 1 when it is left out.
    glm::vec4 color(std::string_view path, glm::vec4 fallback);
    // "#RRGGBB" or [r, g, b].
    glm::vec3 color(std::string_view path, glm::vec3 fallback);
    // [x, y, width, height] on the 1280×720 canvas (origin bottom left), with a positive size.
    glm::vec4 rect(std::string_view path, glm::vec4 fallback);
    // {"anchor": [x, y], "at": [x, y], "size": [width, height]}: pinned to a point of its parent (0..1
    // each), the same point of itself `at` from it, as `engine::ui::Place::at` places it. A member left
    // out keeps the default's.
    engine::ui::Place place(std::string_view path, const engine::ui::Place& fallback);

    // Reports every value of the file that no read asked for (call after the last read).
    void reportUnread() const;
    // Whether everything read so far (and reported unread) was fine.
    bool ok() const { return reader_->ok(); }
    const std::string& source() const { return reader_->source(); }

private:
    explicit SceneValues(std::string source);
    engine::JsonValue at(std::string_view path);
    void reportUnread(const engine::JsonValue& value) const;

    std::unique_ptr<engine::JsonReader> reader_;  // held apart, so that values read from it survive a move
    std::unique_ptr<nlohmann::json> document_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace skyway
