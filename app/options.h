// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The command line: game options, and the developer commands that run instead of the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace app {

struct Options {
    bool headless = false;
    long frames = -1;
    float fixedFrameTime = 0;
    std::string dataFolder;
    std::string assetsFolder;
    std::string scriptFile;
    std::string scene;
    std::string screenshotFile;
    long vehicle = -1;  // the vehicle to drive (test track or level)
    long mode = -1;     // with --level: stored mode of the level to start (0 RiveRadu, 1 RARizoru)
    long level = -1;    // with --mode: level index to start, from 0
    long listWidgetsFrame = -1;  // print the pressable widgets' ids at this frame (-1: never)
    std::string traceVehicleFile;  // developers: the driven vehicle's place and speed every frame go here
    std::string promoSettingsFile;  // developers: the cross-promotion's addresses from this file
    float clockOffsetHours = 0;  // developers: moves the calendar clock (daily rewards, notifications)
    bool autopilot = false;  // with --mode/--level: the autopilot drives the level, then the run ends
    bool testing = false;    // the developer testing switch
    int windowWidth = 1280, windowHeight = 720;  // the window's size in pixels (phone and tablet shapes)
    bool frameStats = false;  // print the median, 95th and 99th percentile frame time at exit
    bool help = false;
    bool version = false;
};

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usage();

// Backends for the run: the null ones for headless runs, otherwise a window (with the icon from
// `contentFolder`, controller mappings from `dataFolder`'s gamecontrollerdb.txt) and its renderer
// and sound; nothing, with `whyNot` saying why, when no window
// can be opened (app/backends.cpp).
std::optional<engine::Backends> makeBackends(const Options& options, const std::filesystem::path& contentFolder,
                                             const std::filesystem::path& dataFolder,
                                             std::string& whyNot);

// Developer commands ("skyway record show FILE", …).
bool isCommand(const std::string& word);
int runCommand(const std::vector<std::string>& args);

}  // namespace app
