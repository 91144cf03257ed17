// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The desktop's notification service (the freedesktop one, over D-Bus) through libnotify.
#include "sdk/notifications/notifications.h"

#if defined(SKYWAY_HAS_LIBNOTIFY)
#include <libnotify/notify.h>
#endif

namespace sdk {

#if defined(SKYWAY_HAS_LIBNOTIFY)

namespace {

class LibnotifyNotifier : public DesktopNotifier {
public:
    ~LibnotifyNotifier() override {
        if (notify_is_initted()) notify_uninit();
    }

    bool show(const Notification& notification, const std::filesystem::path& icon, std::string& error) override {
        if (!notify_is_initted() && !notify_init("Skyway Stunts")) {
            error = "libnotify could not start";
            return false;
        }
        // The body may be read as markup by the service: our texts go as plain text.
        gchar* body = g_markup_escape_text(notification.body.c_str(), -1);
        NotifyNotification* note = notify_notification_new(notification.title.c_str(), body,
                                                           icon.empty() ? nullptr : icon.c_str());
        g_free(body);
        notify_notification_set_urgency(note, NOTIFY_URGENCY_NORMAL);
        notify_notification_set_timeout(note, NOTIFY_EXPIRES_DEFAULT);
        GError* failure = nullptr;
        const bool shown = notify_notification_show(note, &failure);
        if (!shown) error = failure ? failure->message : "the notification service did not answer";
        if (failure) g_error_free(failure);
        g_object_unref(G_OBJECT(note));
        return shown;
    }
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier() { return std::make_unique<LibnotifyNotifier>(); }

#else
// No desktop service to ask (a phone build): due notifications show as the game's toast only.
std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier() { return nullptr; }
#endif

}  // namespace sdk
