// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/mesh_renderer.h"

namespace engine {

// Keeps a renderer's material either shared or its own, with ownMaterial_ telling which, so that a
// clone copies an own material and shares any other.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Cloneable<MeshRenderer>(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      material_(other.ownMaterial_ && other.material_ ? std::make_shared<Material>(*other.material_) : other.material_),
      ownMaterial_(other.ownMaterial_) {}

void MeshRenderer::setSharedMaterial(MaterialRef material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

// The reference is to the member itself, so a later setSharedMaterial() changes what it shows.
const MaterialRef& MeshRenderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return material_;
}

}  // namespace engine
