// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// `skyway notifications [--data-dir DIR]`: the local notifications pending in a data folder (the
// per-user one unless DIR is given), soonest first: due time (local), channel, id, title and body.
//
// Exit status: 0 listed (also when none are pending), 1 the file is damaged, 2 bad arguments.
#include <string>
#include <vector>

namespace skyway {

// `args` are the words after "notifications". Output goes to stdout, errors to the console.
int runNotificationsCommand(const std::vector<std::string>& args);

}  // namespace skyway
