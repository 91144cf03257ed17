// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The car-paint editor's interface: a settings button that shows and hides the editor, and the
// editor itself, a panel of four pages (Base, Flakes, Decals, Reflection) whose sliders, toggles,
// drop-down lists and colour swatches are bound to a `RuntimeEdit`, plus a row of one-tap finishes.
// Slider ranges come from the car-paint shader's table; swatch colours and the finishes from
// assets/garage/paint_editor.json.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

class Buttons;
class RuntimeEdit;

struct PaintEditorContent {
    struct Range {
        float min = 0, max = 1;
    };
    // A prepared look put on the body with one tap: a colour, float properties and the keywords on
    // (every other layer keyword off).
    struct Finish {
        std::string name;
        glm::vec4 color{1};
        std::map<std::string, float> floats;
        std::vector<std::string> keywords;
    };
    static constexpr const char* kFile = "garage/paint_editor.json";

    std::map<std::string, std::vector<glm::vec4>, std::less<>> swatches;  // by material property; "decals"
    std::vector<Finish> finishes;

    // Bad entries are reported on the console and left out; a missing file leaves everything empty
    // (no swatches, no finishes).
    static PaintEditorContent load(const std::filesystem::path& assetsFolder);
    // A float property's range, as the car-paint shader declares it (0..1 for a name it lacks).
    static Range rangeOf(std::string_view property);
};

struct PaintEditorParts {
    RuntimeEdit* editor = nullptr;
    engine::Button* settingsButton = nullptr;  // "PaintSettings"
    engine::GameObject* canvas = nullptr;      // "PaintEditor", hidden at first
    std::vector<Buttons*> finishes;            // their PaintObject is the edited body part
    std::vector<engine::Button*> tabs;         // Base, Flakes, Decals, Reflection
};

// The settings button shows a gear; a scene that wants it elsewhere moves its rectangle.
// The editor goes on `host` (which should stay active while the editor may be used), its button
// and panel under `parent`. `base` is the material the finishes start from (the car paint).
PaintEditorParts buildPaintEditor(engine::GameObject& host, engine::Transform& parent, const PaintEditorContent& content,
                                  const engine::Material& base);
// Makes `body` the edited part: the editor and the finishes work on it from now on.
void editPaintOf(const PaintEditorParts& parts, engine::GameObject* body);

}  // namespace skyway
