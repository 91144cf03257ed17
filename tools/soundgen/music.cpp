// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The two music loops. Both are written on a beat grid whose length is a whole number of bars,
// and every note is mixed in with wrap-around, so the loop point falls on a downbeat and no tail
// is cut by it.
#include <array>
#include <cmath>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/instruments.h"

namespace soundgen {

namespace {

struct Note {
  double beat;    // from the start of the loop
  double length;  // in beats
  int pitch;      // MIDI note number
};

struct Chord {
  int bassRoot;                 // MIDI note of the bass
  std::array<int, 3> triad;     // MIDI notes of the chord voicing
};

class BeatGrid {
 public:
  BeatGrid(double bpm, int beats)
      : secondsPerBeat_(60.0 / bpm),
        samplesPerBeat_(kSampleRate * 60.0 / bpm),
        length_(static_cast<std::size_t>(std::lround(beats * samplesPerBeat_))) {}

  Buffer track() const { return Buffer(length_, 0.0f); }
  double seconds(double beats) const { return beats * secondsPerBeat_; }
  // Where the current beat started, seen from sample `i`, in seconds.
  double sinceBeat(std::size_t i) const {
    const double beats = static_cast<double>(i) / samplesPerBeat_;
    return (beats - std::floor(beats)) * secondsPerBeat_;
  }
  void place(Buffer& track, const Buffer& sound, double beat, double gain) const {
    mixInto(track, sound, std::lround(beat * samplesPerBeat_), gain, true);
  }

 private:
  double secondsPerBeat_;
  double samplesPerBeat_;
  std::size_t length_;
};

void addInto(Buffer& dst, const Buffer& src, double gain) { mixInto(dst, src, 0, gain, false); }

Buffer withEcho(const Buffer& dry, double delaySeconds, double feedback) {
  return processLoop(dry, [echo = Echo(delaySeconds, feedback, 2600.0)](double x) mutable { return echo.process(x); });
}

Buffer withReverb(const Buffer& dry, double feedback) {
  return processLoop(dry, [reverb = Reverb(feedback, 0.3)](double x) mutable { return reverb.process(x); });
}

// Dips a bus on every beat and lets it swell back, so the kick punches through the chords.
void pumpOnBeats(Buffer& bus, const BeatGrid& grid, double depth, double recoverSeconds) {
  for (std::size_t i = 0; i < bus.size(); ++i) {
    const double u = grid.sinceBeat(i);
    const double dip = depth * std::exp(-u / recoverSeconds) * std::min(1.0, u / 0.004);
    bus[i] = static_cast<float>(bus[i] * (1.0 - dip));
  }
}

void playMelody(Buffer& track, const BeatGrid& grid, const std::vector<Note>& notes, double brightness) {
  for (const Note& n : notes)
    grid.place(track, leadNote(midiToHz(n.pitch), grid.seconds(n.length) * 0.9, brightness), n.beat, 1.0);
}

}  // namespace

Buffer mainMenuMusic(Rng& rng) {
  // C major at 112 BPM, eight bars: I V vi IV | I V IV V, the last bar leading back to the first.
  const BeatGrid grid(112.0, 32);
  const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}};
  const std::array<Chord, 8> bars{C, G, Am, F, C, G, F, G};

  Buffer drums = grid.track(), bass = grid.track(), keys = grid.track(), pad = grid.track(), lead = grid.track();
  const Buffer kickHit = kick(150.0, 50.0, 0.35);

  for (int bar = 0; bar < 8; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& chord = bars[bar];

    grid.place(drums, kickHit, b0, 0.95);
    grid.place(drums, kickHit, b0 + 1.5, 0.6);
    grid.place(drums, kickHit, b0 + 2.0, 0.9);
    grid.place(drums, clap(rng), b0 + 1.0, 0.42);
    grid.place(drums, clap(rng), b0 + 3.0, 0.42);
    for (int eighth = 0; eighth < 8; ++eighth)
      grid.place(drums, hiHat(rng, 55.0, 0.08), b0 + eighth * 0.5, eighth % 2 ? 0.2 : 0.1);
    if (bar % 4 == 3) grid.place(drums, hiHat(rng, 11.0, 0.35), b0 + 3.5, 0.13);

    // A bouncing bass: root, octave and fifth.
    const struct {
      double beat, length;
      int interval;
    } bassLine[] = {{0.0, 0.45, 0}, {0.5, 0.25, 0}, {1.5, 0.4, 0}, {2.0, 0.45, 12}, {2.5, 0.25, 0}, {3.0, 0.4, 7}, {3.5, 0.4, 0}};
    for (const auto& n : bassLine)
      grid.place(bass, bassNote(midiToHz(chord.bassRoot + n.interval), grid.seconds(n.length)), b0 + n.beat, 1.0);

    // Electric-piano stabs with a push onto the off-beats.
    const struct {
      double beat, length;
    } stabs[] = {{0.0, 1.25}, {1.5, 0.75}, {2.5, 0.4}, {3.0, 0.9}};
    for (const auto& s : stabs)
      for (int pitch : chord.triad) grid.place(keys, keysNote(midiToHz(pitch), grid.seconds(s.length)), b0 + s.beat, 1.0);

    for (int pitch : chord.triad)
      grid.place(pad, padNote(rng, midiToHz(pitch - 12), grid.seconds(3.9), 1100.0), b0, 1.0);
  }

  playMelody(lead, grid,
             {
                 // C
                 {0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 0.5, 74}, {2.5, 1.5, 72},
                 // G
                 {4, 1, 74}, {5, 0.5, 71}, {5.5, 0.5, 74}, {6, 1.5, 79},
                 // Am
                 {8, 0.5, 72}, {8.5, 0.5, 76}, {9, 1, 81}, {10, 0.5, 79}, {10.5, 0.5, 76}, {11, 1, 72},
                 // F
                 {12, 1, 77}, {13, 0.5, 76}, {13.5, 0.5, 74}, {14, 1, 72}, {15, 1, 69},
                 // C
                 {16, 0.5, 76}, {16.5, 0.5, 79}, {17, 1, 84}, {18, 0.5, 83}, {18.5, 0.5, 79}, {19, 1, 76},
                 // G
                 {20, 1, 74}, {21, 1, 79}, {22, 0.5, 83}, {22.5, 0.5, 81}, {23, 1, 79},
                 // F
                 {24, 1, 81}, {25, 0.5, 79}, {25.5, 0.5, 77}, {26, 0.5, 76}, {26.5, 0.5, 74}, {27, 1, 72},
                 // G
                 {28, 1.5, 74}, {29.5, 0.5, 76}, {30, 1, 74}, {31, 1, 71},
             },
             0.3);

  const Buffer leadEcho = withEcho(lead, grid.seconds(0.75), 0.3);
  Buffer send = grid.track();
  addInto(send, keys, 0.5);
  addInto(send, pad, 1.0);
  addInto(send, lead, 0.8);
  addInto(send, drums, 0.1);
  const Buffer room = withReverb(send, 0.8);

  Buffer mix = grid.track();
  addInto(mix, drums, 1.0);
  addInto(mix, bass, 0.55);
  addInto(mix, keys, 0.11);
  addInto(mix, pad, 0.07);
  addInto(mix, lead, 0.4);
  addInto(mix, leadEcho, 0.1);
  addInto(mix, room, 0.06);
  softSaturate(mix, 1.3);
  return mix;
}

Buffer gameplayMusic(Rng& rng) {
  // A minor at 140 BPM, twelve bars: i VI III VII twice, then VI VII i V turning back to the top.
  const BeatGrid grid(140.0, 48);
  const Chord Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}}, E{40, {56, 59, 64}};
  const std::array<Chord, 12> bars{Am, F, C, G, Am, F, C, G, F, G, Am, E};

  Buffer drums = grid.track(), bass = grid.track(), pumped = grid.track(), lead = grid.track();
  const Buffer kickHit = kick(170.0, 45.0, 0.3);

  for (int bar = 0; bar < 12; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& chord = bars[bar];
    const bool lastBar = bar == 11;

    for (int beat = 0; beat < 4; ++beat) grid.place(drums, kickHit, b0 + beat, 1.0);
    grid.place(drums, snare(rng), b0 + 1.0, 0.55);
    if (!lastBar) grid.place(drums, snare(rng), b0 + 3.0, 0.55);
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      if (sixteenth % 4 == 2) {
        grid.place(drums, hiHat(rng, 13.0, 0.22), b0 + sixteenth * 0.25, 0.16);
      } else {
        grid.place(drums, hiHat(rng, 70.0, 0.05), b0 + sixteenth * 0.25, sixteenth % 4 == 0 ? 0.11 : 0.07);
      }
    }
    if (bar == 0 || bar == 8) grid.place(drums, crashCymbal(rng), b0, 0.28);
    if (bar == 7) {
      grid.place(drums, snare(rng), b0 + 3.5, 0.35);
      grid.place(drums, snare(rng), b0 + 3.75, 0.45);
    }
    if (lastBar) {
      const double roll[] = {0.3, 0.38, 0.46, 0.56};
      for (int i = 0; i < 4; ++i) grid.place(drums, snare(rng), b0 + 3.0 + i * 0.25, roll[i]);
    }

    // Driving eighths, jumping the octave on every off-beat.
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int pitch = chord.bassRoot + (eighth % 2 ? 12 : 0);
      grid.place(bass, bassNote(midiToHz(pitch), grid.seconds(0.32)), b0 + eighth * 0.5, 1.0);
    }

    // Sixteenth-note arpeggio over the chord tones, and a pad under it.
    const int arpPattern[16] = {0, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 3, 2, 3, 2, 1};
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      const int index = arpPattern[sixteenth];
      const int pitch = index == 3 ? chord.triad[0] + 12 : chord.triad[static_cast<std::size_t>(index)];
      grid.place(pumped, pluckNote(midiToHz(pitch), grid.seconds(0.2), 0.7), b0 + sixteenth * 0.25,
                 sixteenth % 4 == 0 ? 0.16 : 0.11);
    }
    for (int pitch : chord.triad) grid.place(pumped, padNote(rng, midiToHz(pitch), grid.seconds(3.9), 1800.0), b0, 0.11);
  }
  pumpOnBeats(pumped, grid, 0.6, 0.1);

  // The tune comes in from the second round.
  playMelody(lead, grid,
             {
                 // Am
                 {16, 0.5, 69}, {16.5, 0.5, 72}, {17, 1, 76}, {18, 0.5, 74}, {18.5, 0.5, 72}, {19, 1, 76},
                 // F
                 {20, 1.5, 77}, {21.5, 0.5, 76}, {22, 1, 72}, {23, 1, 69},
                 // C
                 {24, 0.5, 67}, {24.5, 0.5, 72}, {25, 1, 76}, {26, 1, 79}, {27, 1, 76},
                 // G
                 {28, 1.5, 74}, {29.5, 0.5, 71}, {30, 1, 67}, {31, 0.5, 71}, {31.5, 0.5, 74},
                 // F
                 {32, 1, 81}, {33, 0.5, 79}, {33.5, 0.5, 77}, {34, 1, 76}, {35, 1, 72},
                 // G
                 {36, 1, 74}, {37, 1, 79}, {38, 1, 83}, {39, 0.5, 81}, {39.5, 0.5, 79},
                 // Am
                 {40, 1.5, 81}, {41.5, 0.5, 76}, {42, 0.5, 72}, {42.5, 0.5, 76}, {43, 1, 81},
                 // E
                 {44, 1, 80}, {45, 0.5, 83}, {45.5, 0.5, 80}, {46, 1, 76}, {47, 1, 71},
             },
             1.0);

  const Buffer leadEcho = withEcho(lead, grid.seconds(0.75), 0.32);
  Buffer send = grid.track();
  addInto(send, pumped, 0.6);
  addInto(send, lead, 0.8);
  addInto(send, drums, 0.12);
  const Buffer room = withReverb(send, 0.78);

  Buffer mix = grid.track();
  addInto(mix, drums, 1.0);
  addInto(mix, bass, 0.5);
  addInto(mix, pumped, 1.0);
  addInto(mix, lead, 0.32);
  addInto(mix, leadEcho, 0.09);
  addInto(mix, room, 0.06);
  softSaturate(mix, 1.5);
  return mix;
}

}  // namespace soundgen
