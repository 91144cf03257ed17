// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Small platform services: the data folder, app identity from the settings in assets/, opening
// addresses, network reachability and ping.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The per-user persistent data folder: on Linux $XDG_DATA_HOME/skyway-stunts (or
// ~/.local/share/skyway-stunts), elsewhere the platform's folder for the app's files (SDL_GetPrefPath).
// Created on first use.
std::filesystem::path defaultDataFolder();
// The same place, neither created nor checked.
std::filesystem::path defaultDataFolderPath();

// Reads a JSON settings file of assets/ (e.g. "settings/app.json"). Missing or malformed files give
// a console error and an empty object; files over 1 MiB are refused the same way.
nlohmann::json readSettingsFile(const std::filesystem::path& assetsDir, std::string_view relativePath);

struct AppInfo {
    std::string identifier;  // e.g. "com.skywaystunts.game"
    std::string version;     // the build's version, e.g. "1.0.0"
};

// Opens an address with the system's opener (xdg-open on Linux, run without a shell; SDL_OpenURL
// elsewhere). Headless runs only log the address. Both refuse, with a console error, addresses that are empty, start with '-', hold
// control characters or use a scheme other than http, https, mailto or market (links come from
// downloaded feeds too, and the opener must never be handed a local file or program).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or no opener could be started (both on the console too).
    virtual bool open(std::string_view url) = 0;
    // Looks at openers that have finished since (the engine calls it every frame): one that could
    // not open its address is reported on the console and to the failure listener.
    virtual void poll() {}
    void setFailureListener(std::function<void(const std::string& url)> listener) { failed_ = std::move(listener); }

protected:
    void failed(const std::string& url) const {
        if (failed_) failed_(url);
    }

private:
    std::function<void(const std::string&)> failed_;
};
std::unique_ptr<UrlOpener> makeSystemUrlOpener();
std::unique_ptr<UrlOpener> makeLoggingUrlOpener();  // "Open URL: <url>"

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Whether the device has a network it could reach the internet through: a non-loopback interface
// that is up and running and has an IPv4/IPv6 address other than a link-local one. Tests override
// the answer.
class ReachabilityMonitor {
public:
    Reachability current() const;
    void setOverride(std::optional<Reachability> value) { override_ = value; }

private:
    std::optional<Reachability> override_;
};

// One ping to an IPv4 address in dotted form, polled once per frame (no threads). Uses an
// unprivileged ICMP echo where the system allows it, otherwise the time a TCP connection attempt
// takes to be answered (accepted or refused both mean the host replied).
class Ping {
public:
    explicit Ping(std::string_view ip);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    // Polls; true once a reply arrived (never for an unreachable host). As on a phone, where the reply
    // comes from the system's own thread, a reply is seen from the frame after the ping was sent on.
    bool isDone();
    int time() const;          // reply time in ms (as seen by the polling isDone()), -1 until done
    const std::string& ip() const { return ip_; }

private:
    struct Impl;
    std::string ip_;
    int timeMs_ = -1;
    int64_t sentInFrame_ = -1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
