// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The garage camera's drivers and the small pieces that frame its views.
//
// Three behaviours share the garage camera, one at a time: the showroom orbit `CameraRotate` (the
// vehicle selection and the garage panels, moved by the customisation manager), the studio orbit
// (a `CamRotation` on the camera's host: it flies in, follows drags and the wheel, and turns by
// itself) and the section camera `CameraDrag` (the paint editor's views). `GarageCameras` switches
// between them; while its camera is on, it is the scene's only main camera. In the studio and the
// editor the camera's focus follows the vehicle as the camera zooms and glides.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class CamRotation;
class CameraDrag;
class CameraRotate;

class GarageCameras : public engine::Component {
public:
    enum class Driver { Showroom, Studio, Editor };

    engine::Ref<CameraRotate> showroom;
    engine::Ref<CameraDrag> editor;

    void Use(Driver driver);
    Driver driver() const { return driver_; }
    // The orbit behaviour of the camera's host, when it has one.
    CamRotation* studio() const;

    const char* typeName() const override { return "GarageCameras"; }

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Driver driver_ = Driver::Showroom;
    float showroomFocus_ = -1;  // the showroom's focal distance, given back when it drives again
    std::vector<engine::Ref<engine::Camera>> quieted_;  // other main cameras, off while this one is on
};

// Keeps its own object beside `subject`, `shift` along the main camera's right, so that a camera
// looking at this object shows the subject that far left of the screen's middle (clear of a panel
// on the right; a negative shift moves it right).
class FramingOffset : public engine::Component {
public:
    engine::Ref<engine::GameObject> subject;
    float shift = 0;

    const char* typeName() const override { return "FramingOffset"; }

protected:
    void update() override;
};

// Shows a material's "_Transparency" (1 solid .. 0 see-through) on the lit standard look: the
// colour's opacity goes from `faintest` to 1, and the surface blends while it is below 1.
class FadingLook : public engine::Component {
public:
    float faintest = 0.2f;

    const char* typeName() const override { return "FadingLook"; }

protected:
    void lateUpdate() override;
};

}  // namespace skyway
