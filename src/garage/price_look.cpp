// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/price_look.h"

#include <charconv>

#include "src/core/database_manager.h"

namespace skyway {

// Remembers the face's starting colour once, then on each update repaints it by comparing the
// label's number with the coin balance.
void PriceLook::awake() {
    if (look) color_ = look->color;
}

void PriceLook::update() {
    if (!look || !price) return;
    const std::string& text = price->text;
    int cost = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cost);
    // The whole label must parse: "250" is a price, while "Max" leaves the button grey.
    const bool isPrice = ec == std::errc() && end == text.data() + text.size();
    const int coins = DatabaseManager::instance ? DatabaseManager::instance->GetCoins() : 0;
    affordable_ = isPrice && coins >= cost;
    look->color = affordable_ ? color_ : outOfReach;
}

}  // namespace skyway
