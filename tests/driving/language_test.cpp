// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The driving scene in the player's language: panel titles and buttons, the fail panel's lines and
// the fall's typed line, which only ever shows whole letters.
#include "tests/driving/driving_fixture.h"

#include "src/localization/localization_manager.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// Whether `text` is well-formed UTF-8 (no letter cut in half).
bool wholeLetters(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST_F(DrivingTest, InItalianThePanelsAndTypedLinesAreItalianAndTypedLetterByLetter) {
    start({.prefs = [](DatabaseManager&) { LocalizationManager::Instance()->ChangeLanguage(3); }});
    auto label = [&](const std::string& path) {
        auto* object = game->world().findByPath(path);
        auto* text = object ? object->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no label " + path + ">";
    };
    until(9.5);
    ASSERT_TRUE(click("Canvas/GameplayPanel/Pause"));
    EXPECT_EQ(label("Canvas/PausePanel/Panel/Title"), "Pausa");
    EXPECT_EQ(label("Canvas/PausePanel/Panel/Home/Label"), "Menu");
    ASSERT_TRUE(click("Canvas/PausePanel/Panel/Resume"));
    EXPECT_EQ(label("Canvas/GameplayPanel/SpeedGauge/GearChip/Caption"), "Marcia");

    // A fall: the line is typed whole letter by whole letter ("À" is two bytes).
    placeCar({0, -40, 30});
    std::vector<std::string> typed;
    ASSERT_TRUE(game->runUntil([&] {
        if (typed.empty() || typed.back() != text(gm()->writeText)) typed.push_back(text(gm()->writeText));
        return !gm()->isInFallDown;
    }));
    EXPECT_EQ(typed.back(), "UN'ALTRA POSSIBILITÀ");
    for (const auto& shownText : typed) EXPECT_TRUE(wholeLetters(shownText)) << shownText;

    gm()->LevelFail(1);
    EXPECT_EQ(text(gm()->failReasonText), "Tempo scaduto");
    EXPECT_EQ(text(gm()->coinsTextGameover), "Monete: " + std::to_string(db->GetCoins()));
    typed.clear();
    ASSERT_TRUE(game->runUntil([&] {
        if (typed.empty() || typed.back() != text(gm()->betterLuckText)) typed.push_back(text(gm()->betterLuckText));
        return typed.back() == "Andrà meglio la prossima volta";
    }, 2000));
    for (const auto& shownText : typed) EXPECT_TRUE(wholeLetters(shownText)) << shownText;
    EXPECT_EQ(label("Canvas/MissionFailPanel/Panel/SkipLevel/Label"), "Salta livello");
}

}  // namespace
