// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Regenerate the game's sounds: cmake --build build --target soundgen && build/tools/soundgen/soundgen assets/sounds
// (`soundgen OUTDIR` writes every clip, `soundgen OUTDIR NAME` writes the one clip NAME.wav).
//
// Every sound the game plays is synthesised here from oscillators and seeded noise: 16-bit PCM mono
// WAV at 22050 Hz, peaks at -1 dBFS. The output is deterministic, so regenerating gives the same bytes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/clips.h"

namespace soundgen {

namespace {

constexpr double kPeakDb = -1.0;

constexpr ClipRecipe kClips[] = {
    {"mainMenuClip", true, mainMenuMusic},
    {"gameplayClip", true, gameplayMusic},
    {"buttonClickClip", false, buttonClick},
    {"coinPickClip", false, coinPick},
    {"purchaseClip", false, purchase},
    {"levelCompleteClip", false, levelComplete},
    {"coinsCounting", true, coinsCounting},
    {"changePieceClip", false, changePiece},
    {"upgradeClip", false, upgrade},
    {"brilliantClip", false, brilliant},
    {"threeClip", false, countdownBeep},
    {"twoClip", false, countdownBeep},
    {"oneClip", false, countdownBeep},
    {"goClip", false, goBeep},
    {"checkPointClip", false, checkPoint},
    {"typingClip", false, typing},
    {"explosionClip", false, explosion},
    {"pinBallClip", false, pinBall},
    {"engineStartClip", false, engineStart},
    {"confettiBlastClip", false, confettiBlast},
    {"engineLoop", true, engineLoop},
    {"crashClip", false, crash},
    {"nitroClip", true, nitroLoop},
    {"gearChangeClip", false, gearChange},
};

Buffer finish(const ClipRecipe& recipe, Buffer clip) {
  removeDc(clip, recipe.loop);
  if (!recipe.loop) {
    // One-shots start and end at silence whatever their recipe left at the edges.
    fadeIn(clip, 0.002);
    fadeOut(clip, 0.01);
  }
  normalise(clip, kPeakDb);
  return clip;
}

// How far the loop's last sample jumps to its first, against the largest step inside the loop;
// a ratio near or below 1 means the seam is no louder than the clip's own movement.
double seamRatio(const Buffer& clip) {
  double largest = 0.0;
  for (std::size_t i = 1; i < clip.size(); ++i) largest = std::max(largest, static_cast<double>(std::fabs(clip[i] - clip[i - 1])));
  if (largest == 0.0) return 0.0;
  return std::fabs(clip.front() - clip.back()) / largest;
}

double toDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -INFINITY; }

bool generate(const ClipRecipe& recipe, const std::filesystem::path& outDir) {
  Rng rng(seedFor(recipe.name));
  const Buffer clip = finish(recipe, recipe.render(rng));
  const std::string path = (outDir / (std::string(recipe.name) + ".wav")).string();
  if (!writeWav(path, clip)) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%-18s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS", std::string(recipe.name).c_str(),
              static_cast<double>(clip.size()) / kSampleRate, toDb(peakOf(clip)), toDb(rmsOf(clip)));
  if (recipe.loop) std::printf("  loop seam %.2f", seamRatio(clip));
  std::printf("\n");
  return true;
}

}  // namespace

std::span<const ClipRecipe> allClips() { return kClips; }

}  // namespace soundgen

int main(int argc, char** argv) {
  using namespace soundgen;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: soundgen OUTDIR [NAME]\n");
    return 2;
  }

  std::vector<const ClipRecipe*> wanted;
  for (const ClipRecipe& recipe : allClips())
    if (argc == 2 || recipe.name == argv[2]) wanted.push_back(&recipe);
  if (wanted.empty()) {
    std::fprintf(stderr, "soundgen: no clip named \"%s\"; the clips are:", argv[2]);
    for (const ClipRecipe& recipe : allClips()) std::fprintf(stderr, " %s", std::string(recipe.name).c_str());
    std::fprintf(stderr, "\n");
    return 1;
  }

  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error || !std::filesystem::is_directory(outDir)) {
    std::fprintf(stderr, "soundgen: cannot create output folder %s\n", outDir.string().c_str());
    return 1;
  }

  bool ok = true;
  for (const ClipRecipe* recipe : wanted) ok = generate(*recipe, outDir) && ok;
  return ok ? 0 : 1;
}
