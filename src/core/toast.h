// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A short message near the bottom of the screen, over everything, for a couple of seconds: what
// the player asked for could not be done ("No video available right now", "Could not open the
// page"). One toast lives for the whole run on a canvas of its own (`buildToast`, with the game's
// services); a newer message replaces the one showing.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

class Toast : public engine::Component {
public:
    static inline Toast* instance = nullptr;

    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::CanvasGroup> fade;
    float seconds = 2.5f;  // on screen, then a quarter-second fade

    // Shows a message already in the player's language (the caller localizes it). Without the
    // game's services (a test's own scene) there is no toast, and nothing shows.
    static void Show(const std::string& text);
    bool showing() const { return box && box->activeSelf(); }
    const std::string& text() const;

    const char* typeName() const override { return "Toast"; }

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    void show(const std::string& text);
    float left_ = 0;
};

// The toast's canvas in `scene`, kept across scenes when `keep`. `pageFailed` is shown when the
// system's opener could not open a page after all (no browser), in the player's language.
engine::GameObject* buildToast(engine::Scene& scene, bool keep = true, std::function<std::string()> pageFailed = nullptr);

}  // namespace skyway
