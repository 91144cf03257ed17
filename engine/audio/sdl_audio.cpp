// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/audio/resampler.h"
#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/platform/shared_library.h"

namespace engine {

namespace {

// SDL_mixer, opened when sound is first opened (see engine/platform/shared_library.h): headless
// runs and tools never load it, nor the decoders and synthesisers it brings along.
struct Mixer {
    // `decltype` names a function's type without referring to its symbol, so off Android the
    // program links without SDL_mixer.
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    std::string error;  // empty when every function is there

    // The last argument, -1, sets no time limit. `loops` counts repeats: 0 plays the chunk once,
    // -1 repeats it until the channel is halted.
    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const { return PlayChannelTimed(channel, chunk, loops, -1); }

    // The binding runs on the first call and its outcome is kept: if the library or a function was
    // missing then, later calls return the same error without trying again.
    static const Mixer& get() {
        static const Mixer mixer = [] {
            Mixer m;
#if defined(__ANDROID__)  // linked into the app by SDL's Android project
#define SKYWAY_BIND(field, name) field = &name
#else
            // Static, so the library object outlives this lambda: the function pointers bound from
            // it are used for the rest of the run.
            static SharedLibrary library("libSDL2_mixer-2.0.so.0");
#define SKYWAY_BIND(field, name) library.bind(field, #name)
#endif
            SKYWAY_BIND(m.Init, Mix_Init);
            SKYWAY_BIND(m.Quit, Mix_Quit);
            SKYWAY_BIND(m.OpenAudioDevice, Mix_OpenAudioDevice);
            SKYWAY_BIND(m.CloseAudio, Mix_CloseAudio);
            SKYWAY_BIND(m.QuerySpec, Mix_QuerySpec);
            SKYWAY_BIND(m.AllocateChannels, Mix_AllocateChannels);
            SKYWAY_BIND(m.LoadWAV_RW, Mix_LoadWAV_RW);
            SKYWAY_BIND(m.FreeChunk, Mix_FreeChunk);
            SKYWAY_BIND(m.HaltChannel, Mix_HaltChannel);
            SKYWAY_BIND(m.Playing, Mix_Playing);
            SKYWAY_BIND(m.Volume, Mix_Volume);
            SKYWAY_BIND(m.RegisterEffect, Mix_RegisterEffect);
            SKYWAY_BIND(m.PlayChannelTimed, Mix_PlayChannelTimed);
            SKYWAY_BIND(m.Pause, Mix_Pause);
            SKYWAY_BIND(m.Resume, Mix_Resume);
#if !defined(__ANDROID__)
            if (!library.ok()) m.error = library.error();
#endif
#undef SKYWAY_BIND
            return m;
        }();
        return mixer;
    }
};

constexpr int kFrequency = 44100;
// 1024 / 44100 ≈ 23.2 ms a block at the requested rate. A pitch set by the game is picked up at
// the next block.
constexpr int kBufferFrames = 1024;
// 33,554,432 bytes, counted on the file as stored, before decoding. It also keeps the size well
// inside the `int` that chunkFor() casts it to.
constexpr size_t kMaxClipBytes = 32u << 20;  // a sound file (the longest music track is a few MiB)  // ~23 ms: low latency for one-shots, cheap for the mixer
bool mixerOpen = false;

// Maps 0..1 onto the mixer's whole steps, 0..128: 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
// The clamp also catches products above 1, which a one-shot's scale can cause.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// The clip a source plays, rendered by the resampler straight from the clip's samples. The channel
// plays the chunk on an endless loop only to stay live; this effect replaces what it mixed. Once
// the effect is registered the resampler belongs to the audio thread; the game thread talks to it
// through the atomics.
struct SdlAudio::Voice {
    Resampler resampler;
    int channels = 2;
    // The game thread writes `pitch` and the audio thread reads it; `finished` and `position` go
    // the other way. play() sets all three itself while the channel is halted.
    std::atomic<float> pitch{1};
    std::atomic<bool> finished{false};
    std::atomic<double> position{0};

    // The mixer calls this on the audio thread for each block. With stereo 16-bit sound a frame
    // takes 4 bytes, so a block of 4096 bytes is 1024 frames.
    static void SDLCALL render(int, void* stream, int bytes, void* self) {
        auto& v = *static_cast<Voice*>(self);
        const auto frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * static_cast<size_t>(v.channels));
        v.resampler.render(static_cast<int16_t*>(stream), frames, v.pitch.load(std::memory_order_relaxed));
        v.position.store(v.resampler.position(), std::memory_order_relaxed);
        // Stored last, with release, to pair with the acquire in sounding(): a game thread that
        // sees the clip finished also sees the position stored just before.
        v.finished.store(v.resampler.finished(), std::memory_order_release);
    }
};

// Each failure undoes the steps that succeeded before it and returns nullptr, so a later call can
// try again. The binding error is checked before the first call through a Mixer pointer, which
// would be null if its function was not found.
std::unique_ptr<SdlAudio> SdlAudio::open(int channels) {
    if (mixerOpen) {
        Console::error("Sound is already open; a second mixer was not started");
        return nullptr;
    }
    if (const std::string& error = Mixer::get().error; !error.empty()) {
        Console::warning("No sound: " + error + "; the game carries on without it");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::warning(std::string("No audio device (") + SDL_GetError() + "); the game carries on without sound");
        return nullptr;
    }
    Mixer::get().Init(MIX_INIT_OGG);  // without it only .ogg clips fail, each with its own console error
    // The sample format stays 16-bit: the resampler works on it. SDL converts for the device.
    if (Mixer::get().OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Console::warning(std::string("The audio device couldn't be opened (") + Mix_GetError() +
                         "); the game carries on without sound");
        Mixer::get().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than requested, since both changes
    // are allowed above. Frame sizes and playback times must therefore use the values read here.
    // The format was not allowed to change, so it is not kept.
    Mixer::get().QuerySpec(&frequency, &format, &deviceChannels);
    mixerOpen = true;
    // Plain `new` because the constructor is private and std::make_unique can't reach it.
    return std::unique_ptr<SdlAudio>(new SdlAudio(frequency, deviceChannels, std::max(channels, 1)));
}

SdlAudio::SdlAudio(int frequency, int deviceChannels, int channels)
    : frequency_(frequency), deviceChannels_(deviceChannels) {
    addChannels(channels);
}

SdlAudio::~SdlAudio() {
    Mixer::get().HaltChannel(-1);  // unregisters every voice before the voices go
    // Chunks are freed only after the halt above, because the resamplers read their samples in
    // place. A null entry marks a file that failed to load.
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mixer::get().FreeChunk(chunk);
    }
    Mixer::get().CloseAudio();
    Mixer::get().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

// Channels are added at the end, so existing channel numbers stay valid. Growing the vector moves
// the Channel objects but not the voices behind their unique_ptr, whose addresses the mixer holds
// as effect data. References to a Channel don't survive this call.
void SdlAudio::addChannels(int count) {
    const size_t total = channels_.size() + static_cast<size_t>(count);
    Mixer::get().AllocateChannels(static_cast<int>(total));
    while (channels_.size() < total) {
        Channel channel;
        channel.voice = std::make_unique<Voice>();
        channel.voice->channels = deviceChannels_;
        channels_.push_back(std::move(channel));
    }
}

// Returns the decoded clip, cached by file path, or nullptr if it can't be played. The cache owns
// the chunk until the destructor, so callers may keep pointers into its samples but must not free
// it. SDL_mixer converts the samples to the device's format while loading.
Mix_Chunk* SdlAudio::chunkFor(const AudioClip& clip) {
    if (clip.file.empty()) return nullptr;  // reported when the clip was looked up
    const std::string file = clip.file.string();
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    // Read whole, then decoded from memory; the stream is closed here: SDL_mixer 2.6 leaves it open
    // when it can't read a header.
    const AssetBytes read = readAsset(clip.file, kMaxClipBytes);
    // The stream reads from `read.bytes` without copying, so `read` has to live until the stream
    // is closed.
    SDL_RWops* in = read && !read.bytes.empty() ? SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()))
                                                : nullptr;
    Mix_Chunk* chunk = in ? Mixer::get().LoadWAV_RW(in, 0) : nullptr;
    if (in) SDL_RWclose(in);
    if (!read) {
        Console::error("Sound clip '" + clip.name + "': " + file + " " + read.error);
    } else if (!chunk) {
        Console::error("Sound clip '" + clip.name + "' couldn't be loaded from " + file + ": " +
                       (in ? Mix_GetError() : "the file is empty"));
    } else if (chunk->alen < sizeof(int16_t) * static_cast<Uint32>(deviceChannels_)) {
        // SDL accepts a cut-off WAV and keeps what arrived; here that was nothing at all.
        Console::error("Sound clip '" + clip.name + "' in " + file + " holds no sound");
        // Less than one whole frame was decoded, for example under 4 bytes in stereo. Null is
        // cached in its place, so later plays of the file return quietly.
        Mixer::get().FreeChunk(chunk);
        chunk = nullptr;
    }
    chunks_.emplace(file, chunk);  // a bad file is reported once, not on every play
    return chunk;
}

// A clip's chunk loops endlessly in the mixer, so Mix_Playing can't tell when the clip has ended;
// the voice's own flag does. One-shots end in the mixer itself. A paused channel still counts as
// sounding.
bool SdlAudio::sounding(int channel) const {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    if (c.holdsClip) return !c.voice->finished.load(std::memory_order_acquire);
    return c.source != 0 && Mixer::get().Playing(channel);
}

// The channel returned is halted and has no source. With 32 channels all holding clips, 16 are
// added and channel 32, the first new one, is returned.
int SdlAudio::takeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (!sounding(channel)) {
            release(channel);  // a clip that ran out gives its channel back here
            return channel;
        }
    }
    // Every channel busy: cut the oldest one-shot, the least missed; only clips left: add channels.
    int oldest = -1;
    // `started` grows with every play, so the smallest value is the oldest: of one-shots started
    // 7th and 9th, the 7th is cut.
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].holdsClip && (oldest < 0 || channels_[i].started < channels_[oldest].started)) {
            oldest = static_cast<int>(i);
        }
    }
    if (oldest >= 0) {
        release(oldest);
        return oldest;
    }
    const int first = static_cast<int>(channels_.size());
    addChannels(16);
    return first;
}

void SdlAudio::release(int channel) {
    // Halting comes first: once it returns, the audio thread no longer uses the voice, and the
    // fields below can be reset.
    Mixer::get().HaltChannel(channel);  // also unregisters the channel's voice
    Channel& c = channels_[static_cast<size_t>(channel)];
    if (c.holdsClip) {
        // The source must forget this channel, or a later pitch change or stop through
        // `clipChannel` would hit whatever plays here next.
        if (auto it = sources_.find(c.source); it != sources_.end()) it->second.clipChannel = -1;
    }
    c.source = 0;
    c.holdsClip = false;
    // play() doesn't set the scale, so without this reset a clip would inherit the last
    // one-shot's.
    c.volumeScale = 1;
}

void SdlAudio::applyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    const auto it = sources_.find(c.source);
    // Source 0.5 × scale 1.5 × master 1 gives 0.75, which is mixer volume 96. A channel whose
    // source is unknown is silenced.
    const float volume = it == sources_.end() ? 0.0f : it->second.volume * c.volumeScale * master_;
    Mixer::get().Volume(channel, mixerVolume(volume));
}

int SdlAudio::createSource() {
    // Numbers start at 1 because 0 marks an unused channel.
    const int source = nextSource_++;
    sources_.emplace(source, Source{});
    return source;
}

void SdlAudio::destroySource(int source) {
    // Stopping comes before the erase so that no channel is left naming a source that is gone.
    stop(source);
    sources_.erase(source);
}

void SdlAudio::play(int source, const AudioClip& clip, bool loop) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // The old clip ends before the new one is loaded, so a clip that fails to load leaves the
    // source without one.
    if (it->second.clipChannel >= 0) release(it->second.clipChannel);
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;

    const int channel = takeChannel();
    // Taken after takeChannel(), which may grow `channels_` and move its elements.
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.source = source;
    c.holdsClip = true;
    c.started = ++starts_;
    // The channel is halted, so no effect is registered and the voice is ours to reset.
    Voice& voice = *c.voice;
    const size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(deviceChannels_));
    // Starting at the source's current pitch avoids a glide from another rate in the first block.
    // The resampler keeps a pointer into the chunk.
    voice.resampler = Resampler(reinterpret_cast<const int16_t*>(chunk->abuf), frames, deviceChannels_, loop,
                                it->second.pitch);
    voice.pitch.store(it->second.pitch);
    voice.position.store(0);
    voice.finished.store(voice.resampler.finished());
    applyVolume(channel);
    if (!Mixer::get().RegisterEffect(channel, &Voice::render, nullptr, &voice) || Mixer::get().PlayChannel(channel, chunk, -1) < 0) {
        Console::error("Sound clip '" + clip.name + "' couldn't be played: " + Mix_GetError());
        release(channel);
        return;
    }
    it->second.clipChannel = channel;
    // Pausing affects the channels playing at that moment, so a sound started during a pause has
    // to be paused on its own. setPaused(false) later resumes it with the rest.
    if (paused_) Mixer::get().Pause(channel);
}

void SdlAudio::stop(int source) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source == source) release(static_cast<int>(i));
    }
}

void SdlAudio::playOneShot(int source, const AudioClip& clip, float volumeScale) {
    if (!sources_.contains(source)) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int channel = takeChannel();
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.source = source;
    // A scale above 1 is kept, as it can lift a quiet source; the final product is clamped in
    // mixerVolume().
    c.volumeScale = std::max(volumeScale, 0.0f);
    c.started = ++starts_;
    applyVolume(channel);
    if (Mixer::get().PlayChannel(channel, chunk, 0) < 0) {
        Console::error("Sound clip '" + clip.name + "' couldn't be played: " + Mix_GetError());
        release(channel);
        return;
    }
    if (paused_) Mixer::get().Pause(channel);
}

void SdlAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) Mixer::get().Pause(-1);
    else Mixer::get().Resume(-1);
}

void SdlAudio::setVolume(int source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source == source) applyVolume(static_cast<int>(i));
    }
}

void SdlAudio::setPitch(int source, float pitch) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // A pitch of 0 becomes 0.01, so the clip keeps moving, and 20 becomes 16. The value is stored
    // even when no clip plays, and the next play() starts with it.
    it->second.pitch = std::clamp(pitch, Resampler::kMinPitch, Resampler::kMaxPitch);
    if (it->second.clipChannel >= 0) {
        channels_[static_cast<size_t>(it->second.clipChannel)].voice->pitch.store(it->second.pitch);
    }
}

bool SdlAudio::isPlaying(int source) const {
    const auto it = sources_.find(source);
    // A clip that ran out keeps its channel until that channel is reused or released, so holding
    // one is not enough; it must also be sounding.
    return it != sources_.end() && it->second.clipChannel >= 0 && sounding(it->second.clipChannel);
}

void SdlAudio::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source != 0) applyVolume(static_cast<int>(i));
    }
}

std::vector<int> SdlAudio::channelsOf(int source) const {
    std::vector<int> result;
    const auto it = sources_.find(source);
    if (it == sources_.end()) return result;
    if (it->second.clipChannel >= 0 && sounding(it->second.clipChannel)) result.push_back(it->second.clipChannel);
    for (size_t i = 0; i < channels_.size(); ++i) {
        const int channel = static_cast<int>(i);
        // The clip's own channel is skipped here because it was already added above.
        if (channels_[i].source == source && !channels_[i].holdsClip && sounding(channel)) result.push_back(channel);
    }
    return result;
}

double SdlAudio::playbackPosition(int source) const {
    const auto it = sources_.find(source);
    if (it == sources_.end() || it->second.clipChannel < 0) return 0;
    const Voice& voice = *channels_[static_cast<size_t>(it->second.clipChannel)].voice;
    // The position counts clip frames, already converted to the device's rate: 66150 frames at
    // 44100 Hz is 1.5 s. A finished clip still reports its last position while it holds its
    // channel.
    return voice.position.load(std::memory_order_relaxed) / frequency_;
}

std::unique_ptr<AudioBackend> makeSdlAudio() {
    if (auto audio = SdlAudio::open()) return audio;
    return std::make_unique<SilentAudio>();
}

}  // namespace engine
