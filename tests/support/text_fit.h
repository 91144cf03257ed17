// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What a player would call badly laid-out text, on the interface as it stands: text clipped by its
// box, two texts running into each other, text running into a button it is not on, text off the
// screen, and a row of like buttons whose captions came out in different sizes. Only what shows
// counts: hidden texts and texts under a dialog's backdrop are left out.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace skyway::test {

// One line per problem, naming the texts (their object paths and strings).
std::vector<std::string> textFitProblems(engine::Engine& engine);

// Every pressable panel piece that sticks out of the window (a player can't reach what isn't
// there): the object paths of visible images and buttons whose rectangle leaves the window.
std::vector<std::string> offScreenPieces(engine::Engine& engine);

}  // namespace skyway::test
