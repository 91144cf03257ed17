// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The level row of the menu: the 15 levels of the stored mode in a horizontal scrolling row, those
// past the mode's unlock counter locked. When the panel opens the row glides so that the furthest
// playable level comes into view; a level press stores it and shows the loading screen, which
// loads the driving scene.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"

namespace skyway {

class LevelSelection : public engine::Component {
public:
    // Distance between two level buttons along the row, canvas units.
    static constexpr int kButtonSpacing = 403;

    engine::Ref<engine::GameObject> vehicleSelectionPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    // In level order; the second child of each is its lock image.
    std::vector<engine::Ref<engine::Button>> levelButtons;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> scrollViewRect;
    int currentLevel = 0;

    void SelectLevel(int i);
    void Back();
    void CheckUnlockLevels();
    engine::Sequence SetPosition(glm::vec3 pos);

    const char* typeName() const override { return "LevelSelection"; }

protected:
    void onEnable() override;

private:
    // The unlock counter of the stored mode: "Mode" 0 reads the Mega Ramps counter, any other the GT one.
    static int unlockedOfStoredMode();
};

}  // namespace skyway
