// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Texts that read as one row (the captions of a row of buttons) take one size: the largest that
// fits all of them, so no caption shrinks on its own. Recomputed whenever a text or its box changes
// (a language switch, a new window size).
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace engine {

class UniformTextSize : public Cloneable<UniformTextSize> {
public:
    std::vector<Ref<Text>> texts;

    const char* typeName() const override { return "UniformTextSize"; }

protected:
    void lateUpdate() override;
    void onCloned(const CloneMap& map) override;

private:
    std::vector<float> sizes_;  // each text's own size, as built
    std::string seen_;          // what the sizes were last fitted to
};

}  // namespace engine
