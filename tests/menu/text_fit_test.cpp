// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Every panel of the game, in each of the five languages and on windows of every common shape:
// no text clipped or running into another text or a button, no row of buttons with captions of
// different sizes, and nothing off the screen.
#include <functional>

#include "engine/ui/widgets.h"
#include "src/core/database_manager.h"
#include "src/gameplay/game_manager.h"
#include "src/localization/localization_manager.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/text_fit.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// One panel to look at: the name goes into the messages, and open does whatever brings the panel
// up. It can count on a scene that tour has just loaded, so no stop has to close what another one
// opened.
struct Stop {
    const char* name;
    std::function<void(MenuTest&)> open;  // from the menu's main panel
};

// A failed ASSERT leaves this helper only, not the test: the remaining ids are skipped, and tour
// goes on to examine whatever panel is then on screen. The failure itself names the id.
void clicks(MenuTest& t, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        ASSERT_TRUE(t.click(id)) << id;
        // With the two frames the fixture's click runs, each step gets 14, enough for the level
        // row's eleven-frame glide to end before the next click or the examination.
        t.game.frames(12);
    }
}

// The stops of a tour of the menus, each from the main panel of a freshly loaded menu.
std::vector<Stop> menuStops() {
    // Every path is written out from the main panel, because the menu is loaded anew for each
    // stop. A new panel can be added anywhere in the list without touching the others.
    return {
        {"main", [](MenuTest&) {}},
        {"policy", [](MenuTest& t) {
             // The tour stores the policy as accepted before it loads the menu, so the key has to
             // go and the menu has to load a second time before the question comes up.
             t.prefs().deleteKey("PrivacyPolicy");
             t.game.engine().scenes().loadScene("home");
             t.game.frames(4);
         }},
        {"mode", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Play"}); }},
        {"vehicles", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps"}); }},
        {"vehicle to buy", [](MenuTest& t) {
             // Next leaves a different vehicle chosen, which is why the tour sets the current
             // vehicle back to 0 before each stop.
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Next"});
         }},
        {"levels", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Continue"});
         }},
        {"loading", [](MenuTest& t) {
             // Level 1 is open at a counter of 0, the value the tour stores. The loading panel
             // waits for a tap at its end, so it can't slip away into the driving scene while it
             // is examined.
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Continue",
                        "Canvas/LevelSelectionPanel/Levels/Content/Level 1"});
         }},
        {"upgrades", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Upgrades"});
         }},
        {"not enough coins", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Upgrades",
                        "Canvas/UpgradesPanel/Engine/Upgrade"});
         }},
        {"customize", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Customize"});
         }},
        {"rims", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Customize",
                        "Canvas/MainCustomizationPanel/Rims"});
         }},
        {"rims confirmation", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Customize",
                        "Canvas/MainCustomizationPanel/Rims", "Canvas/RimsPanel/Apply"});
         }},
        {"paint", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Customize",
                        "Canvas/MainCustomizationPanel/Paint"});
         }},
        {"hex pad", [](MenuTest& t) {
             clicks(t, {"Canvas/MainPanel/Play", "Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel/Customize",
                        "Canvas/MainCustomizationPanel/Paint", "Canvas/BodyPaintPanel/ColorPicker/Header/Hex"});
         }},
        {"store", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Store"}); }},
        {"daily rewards", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/DailyRewards"}); }},
        {"free chest", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/FreeGift"}); }},
        {"achievements", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Achievements"}); }},
        {"settings", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Settings"}); }},
        {"language list", [](MenuTest& t) {
             // Stops with the list still open, since the open list is what has to fit; choosing an
             // item would change the language under examination.
             clicks(t, {"Canvas/MainPanel/Settings", "Canvas/SettingsPanel/Panel/Language"});
         }},
        {"controls", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Settings", "Canvas/SettingsPanel/Panel/Controls"}); }},
        {"quit", [](MenuTest& t) { clicks(t, {"Canvas/MainPanel/Quit"}); }},
    };
}

// The stops in a level, each from a level freshly started (its countdown skipped).
std::vector<Stop> levelStops() {
    // These stops call the running level through GameManager::instance, so they need the game's
    // own driving scene, already loaded by the tour.
    return {
        {"countdown", [](MenuTest& t) {
             // The tour has already loaded the level with its countdown skipped. This stop turns
             // the flag off and loads it again, then halts 1.5 seconds in, with the countdown
             // still on screen. The tour sets the flag again before the next stop.
             DatabaseManager::instance->isTesting = false;
             t.game.engine().scenes().loadScene("driving");
             t.game.seconds(1.5);
         }},
        {"driving", [](MenuTest& t) { t.game.seconds(1.5); }},
        {"paused", [](MenuTest& t) {
             t.game.seconds(1.5);
             GameManager::instance->Pause();
             t.game.frames(2);
         }},
        {"complete", [](MenuTest& t) {
             t.game.seconds(1.5);
             GameManager::instance->LevelComplete();
             // Much longer than the other waits because the complete panel first counts the reward
             // up and brings in its buttons afterwards; examined sooner, the buttons would be
             // missed.
             t.game.seconds(12);
         }},
        {"failed", [](MenuTest& t) {
             t.game.seconds(1.5);
             GameManager::instance->LevelFail(1);
             t.game.seconds(6);
         }},
        {"rate prompt", [](MenuTest& t) {
             t.game.seconds(1.5);
             GameManager::instance->EnableRateUsPanel();
             t.game.frames(2);
         }},
    };
}

struct TextFitTest : MenuTest {
    TextFitTest() { standInDriving = false; }

    // Runs every stop in every language, from a freshly loaded scene, and gathers what's wrong.
    std::vector<std::string> tour(const std::vector<Stop>& stops, bool level, std::vector<int> languages = {0, 1, 2, 3, 4},
                                  bool textsToo = true) {
        // Problems are gathered and not asserted one by one, so a single run lists every panel and
        // language that needs attention.
        std::vector<std::string> problems;
        for (int language : languages) {
            for (const Stop& stop : stops) {
                // Done before the scene loads, so that its texts are set and laid out in this
                // language from the start.
                LocalizationManager::Instance()->ChangeLanguage(language);
                prefs().setInt("PrivacyPolicy", 1);  // (the policy stop asks it again)
                DatabaseManager::instance->currentVehicle = 0;  // (and one stop shows another,
                prefs().setInt("MegaLevelsUnlocked", 0);         // and the level stops open the next level)
                if (level) {
                    // Set ahead of the load, so that the driving scene finds the flag when it
                    // starts.
                    DatabaseManager::instance->isTesting = true;
                    game.engine().scenes().loadScene("driving");
                    game.frames(3);
                } else {
                    game.engine().scenes().loadScene("home");
                    game.frames(4);
                }
                // Lasts to the end of this round of the loop, so a click that fails inside open is
                // reported with the window size and the name of the stop.
                SCOPED_TRACE(std::to_string(game.engine().window().size().x) + "x" +
                             std::to_string(game.engine().window().size().y) + " " + stop.name);
                stop.open(*this);
                game.frames(3);
                // The language number is also the index into kLanguageCodes, so the numbers passed
                // in must lie within that table.
                const std::string where = std::string(kLanguageCodes[static_cast<size_t>(language)]) + " " + stop.name + ": ";
                // With textsToo false only the check for pieces off the screen remains.
                if (textsToo)
                    for (const auto& p : textFitProblems(game.engine())) problems.push_back(where + p);
                for (const auto& p : offScreenPieces(game.engine())) problems.push_back(where + "off the screen: " + p);
                // A stop may leave the clock slowed or stopped, as a paused level would. Without
                // this the next stop's waits in seconds could pass without the game moving on.
                engine::Time::setTimeScale(1);
            }
        }
        return problems;
    }
    // The level stops load the driving scene directly, without a card or level being tapped, so
    // mode and level are stored here. The boot comes last, when the answers are already stored,
    // and the tour relies on it for DatabaseManager::instance.
    void startOut() {
        answeredBefore();
        prefs().setInt("Mode", 0);
        prefs().setInt("CurrentLevel", 0);
        boot();
    }
};

// Starts each entry on an indented line of its own, so the list can follow straight after the
// "problems:" of the failure message.
std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// 22 stops in five languages make 110 loads of the menu, all in the window's starting size.
TEST_F(TextFitTest, EveryMenuPanelFitsItsTextInEveryLanguage) {
    startOut();
    const auto problems = tour(menuStops(), false);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed(problems);
}

// The same examination for the six stops in a level. The true makes the tour load the driving
// scene, and the stops then act on the level directly instead of clicking through the menu.
TEST_F(TextFitTest, EveryPanelOfALevelFitsItsTextInEveryLanguage) {
    startOut();
    const auto problems = tour(levelStops(), true);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed(problems);
}

// Here the shape varies and the language doesn't: only language 1 is toured, in six windows from
// wide to upright. That is 6 * (22 + 6) = 168 stops.
TEST_F(TextFitTest, EveryPanelStaysInsideWindowsOfEveryShape) {
    startOut();
    auto& window = static_cast<engine::NullWindow&>(game.engine().window());
    std::vector<std::string> problems;
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1560, 720), glm::ivec2(960, 720), glm::ivec2(720, 720),
                            glm::ivec2(720, 1000), glm::ivec2(1024, 768)}) {
        // Resized before the tours, so each scene they load is laid out for this shape from its
        // first frame.
        window.resize(size);
        const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y) + " ";
        // The shape goes in front of the language and the stop the tour has already written, so an
        // entry begins like "720x1000 " and the whole case can be found from that one line.
        for (const auto& p : tour(menuStops(), false, {1})) problems.push_back(shape + p);
        for (const auto& p : tour(levelStops(), true, {1})) problems.push_back(shape + p);
    }
    window.resize({1280, 720});
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed(problems);
}

}  // namespace
