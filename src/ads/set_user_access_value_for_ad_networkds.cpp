// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ads/set_user_access_value_for_ad_networkds.h"

#include "engine/engine.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/stored_keys.h"

namespace skyway {

void SetUserAccessValueForAdNetworkds::awake() {
    auto& engine = engine::Engine::current();
    engine.window().setKeepScreenOn(true);
    auto& prefs = engine.preferences();
    // The separate flag tells an open question from a stored answer. kConsentValue alone could
    // not, because its default of 1 would read as a yes.
    if (prefs.getInt(keys::kIsConsentSetted, 0) != 0) {
        engine::Time::setTimeScale(1);
        // Going through the answer methods stores the same values again, but it also hands the
        // consent to the SDK, just as a button press does.
        if (prefs.getInt(keys::kConsentValue, 1) == 1) SetConsentToYes();
        else SetConsentToNo();
    } else {
        engine::Time::setTimeScale(0);
        if (consentPanelToEnable) consentPanelToEnable->setActive(true);
    }
}

// The time scale belongs to the whole engine, so disabling this component while the question is
// open would otherwise leave the game frozen.
void SetUserAccessValueForAdNetworkds::onDisable() { engine::Time::setTimeScale(1); }

void SetUserAccessValueForAdNetworkds::SetConsentToYes() { Answer(true); }
void SetUserAccessValueForAdNetworkds::SetConsentToNo() { Answer(false); }

void SetUserAccessValueForAdNetworkds::Answer(bool consent) {
    engine::Time::setTimeScale(1);
    auto& prefs = engine::Engine::current().preferences();
    prefs.setInt(keys::kIsConsentSetted, 1);
    prefs.setInt(keys::kConsentValue, consent ? 1 : 0);
    sdk::AdMediation::shared().setHasUserConsent(consent);
    if (consentPanelToEnable) consentPanelToEnable->setActive(false);
}

}  // namespace skyway
