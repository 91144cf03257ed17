// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Full-screen effects, placed on a camera's object and switched on and off with the component's
// enabled flag. They apply to the 3D frame; the interface is drawn after them, sharp.
#include "engine/scene/component.h"

namespace engine {

// Blurs the whole frame (speed and nitro feel, menus over a running scene).
class ScreenBlur : public Cloneable<ScreenBlur> {
public:
    float radius = 6;  // blur radius in pixels at 720 lines
    const char* typeName() const override { return "ScreenBlur"; }
};

// Keeps what lies `focalDistance` in front of the camera sharp and blurs nearer and farther
// things, more the further they are from that distance.
class DepthOfField : public Cloneable<DepthOfField> {
public:
    float focalDistance = 10;  // world units in front of the camera
    float focalRange = 4;      // depth around the focal distance that stays sharp
    float maxBlur = 8;         // radius in pixels at 720 lines for things far out of focus
    const char* typeName() const override { return "DepthOfField"; }
};

}  // namespace engine
