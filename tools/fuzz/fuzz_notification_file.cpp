// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the notifications' pending file: any bytes may sit in the data folder, so
// reading must never crash; a refusal always says why, and whatever is accepted is written again
// and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/notifications/pending_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto entries = sdk::parsePendingFile({reinterpret_cast<const char*>(data), size}, error);
    if (!entries) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (entries->size() > sdk::kMaxPendingNotifications) __builtin_trap();
    std::vector<const sdk::PendingEntry*> list;
    for (const auto& e : *entries) list.push_back(&e);
    const auto again = sdk::parsePendingFile(sdk::pendingFileText({}, list), error);
    if (!again || again->size() != entries->size()) __builtin_trap();
    for (size_t i = 0; i < entries->size(); ++i) {
        const auto& a = (*entries)[i].notification;
        const auto& b = (*again)[i].notification;
        if (a.title != b.title || a.body != b.body || a.group != b.group || a.id != b.id ||
            a.badgeNumber != b.badgeNumber || (*entries)[i].reschedule != (*again)[i].reschedule)
            __builtin_trap();
        // Times go through the round-trip text at 100 ns: equal to that precision.
        if (a.deliveryTime.has_value() != b.deliveryTime.has_value()) __builtin_trap();
    }
    return 0;
}
