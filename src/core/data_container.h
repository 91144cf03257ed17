// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The coin balance as a property with a change notification, and the single payout point of every
// rewarded video in the game.
#include "src/core/event.h"
#include "src/core/singleton.h"

namespace skyway {

// Pays a watched rewarded video. The running level's controller registers itself as `runningLevel`
// while its scene runs; the menu's store panel registers as `store`.
class RewardReceiver {
public:
    virtual ~RewardReceiver() = default;
    virtual void RewardUser() = 0;

    static inline RewardReceiver* runningLevel = nullptr;
    static inline RewardReceiver* store = nullptr;
};

class Data_Container : public Singleton<Data_Container> {
public:
    // Raised after every change of the balance: adding, subtracting and setting alike.
    Event<> onCoinsUpdate;

    int Coins() const;
    // Sets the balance (store and the progress store's memory together); onCoinsUpdate is raised once.
    void Coins(int value);
    // The payout: the running level's pending reward, or the store's gift when no level runs.
    void RewardedAdWatched();

    const char* typeName() const override { return "Data_Container"; }

protected:
    void start() override;
};

}  // namespace skyway
