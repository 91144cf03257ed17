// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The build record's file format: byte layout, round trips and what the reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/garage/nrbf.h"
#include "src/garage/player_data.h"
#include "tests/garage/record_cases.h"

namespace skyway {
namespace {

using nrbf::MemberType;

// Turns each pair of digits into one byte, so "0c" gives 12. A single digit left at the end is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::vector<std::uint8_t> fromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// What the .NET BinaryFormatter (mono 6.8) wrote for PlayerData("car", 0.5, 0.25, 1, 3) from an assembly
// named Assembly-CSharp.
constexpr std::string_view kDotNetCarRecord =
    "0001000000ffffffff01000000000000000c0200000046417373656d626c792d4353686172702c2056657273696f6e3d302e"
    "302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c05010000000a50"
    "6c61796572446174610b000000046e616d650a63757272656e7452696d0a626f647952436f6c6f720a626f647947436f6c6f"
    "720a626f647942436f6c6f720d63757272656e74456e67696e650c63757272656e74547572626f0c63757272656e74546972"
    "65731163757272656e7453757370656e73696f6e0c63757272656e744e6974726f1363757272656e745472616e736d697373"
    "696f6e0100000000000000000000080b0b0b08080808080802000000060300000003636172030000000000003f0000803e00"
    "00803f0100000001000000010000000100000001000000010000000b";

TEST(PlayerData, ConstructorFillsTheFirstFiveFieldsAndStartsEveryLevelAtOne) {
    PlayerData d("bike_3", 0.1f, 0.2f, 0.3f, 4);
    EXPECT_TRUE(test::sameBits(d, test::withLevels(d, 1, 1, 1, 1, 1, 1)));
    EXPECT_EQ(d.name, "bike_3");
    EXPECT_EQ(d.currentRim, 4);
    // Exact comparison is fine here, because the same float literal goes in and should come out
    // with no arithmetic between.
    EXPECT_EQ(d.bodyRColor, 0.1f);
    EXPECT_EQ(d.bodyGColor, 0.2f);
    EXPECT_EQ(d.bodyBColor, 0.3f);
}

// Pins the writer to a stored .NET record, so the layout is checked even where mono is not
// installed.
TEST(PlayerDataFormat, WritesTheSameBytesAsDotNet) {
    EXPECT_EQ(encodePlayerData(PlayerData("car", 0.5f, 0.25f, 1.0f, 3)), fromHex(kDotNetCarRecord));
}

TEST(PlayerDataFormat, ReadsTheDotNetBytes) {
    auto d = decodePlayerData(fromHex(kDotNetCarRecord));
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, PlayerData("car", 0.5f, 0.25f, 1.0f, 3));
}

// A round trip cannot notice a mistake that the writer and the reader share; the two tests against
// the stored .NET bytes cover that.
TEST(PlayerDataFormat, EveryCaseRoundTrips) {
    for (const auto& c : test::recordCases()) {
        auto bytes = encodePlayerData(c.data);
        auto back = decodePlayerData(bytes);
        ASSERT_TRUE(back) << c.label;
        EXPECT_TRUE(test::sameBits(*back, c.data)) << c.label;
    }
}

TEST(PlayerDataFormat, NameLengthPrefixGrowsAByteAt128And16384Bytes) {
    // The name's length prefix sits right after its record type and object id, 7 bits per byte.
    auto prefixAt = [](const std::string& name) {
        auto bytes = encodePlayerData(PlayerData(name, 0, 0, 0, 0));
        // An empty name has a prefix of one zero byte, so the last 42 bytes are that byte, ten
        // values of 4 bytes each and the end record. What comes before the prefix does not depend
        // on the name, so the same offset fits the longer record.
        auto text = encodePlayerData(PlayerData("", 0, 0, 0, 0));
        // With an empty name, the prefix is followed only by the 40 bytes of values and the end record.
        std::size_t prefix = text.size() - 42;
        // Three bytes are enough for the longest prefix tested here, and they are there in any
        // record, as at least 42 bytes follow the offset.
        return std::vector<std::uint8_t>(bytes.begin() + prefix, bytes.begin() + prefix + 3);
    };
    // 127 is the largest length that fits in 7 bits, so the name itself starts at the very next
    // byte.
    EXPECT_EQ(prefixAt(std::string(127, 'a'))[0], 0x7F);
    EXPECT_EQ(prefixAt(std::string(127, 'a'))[1], 'a');
    // 200 is 1 * 128 + 72. The low part comes first with the top bit set to say that more follows,
    // 72 + 128 = 0xC8, and then comes the 1.
    auto two = prefixAt(std::string(200, 'a'));  // 200 = 0b1'1001000
    EXPECT_EQ(two[0], 0xC8);
    EXPECT_EQ(two[1], 0x01);
    EXPECT_EQ(two[2], 'a');
    // The low 14 bits are all zero, so the first two bytes carry only their "more follows" bit and
    // the third holds the 1.
    auto three = prefixAt(std::string(16384, 'a'));  // 2^14
    EXPECT_EQ(three, (std::vector<std::uint8_t>{0x80, 0x80, 0x01}));
}

// Tries each length from nothing up to one byte short, where only the end record is missing. Zero
// bytes has its own reason, "empty", and the other lengths must say "truncated".
TEST(PlayerDataFormat, EveryCutShortFileIsRefused) {
    for (const auto& c : {test::recordCases()[0], test::recordCases()[5]}) {
        auto bytes = encodePlayerData(c.data);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::string why;
            // The span covers only the first `length` bytes of the full record, so no copy is made
            // for each cut.
            auto d = decodePlayerData(std::span(bytes.data(), length), &why);
            EXPECT_FALSE(d) << c.label << " cut to " << length << " bytes";
            EXPECT_EQ(why, length == 0 ? "empty" : "truncated") << c.label << " cut to " << length << " bytes";
        }
    }
}

TEST(PlayerDataFormat, BytesAfterTheEndRecordAreIgnored) {
    // An older save written over a longer one without truncating keeps the longer tail.
    auto bytes = encodePlayerData(PlayerData("car", 0.5f, 0.25f, 1.0f, 3));
    // Has to be the longer of the two: 18 letters against 3 make it 15 bytes longer, and those
    // last 15 bytes become the tail added below.
    auto longer = encodePlayerData(PlayerData("a much longer name", 0, 0, 0, 0));
    bytes.insert(bytes.end(), longer.begin() + static_cast<std::ptrdiff_t>(bytes.size()), longer.end());
    auto d = decodePlayerData(bytes);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "car");
}

// A record laid out like the real one, with one thing changed.
struct Layout {
    // Must equal classId in a good file, as the reader refuses a class that is not the root
    // object.
    std::int32_t headerRoot = 1;
    // Pairs of id and name; classLibrary has to be one of these ids.
    std::vector<std::pair<std::int32_t, std::string>> libraries{{2, kPlayerDataLibrary}};
    std::int32_t classId = 1;
    std::string className = "PlayerData";
    // Changes only the description of the class. The values written by bytes() stay the same
    // whatever is listed here, so a changed list no longer matches the data behind it.
    std::vector<nrbf::Member> members{
        {"name", MemberType::String},         {"currentRim", MemberType::Int32},
        {"bodyRColor", MemberType::Single},   {"bodyGColor", MemberType::Single},
        {"bodyBColor", MemberType::Single},   {"currentEngine", MemberType::Int32},
        {"currentTurbo", MemberType::Int32},  {"currentTires", MemberType::Int32},
        {"currentSuspension", MemberType::Int32}, {"currentNitro", MemberType::Int32},
        {"currentTransmission", MemberType::Int32}};
    std::int32_t classLibrary = 2;
    bool nullName = false;
    std::int32_t nameId = 3;
    std::uint8_t end = 11;

    // Writes the records in file order: header, libraries, class description, then the values in
    // the order of the default member list, and the end byte.
    std::vector<std::uint8_t> bytes() const {
        nrbf::Writer w;
        w.header(headerRoot);
        for (const auto& [id, name] : libraries) w.library(id, name);
        w.classWithMembersAndTypes(classId, className, members, classLibrary);
        // A null is the single byte 10 with no object id, so nameId plays no part in that case.
        if (nullName)
            w.bytes().push_back(10);
        else
            w.objectString(nameId, "car");
        // With the lines below, this gives the values of PlayerData("car", 0.5, 0.25, 1, 3): the
        // rim, three colours and six levels of 1.
        w.int32(3);
        for (float f : {0.5f, 0.25f, 1.0f}) w.single(f);
        for (int i = 0; i < 6; ++i) w.int32(1);
        w.bytes().push_back(end);
        return w.bytes();
    }
};

// Starts from a fresh Layout each time, so one case's change cannot leak into another.
template <typename Change>
std::vector<std::uint8_t> changed(Change change) {
    Layout l;
    change(l);
    return l.bytes();
}

TEST(PlayerDataFormat, AcceptsWhatTheDotNetReaderAccepts) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::string name;
    };
    const Case cases[] = {
        {"the real layout", Layout{}.bytes(), "car"},
        {"another library name",
         changed([](Layout& l) { l.libraries = {{2, "SaveTool, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"}}; }),
         "car"},
        {"two libraries, the class in the second",
         changed([](Layout& l) {
             // The class names its library by id and not by position, so the reader has to find 9
             // as the second entry.
             l.libraries = {{2, "Other"}, {9, "Assembly-CSharp"}};
             l.classLibrary = 9;
         }),
         "car"},
        {"other object ids", changed([](Layout& l) {
             // The header's root and the class id move together, as they must match, and the name
             // takes an id different from both.
             l.headerRoot = 40;
             l.classId = 40;
             l.nameId = 41;
         }), "car"},
        {"a null name", changed([](Layout& l) { l.nullName = true; }), ""},
    };
    for (const auto& c : cases) {
        std::string why;
        auto d = decodePlayerData(c.bytes, &why);
        ASSERT_TRUE(d) << c.label << ": " << why;
        EXPECT_EQ(d->name, c.name) << c.label;
        // The rim and the green colour come after the name in the file, so they show that the
        // reader stays in step after a null name too.
        EXPECT_EQ(d->currentRim, 3) << c.label;
        EXPECT_EQ(d->bodyGColor, 0.25f) << c.label;
    }
}

TEST(PlayerDataFormat, RefusesEverythingThatIsNotAPlayerData) {
    // Replaces one byte of a good record. Offset 9 follows the record type and two 4-byte ids and
    // is the low byte of the major version, so writing 2 there gives version 2.0.
    auto patched = [](std::size_t at, std::uint8_t value) {
        auto b = Layout{}.bytes();
        b.at(at) = value;
        return b;
    };
    // A BinaryObjectString root: header, string, end.
    nrbf::Writer stringRoot;
    stringRoot.header(1);
    stringRoot.objectString(1, "PlayerData");
    stringRoot.messageEnd();
    // Name length prefixes that do not fit: a fifth byte above 7, and a length past the end.
    // The name record (type, id, prefix, "car") comes before 40 bytes of values and the end record.
    auto nameAt = Layout{}.bytes().size() - 50;
    auto hugeLength = Layout{}.bytes();
    // Keeps the name's type byte and 4-byte id, and drops everything from the length prefix on.
    hugeLength.resize(nameAt + 5);
    // The five prefix bytes hold 2^31 - 1, the largest length a signed 32-bit number can take,
    // while only the three letters of "car" follow.
    for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x63, 0x61, 0x72}) hugeLength.push_back(b);
    auto overlongLength = Layout{}.bytes();
    overlongLength.resize(nameAt + 5);
    // This prefix stands for 2^32 + 3. Cut to 32 bits it would look like 3 and fit "car" exactly,
    // so the reader has to refuse the fifth byte itself.
    for (std::uint8_t b : {0x83, 0x80, 0x80, 0x80, 0x10, 0x63, 0x61, 0x72}) overlongLength.push_back(b);

    // `why` is only a part of the expected message. It ties each case to its own check, so a
    // record refused for some other reason still fails the test.
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {"a text file", {'n', 'a', 'm', 'e', '=', 'c', 'a', 'r', '\n'}, "not a serialised record"},
        {"a string root", stringRoot.bytes(), "holds a string, not a PlayerData"},
        {"another class", changed([](Layout& l) { l.className = "GarageNote"; }), "\"GarageNote\", not a PlayerData"},
        {"PlayerData of another namespace", changed([](Layout& l) { l.className = "Old.PlayerData"; }),
         "\"Old.PlayerData\", not a PlayerData"},
        {"format version 2.0", patched(9, 2), "unknown format version 2.0"},
        {"header root is not the class", changed([](Layout& l) { l.headerRoot = 5; }), "not the root object"},
        {"class refers to a missing library", changed([](Layout& l) { l.classLibrary = 7; }), "library that is not in the file"},
        {"name with the root's id", changed([](Layout& l) { l.nameId = 1; }), "wrong object id"},
        {"name without an id", changed([](Layout& l) { l.nameId = 0; }), "wrong object id"},
        {"ten members", changed([](Layout& l) { l.members.pop_back(); }), "with 10 members"},
        {"members out of order", changed([](Layout& l) { std::swap(l.members[2], l.members[3]); }),
         "\"bodyGColor\" where \"bodyRColor\" belongs"},
        {"a float rim", changed([](Layout& l) { l.members[1].type = MemberType::Single; }), "currentRim of another type"},
        {"a string rim", changed([](Layout& l) { l.members[1].type = MemberType::String; }), "currentRim of another type"},
        {"no end record", changed([](Layout& l) { l.end = 0; }), "no end record"},
        {"name length over 2^31", overlongLength, "truncated"},
        {"name longer than the file", hugeLength, "truncated"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decodePlayerData(c.bytes, &why)) << c.label;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.label << ": " << why;
    }
    // Runs the same two checks on the shared list of files that are not records.
    for (const auto& c : test::notARecordFiles()) {
        std::string why;
        EXPECT_FALSE(decodePlayerData(c.bytes, &why)) << c.label;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.label << ": " << why;
    }
}

}  // namespace
}  // namespace skyway
