// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Scenery: an explosion that, `Delay` seconds after it starts, plays its particle effects and
// shakes every camera shake receiver within `Range`, strongest at the centre and nothing at the
// edge.
#include "engine/scene/component.h"
#include "engine/sequence/sequence.h"

namespace skyway {

class TraumaInducer : public engine::Cloneable<TraumaInducer> {
public:
    float Delay = 1;
    float MaximumStress = 0.6f;
    float Range = 45;

    // The trauma a receiver `distance` away gets.
    float stressAt(float distance) const;

    const char* typeName() const override { return "TraumaInducer"; }

protected:
    void start() override;

private:
    engine::Sequence Blast();
};

}  // namespace skyway
