// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/haptics/haptics.h"

#include <SDL.h>

namespace sdk {

namespace {
int pulses = 0;
constexpr Uint16 kLowMotor = 0xC000;   // the heavy thump
constexpr Uint16 kHighMotor = 0xFFFF;  // the sharp edge of the hit
constexpr Uint32 kDurationMs = 90;
}  // namespace

void Haptics::HeavyImpact() {
    ++pulses;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;  // headless runs: no devices
    // Every controller the window layer has opened (a closed one returns null) that can rumble:
    // whichever the player holds feels the hit.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller && SDL_GameControllerHasRumble(controller))
            SDL_GameControllerRumble(controller, kLowMotor, kHighMotor, kDurationMs);
    }
}

int Haptics::pulseCount() { return pulses; }

}  // namespace sdk
