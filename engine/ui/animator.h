// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Short interface animations started by trigger name, as an animator's triggers do: a pop of the
// scale, a fade of the whole object (through its canvas group), a slide from or to an offset.
//
//   auto* anim = button->gameObject().addComponent<UiAnimator>();
//   anim->addTrigger("anim", {UiTween::scalePop(1.2f, 0.3f)});
//   anim->setTrigger("anim");
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

struct UiTween {
    enum class Kind { ScalePop, Fade, Slide };
    Kind kind = Kind::ScalePop;
    float duration = 0.25f;  // seconds
    float delay = 0;         // seconds after the trigger
    float peakScale = 1.15f;            // ScalePop: scale at the middle, back to the start at the end
    float fromAlpha = 0, toAlpha = 1;   // Fade
    glm::vec2 fromOffset{0}, toOffset{0};  // Slide: offsets from the resting anchored position

    static UiTween scalePop(float peakScale = 1.15f, float duration = 0.25f);
    static UiTween fade(float fromAlpha, float toAlpha, float duration = 0.25f);
    static UiTween slide(glm::vec2 fromOffset, glm::vec2 toOffset, float duration = 0.3f);
    UiTween& after(float seconds) {
        delay = seconds;
        return *this;
    }
};

class UiAnimator : public Cloneable<UiAnimator> {
public:
    // Animations play in unscaled time by default, so menus animate while the game is paused.
    bool useUnscaledTime = true;

    void addTrigger(const std::string& name, std::vector<UiTween> tweens);
    bool hasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
    // Plays the trigger's tweens from the start (a trigger fired while playing restarts it).
    void setTrigger(const std::string& name);
    bool isPlaying() const { return playing_; }
    const std::string& playingTrigger() const { return playingName_; }
    // Stops and puts scale and position back at rest (fades keep their alpha).
    void stop();

    const char* typeName() const override { return "UiAnimator"; }

protected:
    void update() override;
    void onDisable() override { stop(); }

private:
    void apply(float elapsed);
    std::unordered_map<std::string, std::vector<UiTween>> triggers_;
    std::unordered_set<std::string> warned_;
    bool playing_ = false;
    std::string playingName_;
    float elapsed_ = 0;
    glm::vec3 restScale_{1};
    glm::vec2 restPosition_{0};
};

}  // namespace engine
