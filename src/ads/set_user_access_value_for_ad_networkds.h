// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The consent question: asked once, on the first run, whether the ad network may use personal data.
// The answer is stored and passed to the ad-mediation SDK on every run. While the question is open
// the game's clock stands still. The component also keeps the screen from dimming for the run.
#include "engine/scene/game_object.h"
#include "src/core/singleton.h"

namespace skyway {

class SetUserAccessValueForAdNetworkds : public Singleton<SetUserAccessValueForAdNetworkds> {
public:
    // The consent panel with its two answer buttons.
    engine::Ref<engine::GameObject> consentPanelToEnable;

    void SetConsentToYes();
    void SetConsentToNo();

    const char* typeName() const override { return "SetUserAccessValueForAdNetworkds"; }

protected:
    void awake() override;
    void onDisable() override;

private:
    void Answer(bool consent);
};

}  // namespace skyway
