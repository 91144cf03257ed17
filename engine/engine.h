// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The engine: owner of the world, the clock, input, sequences, the backends and the platform
// services, and the frame loop that drives them. One engine runs at a time; `Engine::current()`
// reaches it from anywhere in the game (as the platform is reached on a phone).
//
// One frame: input → asynchronous scene activation → web requests → main-thread queue → fixed physics steps
// (fixedUpdate, physics, contact reports) → update → sequences → lateUpdate → end-of-frame
// sequences → deferred destroys → scene loads → render.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/preferences.h"
#include "engine/platform/services.h"
#include "engine/platform/wall_clock.h"
#include "engine/platform/web_request.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/sequence/sequence.h"
#include "engine/time/clock.h"
#include "engine/time/frame_times.h"

namespace engine {

class PhysicsWorld;

struct EngineOptions {
    // Null window, renderer and audio unless backends are given; the network counts as unreachable
    // (nothing outside this machine is asked) until reachability().setOverride() says otherwise.
    bool headless = true;
    // When > 0 every frame advances the clock by exactly this much (headless runs and tests).
    float fixedFrameTime = 0;
    int targetFrameRate = 60;
    std::filesystem::path dataFolder;  // empty: the per-user data folder
    std::filesystem::path assetsFolder = SKYWAY_ASSETS_DIR;
    bool threadedSceneBuilds = true;
    // The developer testing switch (`--testing`): developer keys and testing-only panels.
    bool testing = false;
    // The device's languages, most preferred first ("fr", "en"); unset: the system's own.
    std::optional<std::vector<std::string>> languages;
    // Nothing of this run may reach beyond this machine: services that would contact a public
    // address of the settings, such as the connectivity ping, use this machine's instead. Only the
    // game in a window (the player's run) turns it off; tests and headless runs keep it.
    bool thisMachineOnly = true;
};

struct Backends {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioBackend> audio;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {}, Backends backends = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    const EngineOptions& options() const { return options_; }
    // The frame rate a windowed run paces itself to (the game asks for 60 on its menu).
    void setTargetFrameRate(int framesPerSecond) { options_.targetFrameRate = framesPerSecond; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Clock& clock() { return clock_; }
    // How long frames took to run (their work, not the wait for the target frame rate).
    const FrameTimes& frameTimes() const { return frameTimes_; }
    Input& input() { return input_; }
    SequenceScheduler& sequences() { return sequences_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Preferences& preferences() { return *preferences_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    AudioBackend& audio() { return *audio_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& assetsFolder() const { return options_.assetsFolder; }
    const AppInfo& appInfo() const { return appInfo_; }
    // The device's languages as lower-case codes, most preferred first (engine/platform/locale.h).
    std::vector<std::string> languages() const;
    const nlohmann::json& appSettings() const { return appSettings_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    ReachabilityMonitor& reachability() { return reachability_; }
    // The calendar clock (daily rewards, notifications); not the game clock.
    WallClock& wallClock() { return wallClock_; }
    // The physics world, made on first use; it then steps in every fixed step (engine/physics).
    PhysicsWorld& physics();
    WebRequests& webRequests() { return webRequests_; }

    // A sound clip of assets/sounds/ by name ("coinPickClip" → sounds/coinPickClip.wav or .ogg).
    AudioClipRef soundClip(const std::string& name);
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    // The physics world steps here in every fixed step, after the components' fixedUpdate.
    void setPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    // Runs every frame after input and before the components' update (the UI routes the pointer here).
    void addFrameStartHook(std::function<void()> hook) { frameStartHooks_.push_back(std::move(hook)); }
    // Runs when the window gains (true) or loses (false) focus, is minimised or restored, or the app
    // goes to the background and comes back; after that frame's input. Sound is paused while the
    // game is out of focus.
    void addFocusHook(std::function<void(bool focused)> hook) { focusHooks_.push_back(std::move(hook)); }
    bool focused() const { return focused_; }
    // Runs every frame after the deferred destroys and scene loads, just before render (the UI
    // fills its draw list here).
    void addBeforeRenderHook(std::function<void()> hook) { beforeRenderHooks_.push_back(std::move(hook)); }
    // Scripted input; `click` events go to the widget clicker.
    void setInputScript(InputScript script) { script_ = std::move(script); }
    void setWidgetClicker(std::function<bool(const std::string&)> clicker) { widgetClicker_ = std::move(clicker); }

    void runFrame();
    // Runs until quit (or `maxFrames` frames when ≥ 0); returns the number of frames run.
    long run(long maxFrames = -1);
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

private:
    static Engine* current_;

    EngineOptions options_;
    std::filesystem::path dataFolder_;
    nlohmann::json appSettings_;
    AppInfo appInfo_;
    Clock clock_;
    FrameTimes frameTimes_;
    Input input_;
    MainThreadQueue mainThread_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<UrlOpener> urlOpener_;
    ReachabilityMonitor reachability_;
    WallClock wallClock_;
    WebRequests webRequests_;
    // Declared after the services and torn down before them; sequences outlive their owners.
    SequenceScheduler sequences_;
    World world_;
    SceneManager scenes_{world_};
    std::shared_ptr<PhysicsWorld> physics_;  // outlives the world's teardown in ~Engine
    std::function<void(float)> physicsStep_;
    std::vector<std::function<void()>> frameStartHooks_;
    std::vector<std::function<void()>> beforeRenderHooks_;
    std::vector<std::function<void(bool)>> focusHooks_;
    bool focused_ = true;
    std::optional<InputScript> script_;
    std::function<bool(const std::string&)> widgetClicker_;
    std::unordered_map<std::string, AudioClipRef> clips_;
    float masterVolume_ = 1;
    bool quitting_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstFrame_ = true;
};

// Static read-outs of the running engine's clock and screen, for game code.
struct Time {
    static float deltaTime() { return Engine::current().clock().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime(); }
    static float smoothDeltaTime() { return Engine::current().clock().smoothDeltaTime(); }
    static float fixedDeltaTime() { return Engine::current().clock().fixedDeltaTime(); }
    static double time() { return Engine::current().clock().time(); }
    static double unscaledTime() { return Engine::current().clock().unscaledTime(); }
    static float timeScale() { return Engine::current().clock().timeScale(); }
    static void setTimeScale(float s) { Engine::current().clock().setTimeScale(s); }
    static int64_t frameCount() { return Engine::current().clock().frameCount(); }
};

struct Screen {
    static int width() { return Engine::current().window().size().x; }
    static int height() { return Engine::current().window().size().y; }
};

}  // namespace engine
