// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/engine.h"

#include <algorithm>
#include <thread>

#include "engine/physics/physics_world.h"
#include "engine/platform/asset_file.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/console.h"
#include "engine/platform/locale.h"
#include "engine/platform/json_reader.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {

// settings/app.json holds texts only (identifiers and addresses): any other value is reported and
// left out, so every reader of appSettings() can ask for a text without a type check of its own.
nlohmann::json readAppSettings(const std::filesystem::path& assetsFolder) {
    nlohmann::json settings = nlohmann::json::object();
    const JsonReader reader("settings/app.json", JsonReader::Policy::KeepDefault);
    const auto document = reader.parseFile(assetsFolder / "settings/app.json");
    if (!document) return settings;
    const JsonValue root = reader.root(*document);
    if (!root.isObject()) {
        root.fail("must be a JSON object; using no settings from it");
        return settings;
    }
    for (const std::string& key : root.keys()) {
        const JsonValue value = root[key];
        if (!value.isString()) {
            value.fail("must be a text");
            continue;
        }
        // Refused (and reported) when longer than any address.
        const std::string text = value.asString({}, 4096);
        if (text.size() == value.raw()->get_ref<const std::string&>().size()) settings[key] = text;
    }
    return settings;
}

}  // namespace

Engine& Engine::current() { return *current_; }
bool Engine::exists() { return current_ != nullptr; }

Engine::Engine(EngineOptions options, Backends backends) : options_(std::move(options)) {
    if (current_) Console::warning("A second engine was started; the newest one is current");
    current_ = this;
    world_.setScheduler(&sequences_);
    // Each scene starts with a physics world of its own making (see PhysicsWorld::renewIfEmpty).
    world_.setBetweenScenesHook([this] {
        if (physics_) physics_->renewIfEmpty();
    });
    scenes_.setThreadedBuilds(options_.threadedSceneBuilds);

    dataFolder_ = options_.dataFolder.empty() ? defaultDataFolder() : options_.dataFolder;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (ec) Console::error("Data folder " + dataFolder_.string() + " couldn't be created: " + ec.message());
    removeUnfinishedWrites(dataFolder_);

    appSettings_ = readAppSettings(options_.assetsFolder);
    appInfo_.identifier = appSettings_.value("identifier", std::string("com.skywaystunts.game"));
    appInfo_.version = SKYWAY_VERSION;  // the build's one version number (CMake's project version)

    preferences_ = std::make_unique<Preferences>(dataFolder_ / "preferences.sqlite");
    window_ = backends.window ? std::move(backends.window) : std::make_unique<NullWindow>();
    renderer_ = backends.renderer ? std::move(backends.renderer) : std::make_unique<NullRenderer>();
    audio_ = backends.audio ? std::move(backends.audio) : std::make_unique<RecordingAudio>();
    urlOpener_ = options_.headless ? makeLoggingUrlOpener() : makeSystemUrlOpener();
    // Headless runs (tests, CI, benchmarks, the autopilot) stay on this machine: the network counts as
    // unreachable, so nothing is fetched from outside. A test that serves its own loopback server
    // says the network is there with reachability().setOverride().
    if (options_.headless) reachability_.setOverride(Reachability::NotReachable);
}

Engine::~Engine() {
    // Components are torn down while the engine is still current and its services still exist.
    scenes_.finishLoading();
    world_.destroyAll();
    if (current_ == this) current_ = nullptr;
}

std::vector<std::string> Engine::languages() const {
    return options_.languages ? *options_.languages : preferredLanguages();
}

AudioClipRef Engine::soundClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    for (const char* ext : {".wav", ".ogg"}) {
        auto file = options_.assetsFolder / "sounds" / (name + ext);
        if (assetExists(file)) {
            clip->file = file;
            break;
        }
    }
    if (clip->file.empty()) Console::warning("Sound clip '" + name + "' not found in assets/sounds");
    clips_.emplace(name, clip);
    return clip;
}

void Engine::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    audio_->setMasterVolume(masterVolume_);
}

void Engine::runFrame() {
    const auto now = std::chrono::steady_clock::now();
    float dt = options_.fixedFrameTime;
    if (dt <= 0) {
        dt = firstFrame_ ? 1.0f / std::max(1, options_.targetFrameRate)
                         : std::chrono::duration<float>(now - lastFrame_).count();
    }
    firstFrame_ = false;
    lastFrame_ = now;
    // A minimised or unfocused game stands still, as a phone app does in the background.
    if (!window_->focused()) dt = 0;

    clock_.beginFrame(dt);
    sequences_.gameTime = clock_.time();
    sequences_.realTime = clock_.unscaledTime();
    sequences_.fixedSteps = clock_.fixedStepCount();
    sequences_.fixedDeltaTime = clock_.fixedDeltaTime();

    input_.beginFrame();
    if (!window_->pollEvents(input_)) quitting_ = true;
    if (window_->focused() != focused_) {
        focused_ = window_->focused();
        audio_->setPaused(!focused_);
        for (auto& hook : focusHooks_) hook(focused_);
    }
    if (script_)
        script_->apply(input_, clock_.unscaledTime(), static_cast<long>(clock_.frameCount()), widgetClicker_,
                       [this] { quitting_ = true; });
    input_.endFrame(clock_.unscaledDeltaTime());

    scenes_.activatePending(clock_.unscaledDeltaTime());
    webRequests_.poll();
    urlOpener_->poll();
    mainThread_.runPending();
    world_.runStarts();

    while (clock_.beginFixedStep()) {
        sequences_.fixedSteps = clock_.fixedStepCount();
        world_.runFixedUpdate();
        if (physicsStep_) physicsStep_(clock_.fixedDeltaTime());
        sequences_.resumeAfterFixedStep();
        clock_.endFixedStep();
        world_.runStarts();
    }

    for (auto& hook : frameStartHooks_) hook();
    world_.runUpdate();
    sequences_.resumeAfterUpdate(clock_.time(), clock_.unscaledTime());
    world_.runStarts();
    world_.runLateUpdate();
    sequences_.resumeAtEndOfFrame();
    world_.flushDestroys();
    scenes_.applyLoadRequests();

    for (auto& hook : beforeRenderHooks_) hook();
    renderer_->render(world_);
    window_->present();
    frameTimes_.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count());

    if (options_.fixedFrameTime <= 0 && !window_->headless() && options_.targetFrameRate > 0) {
        const auto period = std::chrono::duration<double>(1.0 / options_.targetFrameRate);
        const auto target = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(target);
    }
}

long Engine::run(long maxFrames) {
    long frames = 0;
    while (!quitting_ && (maxFrames < 0 || frames < maxFrames)) {
        runFrame();
        ++frames;
    }
    return frames;
}

}  // namespace engine
