// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Sound through SDL_mixer. Sources map onto mixer channels: the clip a source plays (music, the
// engine hum) holds one channel for as long as it plays, and every one-shot takes a free channel of
// its own, so one-shots overlap and `stop` cuts exactly the ones that source started. The clip a
// source plays goes through a resampler on its channel, which gives it a pitch; one-shots play at
// their own pitch. A channel's volume is the source's volume × the one-shot's scale × the master
// volume, so the master volume reaches every sound, music included.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the default audio device; nullptr (after one console warning) when none opens.
    // One mixer per process: a second open while one is alive fails with a console error.
    static std::unique_ptr<SdlAudio> open(int channels = kChannels);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int createSource() override;
    void destroySource(int source) override;
    void play(int source, const AudioClip& clip, bool loop) override;
    void stop(int source) override;
    void playOneShot(int source, const AudioClip& clip, float volumeScale) override;
    void setVolume(int source, float volume) override;
    void setPitch(int source, float pitch) override;
    // Whether the source's own clip is sounding (a one-shot clip that ran out is not).
    bool isPlaying(int source) const override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }

    // Read-outs for the debug overlay and tests.
    // The mixer channels sounding for `source` now: its clip first, then its one-shots.
    std::vector<int> channelsOf(int source) const;
    // Seconds into the source's clip (at the clip's own rate), 0 when it plays none.
    double playbackPosition(int source) const;
    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return deviceChannels_; }

private:
    struct Voice;
    struct Channel {
        int source = 0;          // the source that started what plays here; 0 when unused
        bool holdsClip = false;  // the source's own clip rather than a one-shot
        float volumeScale = 1;
        uint64_t started = 0;    // start order, to pick the oldest one-shot when every channel is busy
        std::unique_ptr<Voice> voice;
    };
    struct Source {
        float volume = 1;
        float pitch = 1;
        int clipChannel = -1;
    };

    SdlAudio(int frequency, int deviceChannels, int channels);
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int takeChannel();
    void addChannels(int count);
    void release(int channel);
    void applyVolume(int channel);
    bool sounding(int channel) const;

    int frequency_;
    int deviceChannels_;
    std::vector<Channel> channels_;
    std::unordered_map<int, Source> sources_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr for a file that failed
    float master_ = 1;
    bool paused_ = false;
    int nextSource_ = 1;
    uint64_t starts_ = 0;
};

// The app's audio backend: SDL_mixer, or, when no audio device opens, a silent backend (after one
// console warning) so the game carries on without sound.
std::unique_ptr<AudioBackend> makeSdlAudio();

}  // namespace engine
