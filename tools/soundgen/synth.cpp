// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {

// Synthesises and processes mono sample buffers, then packs them as WAV bytes. The waveforms and
// the envelope depend only on the phase or time passed in, while the random source, filter, reverb
// and echo carry state from one sample to the next, so each instance should serve one signal, fed
// in order. Whole-buffer steps mostly work in place and build on each other: addRoom mixes a
// reverberated copy back in, and softSaturate starts with normalise, which measures with peakOf.
// writeWav takes the complete file image from encodeWav, where samples outside -1..1 are clipped,
// so levels have to be settled before that.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t seedFor(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  // The cast keeps bytes above 127 from being sign-extended, which would make the seed depend on
  // whether char is signed.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return hash;
}

namespace {
// Smooths the step of a discontinuous waveform over one sample on each side of it.
double polyBlep(double t, double dt) {
  // Just after the wrap this is -(1 - t)^2, rising from -1 to 0; just before it the other branch
  // is (1 + t)^2, rising from 0 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

// Subtracting the correction pulls both sides of the jump to the middle: at phase 0 the value is
// -1 - (-1) = 0.
double sawWave(double phase, double step) { return 2.0 * phase - 1.0 - polyBlep(phase, step); }

double squareWave(double phase, double step) {
  double v = phase < 0.5 ? 1.0 : -1.0;
  v += polyBlep(phase, step);
  // The falling edge sits at phase 0.5, so the phase is shifted half a cycle to bring that edge to
  // the wrap polyBlep expects, and the sign is reversed.
  v -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
  return v;
}

Svf::Out Svf::process(double x, double cutoffHz, double q) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 9922.5 Hz.
  const double hz = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
  const double g = std::tan(std::numbers::pi * hz / kSampleRate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // v1 and v2 lie midway between the old and new integrator states, so the new state is twice the
  // midpoint minus the old. Both must be computed before either state changes.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

double Adsr::at(double t, double gate) const {
  auto held = [this](double u) {
    // Strict comparisons let a zero attack or decay skip its stage without dividing by zero.
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) {
      const double left = 1.0 - u / decay;
      return sustain + (1.0 - sustain) * left * left;
    }
    return sustain;
  };
  if (t < 0.0) return 0.0;
  if (t < gate) return held(t);
  const double r = t - gate;
  if (r >= release) return 0.0;
  const double left = 1.0 - r / release;
  // Release starts from the level reached at the gate, not from sustain: with a 0.1 s attack and a
  // 0.05 s gate it falls from 0.5.
  return held(gate) * left * left;
}

Reverb::Reverb(double feedback, double damping) : feedback_(feedback), damping_(damping) {
  // The lengths share no common factor, so the repeats of different lines seldom coincide. The
  // shortest comb delays the first wet sound by 557 samples, about 25 ms.
  const std::size_t combLengths[4] = {557, 593, 641, 683};
  const std::size_t allPassLengths[2] = {113, 173};
  for (int i = 0; i < 4; ++i) combs_[i].line.assign(combLengths[i], 0.0);
  for (int i = 0; i < 2; ++i) allPasses_[i].line.assign(allPassLengths[i], 0.0);
}

double Reverb::process(double x) {
  double sum = 0.0;
  for (Comb& c : combs_) {
    const double out = c.line[c.pos];
    // The low-pass sits inside the feedback path, so high frequencies die away sooner with each
    // trip round the line. Its gain at DC is 1, so feedback_ must stay below 1 for the tail to
    // decay.
    c.store = out * (1.0 - damping_) + c.store * damping_;
    c.line[c.pos] = x + c.store * feedback_;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  double y = sum * 0.25;
  for (AllPass& a : allPasses_) {
    const double delayed = a.line[a.pos];
    a.line[a.pos] = y + delayed * 0.5;
    a.pos = (a.pos + 1) % a.line.size();
    y = delayed - y;
  }
  return y;
}

// At least one sample of delay is kept, since process takes the position modulo the line length.
Echo::Echo(double delaySeconds, double feedback, double toneHz)
    : line_(static_cast<std::size_t>(std::max(1, samplesFor(delaySeconds))), 0.0),
      feedback_(feedback),
      tone_(toneHz) {}

double Echo::process(double x) {
  const double delayed = line_[pos_];
  // Only the recirculated part is filtered: the first repeat comes out as it went in, and later
  // ones get duller.
  line_[pos_] = x + tone_.process(delayed) * feedback_;
  pos_ = (pos_ + 1) % line_.size();
  return delayed;
}

void mixInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap) {
  const long size = static_cast<long>(dst.size());
  if (size == 0) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    long at = offset + static_cast<long>(i);
    if (wrap) {
      // The remainder keeps the sign of a negative position: with size 100, -30 stays -30 and is
      // then moved to 70.
      at %= size;
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    dst[static_cast<std::size_t>(at)] += static_cast<float>(src[i] * gain);
  }
}

void addRoom(Buffer& clip, double wetGain, double feedback) {
  // The reverb needs its own copy so the dry clip survives for the mix. The copy has the clip's
  // length, so the tail is cut there.
  Buffer wet = clip;
  processOneShot(wet, [reverb = Reverb(feedback, 0.35)](double x) mutable { return reverb.process(x); });
  mixInto(clip, wet, 0, wetGain, false);
}

void fadeIn(Buffer& clip, double seconds) {
  const std::size_t n = std::min(clip.size(), static_cast<std::size_t>(samplesFor(seconds)));
  for (std::size_t i = 0; i < n; ++i) {
    // A zero-length fade never reaches this division. The curve is flat at both ends, so the gain
    // joins the untouched samples without a kink.
    const double x = static_cast<double>(i) / n;
    clip[i] *= static_cast<float>(x * x * (3.0 - 2.0 * x));
  }
}

void fadeOut(Buffer& clip, double seconds) {
  const std::size_t n = std::min(clip.size(), static_cast<std::size_t>(samplesFor(seconds)));
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / n;  // 0 on the last sample
    clip[clip.size() - 1 - i] *= static_cast<float>(x * x * (3.0 - 2.0 * x));
  }
}

void removeDc(Buffer& clip, bool loop) {
  // One-pole high-pass at about 15 Hz; on a loop it runs as if the loop had already been playing.
  const double a = std::exp(-kTwoPi * 15.0 / kSampleRate);
  double previousIn = 0.0, previousOut = 0.0;
  auto highPass = [&](double x) {
    // A constant input adds no difference, so the output shrinks by a, about 0.9957, per sample.
    // previousIn has to be updated afterwards.
    previousOut = a * (previousOut + x - previousIn);
    previousIn = x;
    return previousOut;
  };
  if (loop) {
    clip = processLoop(clip, highPass);
  } else {
    processOneShot(clip, highPass);
  }
}

double peakOf(const Buffer& clip) {
  double peak = 0.0;
  for (float s : clip) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

double rmsOf(const Buffer& clip) {
  if (clip.empty()) return 0.0;
  double sum = 0.0;
  for (float s : clip) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(clip.size()));
}

void normalise(Buffer& clip, double peakDb) {
  const double peak = peakOf(clip);
  // Silent and empty clips have no peak to scale by and are left unchanged.
  if (peak <= 0.0) return;
  const double gain = dbToGain(peakDb) / peak;
  for (float& s : clip) s = static_cast<float>(s * gain);
}

void softSaturate(Buffer& clip, double drive) {
  // Starting from a peak of 1 makes drive act the same at any input level, and dividing by
  // tanh(drive) returns that peak to 1. With drive 2, a sample at 0.5 rises to about 0.79.
  normalise(clip, 0.0);
  const double scale = 1.0 / std::tanh(drive);
  for (float& s : clip) s = static_cast<float>(std::tanh(drive * s) * scale);
}

std::vector<std::uint8_t> encodeWav(const Buffer& clip) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.size() * 2);
  std::vector<std::uint8_t> out(44 + dataBytes);
  std::size_t at = 0;
  // These writers share the cursor at, so the order of the calls below is the byte layout of the
  // file.
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(s[i]);
  };
  auto u16 = [&](std::uint32_t v) {
    out[at++] = static_cast<std::uint8_t>(v & 0xFF);
    out[at++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  text("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the samples.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);               // fmt chunk size
  u16(1);                // PCM
  u16(1);                // mono
  u32(kSampleRate);      // sample rate
  u32(kSampleRate * 2);  // byte rate
  u16(2);                // block align
  u16(16);               // bits per sample
  text("data");
  u32(dataBytes);
  for (float s : clip) {
    // Scaling by 32767 keeps both extremes within 16 bits: -1 becomes -32767.
    const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

bool writeWav(const std::string& path, const Buffer& clip) {
  const std::vector<std::uint8_t> bytes = encodeWav(clip);
  // The data goes to a neighbouring name first, so path itself is touched only by the final
  // rename. The inner scope closes the stream before that.
  const std::string partial = path + ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.good()) {
      file.close();
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace soundgen
