// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/notifications/notifications.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/console.h"
#include "engine/ui/widgets.h"

namespace sdk {

namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;

// Keeps a list of scheduled notifications, delivers them when the wall clock reaches their time,
// and mirrors the list to a JSON file in the data folder. Initialize loads what an earlier run
// left and opens the way for scheduling. From then on update looks for due entries and passes them
// to deliver, which tries the desktop service and then shows the toast. Changes to the list only
// set a flag through save(); writeIfChanged, called from lateUpdate, onDisable and onDestroy, does
// the writing. A PendingNotification holds no entry, only a serial that it looks up in the manager
// on each call.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr auto kDay = std::chrono::hours(24);

std::string quoted(const fs::path& file) {
    std::string text = "\"";
    text += file.string();
    text += '"';
    return text;
}

// The notification's picture for the desktop: the large icon if there is one, else the small.
fs::path iconFile(const Notification& n) {
    const fs::path folder = engine::Engine::current().assetsFolder() / "icons" / "notifications";
    std::error_code ec;
    // The large icon is tried first, so the small one is used only when the large name is empty,
    // refused or has no PNG in the folder.
    for (const std::string* name : {&n.largeIcon, &n.smallIcon}) {
        // Icon names are plain names of packaged pictures, never paths.
        if (name->empty() || name->find_first_of("/\\") != std::string::npos || *name == "." || *name == "..") continue;
        const fs::path file = folder / (*name + ".png");
        if (fs::is_regular_file(file, ec)) return file;
    }
    // An empty path means no picture: showToast then switches its icon off, and the desktop
    // service is given none.
    return {};
}

}  // namespace

// ---- pending entries ----

bool PendingNotification::valid() const { return manager_ && manager_->find(serial_); }

// The pointer leads into the manager's list, so it holds only until that entry is delivered,
// cancelled or replaced. Fetch it again rather than keeping it across frames.
const Notification* PendingNotification::notification() const {
    const auto* entry = manager_ ? manager_->find(serial_) : nullptr;
    return entry ? &entry->notification : nullptr;
}

bool PendingNotification::reschedule() const {
    const auto* entry = manager_ ? manager_->find(serial_) : nullptr;
    return entry && entry->reschedule;
}

void PendingNotification::setReschedule(bool reschedule) {
    auto* entry = manager_ ? manager_->find(serial_) : nullptr;
    // Setting the value it already has returns here, so it causes no file write.
    if (!entry || entry->reschedule == reschedule) return;
    entry->reschedule = reschedule;
    manager_->save();
}

// ---- the file ----

std::optional<std::vector<NotificationsManager::Entry>> NotificationsManager::parse(std::string_view text,
                                                                                    std::string& error) {
    return parsePendingFile(text, error);
}

std::optional<std::vector<NotificationsManager::Entry>> NotificationsManager::readFile(const fs::path& file,
                                                                                       std::string& error) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::vector<Entry>{};
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The size is checked before anything is read, so an oversized file never gets loaded into
    // memory. A file of exactly 1048576 bytes still passes.
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that exists but could not be opened has its fail bit set without end-of-file, and is
    // reported here instead of being parsed as empty text.
    if (!in.good() && !in.eof()) {
        error = "could not be read";
        return std::nullopt;
    }
    return parse(text, error);
}

fs::path NotificationsManager::file() const { return engine::Engine::current().dataFolder() / kFileName; }

void NotificationsManager::writeIfChanged() {
    if (!unsaved_) return;
    unsaved_ = false;
    // pending() sorts the entries, so the file lists them soonest first whatever order they were
    // scheduled in.
    const std::string text = pendingFileText(channels_, pending());
    engine::writeFileAtomically(file(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// ---- the manager ----

void NotificationsManager::awake() {
    gameObject().world().keepAcrossScenes(gameObject());
    // A notifier installed before this point is kept; the libnotify one only fills an empty place.
    if (!notifier_) notifier_ = makeLibnotifyNotifier();
}

void NotificationsManager::lateUpdate() { writeIfChanged(); }

void NotificationsManager::onDisable() { writeIfChanged(); }

void NotificationsManager::onDestroy() {
    writeIfChanged();
    hideToast();
}

// A call that fails leaves channels_ untouched but turns initialized_ off, so the next successful
// call reads the file again. A repeated call while initialised only swaps the channels and keeps
// the pending entries.
bool NotificationsManager::Initialize(std::vector<NotificationChannel> channels) {
    std::set<std::string> ids;
    for (const auto& c : channels) {
        // insert reports false for an id already in the set, so the ids "a", "b", "a" fail at the
        // third channel.
        if (c.id.empty() || c.name.empty() || !ids.insert(c.id).second) {
            engine::Console::error("Notifications: channel \"" + c.id + "\" needs a name and an id of its own");
            initialized_ = false;
            return false;
        }
    }
    channels_ = std::move(channels);
    if (!initialized_) {
        // What an earlier run left pending (on a phone, what the system still holds).
        std::string error;
        if (auto earlier = readFile(file(), error)) {
            entries_.clear();
            for (auto& entry : *earlier) {
                // Serials are not stored in the file. Taking new ones from the running counter
                // keeps a handle from before the reload from matching a loaded entry.
                entry.serial = nextSerial_++;
                entries_.push_back(std::move(entry));
            }
        } else {
            // This branch does not mark the list as unsaved, so by itself it leaves the damaged
            // file on disk until the next change replaces it.
            engine::Console::error("Notifications: " + quoted(file()) + " is damaged (" + error +
                                   "); starting with no pending notifications");
            entries_.clear();
        }
    }
    initialized_ = true;
    return true;
}

void NotificationsManager::CancelAllNotifications() {
    entries_.clear();
    hideToast();
    // Before initialisation the earlier run's file has not been read yet, and saving would
    // overwrite it with an empty list.
    if (initialized_) save();
}

std::optional<Notification> NotificationsManager::CreateNotification() {
    if (!initialized_) {
        engine::Console::error("Notifications: a notification was asked for before initialisation");
        return std::nullopt;
    }
    return Notification{};
}

std::optional<PendingNotification> NotificationsManager::ScheduleNotification(const Notification& notification) {
    if (!initialized_) {
        engine::Console::error("Notifications: a notification was scheduled before initialisation");
        return std::nullopt;
    }
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == notification.group; });
    if (!known) {
        engine::Console::error("Notifications: \"" + notification.title + "\" names no registered channel (\"" +
                               notification.group + "\")");
        return std::nullopt;
    }
    // parsePendingFile refuses a list above this same limit, so letting more in would make the
    // next run reject the whole file.
    if (entries_.size() >= kMaxPending) {
        engine::Console::error("Notifications: " + std::to_string(kMaxPending) +
                               " are pending already; \"" + notification.title + "\" was not scheduled");
        return std::nullopt;
    }
    Entry entry;
    entry.notification = notification;
    if (!entry.notification.id) {
        // The new id is one above the highest pending one and at least 1: with 3 and 7 pending it
        // is 8, with nothing pending it is 1. An entry without an id counts as 0.
        int id = 1;
        for (const auto& e : entries_) id = std::max(id, e.notification.id.value_or(0) + 1);
        entry.notification.id = id;
    }
    // With no time given it is due at once, and update delivers it on its next pass.
    if (!entry.notification.deliveryTime) entry.notification.deliveryTime = engine::Engine::current().wallClock().now();
    entry.serial = nextSerial_++;
    // A notification with an id already pending takes its place, as on the phone.
    std::erase_if(entries_, [&](const Entry& e) { return e.notification.id == entry.notification.id; });
    // Added after the erase above, which would otherwise remove the new entry too, as it carries
    // the same id. The replaced entry's serial goes with it, so older handles to it become
    // invalid.
    entries_.push_back(std::move(entry));
    save();
    return PendingNotification(this, entries_.back().serial);
}

// The pointers lead into entries_ and last only until their entry is erased. Equal delivery times
// keep their scheduling order, and an entry without a time sorts first, because an empty optional
// compares less than a set one.
std::vector<const NotificationsManager::Entry*> NotificationsManager::pending() const {
    std::vector<const Entry*> list;
    for (const auto& e : entries_) list.push_back(&e);
    std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) {
        return a->notification.deliveryTime < b->notification.deliveryTime;
    });
    return list;
}

NotificationsManager::Entry* NotificationsManager::find(std::uint64_t serial) {
    for (auto& e : entries_)
        if (e.serial == serial) return &e;
    return nullptr;
}

const NotificationsManager::Entry* NotificationsManager::find(std::uint64_t serial) const {
    return const_cast<NotificationsManager*>(this)->find(serial);
}

void NotificationsManager::update() {
    // The countdown comes before the early return below: delivering the last entry leaves the list
    // empty while its toast is still on show.
    if (toastLeft_ > 0) {
        toastLeft_ -= engine::Time::unscaledDeltaTime();
        if (toastLeft_ <= 0) hideToast();
    }
    if (!initialized_ || entries_.empty()) return;
    const engine::SystemTime now = engine::Engine::current().wallClock().now();
    bool changed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Notification& n = it->notification;
        // An entry without a delivery time, which the file may hold, counts as due.
        if (n.deliveryTime && *n.deliveryTime > now) {
            ++it;
            continue;
        }
        deliver(*it);
        changed = true;
        if (it->reschedule) {
            // The same time on the next day; days missed while the game was away are not made up.
            engine::SystemTime next = n.deliveryTime.value_or(now);
            while (next <= now) next += kDay;
            n.deliveryTime = next;
            ++it;
        } else {
            // n refers into this entry and must not be used after the erase, which returns the
            // following entry for the loop to go on with.
            it = entries_.erase(it);
        }
    }
    if (changed) save();
}

void NotificationsManager::deliver(const Entry& entry) {
    const Notification& n = entry.notification;
    engine::Console::info("Notification: " + n.title + " - " + n.body);
    if (notifier_ && !notifierFailed_) {
        std::string error;
        if (!notifier_->show(n, iconFile(n), error)) {
            // One failure stops this manager from asking the service again, so the warning appears
            // once and later notifications go straight to the toast.
            notifierFailed_ = true;
            engine::Console::warning("Desktop notifications are unavailable (" + error +
                                     "); due notifications show in the game only");
        }
    }
    // There is a single toast, so when several fall due in one update each overwrites the one
    // before and the last stays visible.
    showToast(n);
}

std::string NotificationsManager::toastText() const {
    // hideToast leaves the old texts in the labels, so the active flag decides whether there is
    // anything to report.
    if (!toast_ || !toast_->activeSelf() || !toastTitle_ || !toastBody_) return "";
    return toastTitle_->text + "\n" + toastBody_->text;
}

void NotificationsManager::showToast(const Notification& n) {
    // The toast is built on first use and then reused; later calls only change its texts, icon and
    // countdown.
    if (!toast_) {
        auto& world = gameObject().world();
        const ui::Style& style = ui::Style::standard();
        engine::GameObject* root = ui::createCanvas(world.activeScene(), "NotificationToast");
        root->getComponent<engine::Canvas>()->sortOrder = 1000;  // over every scene's interface
        // The canvas is created in the active scene and would otherwise go away with it.
        world.keepAcrossScenes(*root);
        engine::Image* card = ui::createImage(root->transform(), "Card", ui::Place::at({0.5f, 1}, {0, -18}, {760, 128}),
                                              {0.07f, 0.08f, 0.12f, 0.96f}, style.cornerRadius);
        card->raycastTarget = false;
        engine::Image* icon = ui::createImage(card->transform(), "Icon", ui::Place::at({0, 0.5f}, {20, 0}, {92, 92}),
                                              {1, 1, 1, 1}, 18);
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        engine::Text* title = ui::createLabel(card->transform(), "Title", "",
                                              ui::Place{{0, 0.5f}, {1, 1}, {0, 1}, {132, -8}, {-152, 0}},
                                              ui::TextRole::Heading, engine::TextAnchor::LowerLeft);
        title->font = style.boldFont;
        title->bestFit = true;
        engine::Text* body = ui::createLabel(card->transform(), "Body", "",
                                             ui::Place{{0, 0}, {1, 0.5f}, {0, 0}, {132, 8}, {-152, 0}},
                                             ui::TextRole::Body, engine::TextAnchor::UpperLeft);
        body->color = style.textMuted;
        body->bestFit = true;
        toast_ = root;
        toastTitle_ = title;
        toastBody_ = body;
        toastIcon_ = icon;
    }
    toastTitle_->text = n.title;
    toastBody_->text = n.body;
    const fs::path icon = iconFile(n);
    // The texture is named relative to the assets folder, not by the full path iconFile returns:
    // an icon "star" becomes "icons/notifications/star.png".
    toastIcon_->texture = icon.empty() ? std::string() : "icons/notifications/" + icon.filename().string();
    toastIcon_->gameObject().setActive(!icon.empty());
    toast_->setActive(true);
    toastLeft_ = toastSeconds;
}

void NotificationsManager::hideToast() {
    toastLeft_ = 0;
    if (toast_) toast_->setActive(false);
}

}  // namespace sdk
