// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Labels that follow the interface language, on real scenes run through the frame loop.
#include <array>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "src/core/stored_keys.h"
#include "src/localization/localization_manager.h"
#include "src/localization/localized_text.h"
#include "tests/support/test_game.h"

using skyway::LocalizationManager;
using skyway::LocalizedText;
using skyway::test::HeadlessGame;
using skyway::test::TempFolder;

namespace {

// A small table with the cases that matter: a full entry, an empty French string, an entry with
// two strings only, and a key that comes back, after which nothing more is loaded.
const char* kTable = R"({"localizationItems": [
  {"key": "title", "values": ["Title", "Titre", "Título", "Titolo", "Titel"]},
  {"key": "blank_fr", "values": ["Only English", "", "Solo", "Solo", "Nur"]},
  {"key": "short", "values": ["Short", "Court"]},
  {"key": "title", "values": ["Again", "Encore", "Otra", "Ancora", "Nochmal"]},
  {"key": "late", "values": ["Late", "Tard", "Tarde", "Tardi", "Spät"]}
]})";

// Replaces a file of the same name. The temporary stream closes before the return, so the caller
// can load the path at once.
std::filesystem::path writeFile(const TempFolder& folder, const std::string& name, const std::string& text) {
    const auto file = folder.path() / name;
    std::ofstream(file) << text;
    return file;
}

// The Text and its scene text must come before LocalizedText: in a live scene the key is looked up
// as soon as that component is added, and a scene text set afterwards would overwrite the
// translation. A null parent puts the label at the root of the scene.
engine::GameObject* addLabel(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                             const std::string& key, const std::string& sceneText = "scene text") {
    auto* object = scene.createObject(name, parent);
    object->addComponent<engine::Text>()->text = sceneText;
    object->addComponent<LocalizedText>(key);
    return object;
}

// "menu": the manager, a shown panel of labels and a hidden panel; "level": one more label.
void registerScenes(HeadlessGame& game, const std::filesystem::path& table) {
    auto& scenes = game.engine().scenes();
    // The table's path is captured by value because the builder runs later, at each load of the
    // scene, when this function has returned.
    scenes.registerScene("menu", [table](engine::Scene& scene) {
        auto* manager = scene.createObject("LocalizationManager")->addComponent<LocalizationManager>();
        manager->keepAcrossScenes = true;
        manager->tableFile = table;
        auto* panel = scene.createObject("Panel");
        addLabel(scene, &panel->transform(), "Title", "title");
        addLabel(scene, &panel->transform(), "BlankFrench", "blank_fr");
        addLabel(scene, &panel->transform(), "Short", "short");
        addLabel(scene, &panel->transform(), "Missing", "no_such_key");
        addLabel(scene, &panel->transform(), "Late", "late");
        auto* hidden = scene.createObject("Hidden");
        addLabel(scene, &hidden->transform(), "Title", "title");
        hidden->setActive(false);
    });
    // Has no manager of its own, so its label finds a language just because the menu's manager is
    // kept across scenes.
    scenes.registerScene("level", [](engine::Scene& scene) { addLabel(scene, nullptr, "LevelTitle", "title"); });
}

// A missing object gives a text that names the path, so the comparison fails with a useful message
// instead of a null access.
std::string textAt(HeadlessGame& game, std::string_view path) {
    auto* object = game.world().findByPath(path);
    return object ? object->getComponent<engine::Text>()->text : "<no object " + std::string(path) + ">";
}

class LiveTextTest : public ::testing::Test {
protected:
    // The table must be on disk before the scene is loaded, since the manager reads it as it
    // starts. One frame is enough for the scene to be up and the manager to be found.
    void SetUp() override {
        table_ = writeFile(folder_, "table.json", kTable);
        registerScenes(game_, table_);
        game_.engine().scenes().loadScene("menu");
        game_.frames(1);
        manager_ = LocalizationManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use manager_
        // without checking it.
        ASSERT_NE(manager_, nullptr);
    }
    std::string text(std::string_view path) { return textAt(game_, path); }

    // Members are destroyed in reverse order, so the folder declared first outlives the game that
    // uses its files.
    TempFolder folder_;
    std::filesystem::path table_;
    HeadlessGame game_;
    LocalizationManager* manager_ = nullptr;
};

TEST_F(LiveTextTest, LabelsStartInEnglishAndADuplicateKeyStopsTheLoadThere) {
    EXPECT_EQ(text("Panel/Title"), "Title");
    EXPECT_EQ(text("Panel/Short"), "Short");
    EXPECT_EQ(text("Panel/Missing"), "scene text");
    EXPECT_EQ(text("Panel/Late"), "scene text") << "entries after the repeated key are not loaded";
    // title, blank_fr and short. The second title is entry 3, counting from zero, and loading ends
    // there, which is why "late" is absent too.
    EXPECT_EQ(manager_->localData.size(), 3u);
    EXPECT_TRUE(game_.console().contains("the key \"title\" occurs twice (entry 3)"));
    EXPECT_EQ(manager_->localData.at("title")[0], "Title") << "the first occurrence stays";
}

// The number given to ChangeLanguage is the position in an entry's values: 0 English, 1 French, 2
// Spanish, 3 Italian, 4 German.
TEST_F(LiveTextTest, FrenchReachesEveryActiveLabelAtOnceAndAHiddenPanelWhenShown) {
    int raised = 0;
    manager_->onLanguageChange.subscribe([&] { ++raised; });
    manager_->ChangeLanguage(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(text("Panel/Title"), "Titre") << "in the same frame";
    EXPECT_EQ(text("Panel/BlankFrench"), "Only English") << "an empty string keeps what the label shows";
    EXPECT_EQ(text("Panel/Short"), "Court");
    EXPECT_EQ(text("Panel/Missing"), "scene text");
    EXPECT_EQ(text("Hidden/Title"), "scene text") << "a label on a panel never shown has not woken yet";

    // No language change follows: waking is enough for the label to look up its key in the current
    // language.
    game_.world().findByPath("Hidden")->setActive(true);
    EXPECT_EQ(text("Hidden/Title"), "Titre") << "shown, it catches up at once";

    // The "short" entry has two values, so position 4 is past its end and the label keeps its
    // French text, not the English one. "blank_fr" does have a German value and changes.
    manager_->ChangeLanguage(4);
    EXPECT_EQ(text("Panel/Title"), "Titel");
    EXPECT_EQ(text("Hidden/Title"), "Titel");
    EXPECT_EQ(text("Panel/BlankFrench"), "Nur");
    EXPECT_EQ(text("Panel/Short"), "Court") << "an entry without German leaves the label as it was";
    // The change was visible at once; these frames show that nothing in the frame loop puts an
    // older text back.
    game_.frames(2);
    EXPECT_EQ(text("Panel/Title"), "Titel");
}

// Valid choices run from 0 to 4. The loop tries one far above, one below, and 5, the first past
// the end.
TEST_F(LiveTextTest, AChoiceThatIsNotALanguageKeepsTheCurrentOneAndStillRaisesTheEvent) {
    manager_->ChangeLanguage(2);
    for (int choice : {7, -1, 5}) {
        SCOPED_TRACE(choice);
        int raised = 0;
        // The subscription ends within the same pass because the lambda refers to a local counter
        // that is gone in the next one.
        const int id = manager_->onLanguageChange.subscribe([&] { ++raised; });
        // Without this the label would already read "Título" and the last check would pass even if
        // nothing was rewritten.
        game_.world().findByPath("Panel/Title")->getComponent<engine::Text>()->text = "overwritten";
        manager_->ChangeLanguage(choice);
        manager_->onLanguageChange.unsubscribe(id);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(manager_->currentLanguage, 2);
        // The two fields part here: currentLanguage keeps the 2 that lookups use, while language
        // reads English after a refused choice.
        EXPECT_EQ(manager_->language, skyway::Languages::English);
        EXPECT_EQ(text("Panel/Title"), "Título") << "the labels rewrite the current language's strings";
    }
}

TEST_F(LiveTextTest, ALabelCreatedInGermanAndShownAgainAfterEnglishRefreshesToEnglish) {
    manager_->ChangeLanguage(4);
    auto& scene = game_.world().activeScene();
    auto* late = addLabel(scene, nullptr, "LateLabel", "title");
    EXPECT_EQ(textAt(game_, "LateLabel"), "Titel") << "looked up when it wakes in a live scene";
    // The copy arrives under the same name as its source, so it is renamed before a path can tell
    // the two apart.
    auto* clone = game_.world().instantiate(*game_.world().findByPath("Panel"));
    clone->name = "PanelCopy";
    EXPECT_EQ(textAt(game_, "PanelCopy/Title"), "Titel") << "a copy looks its key up anew";

    // Hidden labels miss the change: LateLabel still reads "Titel" after it and is corrected when
    // it is activated again.
    late->setActive(false);
    clone->setActive(false);
    manager_->ChangeLanguage(0);
    EXPECT_EQ(textAt(game_, "LateLabel"), "Titel");
    late->setActive(true);
    clone->setActive(true);
    EXPECT_EQ(textAt(game_, "LateLabel"), "Title");
    EXPECT_EQ(textAt(game_, "PanelCopy/Title"), "Title");

    // A destroyed label no longer listens.
    game_.world().destroy(clone);
    // Lets the destruction finish before the language changes. A subscription left by the copy's
    // labels would then call into objects that no longer exist.
    game_.frames(1);
    EXPECT_NO_FATAL_FAILURE(manager_->ChangeLanguage(3));
    EXPECT_EQ(textAt(game_, "LateLabel"), "Titolo");
}

TEST_F(LiveTextTest, TheChosenLanguageOutlastsSceneChanges) {
    manager_->ChangeLanguage(3);
    // This scene brings no manager, so the Italian text must come from the one kept from the menu.
    game_.engine().scenes().loadScene("level");
    game_.frames(2);
    EXPECT_EQ(text("LevelTitle"), "Titolo");

    // Back to the menu: its copy of the manager removes itself and the language stays.
    game_.engine().scenes().loadScene("menu");
    game_.frames(2);
    // The comparison of pointers shows that the first manager survived, not merely that one
    // exists. Had the new copy replaced it, the language held in the old one would be lost with
    // it.
    EXPECT_EQ(LocalizationManager::Instance(), manager_);
    EXPECT_EQ(game_.world().findAllOfType<LocalizationManager>().size(), 1u);
    EXPECT_EQ(text("Panel/Title"), "Titolo");
}

// The language a run starts in, on a save folder that outlives the runs.
struct LanguageRun {
    // Shared by all launches of one LanguageRun, so a language stored in one is found by the next.
    // The table lies in the caller's folder, apart from the save.
    TempFolder data;
    std::filesystem::path table;
    explicit LanguageRun(const TempFolder& folder) : table(writeFile(folder, "table.json", kTable)) {}

    // One launch on a device set to `languages`; `during` runs with the menu up. Returns the
    // language the run started in.
    int launch(std::vector<std::string> languages, const std::function<void(HeadlessGame&)>& during = nullptr) {
        // A new game for each launch, destroyed on return, so what carries over from one run to
        // the next is the data folder.
        HeadlessGame game({.dataFolder = data.path(), .languages = std::move(languages)});
        registerScenes(game, table);
        game.engine().scenes().loadScene("menu");
        game.frames(1);
        // Read before `during` runs, so a language chosen there shows in the result of the next
        // launch and not in this one.
        const int started = LocalizationManager::Instance()->currentLanguage;
        EXPECT_EQ(textAt(game, "Panel/Title"), (std::array{"Title", "Titre", "Título", "Titolo", "Titel"}[started]));
        if (during) during(game);
        return started;
    }
};

TEST(LocalizationStartTest, TheChosenLanguageIsKeptForTheNextLaunch) {
    TempFolder folder;
    LanguageRun runs(folder);
    // The result is 0 although the run ends in Italian; the 3 appears in the launch after it.
    EXPECT_EQ(runs.launch({"en"}, [](HeadlessGame&) { LocalizationManager::Instance()->ChangeLanguage(3); }), 0);
    EXPECT_EQ(runs.launch({"en"}), 3) << "Italian, as left";
    // A choice that is not a language stores nothing.
    EXPECT_EQ(runs.launch({"de"}, [](HeadlessGame&) { LocalizationManager::Instance()->ChangeLanguage(9); }), 3);
    // The refused choice of 9 in the run before left the stored 3 alone, so German on the device
    // still has no say.
    EXPECT_EQ(runs.launch({"de"}), 3) << "a chosen language wins over the device's";
}

TEST(LocalizationStartTest, AFreshSaveStartsInTheDevicesLanguageWhenTheGameSpeaksIt) {
    // The device lists its languages by preference and the first one in the table's order of five
    // wins: "pt" is skipped, and "de" gives 4 although "fr" follows. With no match, or an empty
    // list, the game starts in English.
    const struct {
        std::vector<std::string> device;
        int language;
    } cases[] = {
        {{"fr"}, 1},
        {{"pt", "de", "fr"}, 4},  // the first one the game speaks
        {{"es", "en"}, 2},
        {{"ja", "zh"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        // A new save for each case; with a shared one, a language stored earlier could decide
        // instead of the device.
        TempFolder folder;
        LanguageRun runs(folder);
        EXPECT_EQ(runs.launch(c.device), c.language) << ::testing::PrintToString(c.device);
    }
}

TEST(LocalizationStartTest, AStoredLanguageThatIsNoneIsAnErrorAndTheDevicesLanguageIsUsed) {
    TempFolder folder;
    LanguageRun runs(folder);
    {
        // The block destroys this game before the launch, so the stored 12 is read back by a
        // separate run from the same folder.
        HeadlessGame game({.dataFolder = runs.data.path()});
        game.engine().preferences().setInt(skyway::keys::kLanguage, 12);
    }
    bool reported = false;
    // The console belongs to the launched game and goes with it, so the message has to be looked
    // for while the menu is up. Italian on the device gives the 3.
    EXPECT_EQ(runs.launch({"it"}, [&](HeadlessGame& game) {
        reported = game.console().contains("\"Language\" holds 12, not a language");
    }), 3);
    EXPECT_TRUE(reported);
}

TEST(LocalizationStartTest, ABrokenTableIsAnErrorAndEveryLabelKeepsItsSceneText) {
    // Two cases differ from plain bad syntax: 1e999 is well-formed JSON but too large for a
    // double, and a number among the values refuses the whole table, even though the "Title"
    // before it is a proper text.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"localizationItems\": [", "table.json\": is not valid JSON"},
        {"{\"localizationItems\": [1e999]}", "table.json\": holds a number out of range"},
        {"[1, 2]", "table.json\": localizationItems is missing"},
        {"{\"items\": []}", "table.json\": localizationItems is missing"},
        {"{\"localizationItems\": [{\"key\": \"title\", \"values\": [\"Title\", 3]}]}",
         "table.json\": localizationItems[0].values[1] must be a text"},
        {"{\"localizationItems\": [{\"values\": [\"Title\"]}]}", "table.json\": localizationItems[0].key is missing"},
    };
    for (const auto& [content, error] : cases) {
        SCOPED_TRACE(content);
        TempFolder folder;
        const auto table = writeFile(folder, "table.json", content);
        HeadlessGame game;
        registerScenes(game, table);
        game.engine().scenes().loadScene("menu");
        game.frames(1);
        EXPECT_TRUE(game.console().contains(error));
        EXPECT_EQ(textAt(game, "Panel/Title"), "scene text");
        // A change of language with no entries loaded must leave the scene text alone as well, not
        // blank it.
        LocalizationManager::Instance()->ChangeLanguage(1);
        game.frames(1);
        EXPECT_EQ(textAt(game, "Panel/Title"), "scene text");
    }
}

TEST(LocalizedFixedTextTest, CodeGetsTheCurrentLanguagesStringOfAFixedText) {
    TempFolder folder;
    const auto table = writeFile(folder, "table.json", R"({"localizationItems": [
      {"key": "Time's Up", "values": ["Time's Up", "Temps écoulé", "Se acabó el tiempo", "", "Zeit abgelaufen"]}]})");
    HeadlessGame game;
    // Called before a scene has been loaded, so the lookup has to cope with there being no
    // manager. The key doubles as the English text, which is what comes back.
    EXPECT_EQ(skyway::localized("Time's Up"), "Time's Up") << "no manager: the English text";
    registerScenes(game, table);
    game.engine().scenes().loadScene("menu");
    game.frames(1);
    auto* manager = LocalizationManager::Instance();
    manager->ChangeLanguage(1);
    EXPECT_EQ(skyway::localized("Time's Up"), "Temps écoulé");
    // The Italian value is there but empty, and that counts as no translation. Here the English
    // text is returned, whereas a label would keep what it shows.
    manager->ChangeLanguage(3);
    EXPECT_EQ(skyway::localized("Time's Up"), "Time's Up") << "no Italian string: the English text";
    EXPECT_EQ(skyway::localized("You Lose"), "You Lose");
    EXPECT_EQ(game.console().count("Translation table: no entry \"You Lose\""), 1);
    // The result is of no interest; the second call is made to see that the count of warnings
    // stays at 1.
    skyway::localized("You Lose");
    EXPECT_EQ(game.console().count("Translation table: no entry \"You Lose\""), 1) << "warned once per key";
}

TEST(LocalizedFitTest, ALongerTranslationShrinksToFitItsLabel) {
    TempFolder folder;
    const auto table = writeFile(folder, "table.json", R"({"localizationItems": [
      {"key": "speed", "values": ["Speed", "Vitesse", "Velocidad", "Velocità", "Höchstgeschwindigkeit"]}]})");
    HeadlessGame game;
    game.engine().scenes().registerScene("menu", [table](engine::Scene& scene) {
        auto* manager = scene.createObject("LocalizationManager")->addComponent<LocalizationManager>();
        manager->tableFile = table;
        engine::GameObject* canvas = engine::ui::createCanvas(scene);
        // The box is 160 units wide and stays so in all languages, so a longer word can fit just
        // by being drawn smaller.
        engine::Text* label = engine::ui::createLabel(canvas->transform(), "Speed", "Speed",
                                                      engine::ui::Place::center({160, 48}));
        // Keeps the text on one line, so its width has to be met by the font size and not by a
        // second line.
        label->wrap = false;
        label->gameObject().addComponent<LocalizedText>("speed");
    });
    game.engine().scenes().loadScene("menu");
    game.frames(1);
    auto* label = game.world().findByPath("Canvas/Speed")->getComponent<engine::Text>();
    // Taken while the short English word is shown, as the size the German one must fall below.
    const float englishSize = label->renderedFontSize();

    LocalizationManager::Instance()->ChangeLanguage(4);
    game.frames(1);
    EXPECT_EQ(label->text, "Höchstgeschwindigkeit");
    EXPECT_LT(label->renderedFontSize(), englishSize);
    // The layout is measured in pixels and the box in canvas units. Dividing the font's pixel size
    // by its size in units gives the scale between them: 40 pixels for a size of 20, say, makes 2
    // pixels per unit.
    const float pixelsPerUnit = static_cast<float>(label->layout().pixelSize) / label->renderedFontSize();
    EXPECT_LE(label->layout().width() / pixelsPerUnit, 160.0f);
    // A missing "ö" could make the word narrower and let the width check pass for the wrong
    // reason.
    EXPECT_EQ(label->layout().missingGlyphs, 0);
}

}  // namespace
