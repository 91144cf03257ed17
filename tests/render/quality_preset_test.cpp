// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The quality presets come from the content (settings/quality.json); a broken file is reported and
// leaves the game running at the full-quality defaults.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

namespace skyway::test {
namespace {

using engine::QualityPreset;

TEST(QualityPresets, ComeFromTheContent) {
    HeadlessGame game;
    const QualityPreset& low = QualityPreset::forLevel(0);
    const QualityPreset& high = QualityPreset::forLevel(2);
    EXPECT_FALSE(game.console().contains("quality.json")) << "the game's own presets read cleanly";
    EXPECT_LT(low.resolutionScale, 1.0f);
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.fullMaterials);
    EXPECT_TRUE(high.shadows);
    EXPECT_TRUE(high.fullMaterials);
    EXPECT_EQ(high.resolutionScale, 1.0f);
    EXPECT_EQ(&QualityPreset::forLevel(-3), &low) << "levels out of range take the nearest preset";
    EXPECT_EQ(&QualityPreset::forLevel(9), &high);
}

TEST(QualityPresets, BadFilesAreReportedAndKeepTheDefaults) {
    const struct {
        const char* name;
        const char* text;
        const char* error;  // part of the console line
    } cases[] = {
        {"not JSON", "{\"presets\": ", "settings/quality.json"},
        {"a value out of range", R"({"presets": {"low": {"resolutionScale": 7}}})", "resolutionScale"},
        {"a wrong type", R"({"presets": {"low": {"shadows": "no"}}})", "shadows"},
        {"a preset missing", R"({"presets": {}})", "low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder assets;
        std::filesystem::create_directories(assets.path() / "settings");
        std::ofstream(assets.path() / "settings" / "quality.json") << c.text;
        HeadlessGame game({}, assets.path());
        const QualityPreset& low = QualityPreset::forLevel(0);
        EXPECT_TRUE(game.console().contains(c.error));
        // What the file could not say is drawn at full quality; the game goes on.
        const QualityPreset full;
        EXPECT_EQ(low.resolutionScale, full.resolutionScale);
        EXPECT_EQ(low.shadows, full.shadows);
        EXPECT_EQ(low.fullMaterials, full.fullMaterials);
        game.frames(2);
    }
}

}  // namespace
}  // namespace skyway::test
