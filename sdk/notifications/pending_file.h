// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The notifications stand-in's records, and its pending file in the data folder
// ("notifications.json"): read back with every field checked (a damaged file is refused whole,
// with the reason), written as JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/wall_clock.h"

namespace sdk {

struct NotificationChannel {
    enum class Style { Default, Popup };
    enum class Privacy { Public, Private, Secret };

    std::string id;
    std::string name;
    std::string description;
    Style style = Style::Popup;
    bool showsBadge = true;
    bool showsLights = false;
    bool vibrates = true;
    // Milliseconds: wait, vibrate, pause, vibrate, …
    std::vector<int> vibrationPattern;
    bool highPriority = false;
    Privacy privacy = Privacy::Public;
};

// A notification's fields.
struct Notification {
    std::string title;
    std::string body;
    std::string group;  // the id of the channel it goes to
    std::optional<engine::SystemTime> deliveryTime;  // none: as soon as it is scheduled
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> id;           // none: the package picks one
    std::optional<int> badgeNumber;  // none: the app's badge is left alone
};

// A scheduled notification as the package keeps it.
struct PendingEntry {
    Notification notification;
    bool reschedule = false;
    std::uint64_t serial = 0;  // the package's own handle, not stored
};

inline constexpr size_t kMaxPendingNotifications = 500;  // what Android lets one app keep

// The entries of a pending file's text, soonest first; nullopt (with the reason in `error`) when
// the text is not such a file, holds more than kMaxPendingNotifications, or any field is wrong.
std::optional<std::vector<PendingEntry>> parsePendingFile(std::string_view text, std::string& error);
// The file's text for these channels and entries.
std::string pendingFileText(const std::vector<NotificationChannel>& channels, const std::vector<const PendingEntry*>& entries);

}  // namespace sdk
