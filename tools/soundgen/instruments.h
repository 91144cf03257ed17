// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The voices the music and the effects are played on. Each renders one hit or one note into a
// fresh buffer that starts and ends at silence.
#pragma once

#include "tools/soundgen/synth.h"

namespace soundgen {

// Drums.
Buffer kick(double punchHz = 160.0, double baseHz = 48.0, double seconds = 0.38);
Buffer snare(Rng& rng);
Buffer clap(Rng& rng);
Buffer hiHat(Rng& rng, double decayPerSecond, double seconds);
Buffer crashCymbal(Rng& rng, double seconds = 1.8);

// Pitched voices; `gate` is how long the note is held (seconds).
Buffer bassNote(double hz, double gate);
Buffer padNote(Rng& rng, double hz, double gate, double cutoffHz = 1400.0);
Buffer pluckNote(double hz, double gate, double brightness = 1.0);
Buffer leadNote(double hz, double gate, double brightness = 1.0);
Buffer brassNote(Rng& rng, double hz, double gate);
// FM electric piano: round attack, warm body.
Buffer keysNote(double hz, double gate);
// FM bell: inharmonic partials, long ring.
Buffer bell(double hz, double ringSeconds, double brightness = 1.0);
// A plain tone of a few harmonics, as used by beeps.
Buffer tone(double hz, double gate, const Adsr& envelope, double second = 0.0, double third = 0.0);

// Filtered noise burst: band-pass at `centreHz`, exponential decay.
Buffer noiseBurst(Rng& rng, double centreHz, double q, double decayPerSecond, double seconds);

}  // namespace soundgen
