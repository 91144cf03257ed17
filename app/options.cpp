#include "app/options.h"

#include <charconv>
#include <iostream>

#include "engine/platform/console.h"
#include "src/gameplay/level_check.h"
#include "src/garage/record_command.h"
#include "src/localization/translate_command.h"

namespace app {

namespace {
bool parseNumber(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
bool parseNumber(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.frames) || o.frames < 1) return (error = "--frames needs a whole number ≥ 1"), false;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.fixedFrameTime) || !(o.fixedFrameTime > 0 && o.fixedFrameTime <= 1))
                return (error = "--fixed-dt needs seconds between 0 and 1"), false;
        } else if (a == "--data-dir") {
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
            if (!parseNumber(v, o.vehicle) || o.vehicle < 0 || o.vehicle > 1000)
                return (error = "--vehicle needs a vehicle number from 0"), false;
        } else if (a == "--mode") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.mode) || (o.mode != 0 && o.mode != 1))
                return (error = "--mode needs 0 (Mega Ramps) or 1 (GT Stunts)"), false;
        } else if (a == "--level") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.level) || o.level < 0 || o.level > 14)
                return (error = "--level needs a level number from 0 to 14"), false;
        } else if (a == "--list-widgets") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.listWidgetsFrame) || o.listWidgetsFrame < 1)
                return (error = "--list-widgets needs a frame number ≥ 1"), false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if ((o.mode >= 0) != (o.level >= 0)) return (error = "--mode and --level go together"), false;
    if (o.autopilot && o.level < 0) return (error = "--autopilot needs --mode and --level"), false;
    if (o.listWidgetsFrame > 0 && o.frames > 0 && o.listWidgetsFrame > o.frames)
        return (error = "--list-widgets frame comes after the last of --frames"), false;
    return true;
}

std::string usage() {
    return R"(Skyway Stunts: sky-high stunt driving.

usage: skyway [options]
       skyway COMMAND ...

options:
  --headless        run without a window or sound (null backends)
  --frames N        stop after N frames
  --fixed-dt S      every frame advances the clock by S seconds (headless default 1/60)
  --data-dir DIR    keep preferences and saves in DIR instead of the per-user data folder
  --assets DIR      read the game's content from DIR
  --script FILE     play timed input from FILE (keys, pointer, touches, widget clicks)
  --scene NAME      start in scene NAME instead of the start-up scene
  --screenshot FILE save the last frame as a PNG when the run ends (with --frames N)
  --vehicle N       the vehicle to drive (on the test track, or in the level of --mode/--level), from 0
  --mode M --level L  start level L (0 for level 1 … 14 for level 15) of mode M (0 Mega Ramps,
                    1 GT Stunts), with the --vehicle, after boot; for this run only (the save
                    keeps the player's own choice)
  --autopilot       with --mode/--level: drive the level along its AI path, print
                    "result: complete mode=M level=L time=S coins=N falls=N" (exit 0) or
                    "result: failed mode=M level=L reason=R" (exit 3)
  --testing         the developer testing switch: no countdown or level-complete show, the
                    developer panels, and the key M completes a level
  --list-widgets N  print the ids of the visible, pressable widgets at frame N (for `click ID`
                    in scripts); without --frames the run ends there
  --version         print the version
  --help            print this help

commands:
  record show FILE                 print a vehicle build record
  record write FILE NAME RIM R G B [ENGINE TURBO TIRES SUSPENSION NITRO TRANSMISSION]
                                   write one
  levels check [--assets DIR]      check every level against the content rules (exit 1 if any breaks one)
  levels preview DIR [--assets DIR]
                                   write a top-down PNG of every level into DIR
  translate --key KEY --text TEXT [--table FILE] [--host HOST]
                                   machine-translate TEXT and add it to the translation table
)";
}

namespace {
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);  // the words after the command's name
};
const Command kCommands[] = {
    {"record", skyway::runRecordCommand},
    {"translate", skyway::runTranslateCommand},
    {"levels", skyway::runLevelsCommand},
};
}  // namespace

bool isCommand(const std::string& word) {
    for (const Command& c : kCommands)
        if (word == c.name) return true;
    return false;
}

int runCommand(const std::vector<std::string>& args) {
    for (const Command& c : kCommands)
        if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::cerr << "error: unknown command '" << args[0] << "'\n";
    return 2;
}

}  // namespace app
