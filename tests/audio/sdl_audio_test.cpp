// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Sound through SDL_mixer on SDL's dummy device, which mixes in real time like a sound card, with
// the game's own clips from assets/sounds.
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "engine/audio/sdl_audio.h"
#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/core/sound_manager.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/temp_folder.h"

using namespace engine;
using skyway::test::TempFolder;

namespace {

AudioClip gameClip(const std::string& name) {
    return {name, std::filesystem::path(SKYWAY_ASSETS_DIR) / "sounds" / (name + ".wav")};
}

// Waits (in real time: the mixer runs on its own thread) until `done()`, at most a few seconds.
bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int volumeOf(int channel) { return Mix_Volume(channel, -1); }

int errorsMentioning(const ConsoleCapture& console, const std::string& text) {
    int n = 0;
    for (const LogLine& line : console.lines()) {
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

struct SdlAudioTest : ::testing::Test {
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
        audio = SdlAudio::open();
        ASSERT_NE(audio, nullptr) << "the dummy audio device should always open";
        music = audio->createSource();
        effects = audio->createSource();
    }
    ConsoleCapture console;
    std::unique_ptr<SdlAudio> audio;
    int music = 0, effects = 0;
};

TEST_F(SdlAudioTest, MusicLoopsUnderOverlappingOneShots) {
    audio->play(music, gameClip("mainMenuClip"), true);
    audio->playOneShot(effects, gameClip("explosionClip"), 1);
    audio->playOneShot(effects, gameClip("coinPickClip"), 1);
    audio->playOneShot(effects, gameClip("coinPickClip"), 1);  // the same clip twice overlaps too
    audio->playOneShot(effects, gameClip("confettiBlastClip"), 1);

    EXPECT_TRUE(audio->isPlaying(music));
    ASSERT_EQ(audio->channelsOf(music).size(), 1u);
    const int musicChannel = audio->channelsOf(music)[0];
    const auto shots = audio->channelsOf(effects);
    EXPECT_EQ(shots.size(), 4u);
    for (int channel : shots) EXPECT_NE(channel, musicChannel);
    EXPECT_EQ(Mix_Playing(-1), 5);
    EXPECT_FALSE(audio->isPlaying(effects)) << "one-shots are not the source's own clip";

    // The mixer really plays: the music moves on, the short coins end by themselves and give their
    // channels back, the long explosion and the music keep going.
    EXPECT_TRUE(waitFor([&] { return audio->playbackPosition(music) > 0.05; }));
    EXPECT_TRUE(waitFor([&] { return audio->channelsOf(effects).size() == 2; }));
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_EQ(audio->channelsOf(music), std::vector<int>{musicChannel});
    EXPECT_EQ(errorsMentioning(console, ""), 0);
}

TEST_F(SdlAudioTest, AClipPlayedOnceEndsAndFreesItsChannel) {
    audio->play(effects, gameClip("buttonClickClip"), false);  // ~0.1 s
    EXPECT_TRUE(audio->isPlaying(effects));
    EXPECT_TRUE(waitFor([&] { return !audio->isPlaying(effects); }));
    EXPECT_TRUE(audio->channelsOf(effects).empty());

    // Replaying restarts it from the beginning on one channel, never two.
    audio->play(effects, gameClip("mainMenuClip"), false);
    audio->play(effects, gameClip("mainMenuClip"), false);
    EXPECT_EQ(audio->channelsOf(effects).size(), 1u);
    EXPECT_LT(audio->playbackPosition(effects), 0.1);
}

TEST_F(SdlAudioTest, VolumeIsSourceTimesOneShotScaleTimesMaster) {
    audio->setVolume(music, 0.5f);
    audio->setVolume(effects, 0.8f);
    audio->play(music, gameClip("gameplayClip"), true);
    audio->playOneShot(effects, gameClip("explosionClip"), 0.5f);
    const int musicChannel = audio->channelsOf(music).at(0);
    const int shotChannel = audio->channelsOf(effects).at(0);
    EXPECT_EQ(volumeOf(musicChannel), 64);
    EXPECT_EQ(volumeOf(shotChannel), 51);  // 0.8 × 0.5 of 128

    // The master volume reaches what already plays (music included) and what starts later.
    audio->setMasterVolume(0.5f);
    EXPECT_EQ(volumeOf(musicChannel), 32);
    EXPECT_EQ(volumeOf(shotChannel), 26);
    audio->playOneShot(effects, gameClip("confettiBlastClip"), 1.0f);
    EXPECT_EQ(volumeOf(audio->channelsOf(effects).at(1)), 51);  // 0.8 × 0.5

    // A source's volume changes its own channels only.
    audio->setVolume(effects, 0.25f);
    EXPECT_EQ(volumeOf(musicChannel), 32);
    EXPECT_EQ(volumeOf(shotChannel), 8);  // 0.25 × 0.5 × 0.5

    audio->setMasterVolume(0);
    for (int channel : {musicChannel, shotChannel}) EXPECT_EQ(volumeOf(channel), 0);
    audio->setMasterVolume(7);  // held to full volume
    EXPECT_EQ(volumeOf(musicChannel), 64);
    EXPECT_TRUE(audio->isPlaying(music)) << "silence is not a stop";
}

TEST_F(SdlAudioTest, StopCutsTheSourcesClipAndOneShotsOnly) {
    const int other = audio->createSource();
    audio->play(music, gameClip("gameplayClip"), true);
    audio->play(effects, gameClip("engineLoop"), true);
    audio->playOneShot(effects, gameClip("explosionClip"), 1);
    audio->playOneShot(effects, gameClip("levelCompleteClip"), 1);
    audio->playOneShot(other, gameClip("explosionClip"), 1);
    const int otherChannel = audio->channelsOf(other).at(0);
    const int musicChannel = audio->channelsOf(music).at(0);
    ASSERT_EQ(audio->channelsOf(effects).size(), 3u);
    const auto cut = audio->channelsOf(effects);

    audio->stop(effects);
    EXPECT_FALSE(audio->isPlaying(effects));
    EXPECT_TRUE(audio->channelsOf(effects).empty());
    for (int channel : cut) EXPECT_FALSE(Mix_Playing(channel)) << "channel " << channel;
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_TRUE(Mix_Playing(musicChannel));
    EXPECT_EQ(audio->channelsOf(other), std::vector<int>{otherChannel});

    // A stopped source plays again; a destroyed one takes its sounds with it.
    audio->playOneShot(effects, gameClip("coinPickClip"), 1);
    EXPECT_EQ(audio->channelsOf(effects).size(), 1u);
    audio->destroySource(other);
    EXPECT_FALSE(Mix_Playing(otherChannel));
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudioTest, MoreOneShotsThanChannelsCutTheOldestOneShotNeverAClip) {
    audio->play(music, gameClip("gameplayClip"), true);
    const int musicChannel = audio->channelsOf(music).at(0);
    for (int i = 0; i < SdlAudio::kChannels; ++i) audio->playOneShot(effects, gameClip("levelCompleteClip"), 1);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_EQ(audio->channelsOf(effects).size(), SdlAudio::kChannels - 1u);

    // When every channel holds a source's own clip the mixer grows instead.
    std::vector<int> hums;
    for (int i = 0; i < SdlAudio::kChannels; ++i) {
        hums.push_back(audio->createSource());
        audio->play(hums.back(), gameClip("engineLoop"), true);
    }
    for (int hum : hums) EXPECT_TRUE(audio->isPlaying(hum));
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_EQ(audio->channelsOf(music), std::vector<int>{musicChannel});
    EXPECT_GT(Mix_AllocateChannels(-1), SdlAudio::kChannels);
}

TEST_F(SdlAudioTest, PitchPlaysTheClipFasterOrSlower) {
    const int hum = audio->createSource();
    audio->setPitch(hum, 2.0f);  // set before it plays: the clip starts at that pitch
    audio->play(effects, gameClip("engineLoop"), true);
    audio->play(hum, gameClip("engineLoop"), true);

    // Both positions from between the same two mixing passes (the mixer runs on its own thread,
    // and on a busy machine it may mix between two reads).
    auto positions = [&] {
        for (;;) {
            const double normal = audio->playbackPosition(effects), fast = audio->playbackPosition(hum);
            if (audio->playbackPosition(effects) == normal) return std::pair{normal, fast};
        }
    };
    ASSERT_TRUE(waitFor([&] { return audio->playbackPosition(effects) > 0.4; }));
    auto [normal, fast] = positions();
    EXPECT_NEAR(fast / normal, 2.0, 0.25);

    // Changed while it plays, it carries on from where it was at the new rate.
    audio->setPitch(hum, 0.5f);
    const auto [normalBefore, fastBefore] = positions();
    ASSERT_TRUE(waitFor([&] { return audio->playbackPosition(effects) > normalBefore + 0.4; }));
    std::tie(normal, fast) = positions();
    EXPECT_NEAR((fast - fastBefore) / (normal - normalBefore), 0.5, 0.1);
}

// What reaches the device, read after the mixer has done all its work.
struct OutputMeter {
    std::atomic<int> peak{0};
    std::atomic<int> blocks{0};
    static void SDLCALL measure(void* self, Uint8* stream, int bytes) {
        auto& m = *static_cast<OutputMeter*>(self);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        int peak = 0;
        for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        m.peak.store(std::max(m.peak.load(), peak));
        m.blocks.fetch_add(1);
    }
    void reset() {
        peak = 0;
        blocks = 0;
    }
};

TEST_F(SdlAudioTest, APitchedClipIsHeardAtItsVolume) {
    OutputMeter meter;
    Mix_SetPostMix(&OutputMeter::measure, &meter);
    audio->setPitch(effects, 1.5f);
    audio->play(effects, gameClip("engineLoop"), true);
    EXPECT_TRUE(waitFor([&] { return meter.peak > 2000; })) << "the hum should be heard";

    // Silenced by the master volume, after the pitch: the hum is still running, but inaudible.
    audio->setMasterVolume(0);
    const int changedAt = meter.blocks;
    ASSERT_TRUE(waitFor([&] { return meter.blocks > changedAt + 1; }));  // past the block being mixed then
    meter.reset();
    EXPECT_TRUE(waitFor([&] { return meter.blocks > 3; }));
    EXPECT_EQ(meter.peak, 0);
    EXPECT_TRUE(audio->isPlaying(effects));
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(SdlAudioTest, BadClipFilesAreReportedOnceAndPlayNothing) {
    TempFolder folder;
    skyway::test::writeBytes(folder / "garbage.wav", {0x13, 0x37, 0xde, 0xad, 0xbe, 0xef, 0x00, 0x42, 0x99});
    skyway::test::writeBytes(folder / "empty.wav", {});
    skyway::test::writeBytes(folder / "text.ogg", {'O', 'g', 'g', 'S', ' ', 'n', 'o', 't'});
    auto header = skyway::test::readBytes(gameClip("coinPickClip").file);
    header.resize(44);  // a WAV header that promises samples the file doesn't have
    skyway::test::writeBytes(folder / "cut.wav", header);
    const std::string names[] = {"garbage.wav", "empty.wav", "text.ogg", "cut.wav", "missing.wav"};

    for (const std::string& name : names) {
        const AudioClip clip{name, folder / name};
        audio->play(music, clip, true);
        audio->play(music, clip, false);
        audio->playOneShot(effects, clip, 1);
        EXPECT_FALSE(audio->isPlaying(music)) << name;
        EXPECT_TRUE(audio->channelsOf(effects).empty()) << name;
        EXPECT_EQ(errorsMentioning(console, (folder / name).string()), 1) << name;
    }
    EXPECT_EQ(Mix_Playing(-1), 0);

    // A clip with no file was reported when the game looked it up; playing it just stays silent.
    audio->play(music, AudioClip{"noSuchClip", {}}, true);
    EXPECT_FALSE(audio->isPlaying(music));

    // The good clips still play.
    audio->play(music, gameClip("mainMenuClip"), true);
    EXPECT_TRUE(audio->isPlaying(music));
}

TEST(SdlAudioFallback, NoDeviceMeansOneWarningAndASilentGame) {
    Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    ConsoleCapture console;
    auto audio = makeSdlAudio();
    if (driver.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    }

    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(console.lines()[0].text.find("without sound"), std::string::npos) << console.lines()[0].text;

    // The game goes on as it would with sound.
    const int source = audio->createSource();
    audio->play(source, gameClip("mainMenuClip"), true);
    audio->playOneShot(source, gameClip("coinPickClip"), 1);
    audio->setMasterVolume(0.5f);
    EXPECT_TRUE(audio->isPlaying(source));
    audio->stop(source);
    EXPECT_FALSE(audio->isPlaying(source));
    EXPECT_EQ(console.lines().size(), 1u);
}

TEST(SdlAudioFallback, OnlyOneMixerAtATime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
    ConsoleCapture console;
    auto first = SdlAudio::open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SdlAudio::open(), nullptr);
    EXPECT_EQ(console.lines().size(), 1u);
    // The refused second open left the first one working.
    const int source = first->createSource();
    first->play(source, gameClip("mainMenuClip"), true);
    EXPECT_TRUE(first->isPlaying(source));
}

// The game's sound owner playing through the mixer on the real frame loop.
TEST(SdlAudioInGame, SoundManagerPlaysMusicAndEffectsAtTheListenersVolume) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
    TempFolder data;
    EngineOptions options;
    options.fixedFrameTime = 1.0f / 60;
    options.dataFolder = data.path();
    options.threadedSceneBuilds = false;
    Backends backends;
    backends.audio = makeSdlAudio();
    auto* mixer = dynamic_cast<SdlAudio*>(backends.audio.get());
    ASSERT_NE(mixer, nullptr);
    Engine engine(options, std::move(backends));
    skyway::buildPersistentServices(engine.world().activeScene());
    engine.runFrame();
    auto* sound = skyway::SoundManager::instance;
    ASSERT_NE(sound, nullptr);

    AudioListener::setVolume(0.5f);
    sound->SetMusicFx(0.5f);
    sound->ChangeBGAudioSource(sound->mainMenuClip);
    sound->PlayOneShotClip(sound->coinPickClip);
    sound->PlayOneShotClip(sound->explosionClip);
    for (int i = 0; i < 10; ++i) engine.runFrame();

    const int music = sound->bgAudioSource->backendSource();
    const int effects = sound->soundsAudioSource->backendSource();
    EXPECT_TRUE(sound->bgAudioSource->isPlaying());
    ASSERT_EQ(mixer->channelsOf(music).size(), 1u);
    EXPECT_EQ(volumeOf(mixer->channelsOf(music)[0]), 32);  // 0.5 × master 0.5
    ASSERT_EQ(mixer->channelsOf(effects).size(), 2u);
    for (int channel : mixer->channelsOf(effects)) EXPECT_EQ(volumeOf(channel), 64);

    // A new track replaces the old one on the music source; stopping the effects leaves the music.
    const Mix_Chunk* menuMusic = Mix_GetChunk(mixer->channelsOf(music)[0]);
    sound->ChangeBGAudioSource(sound->gameplayClip);
    ASSERT_EQ(mixer->channelsOf(music).size(), 1u);
    EXPECT_NE(Mix_GetChunk(mixer->channelsOf(music)[0]), menuMusic);
    sound->StopOneShotClip();
    engine.runFrame();
    EXPECT_TRUE(mixer->channelsOf(effects).empty());
    EXPECT_TRUE(sound->bgAudioSource->isPlaying());

    // Leaving the game silences it: the sources go with their objects.
    engine.world().destroyAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
