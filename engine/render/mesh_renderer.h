// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Draws a mesh with a material at its object's transform.
//
// Renderers share materials: editing sharedMaterial() changes every renderer that uses it.
// material() gives this renderer its own copy the first time it is called (later calls return
// the same copy), so an edit reaches this object only; sharedMaterial() then returns that copy.
// Renderers sharing a mesh and a material are drawn together in one instanced call.
#include <cstdint>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material) : mesh(std::move(mesh)), material_(std::move(material)) {}
    // A clone shares the original's shared material, and gets a copy of its own one if it had one.
    MeshRenderer(const MeshRenderer& other);

    MeshRef mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    const MaterialRef& sharedMaterial() const { return material_; }
    void setSharedMaterial(MaterialRef material);
    // This renderer's own material (copied from the shared one on first use; a default Standard
    // material when it had none).
    const MaterialRef& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

    const char* typeName() const override { return "MeshRenderer"; }

private:
    MaterialRef material_;
    bool ownMaterial_ = false;
};

}  // namespace engine
