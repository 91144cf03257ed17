#pragma once
// The garage controller. For now it owns the ordered list of rim models the garage and the driven
// vehicles share: a rim index in a build record is a position in `rimModels`.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class CustomizationManager : public engine::Component {
public:
    static inline CustomizationManager* instance = nullptr;

    std::vector<engine::GameObject*> rimModels;  // rim templates, in rim-index order

    const char* typeName() const override { return "CustomizationManager"; }

protected:
    void awake() override {
        if (!instance) instance = this;
    }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace skyway
