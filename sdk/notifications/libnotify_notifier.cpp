// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The desktop's notification service (the freedesktop one, over D-Bus) through libnotify.
#include "sdk/notifications/notifications.h"

#if defined(SKYWAY_HAS_LIBNOTIFY)
#include <libnotify/notify.h>

#include <string>

#include "engine/platform/shared_library.h"
#endif

namespace sdk {

#if defined(SKYWAY_HAS_LIBNOTIFY)

namespace {

// libnotify (and the GLib calls it needs, found through it), opened when the first notification is
// shown (see engine/platform/shared_library.h): a run that shows none never loads it and the
// dozen libraries it brings.
struct Libnotify {
    decltype(&notify_is_initted) is_initted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notification_new = nullptr;
    decltype(&notify_notification_set_urgency) set_urgency = nullptr;
    decltype(&notify_notification_set_timeout) set_timeout = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_markup_escape_text) markup_escape_text = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    std::string error;  // empty when every function is there

    static const Libnotify& get() {
        static const Libnotify api = [] {
            Libnotify a;
            static engine::SharedLibrary library("libnotify.so.4");
            library.bind(a.is_initted, "notify_is_initted");
            library.bind(a.init, "notify_init");
            library.bind(a.uninit, "notify_uninit");
            library.bind(a.notification_new, "notify_notification_new");
            library.bind(a.set_urgency, "notify_notification_set_urgency");
            library.bind(a.set_timeout, "notify_notification_set_timeout");
            library.bind(a.show, "notify_notification_show");
            library.bind(a.markup_escape_text, "g_markup_escape_text");
            library.bind(a.free, "g_free");
            library.bind(a.error_free, "g_error_free");
            library.bind(a.object_unref, "g_object_unref");
            if (!library.ok()) a.error = library.error();
            return a;
        }();
        return api;
    }
};

class LibnotifyNotifier : public DesktopNotifier {
public:
    ~LibnotifyNotifier() override {
        if (started_ && Libnotify::get().is_initted()) Libnotify::get().uninit();
    }

    bool show(const Notification& notification, const std::filesystem::path& icon, std::string& error) override {
        const Libnotify& api = Libnotify::get();
        if (!api.error.empty()) {
            error = api.error;
            return false;
        }
        if (!api.is_initted() && !api.init("Skyway Stunts")) {
            error = "libnotify could not start";
            return false;
        }
        started_ = true;
        // The body may be read as markup by the service: our texts go as plain text.
        gchar* body = api.markup_escape_text(notification.body.c_str(), -1);
        NotifyNotification* note = api.notification_new(notification.title.c_str(), body,
                                                        icon.empty() ? nullptr : icon.c_str());
        api.free(body);
        api.set_urgency(note, NOTIFY_URGENCY_NORMAL);
        api.set_timeout(note, NOTIFY_EXPIRES_DEFAULT);
        GError* failure = nullptr;
        const bool shown = api.show(note, &failure);
        if (!shown) error = failure ? failure->message : "the notification service did not answer";
        if (failure) api.error_free(failure);
        api.object_unref(note);
        return shown;
    }

private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier() { return std::make_unique<LibnotifyNotifier>(); }

#else
// No desktop service to ask (a phone build): due notifications show as the game's toast only.
std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier() { return nullptr; }
#endif

}  // namespace sdk
