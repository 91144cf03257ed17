// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The four points the rider's hands and feet reach for.
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace skyway {

struct IKPointsClass {
    engine::Transform* rightHand = nullptr;
    engine::Transform* leftHand = nullptr;
    engine::Transform* rightFoot = nullptr;
    engine::Transform* leftFoot = nullptr;
};

}  // namespace skyway
