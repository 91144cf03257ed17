// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Two-dimensional gradient (Perlin) noise, smooth in both coordinates, with values in 0..1 and 0.5 at
// every whole-number lattice point. The camera shake samples it along time so each axis wobbles
// smoothly instead of jittering.

namespace skyway {

float perlinNoise(float x, float y);

}  // namespace skyway
