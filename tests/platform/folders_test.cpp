// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Where a run finds its content and whether it can use its data folder.
#include "engine/platform/folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using skyway::test::TempFolder;

// A folder with the file every content folder holds.
fs::path makeContent(const fs::path& folder) {
    // An ofstream creates a file but no folders, so the settings folder has to exist before the
    // marker is written. The stream is a temporary, closed at the end of its statement, so the
    // marker is on disk when the folder is returned.
    fs::create_directories(folder / "settings");
    std::ofstream(folder / engine::kContentMarkerFile) << "{}";
    return folder;
}

// An installation and a build tree side by side; each test gives content to some of the places.
struct Places {
    // Members are initialised in the order they are declared, so temp must stay above the paths
    // built from it, and prefix above installed.
    TempFolder temp;
    fs::path prefix = temp / "usr";
    fs::path installed = prefix / "share" / "skyway-stunts";
    fs::path buildDir = temp / "build";
    fs::path sourceContent = temp / "source" / "assets";
    fs::path environment = temp / "env-assets";
    fs::path given = temp / "given";

    // Makes just the two parent folders. The content places stay absent until a test passes them
    // to makeContent, so a fresh Places holds no content at all.
    Places() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(buildDir);
    }
    engine::ContentSearch search(const fs::path& programFolder) const {
        engine::ContentSearch s;
        s.executableFolder = programFolder;
        // Relative to the program's folder: from usr/bin it leads to usr/share/skyway-stunts,
        // which is the member installed, but from build/bin it leads to build/share/skyway-stunts.
        s.installedContentFromExecutable = "../share/skyway-stunts";
        s.buildTreeContent = sourceContent;
        s.buildFolder = buildDir;
        return s;
    }
};

TEST(ContentFolderTest, PlacesAreTriedInOrderAndTheFirstWithContentWins) {
    struct Case {
        const char* what;
        bool given, environment, installed, source;
        // Chooses the program's folder, build/bin or usr/bin. Rows four and five differ in nothing
        // else, so they show that source content counts for a program in the build folder and not
        // for one outside it.
        bool runFromBuildTree;
        const char* expected;  // which place is used ("" for none)
    };
    const Case cases[] = {
        {"--assets beats everything", true, true, true, true, true, "given"},
        {"$SKYWAY_ASSETS before the installation", false, true, true, true, false, "environment"},
        {"the installation before the build tree", false, false, true, true, true, "installed"},
        {"the build tree for the program built there", false, false, false, true, true, "source"},
        {"never the build tree for an installed program", false, false, false, true, false, ""},
        {"an empty $SKYWAY_ASSETS is passed over", false, false, true, false, false, "installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        // The program's folder; its installation's content is ../share/skyway-stunts from there.
        const fs::path programFolder = c.runFromBuildTree ? p.buildDir / "bin" : p.prefix / "bin";
        // Worked out by hand from the program's folder, so it has to stay in step with the
        // relative path set in search(). The member p.installed would be wrong for rows that run
        // from build/bin.
        const fs::path installed = programFolder.parent_path() / "share" / "skyway-stunts";
        fs::create_directories(programFolder);
        if (c.given) makeContent(p.given);
        if (c.environment) makeContent(p.environment);
        if (c.installed) makeContent(installed);
        if (c.source) makeContent(p.sourceContent);
        auto search = p.search(programFolder);
        // The given and environment fields are set just in rows that put content there. A row
        // without them tests a place that was not named, not one that was named and lacks content;
        // the next two tests cover that.
        if (c.given) search.explicitFolder = p.given;
        if (c.environment) search.environmentFolder = p.environment.string();

        const auto found = engine::findContentFolder(search);
        const std::string expected = c.expected;
        const fs::path want = expected == "given"         ? p.given
                              : expected == "environment" ? p.environment
                              : expected == "installed"   ? installed
                              : expected == "source"      ? p.sourceContent
                                                          : fs::path();
        EXPECT_EQ(found.folder, want);
        // A row that expects no place leaves want empty, so the same value also demands that found
        // is false and that an error text is present.
        EXPECT_EQ(found.found, !want.empty());
        EXPECT_EQ(found.error.empty(), !want.empty()) << found.error;
    }
}

// A folder named explicitly is final: although two other places hold content, the search stops at
// the first one with an error that names both the option and the folder.
TEST(ContentFolderTest, AGivenFolderWithoutContentIsRefusedEvenWhenOthersHaveIt) {
    Places p;
    makeContent(p.installed);
    makeContent(p.environment);
    auto search = p.search(p.prefix / "bin");
    search.explicitFolder = p.temp / "nonexistent";
    search.environmentFolder = p.environment.string();
    const auto found = engine::findContentFolder(search);
    EXPECT_FALSE(found.found);
    EXPECT_NE(found.error.find("--assets"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find((p.temp / "nonexistent").string()), std::string::npos) << found.error;
    EXPECT_EQ(found.tried.size(), 1u) << "nothing else is looked at";
}

// No explicit folder is set, so the three places tried are the environment's, the installation's
// and the build tree's. The last counts because the program runs from build/bin.
TEST(ContentFolderTest, NothingFoundNamesEveryPlaceTriedAndAPassedOverEnvironmentWarns) {
    Places p;
    auto search = p.search(p.buildDir / "bin");
    search.environmentFolder = (p.temp / "wrong").string();
    const fs::path installed = p.buildDir / "share" / "skyway-stunts";
    const auto none = engine::findContentFolder(search);
    EXPECT_TRUE(none.folder.empty());
    ASSERT_EQ(none.tried.size(), 3u);
    for (const fs::path& place : {p.temp / "wrong", installed, p.sourceContent})
        EXPECT_NE(none.error.find(place.string()), std::string::npos) << place << " in " << none.error;
    EXPECT_NE(none.error.find("settings/app.json"), std::string::npos) << none.error;

    // The same search is repeated after content appears in the second place. The wrong environment
    // folder is no longer an error, but it still has to be reported as a warning.
    makeContent(installed);
    const auto found = engine::findContentFolder(search);
    EXPECT_EQ(found.folder, installed);
    EXPECT_NE(found.warning.find("$SKYWAY_ASSETS"), std::string::npos) << found.warning;
}

TEST(ContentFolderTest, AFolderHoldsContentOnlyWithItsSettingsFile) {
    TempFolder temp;
    EXPECT_FALSE(engine::holdsGameContent(temp.path()));
    EXPECT_FALSE(engine::holdsGameContent(""));
    fs::create_directories(temp / "settings" / "app.json");  // a folder of that name is not the file
    EXPECT_FALSE(engine::holdsGameContent(temp.path()));
    // The good folder is a new one below temp, because temp itself now has a folder where its
    // settings file would be.
    EXPECT_TRUE(engine::holdsGameContent(makeContent(temp / "content")));
}

TEST(DataFolderTest, MissingFoldersAreMadeAndUnusableOnesRefused) {
    TempFolder temp;
    std::string error;
    const fs::path nested = temp / "a" / "b" / "saves";
    // On success the result equals the folder asked for, here with three levels created at once;
    // on failure it tests as false and the reason is in error.
    EXPECT_EQ(engine::prepareDataFolder(nested, error), nested) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(fs::is_empty(nested)) << "the write check leaves nothing behind";

    std::ofstream(temp / "a-file") << "x";
    // Three ways to be unusable: a device, a plain file, and a path below a plain file, where no
    // folder can be created.
    for (const fs::path& bad : {fs::path("/dev/null"), temp / "a-file", temp / "a-file" / "below"}) {
        SCOPED_TRACE(bad);
        // Cleared for each path, so a message left from the previous one cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(engine::prepareDataFolder(bad, error));
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
}

}  // namespace
