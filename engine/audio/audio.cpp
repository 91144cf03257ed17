// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

// Implements the silent and recording backends and the AudioSource component that drives whichever
// backend the engine holds. A component's calls go through Engine::current().audio() with a source
// id it obtains on first play. The silent backend tracks just the looping sources, and the
// recording one logs each call before passing play and stop on to it. AudioListener forwards the
// master volume to the engine.
void SilentAudio::destroySource(int source) { std::erase(looping_, source); }

void SilentAudio::play(int source, const AudioClip&, bool loop) {
    // Erasing first keeps a source in the list at most once, and lets a clip that does not loop
    // end the loop it replaces.
    std::erase(looping_, source);
    if (loop) looping_.push_back(source);
}

void SilentAudio::stop(int source) { std::erase(looping_, source); }

bool SilentAudio::isPlaying(int source) const {
    return std::find(looping_.begin(), looping_.end(), source) != looping_.end();
}

// Every logged call passes through here, so the total and the per-clip counts stay right after old
// events are dropped.
void RecordingAudio::record(AudioEvent event) {
    ++eventCount_;
    if (event.op == AudioEvent::Op::Play || event.op == AudioEvent::Op::OneShot) {
        auto it = started_.find(event.clip);
        if (it == started_.end()) started_.emplace(event.clip, 1);
        else ++it->second;
    }
    // Makes room before adding, so the log never exceeds kKeptEvents.
    if (events_.size() == kKeptEvents) events_.pop_front();
    events_.push_back(std::move(event));
}

void RecordingAudio::play(int source, const AudioClip& clip, bool loop) {
    record({AudioEvent::Op::Play, source, clip.name, 0, loop});
    SilentAudio::play(source, clip, loop);
}

void RecordingAudio::stop(int source) {
    record({AudioEvent::Op::Stop, source, {}, 0, false});
    SilentAudio::stop(source);
}

void RecordingAudio::playOneShot(int source, const AudioClip& clip, float volumeScale) {
    // One-shots leave the looping list alone, so isPlaying does not report them.
    record({AudioEvent::Op::OneShot, source, clip.name, volumeScale, false});
}

void RecordingAudio::setVolume(int source, float volume) { record({AudioEvent::Op::Volume, source, {}, volume, false}); }

void RecordingAudio::setPitch(int source, float pitch) { record({AudioEvent::Op::Pitch, source, {}, pitch, false}); }

void RecordingAudio::setMasterVolume(float volume) {
    master_ = volume;
    record({AudioEvent::Op::MasterVolume, 0, {}, volume, false});
}

// Resets the log and counts; the master volume, pause state and running loops stay as they are.
void RecordingAudio::clear() {
    events_.clear();
    started_.clear();
    eventCount_ = 0;
}

void RecordingAudio::setPaused(bool paused) {
    paused_ = paused;
    record({AudioEvent::Op::Pause, 0, {}, paused ? 1.0f : 0.0f, false});
}

int RecordingAudio::timesPlayed(std::string_view clip) const {
    auto it = started_.find(clip);
    return it == started_.end() ? 0 : it->second;
}

// The copy starts without a backend source, since sharing the id would let one destructor destroy
// the other's source.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake),
      volume_(other.volume_), pitch_(other.pitch_) {}

AudioSource::~AudioSource() {
    // A component can be destroyed when no engine exists, and then there is no backend to tell.
    if (source_ && Engine::exists()) Engine::current().audio().destroySource(source_);
}

// Creates the source on first use and hands it the volume and pitch set until then. With the
// recording backend a Volume event therefore precedes the first Play.
int AudioSource::ensureSource() {
    if (!source_) {
        AudioBackend& backend = Engine::current().audio();
        source_ = backend.createSource();
        backend.setVolume(source_, volume_);
        if (pitch_ != 1) backend.setPitch(source_, pitch_);
    }
    return source_;
}

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

// Stops the sound but keeps the id, so a later play reuses the same source.
void AudioSource::onDisable() {
    if (source_) Engine::current().audio().stop(source_);
}

void AudioSource::play() {
    if (!clip) return;
    Engine::current().audio().play(ensureSource(), *clip, loop);
}

void AudioSource::stop() {
    if (source_) Engine::current().audio().stop(source_);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    Engine::current().audio().playOneShot(ensureSource(), *oneShot, volumeScale);
}

bool AudioSource::isPlaying() const { return source_ && Engine::current().audio().isPlaying(source_); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (source_) Engine::current().audio().setVolume(source_, volume_);
}

void AudioSource::setPitch(float pitch) {
    // Keeps the pitch above zero: setPitch(0) stores 0.01.
    pitch_ = std::max(pitch, 0.01f);
    if (source_) Engine::current().audio().setPitch(source_, pitch_);
}

float AudioListener::volume() { return Engine::current().masterVolume(); }

void AudioListener::setVolume(float volume) { Engine::current().setMasterVolume(volume); }

}  // namespace engine
