// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ui/main_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "sdk/daily_rewards/daily_rewards.h"
#include "src/core/database_manager.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/toast.h"
#include "src/core/visibility.h"
#include "src/localization/localization_manager.h"
#include "src/ui/settings.h"
#include "src/ui/store.h"

namespace skyway {

namespace {

// Drives the menu scene: start fills in missing preferences and sets frame rate, volume and music,
// and after that the button handlers switch panels. No record is kept of which panel is open, so a
// handler that moves on must hide the panel it leaves as well as show the next. Mode, coins and
// vehicles go through the DatabaseManager singleton, which is tested for null before use.
// Daily-reward claims arrive through a subscription held from onEnable to onDisable. Links go out
// through the engine's URL opener, and a failed one shows a toast.
engine::Preferences& prefs() { return engine::Engine::current().preferences(); }

// Android has a store app that takes the store's own links; elsewhere nothing handles them.
#if defined(__ANDROID__)
constexpr bool kHasStoreApp = true;
#else
constexpr bool kHasStoreApp = false;
#endif

// Accepts letters, digits, dots and underscores, so "my.game_2" passes while "my game" or "a&b"
// fails, as does an empty string. The lambda takes unsigned char because std::isalnum is undefined
// for negative char values.
bool isPackageName(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_';
    });
}

}  // namespace

void OpenStorePage() {
    auto& engine = engine::Engine::current();
    const std::string& id = engine.appInfo().identifier;
    // The identifier goes into an address: only a plain package name is sent.
    if (!isPackageName(id)) {
        engine::Console::error("Not opening the store page: the app identifier \"" + id + "\" is not a package name");
        Toast::Show(localized("Could not open the page"));
        return;
    }
    const auto& settings = engine.appSettings();
    // Both prefixes can be set in the app settings, but only the store link has a built-in
    // default; a missing web page gives an empty prefix and stops below. The identifier is
    // appended as it is, so a prefix must end exactly where the identifier belongs.
    const std::string prefix = kHasStoreApp ? settings.value("storeLink", std::string("market://details?id="))
                                            : settings.value("storeWebPage", std::string());
    if (prefix.empty()) {
        engine::Console::error("Not opening the store page: settings/app.json has no \"storeWebPage\"");
        Toast::Show(localized("Could not open the page"));
        return;
    }
    if (!engine.urlOpener().open(prefix + id)) Toast::Show(localized("Could not open the page"));
}

void MainMenu::start() {
    auto& engine = engine::Engine::current();
    engine.setTargetFrameRate(60);
    engine.window().setKeepScreenOn(true);
    engine::Time::setTimeScale(1);

    // Only the presence of the key counts, not its value. AcceptPolicy writes it; declining stores
    // nothing, so the question comes back on the next start.
    show(policyPanel, !prefs().hasKey(keys::kPrivacyPolicy));

    // Testing for the key rather than its value keeps a volume of 0 that the player chose. The
    // default has to be stored before the volume is read further down, since that read passes no
    // fallback.
    if (!prefs().hasKey(keys::kSound)) prefs().setFloat(keys::kSound, 1.0f);
    if (!prefs().hasKey(keys::kControls)) prefs().setInt(keys::kControls, 0);
    if (!prefs().hasKey(keys::kQualityLevel)) {
        prefs().setInt(keys::kQualityLevel, 3);
        applyQualityPreset(2);
    }

    if (Store::instance) Store::instance->ShowCoins();

    engine.setMasterVolume(prefs().getFloat(keys::kSound));
    if (auto* sound = SoundManager::instance) sound->ChangeBGAudioSource(sound->mainMenuClip);
}

// The callback captures this, so the subscription must not outlive the component's active time;
// onDisable drops it by the stored id.
void MainMenu::onEnable() {
    dailyRewardsSubscription_ = sdk::DailyRewards::onClaimPrize.subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void MainMenu::onDisable() {
    sdk::DailyRewards::onClaimPrize.unsubscribe(dailyRewardsSubscription_);
    dailyRewardsSubscription_ = 0;
}

void MainMenu::OnClaimPrizeDailyRewards(int day) {
    DatabaseManager* progress = DatabaseManager::instance;
    if (!progress) {
        engine::Console::warning("Daily reward of day " + std::to_string(day) + ": no progress store to pay it into");
        return;
    }
    // Walks vehicles 0 to 19 and unlocks those not yet owned until count runs out: with 0, 1 and 3
    // owned, a count of 2 unlocks 2 and 4. If fewer are left, only those are granted, with no
    // coins in their place.
    auto grantVehicles = [progress](int count) {
        for (int i = 0; i < 20 && count > 0; ++i) {
            if (progress->GetVehicleUnlocked(i)) continue;
            progress->SetVehicleUnlocked(i);
            --count;
        }
    };
    switch (day) {
        case 1: progress->AddCoins(5000); break;
        case 2: progress->AddCoins(10000); break;
        // Vehicle days return at once because the coin total hasn't changed and the label needs no
        // refresh. Days outside 1 to 7 pay nothing.
        case 3: grantVehicles(1); return;
        case 4: progress->AddCoins(20000); break;
        case 5: progress->AddCoins(30000); break;
        case 6: grantVehicles(2); return;
        case 7: progress->AddCoins(50000); break;
        default: return;
    }
    // The store's label follows the balance by itself; this writes the new total as the menu always has.
    if (Store::instance) Store::instance->ShowCoins();
}

void MainMenu::Play() {
    playOneShot(&SoundManager::buttonClickClip);
    show(modePanel, true);
    show(mainPanel, false);
}

void MainMenu::OpenBikesPanel() {
    playOneShot(&SoundManager::buttonClickClip);
    show(modePanel, false);
    show(vehicleSelectionPanel, true);
}

void MainMenu::SelectMode(int i) {
    playOneShot(&SoundManager::buttonClickClip);
    // The level row reads the stored mode when it opens to choose its unlock counter, so the mode
    // has to be stored by then. Without a progress store the panels still switch.
    if (DatabaseManager::instance) DatabaseManager::instance->SetCurrentMode(i);
    show(vehicleSelectionPanel, true);
    show(modePanel, false);
}

void MainMenu::BackFromModeSelection() {
    playOneShot(&SoundManager::buttonClickClip);
    show(modePanel, false);
    show(mainPanel, true);
}

void MainMenu::OpenStore() {
    playOneShot(&SoundManager::buttonClickClip);
    show(storePanel, true);
}

void MainMenu::OpenSettings() {
    playOneShot(&SoundManager::buttonClickClip);
    show(settingsPanel, true);
}

void MainMenu::CloseSettings() {
    playOneShot(&SoundManager::buttonClickClip);
    show(settingsPanel, false);
}

void MainMenu::RateUs() {
    playOneShot(&SoundManager::buttonClickClip);
    OpenStorePage();
}

namespace {
// Opens a page of the game's settings; the player sees a failure.
void openPage(const std::string& url) {
    if (!engine::Engine::current().urlOpener().open(url)) Toast::Show(localized("Could not open the page"));
}
}  // namespace

void MainMenu::MoreGame() {
    playOneShot(&SoundManager::buttonClickClip);
    // The address comes from the progress store; without one the press makes its click and opens
    // nothing.
    if (DatabaseManager::instance) openPage(DatabaseManager::instance->moreGamesURL);
}

void MainMenu::OpenPrivacyPolicy() {
    playOneShot(&SoundManager::buttonClickClip);
    if (DatabaseManager::instance) openPage(DatabaseManager::instance->privacyPolicyURL);
}

void MainMenu::Quit() { show(quitPanel, true); }
void MainMenu::QuitYes() { engine::Engine::current().quit(); }
void MainMenu::QuitNo() { show(quitPanel, false); }

void MainMenu::AcceptPolicy() {
    show(policyPanel, false);
    prefs().setInt(keys::kPrivacyPolicy, 1);
}

void MainMenu::DeclinePolicy() { engine::Engine::current().quit(); }

}  // namespace skyway
