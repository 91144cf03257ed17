// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The showcase: a small sunny stunt park that shows off the renderer (lit shapes, shadows, sky,
// fog, particles, a loaded model, spheres from rough to mirror in metal and plastic, the car paint
// layer by layer) with a panel of interface widgets over it (src/scenes/showcase_panel.h).
#include <glm/glm.hpp>

#include "engine/scene/scene_manager.h"

namespace skyway {

struct ShowcaseOptions {
    // Extra props scattered around the park (the renderer benchmark asks for hundreds).
    int extraProps = 0;
    // The panel of widgets over the park; the menu shows the park behind its own panels instead.
    bool widgetPanel = true;
    // Where the toy car stands and which way it faces (degrees about +Y): on the runway for the
    // showcase; the menu puts it where its buttons leave the view free.
    glm::vec3 carSpot{-1.5f, 0.16f, -3.5f};
    float carHeading = 0;
    // The camera swings slowly to and fro by itself; without, it stands at the middle of its swing
    // under a pivot "CameraPivot" at the park's middle (the menu turns the pivot).
    bool swingingCamera = true;
    // The renderer's exhibits: the loaded toy car and the shelf of spheres (metal and plastic from
    // rough to mirror, the car paint's layers); the menu's park leaves them out.
    bool exhibits = true;
};

void buildShowcaseScene(engine::Scene& scene, const ShowcaseOptions& options = {});
// Registers the scene as "showcase".
void registerShowcaseScene(engine::SceneManager& scenes, ShowcaseOptions options = {});

}  // namespace skyway
