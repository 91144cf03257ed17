// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The scenes read their designer's values from assets/scenes/: the shipped files hold nothing a
// scene does not know or refuses, and a value changed in a file is what the built scene shows.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "sdk/ads/ad_mediation.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"

namespace fs = std::filesystem;
using skyway::test::HeadlessGame;
using skyway::test::TempFolder;

namespace {

// The game's own content with one scene file replaced by `edit` of it.
void contentWithEditedScene(const TempFolder& assets, const std::string& scene,
                            const std::function<void(nlohmann::json&)>& edit) {
    const fs::path shipped = SKYWAY_ASSETS_DIR;
    // The "scenes" folder is left out of the links because it must be a real folder here: through
    // a link to it, the edited file would be written into the shipped content. The links keep the
    // path as it is given, so SKYWAY_ASSETS_DIR has to be absolute; a relative target would be
    // looked up from the link's own folder.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), assets.path() / entry.path().filename());
    fs::create_directory(assets.path() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
        // The name is compared without its extension, so "driving" picks driving.json. If no file
        // has that name, all of them are linked and `edit` never runs.
        if (entry.path().stem() != scene) {
            fs::create_symlink(entry.path(), assets.path() / "scenes" / entry.path().filename());
            continue;
        }
        nlohmann::json values = nlohmann::json::parse(std::ifstream(entry.path()));
        edit(values);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a game reads it.
        std::ofstream(assets.path() / "scenes" / entry.path().filename()) << values.dump(2);
    }
}

// Builds `scene` of the game (the menu first, so the level finds the services it needs).
void open(HeadlessGame& game, const std::string& scene) {
    // Both preferences are set before the first scene is loaded, so that a scene reading them as
    // it is built already finds 1.
    game.engine().preferences().setInt("IsConsentSetted", 1);
    game.engine().preferences().setInt("PrivacyPolicy", 1);
    skyway::registerGameScenes(game.engine().scenes());
    if (scene == "driving") {
        game.engine().scenes().loadScene("home");
        game.frames(2);
    }
    game.engine().scenes().loadScene(scene);
    game.frames(2);
}

float fieldOfView(HeadlessGame& game, const std::string& cameraPath) {
    engine::GameObject* object = game.world().findByPath(cameraPath);
    auto* camera = object ? object->getComponent<engine::Camera>() : nullptr;
    // -1 stands for a missing object or a missing camera, so a wrong path fails the comparison in
    // the test instead of crashing it.
    return camera ? camera->fieldOfView : -1;
}

struct SceneFile {
    const char* scene;  // the scene to build
    const char* file;   // its values' file in assets/scenes/
    const char* camera;
};
// Scene and file names can differ: "home" takes its values from garage.json, so tests open a scene
// by `scene` and edit by `file`.
const SceneFile kSceneFiles[] = {
    {"driving", "driving", "CameraRig/MainCamera"},
    {"testtrack", "testtrack", "FollowCamera"},
    {"home", "garage", "GarageCamera"},
    {"showcase", "showcase", "Main Camera"},
};

struct SceneFilesTest : ::testing::Test {
    // The shared mediation outlives the games of a test. It is reset once the test body has ended
    // and its games are destroyed, so the next test doesn't inherit it.
    void TearDown() override { sdk::AdMediation::shared().reset(); }
};

TEST_F(SceneFilesTest, TheShippedValuesAreAllKnownAndAccepted) {
    for (const SceneFile& s : kSceneFiles) {
        SCOPED_TRACE(s.scene);
        HeadlessGame game;
        open(game, s.scene);
        // Without this check a scene that never opened would pass, since it would leave no errors
        // about its file either.
        EXPECT_EQ(game.engine().scenes().activeSceneName(), s.scene);
        for (const auto& line : game.console().lines())
            EXPECT_FALSE(line.level == engine::LogLevel::Error && line.text.find("scenes/") != std::string::npos)
                << line.text;
    }
}

TEST_F(SceneFilesTest, AValueChangedInItsFileIsWhatTheSceneShows) {
    for (const SceneFile& s : kSceneFiles) {
        SCOPED_TRACE(s.file);
        // Declared before the game, so it is destroyed after it and the content stays in place for
        // as long as the engine runs.
        TempFolder assets;
        contentWithEditedScene(assets, s.file, [](nlohmann::json& v) { v["camera"]["fieldOfView"] = 42; });
        HeadlessGame game({}, assets.path());
        open(game, s.scene);
        EXPECT_FLOAT_EQ(fieldOfView(game, s.camera), 42);
    }
}

TEST_F(SceneFilesTest, ABadValueIsReportedAndTheSceneStillBuildsWithItsDefault) {
    TempFolder assets;
    // One value of the wrong type and one name the scene doesn't know: the first must fall back to
    // 65, and each must give its own console line.
    contentWithEditedScene(assets, "driving", [](nlohmann::json& v) {
        v["camera"]["fieldOfView"] = "wide";
        v["hud"]["racePadd"] = {1090, 40, 150, 150};
    });
    HeadlessGame game({}, assets.path());
    open(game, "driving");
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "driving");
    EXPECT_FLOAT_EQ(fieldOfView(game, "CameraRig/MainCamera"), 65);
    EXPECT_TRUE(game.console().contains("scenes/driving.json: camera.fieldOfView must be a number from 10 to 150"));
    EXPECT_TRUE(game.console().contains("scenes/driving.json: hud.racePadd is not a value of this scene"));
}

}  // namespace
