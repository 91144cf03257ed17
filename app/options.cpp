// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/platform/console.h"
#include "engine/render/model.h"
#include "src/gameplay/level_check.h"
#include "src/garage/record_command.h"
#include "src/localization/translate_command.h"
#include "src/retention/notifications_command.h"

namespace app {

namespace {
// Turns the words of the command line into an Options record, holds the help text, and runs the
// developer commands that replace a game run. The option path makes one pass over the words,
// checks each value as it is read, and compares options with each other only after the last word.
// The command path looks its first word up in a single table and hands the remaining words to the
// function found there. Both number parsers accept a text only when the whole of it is the number,
// so trailing characters make it invalid.
bool parseNumber(const std::string& text, long& out) {
    // from_chars reports through ec instead of throwing, and takes neither leading spaces nor a
    // plus sign. Empty text gives an error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses partly numeric text: for "12x" parsing stops at the x with no error
    // code, but out has already become 12. Callers must therefore not use out after a false
    // return.
    return ec == std::errc() && end == text.data() + text.size();
}
bool parseNumber(const std::string& text, float& out) {
    try {
        // stof also stops at the first character it can't use. For "0.5s" used is 3 while the size
        // is 4, so the text is refused.
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        // stof throws both for text with no number in it, such as an empty string, and for a value
        // beyond the range of float, such as "1e99". Both end up here as a plain false.
        return false;
    }
}
}  // namespace

// On false, error holds the message, and o may already carry the options read before the bad word,
// so callers should drop it. An option given twice keeps its last value. Parsing goes on after
// --help and --version, so a bad word later in the line still wins over them.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the current option and moves i onto it, so the loop's own ++i then
        // goes to the next option. The next word is taken whatever it looks like: "--scene
        // --headless" sets the scene to "--headless". An option at the end of the line has no such
        // word and fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--testing") o.testing = true;
        else if (a == "--frame-stats") o.frameStats = true;
        else if (a == "--frames") {
            if (!value(v)) return false;
            // The comma expression sets the message and then yields false, which keeps each
            // refusal to one statement. Here "0" fails the range and "1.5" fails the parser, which
            // stops at the point.
            if (!parseNumber(v, o.frames) || o.frames < 1) return (error = "--frames needs a whole number ≥ 1"), false;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            // Written as a negated range so that NaN, which stof accepts as text, is refused too:
            // every comparison with NaN is false. Zero must stay out because it is the default
            // that means no fixed step was given.
            if (!parseNumber(v, o.fixedFrameTime) || !(o.fixedFrameTime > 0 && o.fixedFrameTime <= 1))
                return (error = "--fixed-dt needs seconds between 0 and 1"), false;
        } else if (a == "--data-dir") {
            // Text options go straight into their field unchecked. Whether a folder, script or
            // scene can be used is found out later, when the run is prepared.
            if (!value(o.dataFolder)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsFolder)) return false;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return false;
        } else if (a == "--vehicle") {
            if (!value(v)) return false;
            // The upper end is the catalogue's, checked once the content is found.
            if (!parseNumber(v, o.vehicle) || o.vehicle < 0)
                return (error = "--vehicle needs a vehicle number from 0"), false;
        } else if (a == "--mode") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.mode) || (o.mode != 0 && o.mode != 1))
                return (error = "--mode needs 0 (Mega Ramps) or 1 (GT Stunts)"), false;
        } else if (a == "--level") {
            if (!value(v)) return false;
            // The upper limit is fixed here and repeated in the message and in the help text, so
            // the three have to change together.
            if (!parseNumber(v, o.level) || o.level < 0 || o.level > 14)
                return (error = "--level needs a level number from 0 to 14"), false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            // Splits at the first x: "1280x720" gives x = 4, then "1280" and "720". A second x
            // stays in the height part and makes its parse fail.
            const size_t x = v.find('x');
            long w = 0, h = 0;
            // The npos test has to come first, since without an x the two substr calls would not
            // split anything. The limits are checked while w and h are still long.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 160 ||
                h < 160 || w > 7680 || h > 4320)
                return (error = "--window needs WIDTHxHEIGHT in pixels, each 160..7680 (height up to 4320)"), false;
            // The limits above make these narrowing casts lossless, and the size is stored only
            // once both halves have passed.
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--promo-settings") {
            if (!value(o.promoSettingsFile)) return false;
        } else if (a == "--clock-offset") {
            if (!value(v)) return false;
            // The limit is 24 * 3660 = 87840 hours, which is 3660 days. Testing for "not within"
            // instead of "beyond" also turns NaN away, and fabs lets negative offsets through.
            if (!parseNumber(v, o.clockOffsetHours) || !(std::fabs(o.clockOffsetHours) <= 24 * 3660))
                return (error = "--clock-offset needs hours, at most ten years either way"), false;
        } else if (a == "--list-widgets") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.listWidgetsFrame) || o.listWidgetsFrame < 1)
                return (error = "--list-widgets needs a frame number ≥ 1"), false;
        } else if (a == "--trace-vehicle") {
            if (!value(o.traceVehicleFile)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Both fields start at -1 and the parsing above lets no negative value in, so >= 0 means the
    // option was given. The two sides differ exactly when one option came without the other.
    if ((o.mode >= 0) != (o.level >= 0)) return (error = "--mode and --level go together"), false;
    // Testing the level alone is enough, because the line above has already made sure that mode
    // and level are both set or both unset.
    if (o.autopilot && o.level < 0) return (error = "--autopilot needs --mode and --level"), false;
    // Compared only when both options were given. Asking for frame 50 with --frames 30 is refused,
    // while equal numbers pass because the last frame is still drawn.
    if (o.listWidgetsFrame > 0 && o.frames > 0 && o.listWidgetsFrame > o.frames)
        return (error = "--list-widgets frame comes after the last of --frames"), false;
    return true;
}

// One raw string, so line breaks and indentation print exactly as typed, and a closing parenthesis
// directly followed by a double quote would end it early. The defaults, limits and exit statuses
// are written out by hand and must follow the code when it changes.
std::string usage() {
    return R"(Skyway Stunts: sky-high stunt driving.

usage: skyway [options]
       skyway COMMAND ...

options:
  --headless        run without a window or sound (null backends)
  --frames N        stop after N frames
  --fixed-dt S      every frame advances the clock by S seconds (headless default 1/60)
  --data-dir DIR    keep preferences and saves in DIR instead of the per-user data folder
                    ($XDG_DATA_HOME/skyway-stunts); a folder the game cannot write in is refused
  --assets DIR      read the game's content from DIR; without it the game looks in $SKYWAY_ASSETS,
                    then beside its program (../share/skyway-stunts), then in the build tree
  --script FILE     play timed input from FILE (keys, pointer, touches, widget clicks)
  --scene NAME      start in scene NAME instead of the start-up scene
  --screenshot FILE save the last frame as a PNG when the run ends (with --frames N)
  --vehicle N       the vehicle to drive (on the test track, or in the level of --mode/--level), from 0
                    to the last in the vehicle catalogue
  --mode M --level L  start level L (0 for level 1 … 14 for level 15) of mode M (0 Mega Ramps,
                    1 GT Stunts), with the --vehicle, after boot; for this run only (the save
                    keeps the player's own choice)
  --autopilot       with --mode/--level: drive the level along its AI path, print
                    "result: complete mode=M level=L time=S coins=N falls=N" (exit 0) or
                    "result: failed mode=M level=L reason=R" (exit 3)
  --testing         the developer testing switch: no countdown or level-complete show, the
                    developer panels, and the key M completes a level
  --window WxH      the window's size in pixels (default 1280x720; 2340x1080, 1024x768… for
                    phone and tablet shapes)
  --promo-settings FILE
                    read the cross-promotion's addresses from FILE instead of assets/settings/promo.json
                    (developers: the promo test server writes one)
  --clock-offset H  move the calendar clock by H hours (may be negative or fractional): daily rewards
                    and notifications see that time; for developers, never offered in the game
  --list-widgets N  print the ids of the visible, pressable widgets at frame N (for `click ID`
                    in scripts); without --frames the run ends there
  --trace-vehicle FILE
                    write the driven vehicle's place and speed to FILE every frame ("frame time x y z
                    speed", frames as --frames counts them): find a frame to take a --screenshot of
  --frame-stats     at exit, print the median, 95th and 99th percentile frame time (the F3
                    overlay shows those of the latest frames live)
  --version         print the version
  --help            print this help

commands:
  record show FILE                 print a vehicle build record
  record write FILE NAME RIM R G B [ENGINE TURBO TIRES SUSPENSION NITRO TRANSMISSION]
                                   write one
  levels check [--assets DIR]      check every level against the content rules (exit 1 if any breaks one)
  levels preview DIR [--assets DIR]
                                   write a top-down PNG of every level into DIR
  translate --key KEY --text TEXT [--table FILE] [--host HOST] [--deadline SECONDS]
                                   machine-translate TEXT and add it to the translation table
  notifications [--data-dir DIR]   list the local notifications pending (due time, channel, id, text)
  models check [FILE ...] [--assets DIR]
                                   load each model as the game would (all of assets/models/ when no
                                   file is named); exit 1 if any fails
  replay FILE [options]            watch a recorded run (the data folder's replays/ keeps the last
                                   run and each level's best); with --headless re-simulate it and
                                   print how it ended, exit 0 when that is the recording's own end
                                   (3 when not, 2 for a file this game cannot replay)

exit status:
  0 the run ended normally; 1 no window could be opened; 2 a bad command line, no game content
  found, a data folder the game cannot write in, or a recording this game cannot replay; 3 the
  autopilot did not finish its level, or a replay did not end as its recording
)";
}

namespace {

// "skyway models check [FILE ...] [--assets DIR]": every file through the game's own loader.
int runModelsCommand(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    // The build's own assets folder unless --assets replaces it. It only matters when no file is
    // named, as named files are used just as they were typed.
    fs::path assets = SKYWAY_ASSETS_DIR;
    std::vector<fs::path> files;
    bool check = false;
    constexpr const char* kUsage = "usage: skyway models check [FILE ...] [--assets DIR]\n";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (args[i] == "--assets") {
            if (i + 1 >= args.size()) {
                std::cerr << "error: --assets needs a folder\n";
                return 2;
            }
            assets = args[++i];
        } else if (!check && args[i] == "check") {
            // Only the first "check" is the subcommand; a later one is taken as a file name.
            // --assets may stand before or after it.
            check = true;
        } else if (check) {
            files.emplace_back(args[i]);
        } else {
            // A word before "check" that isn't known ends the loop with check still false, which
            // leads to the usage text and status 2.
            break;
        }
    }
    if (!check) {
        std::cerr << kUsage;
        return 2;
    }
    if (files.empty()) {
        const fs::path folder = assets / "models";
        std::error_code ec;
        // Opening the folder and stepping through it report errors in ec, and the loop stops at
        // the first one with the files found so far. Extensions are compared exactly, so ".GLB" is
        // passed over.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".glb" || ext == ".gltf")) files.push_back(it->path());
        }
        // Directory order is unspecified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::cout << folder.string() << ": no .glb or .gltf files\n";
            return 0;
        }
    }
    int failed = 0;
    for (const auto& file : files) {
        // The result is dereferenced at once, so this relies on read returning an object for a
        // broken file too, with ok() telling the two cases apart.
        const auto model = engine::ModelCache::read(file, /*decodeTextures=*/true);
        if (model->ok()) {
            size_t textures = 0;
            // Adds 0 or 1 for each slot: an empty one and one holding the missing-texture
            // placeholder don't count. Four slots with one of each print 2.
            for (const auto& t : model->textures) textures += t && t != engine::modelMissingTexture();
            std::cout << file.string() << ": ok (" << model->nodes.size() << " nodes, " << model->triangleCount()
                      << " triangles, " << textures << " textures)\n";
        } else {
            // A bad file is counted and the loop goes on, so one run reports every failure.
            ++failed;
            std::cout << file.string() << ": error: " << model->problemSummary() << "\n";
        }
    }
    // Returns 1 rather than the count, since an exit status keeps only its low eight bits and 256
    // failures would read as success.
    return failed ? 1 : 0;
}

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);  // the words after the command's name
};
// Both isCommand and runCommand read this table, so a new row is enough to make a command known
// and runnable. "replay" has no row because main handles it before asking here.
const Command kCommands[] = {
    {"record", skyway::runRecordCommand},
    {"translate", skyway::runTranslateCommand},
    {"levels", skyway::runLevelsCommand},
    {"notifications", skyway::runNotificationsCommand},
    {"models", runModelsCommand},
};
}  // namespace

// Exact, case-sensitive match. main asks this about the first word only, and a word that isn't a
// command is parsed as a game option instead.
bool isCommand(const std::string& word) {
    for (const Command& c : kCommands)
        if (word == c.name) return true;
    return false;
}

// Needs at least one word, since args[0] is read unchecked; main makes sure of that. The name is
// cut off before the call: "models check a.glb" reaches its function as "check", "a.glb", and that
// function's result becomes the exit status.
int runCommand(const std::vector<std::string>& args) {
    for (const Command& c : kCommands)
        if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::cerr << "error: unknown command '" << args[0] << "'\n";
    return 2;
}

}  // namespace app
