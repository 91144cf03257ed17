// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "tools/soundgen/instruments.h"

#include <algorithm>

namespace soundgen {

namespace {
double timeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// Every voice ends in a short fade so a cut-off tail never clicks.
Buffer finished(Buffer b, double fadeInSeconds = 0.0) {
  // Voices whose decay starts at full level pass a short fade-in, since a first sample far from
  // zero would click. Those with an attack of their own leave it at zero.
  if (fadeInSeconds > 0.0) fadeIn(b, fadeInSeconds);
  fadeOut(b, 0.006);
  return b;
}
}  // namespace

Buffer kick(double punchHz, double baseHz, double seconds) {
  Buffer out(samplesFor(seconds));
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The pitch drops from punchHz towards baseHz and covers 63% of the way in 1/32 s: from 150 to
    // 50 Hz, it is near 87 Hz after 31 ms.
    const double hz = baseHz + (punchHz - baseHz) * std::exp(-t * 32.0);
    // The phase is summed sample by sample, so the falling pitch bends the wave without a jump.
    const double body = sineWave(phase.advance(hz));
    // A little second harmonic in the attack gives the kick its knock on small speakers.
    const double knock = std::sin(2.0 * kTwoPi * phase.value) * std::exp(-t * 60.0) * 0.25;
    // The knock is under both decays, 60 and 7.5 per second, so it is gone long before the body.
    out[i] = static_cast<float>((body + knock) * std::exp(-t * 7.5));
  }
  return finished(std::move(out), 0.0015);
}

Buffer snare(Rng& rng) {
  Buffer out(samplesFor(0.26));
  Phase phase;
  // A filter carries state from sample to sample, so the two stages need one each.
  Svf bright, body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double drum = sineWave(phase.advance(175.0 + 40.0 * std::exp(-t * 40.0))) * std::exp(-t * 28.0);
    const double n = rng.noise();
    // The noise is kept roughly between 1400 and 8000 Hz. It decays at 17 per second against the
    // drum's 28, so the rattle outlasts the thump.
    const double wires = bright.high(body.low(n, 8000.0), 1400.0) * std::exp(-t * 17.0);
    out[i] = static_cast<float>(0.55 * drum + 0.9 * wires);
  }
  return finished(std::move(out), 0.001);
}

Buffer clap(Rng& rng) {
  Buffer out(samplesFor(0.3));
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Three hands a few milliseconds apart, then the room.
    double env = 0.0;
    // The loudest hand wins instead of the sum, so the envelope stays at 1 or below. The first has
    // dropped to about 0.21 when the second strikes at 11 ms, which makes the strikes audible
    // apart.
    for (double start : {0.0, 0.011, 0.022})
      if (t >= start) env = std::max(env, std::exp(-(t - start) * 140.0));
    // The room starts at 0.55 but fades slowly, so it overtakes the third hand about 5 ms after
    // that strike.
    if (t >= 0.022) env = std::max(env, 0.55 * std::exp(-(t - 0.022) * 16.0));
    out[i] = static_cast<float>(filter.band(rng.noise(), 1300.0, 1.1) * env * 2.0);
  }
  return finished(std::move(out), 0.0008);
}

Buffer hiHat(Rng& rng, double decayPerSecond, double seconds) {
  Buffer out(samplesFor(seconds));
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The level falls to 37% after 1 / decayPerSecond. If seconds is short against that, the
    // closing fade cuts off an audible tail.
    out[i] = static_cast<float>(filter.high(rng.noise(), 6500.0, 0.8) * std::exp(-t * decayPerSecond));
  }
  return finished(std::move(out), 0.0008);
}

Buffer crashCymbal(Rng& rng, double seconds) {
  Buffer out(samplesFor(seconds));
  Svf high, ring;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double n = high.high(rng.noise(), 3500.0, 0.7);
    // The shimmer is drawn from the noise already high-passed, so it strengthens a band of the
    // same hiss rather than adding a second source.
    const double shimmer = ring.band(n, 5200.0, 2.0);
    out[i] = static_cast<float>((0.7 * n + 0.6 * shimmer) * std::exp(-t * 2.4));
  }
  return finished(std::move(out), 0.002);
}

Buffer bassNote(double hz, double gate) {
  const Adsr env{0.004, 0.12, 0.65, 0.05};
  // The envelope sets the length, not the gate alone, so the release after the gate has room.
  Buffer out(samplesFor(env.length(gate)));
  Phase saw, sub;
  Svf filter;
  const double step = hz / kSampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The sub runs at the saw's own pitch, not an octave below: it strengthens the fundamental
    // that stays when the filter closes from 1520 towards 220 Hz.
    const double raw = 0.6 * sawWave(saw.advance(hz), step) + 0.8 * sineWave(sub.advance(hz));
    const double cutoff = 220.0 + 1300.0 * std::exp(-t * 14.0);
    out[i] = static_cast<float>(filter.low(raw, cutoff, 1.1) * env.at(t, gate));
  }
  return finished(std::move(out));
}

Buffer padNote(Rng& rng, double hz, double gate, double cutoffHz) {
  const Adsr env{0.22, 0.4, 0.8, 0.5};
  Buffer out(samplesFor(env.length(gate)));
  Phase voices[3];
  const double detune[3] = {-0.09, 0.0, 0.085};  // in semitones
  // Random start phases keep the three saws from beginning in step. They take three draws from the
  // shared generator, so another draw here changes the noise of sounds rendered after it.
  for (Phase& p : voices) p.value = rng.uniform();
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    double raw = 0.0;
    for (int v = 0; v < 3; ++v) {
      // Twelve semitones double the frequency. At 440 Hz the outer voices land near 437.7 and
      // 442.2 Hz, and their slow beating widens the pad.
      const double f = hz * std::pow(2.0, detune[v] / 12.0);
      raw += sawWave(voices[v].advance(f), f / kSampleRate);
    }
    out[i] = static_cast<float>(filter.low(raw / 3.0, cutoffHz, 0.7) * env.at(t, gate));
  }
  return finished(std::move(out));
}

Buffer pluckNote(double hz, double gate, double brightness) {
  // With a sustain of zero the note dies away over its gate. The decay is held to at least 0.05 s,
  // so a very short gate releases it part way down.
  const Adsr env{0.002, std::max(0.05, gate), 0.0, 0.04};
  Buffer out(samplesFor(env.length(gate)));
  Phase phase;
  Svf filter;
  const double step = hz / kSampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double p = phase.advance(hz);
    const double raw = 0.7 * sawWave(p, step) + 0.3 * squareWave(p, step);
    // The cutoff settles on the note's own pitch and not below it, so the fundamental remains
    // after the bright attack.
    const double cutoff = hz + brightness * 3800.0 * std::exp(-t * 16.0);
    out[i] = static_cast<float>(filter.low(raw, cutoff, 1.3) * env.at(t, gate));
  }
  return finished(std::move(out));
}

Buffer leadNote(double hz, double gate, double brightness) {
  const Adsr env{0.008, 0.15, 0.72, 0.09};
  Buffer out(samplesFor(env.length(gate)));
  Phase phase, vibrato;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Vibrato creeps in on held notes only.
    const double depth = 0.22 * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
    const double f = hz * std::pow(2.0, depth * sineWave(vibrato.advance(5.6)) / 12.0);
    const double step = f / kSampleRate;
    const double p = phase.advance(f);
    // Brightness from 0 to 1 crossfades a triangle into square and saw; above 1 the triangle's
    // share would turn negative.
    const double raw = brightness * (0.45 * squareWave(p, step) + 0.35 * sawWave(p, step)) +
                       (1.0 - brightness) * triangleWave(p) + 0.25 * sineWave(p);
    const double cutoff = 1200.0 + 2400.0 * brightness + 1500.0 * std::exp(-t * 12.0);
    out[i] = static_cast<float>(filter.low(raw, cutoff, 0.9) * env.at(t, gate));
  }
  return finished(std::move(out));
}

Buffer brassNote(Rng& rng, double hz, double gate) {
  const Adsr env{0.025, 0.2, 0.8, 0.16};
  Buffer out(samplesFor(env.length(gate)));
  Phase voices[3];
  const double detune[3] = {-0.07, 0.0, 0.06};
  for (Phase& p : voices) p.value = rng.uniform();
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    double raw = 0.0;
    for (int v = 0; v < 3; ++v) {
      const double f = hz * std::pow(2.0, detune[v] / 12.0);
      raw += sawWave(voices[v].advance(f), f / kSampleRate);
    }
    // The filter opens with the breath and settles a little, as a horn does.
    const double swell = std::min(1.0, t / 0.05);
    // It starts at 500 Hz, peaks near 2860 Hz at 0.05 s and settles towards 2190 Hz.
    const double cutoff = 500.0 + 2600.0 * swell * (0.65 + 0.35 * std::exp(-t * 6.0));
    out[i] = static_cast<float>(filter.low(raw / 3.0, cutoff, 0.8) * env.at(t, gate));
  }
  return finished(std::move(out));
}

Buffer keysNote(double hz, double gate) {
  const double release = 0.12;
  Buffer out(samplesFor(gate + release));
  Phase carrier, modulator;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double index = 0.35 + 2.2 * std::exp(-t * 7.0);
    // The modulator runs at the carrier's pitch, so the added partials fall on harmonics. The
    // falling index takes the note from bright to mellow.
    const double mod = sineWave(modulator.advance(hz)) * index;
    carrier.advance(hz);
    double amp = std::min(1.0, t / 0.003) * std::exp(-t * 2.5);
    // The release scales the natural decay and reaches zero at gate + release, where the buffer
    // ends.
    if (t > gate) amp *= std::max(0.0, 1.0 - (t - gate) / release);
    out[i] = static_cast<float>(std::sin(kTwoPi * carrier.value + mod) * amp);
  }
  return finished(std::move(out));
}

Buffer bell(double hz, double ringSeconds, double brightness) {
  Buffer out(samplesFor(ringSeconds));
  Phase carrier, modulator, octave;
  // The ring has fallen to e^-6, about 0.25%, at the end of the buffer, whatever its length.
  const double decay = 6.0 / ringSeconds;
  // FM spreads sidebands about `index` + 1 modulator steps up; keep them under the Nyquist
  // frequency so high bells ring clean instead of folding back as noise.
  const double nyquistSteps = (0.5 * kSampleRate / hz - 1.0) / 3.5;
  // When half the sample rate is ten times hz, nyquistSteps is 2.57 and the index is capped at
  // 1.57. Below 4.5 times hz the cap is zero and the bell becomes plain sines.
  const double maxIndex = std::max(0.0, nyquistSteps - 1.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double index = std::min(maxIndex, brightness * (0.6 + 3.0 * std::exp(-t * 9.0)));
    const double mod = sineWave(modulator.advance(hz * 3.5)) * index;
    carrier.advance(hz);
    const double ring = std::sin(kTwoPi * carrier.value + mod) + 0.3 * sineWave(octave.advance(hz * 2.0));
    out[i] = static_cast<float>(ring * std::min(1.0, t / 0.0015) * std::exp(-t * decay));
  }
  return finished(std::move(out));
}

Buffer tone(double hz, double gate, const Adsr& envelope, double second, double third) {
  Buffer out(samplesFor(envelope.length(gate)));
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double p = phase.advance(hz);
    // The overtones are whole multiples of one phase, so they stay continuous when it wraps. The
    // sum can exceed 1 by the sizes of second and third.
    const double wave = std::sin(kTwoPi * p) + second * std::sin(2.0 * kTwoPi * p) + third * std::sin(3.0 * kTwoPi * p);
    out[i] = static_cast<float>(wave * envelope.at(timeOf(i), gate));
  }
  return finished(std::move(out));
}

Buffer noiseBurst(Rng& rng, double centreHz, double q, double decayPerSecond, double seconds) {
  Buffer out(samplesFor(seconds));
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    out[i] = static_cast<float>(filter.band(rng.noise(), centreHz, q) * std::exp(-t * decayPerSecond));
  }
  return finished(std::move(out), 0.0008);
}

}  // namespace soundgen
