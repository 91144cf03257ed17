// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The designer's values of a scene: read by dotted name with a default, and every bad value, a name
// the scene does not know and a broken file reported on the console by file and name.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/console.h"
#include "src/scenes/scene_values.h"
#include "tests/support/temp_folder.h"

using skyway::SceneValues;
using Place = engine::ui::Place;

namespace {

// Feeds small JSON texts to SceneValues and checks both the values read and the errors left on the
// console. Each test makes its ConsoleCapture before the values, so that errors from parsing or
// loading are captured along with those from reading. Reads come next and reportUnread() last,
// because it judges a name by whether it has been read. This helper then reduces the capture to
// its error texts, in the order of the captured lines.
std::vector<std::string> errors(const engine::ConsoleCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

TEST(SceneValuesTest, GoodValuesAreReadByTheirDottedNames) {
    engine::ConsoleCapture log;
    SceneValues f = SceneValues::parse(R"({"world": {"fog": 120, "sun": [50, -30, 0], "sky": "#ff8000",
                                           "haze": [0.2, 0.4, 0.6], "tint": "#00000080"},
                                           "hud": {"pad": [40, 40, 150, 150], "count": 3,
                                                   "timer": {"anchor": [1, 1], "at": [-32, -24], "size": [300, 72]},
                                                   "gear": {"size": [10, 20]}}})",
                                       "scenes/test.json");
    EXPECT_EQ(f.number("world.fog", 1), 120);
    EXPECT_EQ(f.triple("world.sun", glm::vec3(0)), glm::vec3(50, -30, 0));
    // Two hex digits make one channel: ff is 255 / 255 = 1 and 80 is 128 / 255, about 0.502. With
    // six digits the alpha is 1.
    EXPECT_EQ(f.color("world.sky", glm::vec4(0)), glm::vec4(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(f.color("world.haze", glm::vec4(0)), glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "alpha 1 when left out";
    // The default is all ones, which differs from the expected colour in every channel, so a
    // fallback to it could not pass unnoticed.
    EXPECT_EQ(f.color("world.tint", glm::vec4(1)), glm::vec4(0, 0, 0, 128 / 255.0f));
    EXPECT_EQ(f.rect("hud.pad", glm::vec4(1)), glm::vec4(40, 40, 150, 150));
    EXPECT_EQ(f.whole("hud.count", 1, 0, 9), 3);
    // The single "anchor" pair sets the pivot as well as the anchor, so [1, 1] with a negative
    // "at" places the timer inward from that corner.
    const Place timer = f.place("hud.timer", Place::at({0, 0}, {0, 0}, {1, 1}));
    EXPECT_EQ(timer.anchorMin, glm::vec2(1, 1));
    EXPECT_EQ(timer.pivot, glm::vec2(1, 1));
    EXPECT_EQ(timer.position, glm::vec2(-32, -24));
    EXPECT_EQ(timer.size, glm::vec2(300, 72));
    // Only "size" is in the text, so the anchor and the position must come from the default while
    // 100 x 96 gives way to 10 x 20.
    const Place gear = f.place("hud.gear", Place::at({0.5f, 0}, {90, 40}, {100, 96}));
    EXPECT_EQ(gear.anchorMax, glm::vec2(0.5f, 0)) << "members left out keep the default's";
    EXPECT_EQ(gear.position, glm::vec2(90, 40));
    EXPECT_EQ(gear.size, glm::vec2(10, 20));
    EXPECT_EQ(f.number("world.absent", 7), 7) << "an absent value is the default, silently";
    // Must follow the reads above, as a name not yet read would be reported. Asking for the absent
    // name has not made an error either.
    f.reportUnread();
    EXPECT_TRUE(f.ok());
    EXPECT_TRUE(errors(log).empty());
}

TEST(SceneValuesTest, EachBadValueIsReportedByNameAndKeepsItsDefault) {
    struct Case {
        const char* json;
        // Does the one read of the case and tells whether it gave the expected value. That is the
        // default, except for the misspelt name, where the correctly spelt neighbour must still
        // give its own value.
        std::function<bool(SceneValues&)> readsTheDefault;
        const char* error;
    };
    // The cases separate kinds of refusal: 11 is a number but above 10, and 2.5 lies within 0 to 9
    // but isn't whole. For colours, two numbers are the wrong form, while [2, 0, 0] has the right
    // form and a channel out of range. A vec3 default asks for a colour without alpha, so eight
    // hex digits are refused there.
    const Case cases[] = {
        {R"({"a": {"fog": "far"}})", [](SceneValues& f) { return f.number("a.fog", 3, 0, 10) == 3; },
         "scenes/test.json: a.fog must be a number from 0 to 10"},
        {R"({"a": {"fog": 11}})", [](SceneValues& f) { return f.number("a.fog", 3, 0, 10) == 3; },
         "scenes/test.json: a.fog must be a number from 0 to 10"},
        {R"({"n": 2.5})", [](SceneValues& f) { return f.whole("n", 1, 0, 9) == 1; },
         "scenes/test.json: n must be a whole number from 0 to 9"},
        {R"({"c": [1, 1]})", [](SceneValues& f) { return f.color("c", glm::vec4(0.5f)) == glm::vec4(0.5f); },
         "scenes/test.json: c must be a colour: \"#RRGGBB\", \"#RRGGBBAA\" or three or four numbers from 0 to 1"},
        {R"({"c": [2, 0, 0]})", [](SceneValues& f) { return f.color("c", glm::vec4(0.5f)) == glm::vec4(0.5f); },
         "scenes/test.json: c must be an array of 3 numbers from 0 to 1"},
        {R"({"c": "#12345g"})", [](SceneValues& f) { return f.color("c", glm::vec4(0.5f)) == glm::vec4(0.5f); },
         "scenes/test.json: c must be a colour: \"#RRGGBB\", \"#RRGGBBAA\" or three or four numbers from 0 to 1"},
        {R"({"c": "#00000080"})", [](SceneValues& f) { return f.color("c", glm::vec3(0.5f)) == glm::vec3(0.5f); },
         "scenes/test.json: c must be a colour: \"#RRGGBB\" or three numbers from 0 to 1"},
        {R"({"r": [40, 40, 0, 150]})", [](SceneValues& f) { return f.rect("r", glm::vec4(1)) == glm::vec4(1); },
         "scenes/test.json: r must have a width and a height above 0"},
        {R"({"p": [1, 2]})",
         [](SceneValues& f) { return f.place("p", Place::at({0, 0}, {5, 5}, {9, 9})).position == glm::vec2(5, 5); },
         "scenes/test.json: p must be an object of \"anchor\", \"at\" and \"size\""},
        {R"({"p": {"anchor": [2, 0]}})",
         [](SceneValues& f) { return f.place("p", Place::at({0, 1}, {5, 5}, {9, 9})).anchorMin == glm::vec2(0, 1); },
         "scenes/test.json: p.anchor must be an array of 2 numbers from 0 to 1"},
        // A misspelt name would otherwise just be ignored.
        {R"({"hud": {"padColr": [1, 1, 1], "padColor": [1, 1, 1]}})",
         [](SceneValues& f) { return f.color("hud.padColor", glm::vec3(0)) == glm::vec3(1); },
         "scenes/test.json: hud.padColr is not a value of this scene"},
        {"{ not json", [](SceneValues& f) { return f.number("a", 4) == 4; }, "scenes/test.json: is not valid JSON"},
        {"[1, 2]", [](SceneValues& f) { return f.number("a", 4) == 4; },
         "scenes/test.json: must hold a JSON object of values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case, so the count below holds this case's errors alone.
        engine::ConsoleCapture log;
        SceneValues f = SceneValues::parse(c.json, "scenes/test.json");
        EXPECT_TRUE(c.readsTheDefault(f));
        // Called also when the read has already failed: a refused value must not be reported a
        // second time as unread.
        f.reportUnread();
        EXPECT_FALSE(f.ok());
        const auto found = errors(log);
        // Must stop here on a wrong count, since found[0] is read next; this also ends the cases
        // that remain. The message checks for an empty list because back() may not be called on
        // one.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.back());
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the expected text.
        EXPECT_EQ(found[0].rfind(c.error, 0), 0u) << found[0];
    }
}

TEST(SceneValuesTest, AMissingFileIsReportedAndTheDefaultsStand) {
    skyway::test::TempFolder assets;
    engine::ConsoleCapture log;
    SceneValues f = SceneValues::load(assets.path(), "nowhere");
    // Reading from values whose file is missing gives the default and adds no error of its own;
    // the count below would show a second one.
    EXPECT_EQ(f.number("camera.fieldOfView", 65), 65);
    const auto found = errors(log);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "scenes/nowhere.json: is missing; the scene is built with its own defaults");
}

}  // namespace
