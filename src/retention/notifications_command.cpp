// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/retention/notifications_command.h"

#include <iostream>

#include "engine/platform/console.h"
#include "engine/platform/services.h"
#include "sdk/notifications/notifications.h"

namespace skyway {

// Parses the options, has sdk::NotificationsManager::readFile load the file, then prints a count
// line and one line per entry. Entries appear in the order readFile returns them, as nothing is
// sorted here.
int runNotificationsCommand(const std::vector<std::string>& args) {
    std::filesystem::path folder;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << "usage: skyway notifications [--data-dir DIR]\n";
            return 0;
        }
        // As the last word, --data-dir has no value, fails the bounds test and ends in the usage
        // error. Otherwise ++i consumes the value, and a repeated option overrides the earlier
        // one.
        if (args[i] == "--data-dir" && i + 1 < args.size()) {
            folder = args[++i];
        } else {
            engine::Console::error("usage: skyway notifications [--data-dir DIR]");
            return 2;
        }
    }
    // An explicitly empty DIR also lands here.
    if (folder.empty()) folder = engine::defaultDataFolder();
    const auto file = folder / sdk::NotificationsManager::kFileName;
    std::string error;
    const auto entries = sdk::NotificationsManager::readFile(file, error);
    // No value means a read failure; an empty list passes and prints "0 notifications pending in"
    // without the final colon.
    if (!entries) {
        engine::Console::error("Notifications file \"" + file.string() + "\" is damaged: " + error);
        return 1;
    }
    std::cout << entries->size() << (entries->size() == 1 ? " notification" : " notifications") << " pending in "
              << file.string() << (entries->empty() ? "\n" : ":\n");
    for (const auto& entry : *entries) {
        const sdk::Notification& n = entry.notification;
        // A missing delivery time shows as "now", a missing id as #0.
        std::cout << "  " << (n.deliveryTime ? engine::formatForPeople(*n.deliveryTime) : "now                ")
                  << "  " << n.group << "  #" << n.id.value_or(0) << "  " << n.title << " | " << n.body
                  << (entry.reschedule ? "  (daily)" : "") << "\n";
    }
    return 0;
}

}  // namespace skyway
