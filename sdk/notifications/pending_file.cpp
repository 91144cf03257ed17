// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/notifications/pending_file.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.h"

namespace sdk {

namespace {

// Turns the pending notifications into JSON text and back. pendingFileText writes the channels and
// the entries, while parsePendingFile reads only the "pending" list, so channels have to be
// registered anew in each run. Reading is all or nothing: the JsonReader gathers failures from the
// field reads, and one failure rejects the whole text. The key names in toJson and
// parsePendingFile must stay the same on both sides.
constexpr size_t kMaxTextBytes = 4096;

nlohmann::json toJson(const PendingEntry& entry) {
    const Notification& n = entry.notification;
    nlohmann::json item = {
        {"channel", n.group},
        {"title", n.title},
        {"body", n.body},
        {"smallIcon", n.smallIcon},
        {"largeIcon", n.largeIcon},
        {"reschedule", entry.reschedule},
    };
    // Unset optional values are left out rather than written as zero, so they are still unset when
    // read back. The entry's serial is not written either; the manager hands out a new one on
    // loading.
    if (n.id) item["id"] = *n.id;
    if (n.deliveryTime) item["deliveryTime"] = engine::formatRoundTrip(*n.deliveryTime);
    if (n.badgeNumber) item["badgeNumber"] = *n.badgeNumber;
    return item;
}

}  // namespace

std::optional<std::vector<PendingEntry>> parsePendingFile(std::string_view text, std::string& error) {
    engine::JsonReader reader("notifications.json", engine::JsonReader::Policy::Refuse);
    const auto document = reader.parse(text);
    if (!document) {
        error = reader.firstError();
        return std::nullopt;
    }
    const engine::JsonValue root = reader.root(*document);
    if (!root.isObject()) {
        error = "notifications.json: is not a JSON object";
        return std::nullopt;
    }
    const engine::JsonValue list = root["pending"].required();
    if (list.present() && !list.isArray()) list.fail("is not an array");
    if (list.size() > kMaxPendingNotifications) list.fail("holds more than " + std::to_string(kMaxPendingNotifications) + " notifications");
    std::vector<PendingEntry> entries;
    // reader.ok() in the condition ends the loop after the first item that fails, and keeps a list
    // refused above for its length from being walked at all.
    for (size_t i = 0; reader.ok() && list.isArray() && i < list.size(); ++i) {
        const engine::JsonValue item = list[i];
        if (!item.isObject()) {
            item.fail("is not an object");
            break;
        }
        PendingEntry entry;
        Notification& n = entry.notification;
        n.group = item["channel"].required().asString("", kMaxTextBytes);
        n.title = item["title"].asString("", kMaxTextBytes);
        n.body = item["body"].asString("", kMaxTextBytes);
        n.smallIcon = item["smallIcon"].asString("", kMaxTextBytes);
        n.largeIcon = item["largeIcon"].asString("", kMaxTextBytes);
        if (item["id"].present()) n.id = item["id"].asInt(0);
        if (item["badgeNumber"].present()) n.badgeNumber = item["badgeNumber"].asInt(0, 0);
        entry.reschedule = item["reschedule"].asBool(false);
        if (const engine::JsonValue due = item["deliveryTime"]; due.present()) {
            const std::string text = due.asString("", 64);
            // The failure is raised only while the reader has none, so a value already refused as
            // a string is not reported a second time as a bad date.
            if (auto moment = engine::parseRoundTrip(text)) n.deliveryTime = *moment;
            else if (reader.ok()) due.fail("is not an ISO 8601 date and time");
        }
        entries.push_back(std::move(entry));
    }
    if (!reader.ok()) {
        error = reader.firstError();
        return std::nullopt;
    }
    // An entry without a delivery time counts as the earliest moment and comes first, the same
    // order NotificationsManager::pending() gives. Equal times keep their order in the file.
    std::stable_sort(entries.begin(), entries.end(), [](const PendingEntry& a, const PendingEntry& b) {
        return a.notification.deliveryTime.value_or(engine::SystemTime::min()) <
               b.notification.deliveryTime.value_or(engine::SystemTime::min());
    });
    return entries;
}

// Entries are written in the order given, so sorting is up to the caller.
std::string pendingFileText(const std::vector<NotificationChannel>& channels, const std::vector<const PendingEntry*>& entries) {
    nlohmann::json channelList = nlohmann::json::array();
    for (const auto& c : channels) channelList.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    nlohmann::json list = nlohmann::json::array();
    for (const PendingEntry* entry : entries) list.push_back(toJson(*entry));
    // dump throws on a string that is not valid UTF-8, so titles, bodies and channel texts must be
    // UTF-8.
    return nlohmann::json{{"channels", channelList}, {"pending", list}}.dump(2) + "\n";
}

}  // namespace sdk
