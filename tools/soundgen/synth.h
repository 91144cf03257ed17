// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Small building blocks of the sound generator: a seeded random source, oscillators, filters,
// envelopes, a reverb and an echo, buffer mixing, and the 16-bit mono WAV writer.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Mono samples in -1..1 at kSampleRate.
using Buffer = std::vector<float>;

inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// SplitMix64. Every clip draws from its own generator seeded by its name, so one clip comes out
// byte-identical whether it is generated alone or together with all the others. Never make two
// draws in one call's arguments: their order is up to the compiler, and the bytes would follow it.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double noise() { return 2.0 * uniform() - 1.0; }  // white noise sample
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  std::uint64_t state_;
};

std::uint64_t seedFor(std::string_view name);

// Band-limited (polyBLEP) waveforms of a phase in [0, 1) advancing `step` cycles per sample.
double sawWave(double phase, double step);
double squareWave(double phase, double step);
inline double triangleWave(double phase) { return 1.0 - 4.0 * std::fabs(phase - 0.5); }
inline double sineWave(double phase) { return std::sin(kTwoPi * phase); }

// A phase that wraps at 1; `advance` returns the phase before the step.
struct Phase {
  double value = 0.0;
  double advance(double hz) {
    const double before = value;
    value += hz / kSampleRate;
    value -= std::floor(value);
    return before;
  }
};

// Topology-preserving state-variable filter: stable under per-sample cutoff changes.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out process(double x, double cutoffHz, double q);
  double low(double x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).low; }
  double band(double x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).band; }
  double high(double x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).high; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double cutoffHz) : a_(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate)) {}
  double process(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_, y_ = 0.0;
};

// Attack, decay, sustain, release; `gate` is how long the note is held.
struct Adsr {
  double attack, decay, sustain, release;
  double at(double t, double gate) const;
  double length(double gate) const { return gate + release; }
};

// Mono Schroeder reverb (four damped combs, two all-passes) tuned for 22050 Hz.
class Reverb {
 public:
  explicit Reverb(double feedback = 0.8, double damping = 0.35);
  double process(double x);

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0.0;
  };
  struct AllPass {
    std::vector<double> line;
    std::size_t pos = 0;
  };
  Comb combs_[4];
  AllPass allPasses_[2];
  double feedback_, damping_;
};

// Feedback echo with a darkening repeat.
class Echo {
 public:
  Echo(double delaySeconds, double feedback, double toneHz);
  double process(double x);  // returns the wet signal only

 private:
  std::vector<double> line_;
  std::size_t pos_ = 0;
  double feedback_;
  OnePoleLowPass tone_;
};

// Adds `src` × `gain` into `dst` from sample `offset`. With `wrap`, what runs past the end comes
// back in at the start, which is how loops stay seamless: a note ringing over the loop point is
// heard at the loop's start.
void mixInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap);

// Runs a stateful effect over a loop as if the loop had already been playing: the effect is fed the
// loop twice and the second pass is kept, so its tails and filter state carry over the seam.
template <class Effect>
Buffer processLoop(const Buffer& loop, Effect&& effect) {
  Buffer out(loop.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < loop.size(); ++i) out[i] = static_cast<float>(effect(loop[i]));
  return out;
}

template <class Effect>
void processOneShot(Buffer& clip, Effect&& effect) {
  for (float& s : clip) s = static_cast<float>(effect(s));
}

inline Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(samplesFor(seconds)), 0.0f); }

// Adds `sound` × `gain` into a one-shot at `atSeconds`; whatever runs past the end is dropped.
inline void place(Buffer& clip, const Buffer& sound, double atSeconds, double gain) {
  mixInto(clip, sound, samplesFor(atSeconds), gain, false);
}

// Renders `seconds` of sound from `sampleAt(t)`, t in seconds, ending in a short fade.
template <class SampleAt>
Buffer render(double seconds, SampleAt&& sampleAt);

// Adds a small room to a one-shot; the clip needs room at its end for the tail.
void addRoom(Buffer& clip, double wetGain, double feedback = 0.78);

void fadeIn(Buffer& clip, double seconds);
void fadeOut(Buffer& clip, double seconds);
void removeDc(Buffer& clip, bool loop);
double peakOf(const Buffer& clip);
double rmsOf(const Buffer& clip);
void normalise(Buffer& clip, double peakDb);
// Gentle tape-like saturation that rounds off the highest peaks of a full mix.
void softSaturate(Buffer& clip, double drive);

template <class SampleAt>
Buffer render(double seconds, SampleAt&& sampleAt) {
  Buffer out(static_cast<std::size_t>(samplesFor(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(sampleAt(static_cast<double>(i) / kSampleRate));
  fadeOut(out, 0.006);
  return out;
}

// Writes 16-bit PCM mono WAV. Returns false (and leaves no partial file) when it cannot write.
bool writeWav(const std::string& path, const Buffer& clip);
std::vector<std::uint8_t> encodeWav(const Buffer& clip);

}  // namespace soundgen
