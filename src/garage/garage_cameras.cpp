// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/garage_cameras.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/scene/world.h"
#include "src/garage/cam_rotation.h"
#include "src/garage/camera_drag.h"
#include "src/garage/camera_rotate.h"

namespace skyway {

// Hands the garage camera to one of three drivers and keeps its focus in step. `Use` records the
// driver and enables or disables the matching behaviours; `lateUpdate` reads that record to choose
// whose target to focus on. While the component is enabled, the other cameras tagged as main are
// held off, and disabling it gives them back. Two separate components place an object beside a
// subject and spread one material's fade over the renderers below it.
CamRotation* GarageCameras::studio() const {
    for (const auto& component : gameObject().components())
        if (auto* host = component->as<CamRotationHost>()) return &host->orbit();
    return nullptr;
}

void GarageCameras::Use(Driver driver) {
    if (auto* focus = gameObject().getComponent<engine::DepthOfField>()) {
        // Both tests compare the old `driver_` with the new one, so they must run before it is
        // overwritten. Leaving the showroom at 6 stores 6, going from studio to editor touches
        // nothing, and returning to the showroom writes 6 back. The initial -1 fails the last
        // test, so nothing is restored before something was saved.
        if (driver_ == Driver::Showroom && driver != Driver::Showroom) showroomFocus_ = focus->focalDistance;
        if (driver == Driver::Showroom && driver_ != Driver::Showroom && showroomFocus_ > 0) focus->focalDistance = showroomFocus_;
    }
    driver_ = driver;
    if (CameraRotate* orbit = showroom.get()) orbit->setEnabled(driver == Driver::Showroom);
    if (CameraDrag* sections = editor.get()) sections->setEnabled(driver == Driver::Editor);
    // Switched off, the studio orbit stands still and flies in again when it is back.
    if (CamRotation* orbit = studio()) orbit->SetEnable(driver == Driver::Studio);
}

void GarageCameras::onEnable() {
    quieted_.clear();
    for (engine::GameObject* object : gameObject().world().findAllWithTag("MainCamera")) {
        if (object == &gameObject()) continue;
        for (auto* camera : object->getComponents<engine::Camera>())
            if (camera->enabled()) {
                // Only cameras found enabled are remembered, so `onDisable` does not switch on one
                // that was already off.
                camera->setEnabled(false);
                quieted_.push_back(camera);
            }
    }
}

void GarageCameras::onDisable() {
    for (auto& camera : quieted_)
        if (camera) camera->setEnabled(true);
    quieted_.clear();
}

void GarageCameras::lateUpdate() {
    // After the drivers have moved the camera: keep what it looks at sharp.
    auto* focus = gameObject().getComponent<engine::DepthOfField>();
    if (!focus) return;
    // With the showroom driving, this stays null and the focal distance is left alone.
    const engine::GameObject* subject = nullptr;
    if (driver_ == Driver::Studio) {
        if (const CamRotation* orbit = studio()) subject = orbit->targetObject.get();
    } else if (driver_ == Driver::Editor) {
        if (const CameraDrag* sections = editor.get()) subject = sections->TargetLookAt.get();
    }
    if (subject) focus->focalDistance = glm::distance(transform().position(), subject->transform().position());
}

void FramingOffset::update() {
    engine::GameObject* s = subject.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!s || !camera) return;
    glm::vec3 right = camera->transform().right();
    // Dropping the height keeps the shift horizontal, and normalising again keeps its full length:
    // (0.8, 0.6, 0) becomes (1, 0, 0). A vector close to zero is not normalised, which would
    // divide by almost nothing.
    right.y = 0;
    if (glm::length(right) > 1e-4f) right = glm::normalize(right);
    transform().setPosition(s->transform().position() + right * shift);
}

void FadingLook::lateUpdate() {
    // The camera fades the object's own material (the first renderer's); the rest of its parts
    // follow it.
    std::vector<engine::MeshRenderer*> renderers = gameObject().getComponentsInChildren<engine::MeshRenderer>();
    float t = 1;
    bool found = false;
    for (auto* renderer : renderers)
        if (renderer->hasOwnMaterial() && renderer->material()->hasProperty("_Transparency")) {
            t = std::clamp(renderer->material()->getFloat("_Transparency"), 0.0f, 1.0f);
            found = true;
            break;
        }
    if (!found) return;  // never faded: the shared materials stay as they are
    for (auto* renderer : renderers) {
        // Parts on a shared material are skipped while solid. Parts with their own are still
        // written, so that they return to opaque after a fade.
        if (!renderer->hasOwnMaterial() && t >= 0.999f) continue;
        engine::Material& m = *renderer->material();
        glm::vec4 color = m.color();
        // With `faintest` 0.2, a `t` of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6, and a `t` of 0 gives 0.2.
        color.a = faintest + (1 - faintest) * t;
        m.setColor(color);
        m.renderMode = t < 0.999f ? engine::RenderMode::Transparent : engine::RenderMode::Opaque;
    }
}

}  // namespace skyway
