// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Every clip the game plays, by the name the game knows it by.
#pragma once

#include <span>
#include <string_view>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct ClipRecipe {
  std::string_view name;
  // A loop must join its end to its start without a seam; a one-shot starts and ends at silence.
  bool loop;
  Buffer (*render)(Rng& rng);
};

std::span<const ClipRecipe> allClips();

// Music (music.cpp).
Buffer mainMenuMusic(Rng& rng);
Buffer gameplayMusic(Rng& rng);

// Interface and reward sounds (interface_sounds.cpp).
Buffer buttonClick(Rng& rng);
Buffer coinPick(Rng& rng);
Buffer purchase(Rng& rng);
Buffer levelComplete(Rng& rng);
Buffer coinsCounting(Rng& rng);
Buffer changePiece(Rng& rng);
Buffer upgrade(Rng& rng);
Buffer brilliant(Rng& rng);
Buffer countdownBeep(Rng& rng);
Buffer goBeep(Rng& rng);
Buffer checkPoint(Rng& rng);
Buffer typing(Rng& rng);
Buffer confettiBlast(Rng& rng);

// Vehicle and world sounds (vehicle_sounds.cpp).
Buffer explosion(Rng& rng);
Buffer pinBall(Rng& rng);
Buffer engineStart(Rng& rng);
Buffer engineLoop(Rng& rng);
Buffer crash(Rng& rng);
Buffer nitroLoop(Rng& rng);
Buffer gearChange(Rng& rng);

}  // namespace soundgen
