// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A headless engine for tests: fixed 1/60 s frames, a throw-away data folder, scene builds on the
// main thread (deterministic), and every console line captured.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "tests/support/temp_folder.h"

namespace skyway::test {

struct HeadlessOptions {
    float frameTime = 1.0f / 60.0f;
    std::filesystem::path dataFolder;  // empty: a fresh temp folder
    std::vector<std::string> languages{"en"};  // the device's languages, whatever the machine's are
    bool testing = false;  // the developer switch (--testing)
};

class HeadlessGame {
public:
    // `assetsFolder` empty: the game's own content.
    explicit HeadlessGame(HeadlessOptions options = {}, const std::filesystem::path& assetsFolder = {});
    ~HeadlessGame();

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine_->audio()); }
    const std::filesystem::path& dataFolder() const { return engine_->dataFolder(); }
    engine::ConsoleCapture& console() { return console_; }

    void frames(int n);
    // Plays input-script lines whose "+N" stands for N frames from now ("+1 pointer_down 10 20",
    // "+3 click Canvas/Play"), then runs two frames past the last one. False (with the parse error
    // as a test failure) when the lines are not a script.
    bool play(const std::string& relativeLines);
    // Runs frames until `seconds` of unscaled time have passed.
    void seconds(double seconds);
    // Runs frames until `done()` or `maxFrames`; returns whether it became true.
    template <class Pred>
    bool runUntil(Pred done, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->runFrame();
        }
        return done();
    }

private:
    std::unique_ptr<TempFolder> temp_;
    engine::ConsoleCapture console_;
    std::unique_ptr<engine::Engine> engine_;
};

// Runs the skyway binary with `args`; returns its exit status and fills `output` (stdout + stderr).
int runSkyway(const std::string& args, std::string& output);
// The same for a whole shell command line (environment settings, another program).
int runCommand(const std::string& commandLine, std::string& output);

}  // namespace skyway::test
