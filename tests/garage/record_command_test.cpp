// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// `skyway record show` and `skyway record write`.
#include <gtest/gtest.h>

#include "engine/platform/console.h"
#include "src/garage/record_command.h"
#include "src/garage/record_file.h"
#include "tests/support/temp_folder.h"

namespace skyway {
namespace {

using test::TempFolder;

// Calls runRecordCommand with argument lists and judges each run by its return code, the captured
// console text and what lies in a temporary folder. The show tests read files made by
// saveRecordFile or from raw bytes; what write makes is read back through loadRecordFile and
// through show. A ConsoleCapture has to exist before the command runs. infoLines then picks out
// its Info lines in order, so that a printed record can be told from an error.
std::vector<std::string> infoLines(const engine::ConsoleCapture& console) {
    std::vector<std::string> lines;
    for (const auto& l : console.lines())
        if (l.level == engine::LogLevel::Info) lines.push_back(l.text);
    return lines;
}

TEST(RecordCommand, ShowPrintsEveryFieldInDeclarationOrder) {
    TempFolder folder;
    auto file = (folder / "car.dat").string();
    PlayerData d("car \xE8\xBB\x8A", 0.1f, 0.25f, 1.0f, 2);
    // Engine 12 and nitro 3 differ from each other and from the rest, so swapped fields would
    // show. The four levels left alone print as 1, the level a new PlayerData starts with.
    d.currentEngine = 12;
    d.currentNitro = 3;
    saveRecordFile(file, d);

    engine::ConsoleCapture console;
    EXPECT_EQ(runRecordCommand({"show", file}), kRecordCommandOk);
    // Comparing the whole list also demands exactly one Info line. 0.1f prints as 0.100000001
    // because nine significant digits are enough to give back the same float.
    EXPECT_EQ(infoLines(console), std::vector<std::string>{
                                      "name=car \xE8\xBB\x8A currentRim=2 bodyRColor=0.100000001 bodyGColor=0.25 "
                                      "bodyBColor=1 currentEngine=12 currentTurbo=1 currentTires=1 currentSuspension=1 "
                                      "currentNitro=3 currentTransmission=1"});
}

TEST(RecordCommand, ShowOfAFileWithoutPlayerDataSaysSoAndReturns3) {
    TempFolder folder;
    test::writeBytes(folder / "junk.dat", {'h', 'i'});
    for (auto file : {folder / "missing.dat", folder / "junk.dat"}) {
        // A new capture for each file keeps the message about one from satisfying the check on the
        // other.
        engine::ConsoleCapture console;
        EXPECT_EQ(runRecordCommand({"show", file.string()}), kRecordCommandNoPlayerData) << file;
        EXPECT_TRUE(console.contains("record show: \"" + file.string() + "\" holds no PlayerData")) << file;
        EXPECT_TRUE(infoLines(console).empty());
    }
}

TEST(RecordCommand, WriteMakesARecordThatShowReadsBack) {
    TempFolder folder;
    auto file = (folder / "bike.dat").string();
    ASSERT_EQ(runRecordCommand({"write", file, "bike.dat", "4", "0.5", "0", "1"}), kRecordCommandOk);
    // An empty optional equals no PlayerData, so this also fails if the file can't be read. The
    // arguments after the file are name, rim, red, green and blue.
    EXPECT_EQ(loadRecordFile(file), PlayerData("bike.dat", 0.5f, 0.0f, 1.0f, 4));

    // The six levels are optional and follow the colours as engine, turbo, tires, suspension,
    // nitro, transmission. Writing to the same file again also shows that the earlier record is
    // replaced.
    ASSERT_EQ(runRecordCommand({"write", file, "bike.dat", "4", "0.5", "0", "1", "10", "9", "8", "1", "7", "6"}),
              kRecordCommandOk);
    engine::ConsoleCapture console;
    runRecordCommand({"show", file});
    EXPECT_EQ(infoLines(console), std::vector<std::string>{
                                      "name=bike.dat currentRim=4 bodyRColor=0.5 bodyGColor=0 bodyBColor=1 "
                                      "currentEngine=10 currentTurbo=9 currentTires=8 currentSuspension=1 "
                                      "currentNitro=7 currentTransmission=6"});
}

TEST(RecordCommand, BadArgumentsAreRefusedWithReason2AndWriteNothing) {
    TempFolder folder;
    auto file = (folder / "car.dat").string();
    auto write = [&](std::vector<std::string> rest) {
        std::vector<std::string> args{"write", file};
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Four values after the file leave out blue, and two levels are neither none nor six, so both
    // get the usage text. 99999999999 is a whole number but does not fit in 32 bits. The last
    // three names break UTF-8 in different ways: a lead byte with nothing after it, an overlong
    // form of "/", and an encoded surrogate.
    const Case cases[] = {
        {{}, "usage: skyway record show FILE"},
        {{"show"}, "usage:"},
        {{"erase", file}, "usage:"},
        {write({"car", "1", "0.5", "0.5"}), "usage:"},
        {write({"car", "1", "0.5", "0.5", "0.5", "1", "1"}), "usage:"},
        {write({"car", "x", "0.5", "0.5", "0.5"}), "RIM must be a whole number 0 or more, not \"x\""},
        {write({"car", "-1", "0.5", "0.5", "0.5"}), "RIM must be"},
        {write({"car", "1.5", "0.5", "0.5", "0.5"}), "RIM must be"},
        {write({"car", "99999999999", "0.5", "0.5", "0.5"}), "RIM must be"},
        {write({"car", "1", "red", "0.5", "0.5"}), "R must be a number from 0 to 1, not \"red\""},
        {write({"car", "1", "0.5", "1.01", "0.5"}), "G must be a number from 0 to 1"},
        {write({"car", "1", "0.5", "0.5", "-0.2"}), "B must be a number from 0 to 1"},
        {write({"car", "1", "0.5", "0.5", "nan"}), "B must be"},
        {write({"car", "1", "0.5", "0.5", "0.5x"}), "B must be"},
        {write({"car", "1", "0.5", "0.5", ""}), "B must be"},
        {write({"car", "1", "0.5", "0.5", "0.5", "1", "1", "1", "1", "1", "0"}),
         "TRANSMISSION must be a whole number 1 or more, not \"0\""},
        {write({"car", "1", "0.5", "0.5", "0.5", "1", "two", "1", "1", "1", "1"}), "TURBO must be"},
        {write({"c\xC3", "1", "0.5", "0.5", "0.5"}), "NAME must be UTF-8 text"},
        {write({"c\xC0\xAF", "1", "0.5", "0.5", "0.5"}), "NAME must be UTF-8 text"},
        {write({"c\xED\xA0\x80", "1", "0.5", "0.5", "0.5"}), "NAME must be UTF-8 text"},
    };
    for (const auto& c : cases) {
        engine::ConsoleCapture console;
        EXPECT_EQ(runRecordCommand(c.args), kRecordCommandBadArguments) << c.error;
        EXPECT_TRUE(console.contains(c.error)) << c.error;
        // The cases share one path that nothing else here creates, so a file left by a refused
        // command would be noticed.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.error;
    }
}

TEST(RecordCommand, WriteThatCannotSaveReturns1) {
    TempFolder folder;
    engine::ConsoleCapture console;
    // The arguments are valid, with the rim and colours at the ends of their ranges, so the
    // failure can come only from the folder that does not exist.
    EXPECT_EQ(runRecordCommand({"write", (folder / "missing" / "car.dat").string(), "car", "0", "1", "1", "1"}),
              kRecordCommandWriteFailed);
    EXPECT_TRUE(console.contains("Could not save"));
}

}  // namespace
}  // namespace skyway
