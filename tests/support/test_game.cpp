// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "tests/support/test_game.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/input/input_script.h"

namespace skyway::test {

// Builds an engine without a window for a test and drives it frame by frame, and runs whole
// programs through the shell. Time passes only as frames() and its relatives call runFrame(), so a
// test decides when anything happens. A caller who names a data folder keeps it, so a second game
// can start on the same data; otherwise it goes with this object.
HeadlessGame::HeadlessGame(HeadlessOptions options, const std::filesystem::path& assetsFolder) {
    engine::Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
    engine::EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.fixedFrameTime = options.frameTime;
    engineOptions.threadedSceneBuilds = false;
    engineOptions.languages = options.languages;
    engineOptions.testing = options.testing;
    if (!assetsFolder.empty()) engineOptions.assetsFolder = assetsFolder;
    if (options.dataFolder.empty()) {
        temp_ = std::make_unique<TempFolder>();
        engineOptions.dataFolder = temp_->path();
    } else {
        engineOptions.dataFolder = options.dataFolder;
    }
    engine_ = std::make_unique<engine::Engine>(engineOptions);
}

// The engine goes first, while the console capture and the temporary folder still exist.
HeadlessGame::~HeadlessGame() { engine_.reset(); }

void HeadlessGame::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
}

void HeadlessGame::seconds(double s) {
    // The tiny slack keeps rounding in the summed frame times from costing one frame too many.
    const double until = engine_->clock().unscaledTime() + s - 1e-9;
    while (engine_->clock().unscaledTime() < until) engine_->runFrame();
}

bool HeadlessGame::play(const std::string& relativeLines) {
    const long now = static_cast<long>(engine_->clock().frameCount());
    std::istringstream in(relativeLines);
    std::string line, text;
    long last = now;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] != '+') {
            ADD_FAILURE() << "script line without +N: " << line;
            return false;
        }
        const size_t space = line.find(' ');
        // At frame 120, "+3 click Canvas/Play" becomes "@123 click Canvas/Play": the digits
        // between the plus and the space are added to `now`, and the rest is kept with its space.
        const long frame = now + std::stol(line.substr(1, space - 1));
        last = std::max(last, frame);
        text += '@';
        text += std::to_string(frame);
        text += line.substr(space);
        text += '\n';
    }
    std::string error;
    auto script = engine::InputScript::parse(text, error);
    if (!script) {
        ADD_FAILURE() << error << "\n" << text;
        return false;
    }
    engine_->setInputScript(std::move(*script));
    // Runs to the latest frame named, whatever the order of the lines, and two more: with "+3" as
    // the latest that is 5 frames.
    frames(static_cast<int>(last - now) + 2);
    return true;
}

int runSkyway(const std::string& args, std::string& output) {
    return runCommand(std::string(SKYWAY_BINARY) + " " + args, output);
}

int runCommand(const std::string& commandLine, std::string& output) {
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    output.clear();
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The exit status means something only after a normal exit; a shell ended by a signal gives
    // -1, as does a pipe that couldn't be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace skyway::test
