// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The showcase's interface panel: a title, a button with a click count, a volume slider, a shadows
// toggle, a quality drop-down, a horizontal row of vehicle cards and a round timer, all wired to
// the park behind it, so every widget can be tried with the mouse or a finger.
#include <string>

#include "engine/render/light.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets.h"

namespace skyway {

class ShowcasePanel : public engine::Cloneable<ShowcasePanel> {
public:
    engine::Ref<engine::Text> status;       // says what the player last did
    engine::Ref<engine::Text> volumeLabel;
    engine::Ref<engine::Image> timer;       // radial fill, one turn every `timerSeconds`
    engine::Ref<engine::Light> sun;
    engine::Ref<engine::Dropdown> quality;  // shows the renderer's preset
    float timerSeconds = 4;
    int plays = 0;

    void Play();
    void SetVolume(float percent);
    void SetShadows(bool on);
    void SetQuality(int level);
    void ChooseCar(int index);

    const char* typeName() const override { return "ShowcasePanel"; }

protected:
    void start() override;
    void update() override;
};

// Builds the panel on a new root "Canvas"; `sun` is switched by the shadows toggle.
ShowcasePanel* buildShowcasePanel(engine::Scene& scene, engine::Light* sun);

}  // namespace skyway
