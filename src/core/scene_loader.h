// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The loading screen: loads a scene behind a progress bar and a percentage, stays up at least
// `waitTimeToLoad` seconds, and lets the new scene take over once it is nearly loaded, the time is up
// and the player has tapped to continue.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/widgets.h"

namespace skyway {

class SceneLoader : public engine::Component {
public:
    std::string sceneName_s;
    engine::Image* loadingBar_I = nullptr;
    engine::Text* loadingValue_T = nullptr;
    bool executeInStart = false;
    bool autoLoadNextSceneOnComplete = false;
    float waitTimeToLoad = 5;
    float sceneLoaderEnabledTime = 0;
    // Puts the label's fixed text "LOADING..." into the player's language; the scene that builds the
    // loading screen sets it (without it the text shows as it stands).
    std::function<std::string(std::string_view)> translate;

    void LoadScene();
    void LoadScene(const std::string& sceneName);
    void TapToContinue() { autoLoadNextSceneOnComplete = true; }

    const char* typeName() const override { return "SceneLoader"; }

protected:
    void onEnable() override { sceneLoaderEnabledTime = 0; }
    void start() override;
    void update() override;

private:
    engine::Sequence Loading();
};

}  // namespace skyway
