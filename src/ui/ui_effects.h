// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Small decorations of the interface: a two-colour gradient over a text or an image, a button that
// puts a material on 3D parts (a one-tap paint swatch), and a trigger fired on a delay and then at
// a fixed interval while its animator is shown.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/widgets.h"
#include "src/core/repeating_call.h"

namespace skyway {

// Recolours the vertices of the text or image on its object with a gradient from `EndColor` (bottom
// or left edge) to `StartColor` (top or right edge). `Offset` shifts the gradient: it is subtracted
// from each vertex's fraction of the way across. The element's state tint and fades still apply.
// An element with no extent along the gradient takes the colour of its middle.
class GradientEffect : public engine::MeshModifier {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    Type GradientType = Type::Vertical;
    float Offset = 0;
    glm::u8vec4 StartColor{255, 255, 255, 255};
    glm::u8vec4 EndColor{0, 0, 0, 255};

    // Recolours the vertices in place (8-bit colours, as 0..1); positions and picture coordinates
    // stay. Nothing changes while the effect is off, for an empty mesh or an unknown type.
    void ModifyMesh(std::vector<engine::UiVertex>& vertices) const;
    // The gradient's colour at a fraction (0 bottom/left .. 1 top/right) before the offset.
    glm::u8vec4 colorAt(float fraction) const;

    void modifyMesh(std::vector<engine::UiVertex>& vertices) override;
};

class TextGradient : public engine::Cloneable<TextGradient, GradientEffect> {
public:
    const char* typeName() const override { return "TextGradient"; }
};

// The same effect as a class of its own, for a second gradient set up apart from the first.
class TextGradient2 : public engine::Cloneable<TextGradient2, GradientEffect> {
public:
    const char* typeName() const override { return "TextGradient2"; }
};

// A one-tap swatch: a press of the button on its own object puts `Mat` on every part.
class Buttons : public engine::Cloneable<Buttons> {
public:
    engine::MaterialRef Mat;
    std::vector<engine::Ref<engine::GameObject>> PaintObject;  // parts with a mesh renderer

    void Onclick();
    const char* typeName() const override { return "Buttons"; }

protected:
    void start() override;
};

// Fires the trigger "Animate" on `_animator` first after `waitTime` seconds and then every
// `repeateTime` seconds, for as long as it lives; a tick while the animator's object is hidden
// fires nothing and is not made up later.
class WaitAndAnimate : public engine::Cloneable<WaitAndAnimate> {
public:
    engine::Ref<engine::UiAnimator> _animator;
    float waitTime = 1;
    float repeateTime = 3;

    void Animate();
    int firedCount() const { return fired_; }
    const char* typeName() const override { return "WaitAndAnimate"; }

protected:
    void start() override;

private:
    RepeatingCall schedule_;
    int fired_ = 0;
};

}  // namespace skyway
