// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Byte-exact agreement with the real .NET binary serialiser (mono's BinaryFormatter), both ways: a small
// C# program compiled at test time writes records that we must read and reads the records we wrote.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "src/garage/player_data.h"
#include "tests/garage/record_cases.h"
#include "tests/support/temp_folder.h"

namespace skyway {
namespace {

// Each line of the command file is one command; each prints one line.
//   write FILE NAME RIM R G B ENGINE TURBO TIRES SUSPENSION NITRO TRANSMISSION  -> "ok"
//   read FILE  -> the same fields as write takes
//   other FILE KIND  -> "ok"; KIND is note (another class), old (PlayerData of a namespace), string, array or nullname
// NAME is the hex of its UTF-8 bytes ("-" when empty); floats are the hex of their bits.
constexpr const char* kProbeSource = R"cs(
using System;
using System.Globalization;
using System.IO;
using System.Text;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class PlayerData {
    public string name;
    public int currentRim;
    public float bodyRColor;
    public float bodyGColor;
    public float bodyBColor;
    public int currentEngine;
    public int currentTurbo;
    public int currentTires;
    public int currentSuspension;
    public int currentNitro;
    public int currentTransmission;

    public PlayerData(string m_Name, float bodyR, float bodyG, float bodyB, int defaultRim) {
        name = m_Name;
        bodyRColor = bodyR;
        bodyGColor = bodyG;
        bodyBColor = bodyB;
        currentRim = defaultRim;
        currentEngine = 1;
        currentTurbo = 1;
        currentTires = 1;
        currentSuspension = 1;
        currentNitro = 1;
        currentTransmission = 1;
    }
}

[Serializable]
public class GarageNote {
    public string name = "note";
    public int currentRim = 1;
}

namespace Old {
    [Serializable]
    public class PlayerData {
        public string name = "old";
        public int currentRim = 2;
    }
}

public static class Probe {
    static int Int(string s) { return int.Parse(s, CultureInfo.InvariantCulture); }
    static float Float(string hex) {
        return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(hex, NumberStyles.HexNumber)), 0);
    }
    static string Hex(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string Name(string hex) {
        if (hex == "-") return "";
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = byte.Parse(hex.Substring(2 * i, 2), NumberStyles.HexNumber);
        return Encoding.UTF8.GetString(bytes);
    }
    static string Hex(string name) {
        if (name.Length == 0) return "-";
        return BitConverter.ToString(Encoding.UTF8.GetBytes(name)).Replace("-", "").ToLowerInvariant();
    }
    static void Save(string file, object graph) {
        using (var s = File.Create(file)) new BinaryFormatter().Serialize(s, graph);
    }

    public static int Main(string[] args) {
        foreach (var line in File.ReadAllLines(args[0])) {
            var w = line.Split(' ');
            try {
                if (w[0] == "write") {
                    var d = new PlayerData(Name(w[2]), Float(w[4]), Float(w[5]), Float(w[6]), Int(w[3]));
                    d.currentEngine = Int(w[7]);
                    d.currentTurbo = Int(w[8]);
                    d.currentTires = Int(w[9]);
                    d.currentSuspension = Int(w[10]);
                    d.currentNitro = Int(w[11]);
                    d.currentTransmission = Int(w[12]);
                    Save(w[1], d);
                    Console.WriteLine("ok");
                } else if (w[0] == "read") {
                    PlayerData d;
                    using (var s = File.OpenRead(w[1])) d = (PlayerData) new BinaryFormatter().Deserialize(s);
                    Console.WriteLine(string.Join(" ", Hex(d.name), d.currentRim, Hex(d.bodyRColor), Hex(d.bodyGColor),
                        Hex(d.bodyBColor), d.currentEngine, d.currentTurbo, d.currentTires, d.currentSuspension,
                        d.currentNitro, d.currentTransmission));
                } else if (w[0] == "other") {
                    object graph = null;
                    if (w[2] == "note") graph = new GarageNote();
                    if (w[2] == "old") graph = new Old.PlayerData();
                    if (w[2] == "string") graph = "PlayerData";
                    if (w[2] == "array") graph = new int[] { 1, 2, 3 };
                    if (w[2] == "nullname") graph = new PlayerData(null, 0.5f, 0.5f, 0.5f, 6);
                    Save(w[1], graph);
                    Console.WriteLine("ok");
                } else {
                    Console.WriteLine("error unknown command " + w[0]);
                }
            } catch (Exception e) {
                Console.WriteLine("error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
            }
        }
        return 0;
    }
}
)cs";

// The shell's `command -v` exits with 0 only when it finds the tool, and its output is thrown
// away. The name goes into the command unquoted, so pass plain tool names only.
bool onPath(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Counterpart of the probe's Name and Hex: "car" becomes 636172 and an empty name becomes a dash.
// Hex also keeps spaces and line breaks inside a name from splitting a command, since the probe
// cuts each line at spaces.
std::string hex(std::string_view bytes) {
    if (bytes.empty()) return "-";
    std::string out;
    char two[3];
    // The bytes must be unsigned. A negative char would be widened first, so 0xC3 would print as
    // ffffffc3 and be cut to "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// Writes the float's bit pattern, so nothing is lost to decimal rounding: 0.5 gives 3f000000.
// Leading zeros are kept to match the probe's "x8" format, and the ninth char holds the
// terminator.
std::string bits(float f) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(f));
    return text;
}

// The fields as the probe writes and prints them.
std::string fields(const PlayerData& d) {
    // The order is fixed by the probe, which reads the name from word 2, the rim from word 3, the
    // colours from words 4 to 6 and the levels from words 7 to 12. Its read command prints the
    // same order, so answers can be compared as whole strings.
    std::ostringstream out;
    out << hex(d.name) << ' ' << d.currentRim << ' ' << bits(d.bodyRColor) << ' ' << bits(d.bodyGColor) << ' '
        << bits(d.bodyBColor) << ' ' << d.currentEngine << ' ' << d.currentTurbo << ' ' << d.currentTires << ' '
        << d.currentSuspension << ' ' << d.currentNitro << ' ' << d.currentTransmission;
    return out.str();
}

// Paths here are under a folder of our own making (mkdtemp), so single quotes are enough for the shell.
std::string quoted(const std::filesystem::path& p) {
    std::string out = p.string();
    out.insert(out.begin(), '\'');
    out.push_back('\'');
    return out;
}

// Compiles the probe once for all the tests here and keeps the folder and any compile error in
// static members. SetUp turns that state into a skip or a failure before a test body runs, and the
// bodies then exchange files with the probe through the folder.
class DotNetInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Leaves folder_ null when either tool is missing, which SetUp takes as the sign to skip.
        if (!onPath("mcs") || !onPath("mono")) return;
        folder_ = new test::TempFolder;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before mcs opens the file.
        std::ofstream(*folder_ / "Probe.cs") << kProbeSource;
        // The assembly the game's records name, and one of another name.
        for (const char* assembly : {"Assembly-CSharp", "SaveTool"}) {
            // The same source is compiled twice because the name of the output file becomes the
            // assembly name, and .NET writes that name into each record as its library.
            std::string command = "mcs -nologo -out:" + quoted(*folder_ / (std::string(assembly) + ".exe")) + " " +
                                  quoted(*folder_ / "Probe.cs") + " > " + quoted(*folder_ / "mcs.log") + " 2>&1";
            // The failure is only noted here and asserted in SetUp, so each test reports it. If
            // both builds fail, the second command is the one kept.
            if (std::system(command.c_str()) != 0) compileError_ = "mcs failed: " + command;
        }
    }
    static void TearDownTestSuite() {
        // Deleting null does nothing, so this also works after a skipped suite.
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why probe and file can use
        // folder_ without a null check.
        if (!folder_) GTEST_SKIP() << "mcs and mono are not installed (Debian: mono-mcs, mono-runtime); "
                                      "agreement with the .NET serialiser is not checked";
        ASSERT_TRUE(compileError_.empty()) << compileError_;
    }

    // Runs the probe of `assembly` on `commands`; answers one line per command.
    static std::vector<std::string> probe(const std::string& assembly, const std::vector<std::string>& commands) {
        // Each call overwrites commands.txt and answers.txt, so a second call replaces the first
        // one's files; the answers are handed back as a copy in memory.
        std::ofstream list(*folder_ / "commands.txt", std::ios::trunc);
        for (const auto& c : commands) list << c << '\n';
        // Closed before mono starts, otherwise some commands could still be sitting in the
        // stream's buffer.
        list.close();
        std::string command = "mono " + quoted(*folder_ / (assembly + ".exe")) + " " + quoted(*folder_ / "commands.txt") +
                              " > " + quoted(*folder_ / "answers.txt");
        // Must be an EXPECT, since an ASSERT cannot return from a function that gives back a
        // value. A command that throws inside the probe still prints an "error" line and leaves
        // the exit code at 0, so callers must check the answers too.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::string> answers;
        std::ifstream in(*folder_ / "answers.txt");
        for (std::string line; std::getline(in, line);) answers.push_back(line);
        return answers;
    }

    // These paths also go into probe commands, which are split at spaces without any quoting, so
    // `name` must not contain one.
    static std::filesystem::path file(const std::string& name) { return *folder_ / name; }

    // Null until the tools have been found, and null again after the suite.
    static inline test::TempFolder* folder_ = nullptr;
    static inline std::string compileError_;
};

// Puts both directions into one run of mono: for case i, command 2i lets .NET write the record and
// command 2i + 1 lets it read ours.
TEST_F(DotNetInterop, DotNetWritesOurBytesAndReadsOurRecords) {
    const auto cases = test::recordCases();
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto ours = file("ours-" + std::to_string(i));
        // Our file has to exist before the probe runs, because the matching read command opens it.
        test::writeBytes(ours, encodePlayerData(cases[i].data));
        commands.push_back("write " + file("dotnet-" + std::to_string(i)).string() + " " + fields(cases[i].data));
        commands.push_back("read " + ours.string());
    }
    auto answers = probe("Assembly-CSharp", commands);
    // The loop below indexes up to 2i + 1, so a short list of answers has to end the test here.
    ASSERT_EQ(answers.size(), commands.size());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Case 3, for example, finds its write answer at index 6 and its read answer at index 7.
        EXPECT_EQ(answers[2 * i], "ok") << c.label;
        EXPECT_EQ(answers[2 * i + 1], fields(c.data)) << c.label << ": .NET read our record differently";
        auto dotnet = test::readBytes(file("dotnet-" + std::to_string(i)));
        EXPECT_EQ(dotnet, encodePlayerData(c.data)) << c.label << ": our bytes differ from .NET's";
        // Decodes the bytes .NET wrote, not our own, so the reader is still tested on genuine
        // input when the byte comparison above has failed.
        auto read = decodePlayerData(dotnet);
        ASSERT_TRUE(read) << c.label;
        EXPECT_TRUE(test::sameBits(*read, c.data)) << c.label;
    }
}

// The record differs from the game's own in the library name, and the reader must accept it all
// the same.
TEST_F(DotNetInterop, RecordsFromAnotherAssemblyAreRead) {
    PlayerData d("from another tool", 0.3f, 0.2f, 0.1f, 5);
    // The constructor sets each level to 1, so a 4 shows that levels are taken from the file and
    // not left at their starting value.
    d.currentTires = 4;
    ASSERT_EQ(probe("SaveTool", {"write " + file("savetool").string() + " " + fields(d)}),
              std::vector<std::string>{"ok"});
    auto bytes = test::readBytes(file("savetool"));
    // Checks the premise of the test: the file really does name the other assembly.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("SaveTool, Version=0.0.0.0"), std::string::npos);
    auto read = decodePlayerData(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, d);
}

TEST_F(DotNetInterop, OtherDotNetObjectsAreNotPlayerData) {
    // Each word serves both as the file's name and as the KIND argument of the probe's command.
    const char* kinds[] = {"note", "old", "string", "array"};
    std::vector<std::string> commands;
    for (const char* kind : kinds) commands.push_back("other " + file(kind).string() + " " + kind);
    // Kept out of `kinds` because this record is expected to be read, while the four others are
    // refused.
    commands.push_back("other " + file("nullname").string() + " nullname");
    auto answers = probe("Assembly-CSharp", commands);
    // Comparing whole lists checks the number of answers and their text at once, before any of the
    // five files is opened.
    ASSERT_EQ(answers, std::vector<std::string>(commands.size(), "ok"));

    for (const char* kind : kinds) {
        // Declared inside the loop so that a reason left from the previous kind cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(decodePlayerData(test::readBytes(file(kind)), &why)) << kind;
        EXPECT_NE(why.find("not a PlayerData"), std::string::npos) << kind << ": " << why;
    }
    // A record whose name is null is still a PlayerData.
    auto nullName = decodePlayerData(test::readBytes(file("nullname")));
    ASSERT_TRUE(nullName);
    EXPECT_EQ(nullName->name, "");
    // 6 is the rim the probe gives its null-named record, and finding it shows that the values
    // after the null are still read from the right place.
    EXPECT_EQ(nullName->currentRim, 6);
}

}  // namespace
}  // namespace skyway
