// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Menu, reward and countdown sounds: short, bright and tuned, so they sit on top of either music
// loop (both are in C major / A minor; the chimes use notes of those keys).
#include <algorithm>
#include <cmath>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/instruments.h"

namespace soundgen {

namespace {

// A square-and-sine blip, the classic arcade coin voice.
Buffer coinVoice(double hz, double seconds, double decayPerSecond) {
  Phase phase;
  Svf filter;
  return render(seconds, [&](double t) {
    const double p = phase.advance(hz);
    const double raw = 0.45 * squareWave(p, hz / kSampleRate) + 0.7 * sineWave(p);
    return filter.low(raw, 5000.0) * std::min(1.0, t / 0.001) * std::exp(-t * decayPerSecond);
  });
}

// Band-passed noise whose centre sweeps from `fromHz` to `toHz`, swelling and falling away.
Buffer whoosh(Rng& rng, double seconds, double fromHz, double toHz) {
  Svf filter;
  return render(seconds, [&](double t) {
    const double x = t / seconds;
    const double centre = fromHz * std::pow(toHz / fromHz, x);
    return filter.band(rng.noise(), centre, 1.4) * std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x);
  });
}

// A short sine ping that drops a little in pitch: the tick of a counter.
Buffer tick(double hz, double seconds, double decayPerSecond) {
  Phase phase;
  return render(seconds, [&](double t) {
    const double f = hz * (1.0 + 0.08 * std::exp(-t * 300.0));
    return sineWave(phase.advance(f)) * std::min(1.0, t / 0.0008) * std::exp(-t * decayPerSecond);
  });
}

}  // namespace

Buffer buttonClick(Rng& rng) {
  Phase phase;
  Svf click;
  return render(0.09, [&](double t) {
    const double body = sineWave(phase.advance(700.0 + 900.0 * std::exp(-t * 90.0))) * std::exp(-t * 55.0);
    const double snap = click.high(rng.noise(), 3000.0) * std::exp(-t * 600.0);
    return (0.8 * body + 0.35 * snap) * std::min(1.0, t / 0.0007);
  });
}

Buffer coinPick(Rng&) {
  Buffer out = silence(0.5);
  place(out, coinVoice(midiToHz(83), 0.09, 8.0), 0.0, 0.8);   // B5
  place(out, coinVoice(midiToHz(88), 0.42, 9.0), 0.075, 1.0);  // E6
  return out;
}

Buffer purchase(Rng& rng) {
  Buffer out = silence(1.4);
  // The drawer: a thunk and a ratchet.
  place(out, kick(220.0, 90.0, 0.12), 0.0, 0.35);
  const double clicks[] = {0.0, 0.026, 0.05};
  for (double at : clicks) place(out, noiseBurst(rng, 3000.0, 1.5, 250.0, 0.03), at, 0.35);
  // The "ching".
  place(out, bell(midiToHz(88), 1.0, 0.8), 0.07, 0.45);  // E6
  place(out, bell(midiToHz(95), 0.9, 0.7), 0.07, 0.35);  // B6
  // Coins settling.
  double at = 0.09;
  for (int i = 0; i < 10; ++i) {
    at += rng.range(0.02, 0.05);
    place(out, bell(rng.range(2500.0, 4500.0), 0.22, 0.4), at, 0.16 * (1.0 - i / 12.0));
  }
  addRoom(out, 0.18);
  return out;
}

Buffer levelComplete(Rng& rng) {
  Buffer out = silence(3.2);
  // "Ta-ta-ta TAAA, ta-ta TAAAA" in C major.
  const struct {
    double at, gate;
    int pitch;
  } phrase[] = {{0.0, 0.1, 72}, {0.12, 0.1, 76}, {0.24, 0.1, 79}, {0.36, 0.34, 84}, {0.75, 0.1, 81}, {0.88, 0.1, 83}};
  for (const auto& n : phrase) place(out, brassNote(rng, midiToHz(n.pitch), n.gate), n.at, 0.32);
  const double finale = 1.02;
  for (int pitch : {48, 60, 72, 76, 79, 84}) place(out, brassNote(rng, midiToHz(pitch), 1.3), finale, pitch < 60 ? 0.3 : 0.22);
  place(out, kick(140.0, 45.0, 0.4), 0.0, 0.5);
  place(out, kick(140.0, 45.0, 0.5), finale, 0.8);
  place(out, crashCymbal(rng, 1.8), finale, 0.1);
  place(out, bell(midiToHz(96), 1.2, 0.5), finale + 0.02, 0.12);  // C7 sparkle
  addRoom(out, 0.25);
  return out;
}

Buffer coinsCounting(Rng&) {
  // Forty ticks over two seconds, alternating two notes; the tick after the last is the loop's
  // first, so it can repeat for as long as a count-up runs.
  Buffer out = silence(2.0);
  for (int i = 0; i < 40; ++i)
    mixInto(out, tick(midiToHz(i % 2 ? 95 : 98), 0.035, 130.0), samplesFor(i * 0.05), i % 2 ? 0.8 : 1.0, true);
  return out;
}

Buffer changePiece(Rng& rng) {
  Buffer out = silence(0.8);
  place(out, whoosh(rng, 0.2, 500.0, 4000.0), 0.0, 0.9);
  Phase pop;
  place(out, render(0.06, [&](double t) {
          return sineWave(pop.advance(300.0 + 500.0 * std::exp(-t * 60.0))) * std::exp(-t * 70.0) * std::min(1.0, t / 0.001);
        }),
        0.17, 0.6);
  place(out, bell(midiToHz(91), 0.55, 0.6), 0.17, 0.5);  // G6
  addRoom(out, 0.15);
  return out;
}

Buffer upgrade(Rng& rng) {
  Buffer out = silence(1.4);
  const int climb[] = {72, 76, 79, 84, 88, 91};  // C major up two octaves
  for (int i = 0; i < 6; ++i) place(out, coinVoice(midiToHz(climb[i]), 0.12, 14.0), i * 0.055, 0.55);
  Phase sweep;
  place(out, render(0.36, [&](double t) {
          const double x = t / 0.36;
          return sineWave(sweep.advance(300.0 * std::pow(5.0, x))) * std::sin(std::numbers::pi * x);
        }),
        0.0, 0.25);
  place(out, bell(midiToHz(96), 0.9, 0.5), 0.33, 0.35);  // C7
  place(out, bell(midiToHz(91), 0.9, 0.5), 0.33, 0.3);   // G6
  place(out, padNote(rng, midiToHz(72), 0.3, 2500.0), 0.3, 0.25);
  addRoom(out, 0.2);
  return out;
}

Buffer brilliant(Rng& rng) {
  Buffer out = silence(1.9);
  place(out, whoosh(rng, 0.18, 800.0, 5000.0), 0.0, 0.3);
  const int arpeggio[] = {74, 78, 81, 86};  // D major
  for (int i = 0; i < 4; ++i) place(out, leadNote(midiToHz(arpeggio[i]), 0.09, 1.0), 0.05 + i * 0.065, 0.3);
  const double hit = 0.31;
  for (int pitch : {62, 74, 78, 81, 85}) place(out, brassNote(rng, midiToHz(pitch), 0.65), hit, 0.2);  // Dmaj7
  const int sparkle[] = {86, 88, 90, 93, 95, 98};
  for (int i = 0; i < 8; ++i) {
    const int pitch = sparkle[rng.below(6)];
    const double at = hit + 0.03 + i * rng.range(0.05, 0.09);
    place(out, bell(midiToHz(pitch), 0.4, 0.4), at, 0.14);
  }
  addRoom(out, 0.25);
  return out;
}

Buffer countdownBeep(Rng&) {
  return tone(midiToHz(79), 0.22, Adsr{0.004, 0.05, 0.8, 0.08}, 0.3, 0.1);  // G5
}

Buffer goBeep(Rng&) {
  const Adsr env{0.004, 0.08, 0.75, 0.25};
  Buffer out = tone(midiToHz(91), 0.5, env, 0.25, 0.08);  // G6, an octave over the count
  mixInto(out, tone(midiToHz(79), 0.5, env, 0.3, 0.1), 0, 0.5, false);
  return out;
}

Buffer checkPoint(Rng&) {
  Buffer out = silence(1.3);
  place(out, bell(midiToHz(83), 0.8, 0.7), 0.0, 0.5);    // B5
  place(out, bell(midiToHz(88), 1.0, 0.7), 0.11, 0.55);  // E6
  place(out, tone(midiToHz(83), 0.08, Adsr{0.002, 0.05, 0.5, 0.1}), 0.0, 0.25);
  place(out, tone(midiToHz(88), 0.2, Adsr{0.002, 0.1, 0.5, 0.25}), 0.11, 0.25);
  addRoom(out, 0.2);
  return out;
}

Buffer typing(Rng& rng) {
  // One keystroke per letter of the fail message, 60 ms apart, each strike a little different.
  const int letters = 21;
  Buffer out = silence(letters * 0.06 + 0.12);
  for (int i = 0; i < letters; ++i) {
    const double at = std::max(0.0, i * 0.06 + rng.range(-0.004, 0.004));
    const double level = rng.range(0.8, 1.0);
    place(out, noiseBurst(rng, rng.range(2500.0, 3500.0), 1.2, 400.0, 0.02), at, 0.7 * level);
    place(out, noiseBurst(rng, rng.range(900.0, 1300.0), 2.0, 120.0, 0.05), at + 0.003, 0.6 * level);
    place(out, tick(rng.range(3000.0, 3400.0), 0.03, 200.0), at, 0.1 * level);
  }
  return out;
}

Buffer confettiBlast(Rng& rng) {
  Buffer out = silence(1.9);
  // The popper.
  place(out, kick(180.0, 70.0, 0.15), 0.0, 0.7);
  place(out, noiseBurst(rng, 1800.0, 0.7, 60.0, 0.09), 0.0, 1.2);
  place(out, render(0.03, [&](double t) { return rng.noise() * std::exp(-t * 200.0); }), 0.0, 0.5);
  // Paper glittering down: dense at first, thinning out.
  const int glitter[] = {96, 98, 100, 103, 105, 108};  // C major pentatonic, high
  for (int i = 0; i < 30; ++i) {
    const double u = rng.uniform();
    const double at = 0.04 + u * u * 1.2;
    const int pitch = glitter[rng.below(6)];
    const double ring = rng.range(0.15, 0.35);
    place(out, bell(midiToHz(pitch), ring, 0.3), at, 0.22 * (1.0 - at / 1.4));
  }
  Svf air;
  place(out, render(1.2, [&](double t) { return air.high(rng.noise(), 6000.0) * std::exp(-t * 3.0) * std::min(1.0, t / 0.01); }),
        0.02, 0.12);
  addRoom(out, 0.15);
  return out;
}

}  // namespace soundgen
