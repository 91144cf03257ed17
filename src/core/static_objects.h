// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Tags that level objects carry, shared texts, and the shared waits of the driving sequences.
// The waits run on game time: they stretch in slow motion and stand still while paused. One wait
// object holds only its duration, so every sequence may share it. The step waits count the same
// seconds in physics steps: sequences that move the vehicle or decide how a run goes use them, so a
// run plays out the same step for step however the frames fall (and a replay re-simulates it).
#include <string>

#include "engine/sequence/sequence.h"

namespace skyway {

struct StaticObjects {
    static inline const std::string EndPointTag = "EndPoint";
    static inline const std::string HurdleTag = "Hurdle";
    static inline const std::string PropTag = "Prop";
    static inline const std::string PinBallTag = "PinBall";
    static inline const std::string FallTriggerTag = "FallTrigger";
    static inline const std::string StartFixCameraUpTag = "StartFixCameraUp";
    static inline const std::string EndFixCameraUpTag = "EndFixCameraUp";
    static inline const std::string CoinTag = "Coin";
    static inline const std::string SlowMoTag = "SlowMo";
    static inline const std::string CheckPointTag = "CheckPoint";

    static inline const std::string getAnotherChance = "GET ANOTHER CHANCE";
    static inline const std::string rString = "R";
    static inline const std::string nString = "N";

    static inline const engine::WaitSeconds waitOneSecond{1.0};
    static inline const engine::WaitSeconds waitHalfSecond{0.5};
    static inline const engine::WaitSeconds waitPointZeroTwoSecond{0.02};
    static inline const engine::EndOfFrame waitFrame{};
    static inline const engine::WaitFixedSeconds stepOneSecond{1.0};
    static inline const engine::WaitFixedSeconds stepHalfSecond{0.5};
};

}  // namespace skyway
