// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle's engine, nitro and gearbox, and what happens when it meets the world.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/instruments.h"

namespace soundgen {

namespace {

// The idle firing rate of engineLoop. 441 samples per firing at 22050 Hz, so a two-second loop
// holds exactly one hundred firings and joins without a seam.
constexpr double kEngineBaseHz = 50.0;

struct Firing {
  double time;      // seconds
  double strength;  // 0..1
};

// One cylinder firing: the bang rings the exhaust's two resonances for a few milliseconds. At a
// steady rate the pulses fuse into the engine's note; the jitter keeps it from sounding electronic.
Buffer firingPulse(Rng& rng, double strength) {
  const double amp = strength * rng.range(0.85, 1.15);
  const double low = 150.0 * rng.range(0.97, 1.03);
  const double high = 520.0 * rng.range(0.95, 1.05);
  const double seconds = 0.035;
  return render(seconds, [&](double u) {
    const double window = (1.0 - u / seconds) * (1.0 - u / seconds);
    const double ring = std::exp(-u / 0.006) * std::sin(kTwoPi * low * u) +
                        0.45 * std::exp(-u / 0.0025) * std::sin(kTwoPi * high * u) +
                        0.25 * rng.noise() * std::exp(-u / 0.0015);
    return amp * ring * window;
  });
}

void addFirings(Buffer& out, const std::vector<Firing>& firings, Rng& rng, bool wrap) {
  for (const Firing& f : firings) mixInto(out, firingPulse(rng, f.strength), samplesFor(f.time), 1.0, wrap);
}

// Rounds the engine off: the airbox and muffler take the top off, and a little saturation
// thickens the pulses.
double muffle(Svf& filter, double x) { return std::tanh(1.6 * filter.low(x, 2600.0, 0.8)); }

Buffer normalisedTo(Buffer b, double peak) {
  normalise(b, 20.0 * std::log10(peak));
  return b;
}

}  // namespace

Buffer engineLoop(Rng& rng) {
  const int firingsPerLoop = 100;
  const double loopSeconds = firingsPerLoop / kEngineBaseHz;
  Buffer out = silence(loopSeconds);
  std::vector<Firing> firings;
  for (int k = 0; k < firingsPerLoop; ++k) {
    // Alternate cylinders fire a little unevenly, which gives the engine its lope.
    const double jitter = rng.range(-0.00015, 0.00015);
    firings.push_back({std::max(0.0, k / kEngineBaseHz + jitter), k % 2 ? 0.88 : 1.0});
  }
  addFirings(out, firings, rng, true);
  // The crank's own note under the pulses; whole cycles per loop, so it joins too.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    out[i] += static_cast<float>(0.35 * std::sin(kTwoPi * kEngineBaseHz * t) + 0.12 * std::sin(kTwoPi * kEngineBaseHz * 0.5 * t) +
                                 0.04 * rng.noise());
  }
  return processLoop(out, [filter = Svf()](double x) mutable { return muffle(filter, x); });
}

Buffer engineStart(Rng& rng) {
  const double seconds = 3.4;
  Buffer out = silence(seconds);

  // The starter motor cranks against compression: a buzzing whine that slows on every stroke.
  {
    Phase crank, motor, whine;
    Svf buzzFilter;
    place(out, render(0.95, [&](double t) {
            const double load = 0.5 + 0.5 * std::cos(kTwoPi * crank.advance(6.0 + 2.5 * t));
            const double motorHz = 80.0 * (1.0 - 0.15 * load) * (0.8 + 0.25 * std::min(1.0, t / 0.3));
            const double grind = 0.4 * rng.noise();
            const double buzz = buzzFilter.low(sawWave(motor.advance(motorHz), motorHz / kSampleRate) + grind, 900.0, 1.2);
            const double sing = 0.25 * sineWave(whine.advance(motorHz * 9.0));
            const double fade = std::min(1.0, t / 0.015) * std::clamp((0.95 - t) / 0.15, 0.0, 1.0);
            return (buzz + sing) * (0.45 + 0.4 * load) * fade;
          }),
          0.0, 0.5);
  }

  // The engine catches, sputters, revs once and settles to the idle of engineLoop.
  auto firingRate = [](double t) {
    if (t < 1.0) return 20.0 + 8.0 * (t - 0.8) / 0.2;
    if (t < 1.45) {
      const double x = (t - 1.0) / 0.45;
      return 28.0 + 97.0 * x * x * (3.0 - 2.0 * x);
    }
    return kEngineBaseHz + (125.0 - kEngineBaseHz) * std::exp(-(t - 1.45) * 4.0);
  };
  std::vector<Firing> firings;
  Buffer crankNote = silence(seconds);
  double phase = 0.0;
  Phase body;
  for (int i = samplesFor(0.8); i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = firingRate(t);
    const double strength = 0.55 + 0.45 * std::clamp((hz - 25.0) / 100.0, 0.0, 1.0);
    phase += hz / kSampleRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      const bool sputtering = t < 1.0;
      if (!sputtering || rng.uniform() > 0.3) firings.push_back({t, sputtering ? strength * rng.range(0.5, 1.1) : strength});
    }
    const double running = std::min(1.0, (t - 0.8) / 0.05);
    crankNote[static_cast<std::size_t>(i)] = static_cast<float>(0.35 * strength * running * sineWave(body.advance(hz)));
  }
  Buffer engine = silence(seconds);
  addFirings(engine, firings, rng, false);
  mixInto(engine, crankNote, 0, 1.0, false);
  Svf filter;
  processOneShot(engine, [&](double x) { return muffle(filter, x); });
  fadeOut(engine, 0.5);
  mixInto(out, engine, 0, 1.0, false);
  return out;
}

Buffer gearChange(Rng& rng) {
  Buffer out = silence(0.3);
  place(out, kick(140.0, 70.0, 0.12), 0.0, 0.6);
  place(out, noiseBurst(rng, 1800.0, 1.5, 90.0, 0.06), 0.0, 0.5);
  place(out, noiseBurst(rng, 2600.0, 2.0, 200.0, 0.03), 0.05, 0.4);  // the dogs engage
  place(out, tone(2300.0, 0.01, Adsr{0.001, 0.02, 0.0, 0.05}), 0.05, 0.08);
  return out;
}

Buffer nitroLoop(Rng& rng) {
  // Two seconds of a roaring jet. The noise is drawn once for the loop and every modulation
  // makes whole cycles in it, so the loop repeats without a seam.
  const std::size_t n = static_cast<std::size_t>(samplesFor(2.0));
  Buffer noise(n);
  for (float& s : noise) s = static_cast<float>(rng.noise());

  auto cycle = [n](std::size_t i, double cyclesPerLoop) {
    return std::sin(kTwoPi * cyclesPerLoop * static_cast<double>(i % n) / static_cast<double>(n));
  };
  std::size_t i = 0;
  Svf jetFilter, jetTone;
  const Buffer jet = normalisedTo(processLoop(noise,
                                              [&](double x) {
                                                const double centre = 900.0 + 350.0 * cycle(i++, 2.0);
                                                return jetTone.low(jetFilter.band(x, centre, 1.2), 2500.0);
                                              }),
                                  1.0);
  Svf roarFilter;
  const Buffer roar = normalisedTo(processLoop(noise, [&](double x) { return roarFilter.low(x, 250.0, 0.8); }), 1.0);
  Svf hissFilter;
  const Buffer hiss = processLoop(noise, [&](double x) { return hissFilter.high(x, 4000.0); });

  Buffer out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double flutter = 1.0 + 0.12 * cycle(k, 24.0);
    out[k] = static_cast<float>((0.6 * jet[k] + 0.5 * roar[k] + 0.08 * hiss[k]) * flutter);
  }
  return out;
}

Buffer crash(Rng& rng) {
  Buffer out = silence(1.6);
  place(out, kick(110.0, 38.0, 0.5), 0.0, 1.0);

  // The crunch of the first impact, darkening fast.
  Svf crunchFilter;
  place(out, render(0.4, [&](double t) {
          return crunchFilter.low(rng.noise(), 400.0 + 4600.0 * std::exp(-t * 12.0), 0.9) * std::exp(-t * 9.0) *
                 std::min(1.0, t / 0.001);
        }),
        0.0, 0.8);

  // Bent metal: inharmonic partials, each ringing for its own time.
  const struct {
    double hz, decay;
  } partials[] = {{540.0, 6.0}, {1230.0, 8.0}, {1870.0, 10.0}, {2710.0, 12.0}};
  place(out, render(0.6, [&](double t) {
          double v = 0.0;
          for (const auto& p : partials) v += std::sin(kTwoPi * p.hz * t) * std::exp(-t * p.decay);
          return v * 0.25 * std::min(1.0, t / 0.001);
        }),
        0.01, 0.35);

  // The rider and the debris tumbling and sliding to a stop.
  double at = 0.1;
  for (int i = 0; i < 8; ++i) {
    at += rng.range(0.05, 0.14) * (1.0 + i * 0.12);
    const double level = 0.5 * std::max(0.0, 1.0 - at / 1.3);
    const double centre = rng.range(700.0, 3500.0);
    const double q = rng.range(1.5, 4.0);
    const double decay = rng.range(40.0, 90.0);
    place(out, noiseBurst(rng, centre, q, decay, 0.12), at, level);
    if (i % 3 == 0) place(out, kick(90.0, 50.0, 0.15), at, level * 0.8);
  }
  Svf scrapeFilter;
  OnePoleLowPass roughness(18.0);
  place(out, render(0.8, [&](double t) {
          const double grit = 0.5 + 4.0 * std::fabs(roughness.process(rng.noise()));
          return scrapeFilter.band(rng.noise(), 1800.0, 1.0) * grit * std::sin(std::numbers::pi * t / 0.8);
        }),
        0.15, 0.15);
  addRoom(out, 0.12);
  return out;
}

Buffer explosion(Rng& rng) {
  const double seconds = 2.9;
  Buffer out = silence(seconds);
  // The crack.
  place(out, render(0.05, [&](double t) { return rng.noise() * std::exp(-t * 120.0); }), 0.0, 0.45);
  // The blast: noise that darkens as the fireball expands.
  Svf blastFilter;
  place(out, render(seconds, [&](double t) {
          return blastFilter.low(rng.noise(), 300.0 + 4500.0 * std::exp(-t * 3.0), 0.7) * std::min(1.0, t / 0.008) *
                 std::exp(-t * 1.8);
        }),
        0.0, 1.0);
  // The rumble rolling on after it.
  Svf rumbleFilter;
  const Buffer rumble = normalisedTo(render(seconds, [&](double t) {
                                       return rumbleFilter.low(rng.noise(), 110.0, 1.0) * std::min(1.0, t / 0.03) * std::exp(-t * 1.0);
                                     }),
                                     1.0);
  place(out, rumble, 0.0, 0.8);
  place(out, kick(90.0, 28.0, 1.0), 0.0, 1.0);
  // Burning debris crackling, thinning out.
  for (int i = 0; i < 40; ++i) {
    const double u = rng.uniform();
    const double at = 0.05 + u * u * 1.6;
    const double centre = rng.range(1500.0, 5000.0);
    const double level = rng.range(0.1, 0.35) * (1.0 - at / 1.8);
    place(out, noiseBurst(rng, centre, 1.0, 300.0, 0.015), at, level);
  }
  fadeOut(out, 0.6);
  return out;
}

Buffer pinBall(Rng& rng) {
  Buffer out = silence(0.9);
  // The rubber ring of the bumper.
  place(out, noiseBurst(rng, 1200.0, 1.5, 150.0, 0.04), 0.0, 0.5);
  place(out, kick(300.0, 150.0, 0.06), 0.0, 0.4);
  // The spring: a note thrown up high that wobbles back down to rest.
  Phase phase, twang;
  place(out, render(0.85, [&](double t) {
          const double wobble = 1.0 + 0.06 * std::exp(-t * 3.0) * std::sin(kTwoPi * 11.0 * t);
          const double hz = 196.0 * (1.0 + 0.9 * std::exp(-t * 25.0)) * wobble;
          const double p = phase.advance(hz);
          const double v = sineWave(p) + 0.3 * triangleWave(p) + 0.3 * sineWave(twang.advance(hz * 2.76)) * std::exp(-t * 12.0);
          return v * std::min(1.0, t / 0.002) * std::exp(-t * 4.5);
        }),
        0.005, 0.8);
  return out;
}

}  // namespace soundgen
