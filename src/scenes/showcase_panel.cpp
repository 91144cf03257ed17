// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/showcase_panel.h"

#include <cmath>

#include "engine/engine.h"

namespace skyway {

using engine::TextAnchor;
namespace ui = engine::ui;

// Builds the showcase's widget panel and turns what the player does with it into engine settings
// and a line of status text. The builder creates the widgets, stores references to those that
// change later in one component, and connects the listeners that call that component's methods.
// Those methods check each reference before using it, so a missing widget or sun is skipped. Once
// the panel is live, its start brings the quality list in line with the renderer, and its update
// keeps the round timer turning.
void ShowcasePanel::Play() {
    ++plays;
    if (auto* s = status.get()) s->text = "Play pressed " + std::to_string(plays) + (plays == 1 ? " time" : " times");
}

// Takes 0 to 100 from the slider and hands the engine a fraction: 70 becomes 0.7. The label shows
// the nearest whole number.
void ShowcasePanel::SetVolume(float percent) {
    engine::Engine::current().setMasterVolume(percent / 100);
    if (auto* label = volumeLabel.get()) label->text = "Volume " + std::to_string(int(std::lround(percent)));
}

void ShowcasePanel::SetShadows(bool on) {
    if (auto* light = sun.get()) light->shadows = on;
    if (auto* s = status.get()) s->text = on ? "Shadows on" : "Shadows off";
}

void ShowcasePanel::SetQuality(int level) {
    engine::Engine::current().renderer().setQualityLevel(level);
    static const char* const kNames[] = {"Low", "Medium", "High"};
    // Only the index of the name is clamped, so -1 reads "Low" and 5 reads "High"; the renderer
    // has been given the level as it came.
    if (auto* s = status.get()) s->text = std::string("Quality ") + kNames[level < 0 ? 0 : level > 2 ? 2 : level];
}

void ShowcasePanel::ChooseCar(int index) {
    if (auto* s = status.get()) s->text = "Car " + std::to_string(index + 1) + " chosen";
}

// Scenes may be built off the main thread: the renderer is read once the panel is live.
void ShowcasePanel::start() {
    // Setting the value without notifying keeps SetQuality from running, which would send the
    // level back to the renderer and replace the opening status text.
    if (auto* d = quality.get()) d->setValueWithoutNotify(engine::Engine::current().renderer().qualityLevel());
}

void ShowcasePanel::update() {
    // The test on timerSeconds keeps the division below from dividing by zero.
    if (auto* t = timer.get(); t && timerSeconds > 0) {
        const double turns = engine::Time::time() / timerSeconds;
        // Keeps the fraction of the current turn: at 10 seconds with 4 per turn, 2.5 turns give a
        // fill of 0.5.
        t->fillAmount = float(turns - std::floor(turns));
    }
}

ShowcasePanel* buildShowcasePanel(engine::Scene& scene, engine::Light* sun) {
    const ui::Style& style = ui::Style::standard();
    engine::GameObject* canvas = ui::createCanvas(scene);
    engine::Image* panel = ui::createPanel(canvas->transform(), "Panel", ui::Place::at({0, 0.5f}, {32, 0}, {480, 672}));
    engine::Transform& p = panel->transform();
    // The listeners below hold this raw pointer, so the component must live as long as the
    // widgets; they are all children of the panel it sits on.
    auto* owner = panel->gameObject().addComponent<ShowcasePanel>();
    owner->sun = sun;

    ui::createLabel(p, "Title", "Skyway Stunts", ui::Place::top(64, 24), ui::TextRole::Title);
    engine::Text* status = ui::createLabel(p, "Status", "Try the widgets", ui::Place::top(40, 96), ui::TextRole::Caption);
    owner->status = status;

    engine::Button* play = ui::createButton(p, "Play", "Play", ui::Place::at({0.5f, 1}, {-56, -152}, {320, style.buttonHeight}));
    auto* pop = play->gameObject().addComponent<engine::UiAnimator>();
    pop->addTrigger("pop", {engine::UiTween::scalePop(1.12f, 0.25f)});
    play->onClick.addListener([owner, pop] {
        owner->Play();
        pop->setTrigger("pop");
    });

    // A round timer beside the button: radial fill over a dim disc.
    const ui::Place timerPlace = ui::Place::at({1, 1}, {-24, -152}, {88, 88});
    engine::Image* dial = ui::createImage(p, "TimerBack", timerPlace, style.surface, 44);
    // With the pivot at the top right corner, the offset (-24, -152) is measured from that corner,
    // level with the Play button's own offset.
    dial->gameObject().getComponent<engine::RectTransform>()->pivot = {1, 1};
    // The corner radii make circles: 44 is half of the 88 dial, and an inset of 6 on each side
    // leaves 76, whose half is 38.
    engine::Image* timer = ui::createImage(dial->transform(), "Timer", ui::Place::fill(6), style.success, 38);
    timer->fillMethod = engine::Image::FillMethod::Radial360;
    timer->fillOrigin = 2;  // from the top, clockwise
    owner->timer = timer;

    engine::Text* volume = ui::createLabel(p, "VolumeLabel", "Volume 70", ui::Place::top(40, 262), ui::TextRole::Body,
                                           TextAnchor::MiddleLeft);
    volume->gameObject().getComponent<engine::RectTransform>()->sizeDelta.x = -2 * style.padding;
    owner->volumeLabel = volume;
    // Starts at 70 to match the label's text above. The listener is added afterwards, so SetVolume
    // first runs when the value changes.
    engine::Slider* slider = ui::createSlider(p, "Volume", ui::Place::at({0.5f, 1}, {0, -302}, {432, 56}), 0, 100, 70);
    slider->wholeNumbers = true;
    slider->onValueChanged.addListener([owner](float v) { owner->SetVolume(v); });

    engine::Toggle* shadows = ui::createToggle(p, "Shadows", "Sun shadows", ui::Place::at({0.5f, 1}, {0, -366}, {432, 64}),
                                               sun ? sun->shadows : true);
    shadows->onValueChanged.addListener([owner](bool on) { owner->SetShadows(on); });

    // The order of the names matters: the chosen index is passed to the renderer as its level. The
    // 2 is a starting choice that start() replaces.
    engine::Dropdown* quality = ui::createDropdown(p, "Quality", ui::Place::at({0.5f, 1}, {0, -438}, {432, 72}),
                                                   {"Low", "Medium", "High"}, 2);
    owner->quality = quality;
    quality->onValueChanged.addListener([owner](int level) { owner->SetQuality(level); });

    // Vehicle cards in a row wider than the panel: drag (or wheel) to see the rest.
    constexpr int kCards = 8;
    constexpr float kCard = 120, kGap = 12;
    // The content is 8 * (120 + 12) + 12 = 1068 wide against 432 visible. Card i starts at 12 +
    // 132 * i, so the last ends at 1056 and leaves one gap.
    engine::ScrollRect* row = ui::createScrollArea(p, "Cars", ui::Place::at({0.5f, 0}, {0, 16}, {432, 136}),
                                                   {kCards * (kCard + kGap) + kGap, 0});
    const glm::vec4 colors[] = {{1, 0.42f, 0.42f, 1}, {1, 0.82f, 0.4f, 1}, {0.02f, 0.84f, 0.63f, 1}, {0.07f, 0.54f, 0.7f, 1}};
    for (int i = 0; i < kCards; ++i) {
        engine::Button* card = ui::createButton(row->content->transform(), "Car " + std::to_string(i + 1),
                                                std::to_string(i + 1),
                                                ui::Place::at({0, 0.5f}, {kGap + i * (kCard + kGap), 0}, {kCard, kCard}),
                                                ui::ButtonKind::Secondary);
        card->gameObject().getComponent<engine::Image>()->color = colors[i % 4];
        // The index is captured by value, so each card keeps its own number after the loop has
        // moved on.
        card->onClick.addListener([owner, i] { owner->ChooseCar(i); });
    }
    return owner;
}

}  // namespace skyway
