// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A real HTTP server on 127.0.0.1 (a port the system picks) for tests of the game's downloads, and a
// frame pump that lets the loop run against it in wall-clock time.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/engine.h"

namespace skyway::test {

class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { stop(); }

    httplib::Server& routes() { return server_; }

    // Serves `body` at `path` with `status`.
    void serve(const std::string& path, std::string body, int status = 200,
               const std::string& type = "application/json") {
        server_.Get(path, [body = std::move(body), status, type](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type.c_str());
        });
    }
    // Accepts requests at `path` and never answers them (until the server stops).
    void stall(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(60), [this] { return stopping_; });
            res.status = 204;
        });
    }

    // Binds to a free loopback port and starts answering; call after the routes are set.
    void start() {
        server_.set_keep_alive_max_count(1);  // one request per connection: nothing lingers at stop
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Until its loop runs, a stop request would go unheard.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

// Runs frames until `done()` holds or `wallSeconds` of real time have passed (transfers and the ad
// SDK's thread work in real time, while the loop's frames are fixed steps of game time).
template <class Pred>
bool pumpUntil(engine::Engine& engine, Pred done, double wallSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

}  // namespace skyway::test
