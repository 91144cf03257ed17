// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Sound: clips, sources that play them, and the listener's master volume.
// The backend is SDL_mixer in a window (engine/audio/sdl_audio.h); headless runs and tests use the
// recording backend, which plays nothing and keeps a log of what would have been heard.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::filesystem::path file;  // WAV or OGG
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int createSource() = 0;
    virtual void destroySource(int source) = 0;
    // Plays `clip` on the source, replacing what it played (music, engine hum).
    virtual void play(int source, const AudioClip& clip, bool loop) = 0;
    // Stops the source's clip and every one-shot it started.
    virtual void stop(int source) = 0;
    // An overlapping one-shot on the source, at the source's volume times `volumeScale`.
    virtual void playOneShot(int source, const AudioClip& clip, float volumeScale) = 0;
    virtual void setVolume(int source, float volume) = 0;
    virtual void setPitch(int source, float pitch) = 0;
    virtual bool isPlaying(int source) const = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Holds every sound where it is (the app lost focus or went to the background), and lets it
    // carry on; what starts while paused waits too.
    virtual void setPaused(bool) {}
};

// Plays nothing, for a game that carries on without sound. It still knows which sources have a
// looping clip running, so game code that asks `isPlaying` reads the same as with sound.
class SilentAudio : public AudioBackend {
public:
    int createSource() override { return nextSource_++; }
    void destroySource(int source) override;
    void play(int source, const AudioClip& clip, bool loop) override;
    void stop(int source) override;
    void playOneShot(int, const AudioClip&, float) override {}
    void setVolume(int, float) override {}
    void setPitch(int, float) override {}
    bool isPlaying(int source) const override;
    void setMasterVolume(float) override {}

private:
    std::vector<int> looping_;  // sources with a looping clip running
    int nextSource_ = 1;
};

// What the recording backend heard.
struct AudioEvent {
    enum class Op { Play, Stop, OneShot, Volume, Pitch, MasterVolume, Pause };  // Pause: value 1 paused, 0 resumed
    Op op;
    int source = 0;
    std::string clip;
    float value = 0;
    bool loop = false;
};

// Headless runs and tests: silent, with a log of what would have been heard. The log is bounded, so
// a run of any length stays flat in memory: it keeps the latest kKeptEvents events, and a count per
// clip of how often it was started over the whole run.
class RecordingAudio : public SilentAudio {
public:
    static constexpr size_t kKeptEvents = 4096;

    void play(int source, const AudioClip& clip, bool loop) override;
    void stop(int source) override;
    void playOneShot(int source, const AudioClip& clip, float volumeScale) override;
    void setVolume(int source, float volume) override;
    void setPitch(int source, float pitch) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;

    // The latest events (at most kKeptEvents), oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    // Events heard since the start or the last clear(), kept or not.
    long long eventCount() const { return eventCount_; }
    void clear();
    // How many times `clip` was started (played or one-shot) since the start or the last clear().
    int timesPlayed(std::string_view clip) const;
    float masterVolume() const { return master_; }
    bool paused() const { return paused_; }

private:
    void record(AudioEvent event);

    std::deque<AudioEvent> events_;
    std::map<std::string, int, std::less<>> started_;
    long long eventCount_ = 0;
    float master_ = 1;
    bool paused_ = false;
};

// A component that plays clips through the backend of the running engine.
class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void play();
    void stop();
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // The backend's id for this source; 0 until it first plays.
    int backendSource() const { return source_; }
    const char* typeName() const override { return "AudioSource"; }

protected:
    void awake() override;
    void onDisable() override;

private:
    int ensureSource();
    int source_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
};

// The listener: the master volume of all sound.
class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
};

}  // namespace engine
