// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/services.h"

#include "engine/engine.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pwd.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#endif
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Built piece by piece: GCC 12 warns falsely (-Wrestrict) about `"literal" + std::string&&`.
std::string quoted(const fs::path& file) {
    // The text grows by appending to one string, so the quotes end up around whatever
    // `file.string()` gives.
    std::string text = "\"";
    text += file.string();
    text += '"';
    return text;
}
}  // namespace

// ---- data folder ----

fs::path defaultDataFolderPath() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Where the game has always kept its saves on Linux, so that existing saves keep loading.
    fs::path base;
    // Three sources are tried in turn: XDG_DATA_HOME, the home folder with `.local/share` added,
    // and the system's temporary folder. With XDG_DATA_HOME=/data the result is
    // /data/skyway-stunts; with HOME=/home/p alone it is /home/p/.local/share/skyway-stunts.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG asks for relative values to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset. The user database is asked instead, and a user without an
        // entry there leaves `home` null for the check below.
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (home && *home) {
            base = fs::path(home) / ".local" / "share";
        } else {
            // The overload with an error code reports failure through `ec` instead of throwing.
            std::error_code ec;
            base = fs::temp_directory_path(ec);
            Console::error("No home folder found; keeping the game's data in " + quoted(base));
        }
    }
    const fs::path folder = base / "skyway-stunts";
#else
    // The platform's own place for an app's files (the app's internal storage on a phone).
    fs::path folder;
    // SDL allocates the returned string, so it is copied into `folder` first and then given back
    // with SDL_free.
    if (char* pref = SDL_GetPrefPath("SkywayStunts", "skyway-stunts")) {
        folder = pref;
        SDL_free(pref);
    } else {
        std::error_code ec;
        folder = fs::temp_directory_path(ec) / "skyway-stunts";
        Console::error(std::string("No folder for the game's data: ") + SDL_GetError() + "; using " + quoted(folder));
    }
#endif
    return folder;
}

// A folder that can't be created is reported and its path returned all the same, so a caller
// learns of the failure when it uses the path. A folder that already exists is no error.
fs::path defaultDataFolder() {
    fs::path folder = defaultDataFolderPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Console::error("Could not create the data folder " + quoted(folder) + ": " + ec.message());
    return folder;
}

// ---- settings files ----

nlohmann::json readSettingsFile(const fs::path& assetsDir, std::string_view relativePath) {
    // 1 << 20 is 1,048,576 bytes, the 1 MiB limit named in the header.
    constexpr size_t kMaxBytes = 1 << 20;
    const fs::path file = assetsDir / fs::path(relativePath);
    // Each failure below ends here, so the caller gets a JSON object whatever went wrong and the
    // console names the file and the reason.
    auto refuse = [&](const std::string& why) {
        Console::error("Settings file " + quoted(file) + " " + why + "; using no settings from it");
        return nlohmann::json::object();
    };

    const AssetBytes read = readAsset(file, kMaxBytes);
    if (!read) return refuse(read.error);

    std::string error;
    auto settings = parseJson(read.text(), error);
    if (!settings) return refuse(error);
    // Text such as `[1, 2]` is valid JSON but has no named settings; refusing it keeps the promise
    // that the result is an object.
    if (!settings->is_object()) return refuse("does not hold a JSON object");
    // Moves the parsed tree out of the optional, which would otherwise be copied whole.
    return std::move(*settings);
}

// ---- opening addresses ----

namespace {

// Why an address must not be handed to the system's opener, or nothing when it may be.
std::optional<std::string> refusalOf(std::string_view url) {
    // This check has to come first: front() on an empty view is undefined.
    if (url.empty()) return "it is empty";
    // The address becomes a command-line argument of xdg-open, where a leading '-' would read as
    // an option.
    if (url.front() == '-') return "it starts with '-'";
    // With unsigned bytes, the parts of a UTF-8 character (0x80 and up) pass; as signed chars they
    // would be negative and count as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return "it holds control characters";
    size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    // tolower is undefined for negative values, hence the cast to unsigned char before the call.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view allowed : {"http", "https", "mailto", "market"})
        if (scheme == allowed) return std::nullopt;
    return "only http, https, mailto and market addresses are opened";
}

// The address as it can be shown in the log: control characters become '?'.
std::string printable(std::string_view url) {
    // Works on a copy, because the caller's view is read-only. Line breaks are replaced too, so
    // one address can't spread over several log lines.
    std::string shown(url);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}

// Both openers ask this before doing anything with an address, so a headless run refuses the same
// ones as a real run. The refusal is logged here, and callers just return false.
bool acceptable(std::string_view url) {
    auto refusal = refusalOf(url);
    if (refusal) Console::error("Not opening address \"" + printable(url) + "\": " + *refusal);
    return !refusal;
}

// On Linux desktops xdg-open opens the address; elsewhere SDL hands it to the system (an intent on
// Android).
class SystemUrlOpener final : public UrlOpener {
public:
#if defined(__linux__) && !defined(__ANDROID__)
    // Doesn't wait for openers still running. Failures found here still reach the listener, so
    // whatever the listener refers to has to outlive this object.
    ~SystemUrlOpener() override { reapFinished(); }

    // xdg-open spawned here rather than through SDL_OpenURL, which only knows whether xdg-open
    // started: its exit status, looked at in poll(), tells whether the page opened.
    bool open(std::string_view url) override {
        // Finished children are collected on this path too, even when the new address is then
        // refused.
        reapFinished();
        if (!acceptable(url)) return false;
        // argv needs a writable, null-terminated string, which a string_view doesn't promise.
        std::string address(url);
        // The address is one argument of its own and no shell reads it, so spaces, quotes or '&'
        // in it have no special meaning. The null pointer ends the list.
        std::array<char*, 3> argv = {const_cast<char*>("xdg-open"), address.data(), nullptr};
        pid_t pid = 0;
        // Looks for xdg-open along PATH and hands it this process's environment. The error number
        // is the return value, not errno, which is why strerror gets `rc`.
        int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            Console::error("Could not open \"" + address + "\": xdg-open: " + std::strerror(rc));
            return false;
        }
        // `argv` points into `address`, so the string may be moved away only now that the spawn
        // call has returned.
        running_.emplace_back(pid, std::move(address));
        return true;
    }
    void poll() override {
        if (!running_.empty()) reapFinished();
    }

private:
    // Collects openers that have finished (so none stays a zombie) and reports those that failed.
    void reapFinished() {
        // Failures are gathered first and handed on after the erase, because a listener may call
        // open(), which changes `running_` while erase_if would still be walking it.
        std::vector<std::string> failures;
        std::erase_if(running_, [&](const std::pair<pid_t, std::string>& child) {
            int status = 0;
            // WNOHANG makes waitpid return at once: 0 while the child runs, its pid when it has
            // ended, -1 when there is no such child to wait for. The last case drops the entry
            // without a report.
            pid_t done = waitpid(child.first, &status, WNOHANG);
            if (done == 0) return false;
            // Success means a normal exit with status 0; an opener ended by a signal counts as
            // failed.
            if (done == child.first && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                Console::error("xdg-open could not open \"" + child.second + "\"");
                failures.push_back(child.second);
            }
            return true;
        });
        for (const auto& url : failures) failed(url);
    }

    // Children started and not yet collected, each with the address it was given for use in the
    // failure report.
    std::vector<std::pair<pid_t, std::string>> running_;
#else
    // Here the result of SDL_OpenURL is the whole answer: nothing is left running, so poll() keeps
    // its empty default and the failure listener isn't called.
    bool open(std::string_view url) override {
        if (!acceptable(url)) return false;
        const std::string address(url);
        if (SDL_OpenURL(address.c_str()) != 0) {
            Console::error("Could not open \"" + address + "\": " + SDL_GetError());
            return false;
        }
        return true;
    }
#endif
};

// Accepts and refuses like the system opener, but an accepted address is written to the console
// and counts as opened.
class LoggingUrlOpener final : public UrlOpener {
public:
    bool open(std::string_view url) override {
        if (!acceptable(url)) return false;
        Console::info("Open URL: " + std::string(url));
        return true;
    }
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }
std::unique_ptr<UrlOpener> makeLoggingUrlOpener() { return std::make_unique<LoggingUrlOpener>(); }

// ---- reachability ----

namespace {
// The address may be null, since getifaddrs also lists interfaces that have none. Families other
// than IPv4 and IPv6, such as link-layer entries, don't count.
bool isRoutableAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        in_addr_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip & 0xffff0000u) != 0xa9fe0000u;  // 169.254/16 is link-local only
    }
    if (address->sa_family == AF_INET6)
        return !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return false;
}
}  // namespace

// An override wins without looking at the system. Otherwise the interfaces are listed afresh on
// each call, and any usable one is reported as ViaLocalAreaNetwork, whatever its kind.
Reachability ReachabilityMonitor::current() const {
    if (override_) return *override_;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        Console::error(std::string("Could not list the network interfaces: ") + std::strerror(errno));
        return Reachability::NotReachable;
    }
    bool reachable = false;
    // An interface appears once per address it has; the walk stops at the first entry that
    // qualifies.
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        reachable = running && !(i->ifa_flags & IFF_LOOPBACK) && isRoutableAddress(i->ifa_addr);
    }
    // The list belongs to this function and is freed after the last look at it.
    freeifaddrs(interfaces);
    return reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

// ---- ping ----

namespace {
// The Internet checksum: the data is added up as big-endian 16-bit words, the carries are folded
// back in and the sum is inverted. Bytes 08 00 00 01 add up to 0x0801 and give 0xf7fe. The
// checksum field inside the data must be zero during the sum.
uint16_t internetChecksum(const unsigned char* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    // The fold above has brought the sum down to 16 bits (0x1fffe becomes 0xffff). The result is
    // in network order, ready to be stored in the header.
    return htons(static_cast<uint16_t>(~sum));
}
}  // namespace

// The one socket a ping uses and what is awaited on it. `waiting` is Nothing until a probe is on
// its way; poll() sets it back and closes the socket once an answer or an error has settled the
// matter.
struct Ping::Impl {
    enum class Waiting { Nothing, EchoReply, TcpAnswer };
    Waiting waiting = Waiting::Nothing;
    int fd = -1;
    uint16_t sequence = 0;
    std::chrono::steady_clock::time_point sent;

    ~Impl() { closeSocket(); }

    // May be called repeatedly: `fd` is -1 whenever no socket is open. poll() also reads that -1
    // as a sign that the attempt has failed.
    void closeSocket() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Unprivileged ICMP echo ("ping socket"); false when the system does not allow it or it cannot be sent.
    bool sendEcho(const sockaddr_in& to) {
        // A datagram ICMP socket needs no root rights, but Linux allows it just to the groups its
        // settings name. Failing here sends the constructor on to the TCP attempt.
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) return false;
        // Shared by all pings of the process, so pings close together carry different numbers;
        // after 65535 it wraps to 0.
        static uint16_t nextSequence = 1;
        sequence = nextSequence++;
        std::array<unsigned char, sizeof(icmphdr) + 16> packet{};
        icmphdr header{};
        header.type = ICMP_ECHO;
        header.un.echo.sequence = htons(sequence);  // the kernel sets the identifier
        // The header goes in twice: first with a zero checksum, so that the sum can be taken over
        // the whole packet, then with the result filled in.
        std::memcpy(packet.data(), &header, sizeof header);
        // Copies the 16 characters without the literal's terminating null, which exactly fills the
        // room after the header.
        std::memcpy(packet.data() + sizeof header, "skyway-stunts!!!", 16);
        header.checksum = internetChecksum(packet.data(), packet.size());
        std::memcpy(packet.data(), &header, sizeof header);
        // Taken before sending, so the measured time covers the whole round trip.
        sent = std::chrono::steady_clock::now();
        if (sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
            closeSocket();
            return false;
        }
        waiting = Waiting::EchoReply;
        return true;
    }

    // A TCP connection attempt to port 80; true when the host answered at once.
    bool startConnect(sockaddr_in to) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            Console::error(std::string("Ping: could not create a socket: ") + std::strerror(errno));
            return false;
        }
        // `to` is a copy, so setting the port leaves the caller's address alone.
        to.sin_port = htons(80);
        sent = std::chrono::steady_clock::now();
        // A refusal is a reply from the host as well, so it measures the round trip as well as an
        // accepted connection does.
        if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 || errno == ECONNREFUSED) {
            closeSocket();
            return true;
        }
        // EINPROGRESS is the usual result on a non-blocking socket: connectAnswered() picks up the
        // outcome later. `errno` still belongs to connect() here, so no other call may come
        // between.
        if (errno == EINPROGRESS)
            waiting = Waiting::TcpAnswer;
        else
            closeSocket();  // no route: this host will never answer
        return false;
    }

    // True once the reply has arrived.
    bool poll() {
        bool replied = false;
        if (waiting == Waiting::EchoReply) replied = readEchoReply();
        if (waiting == Waiting::TcpAnswer) replied = connectAnswered();
        // A closed socket without a reply means the read found a lasting error. Going back to
        // Nothing makes later polls return false without touching a socket.
        if (replied || fd < 0) {
            waiting = Waiting::Nothing;
            closeSocket();
        }
        return replied;
    }

    // Takes datagrams until the matching reply turns up or the queue is empty, so a stray one
    // doesn't hold up the answer by a frame.
    bool readEchoReply() {
        std::array<unsigned char, 512> buffer;
        for (;;) {
            ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
            if (n < 0) {
                if (errno == EINTR) continue;
                // EAGAIN just means nothing has arrived yet; the socket stays open for the next
                // poll.
                if (errno != EAGAIN && errno != EWOULDBLOCK) closeSocket();  // e.g. host unreachable
                return false;
            }
            icmphdr reply{};
            // Too short to hold an ICMP header, so it can't be the reply.
            if (static_cast<size_t>(n) < sizeof reply) continue;
            std::memcpy(&reply, buffer.data(), sizeof reply);
            if (reply.type == ICMP_ECHOREPLY && ntohs(reply.un.echo.sequence) == sequence) return true;
        }
    }

    bool connectAnswered() {
        // A connection attempt makes the socket writable when it ends, whether it succeeded or
        // not. The zero timeout keeps the frame from waiting.
        pollfd waitFor{fd, POLLOUT, 0};
        if (::poll(&waitFor, 1, 0) <= 0) return false;
        int error = 0;
        socklen_t size = sizeof error;
        // Fetches how the attempt ended, which writability alone doesn't tell.
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error == 0 || error == ECONNREFUSED) return true;
        closeSocket();  // unreachable or timed out: no answer will come
        return false;
    }

    // Uses the steady clock, so changes to the calendar clock don't matter. Parts of a millisecond
    // are cut off: 12.9 ms gives 12, and an answer within the first millisecond gives 0, which
    // still counts as done.
    int elapsedMs() const {
        auto elapsed = std::chrono::steady_clock::now() - sent;
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
};

// Sends at once. An address that doesn't parse leaves no socket open, so isDone() stays false and
// time() stays -1.
Ping::Ping(std::string_view ip) : ip_(ip), impl_(std::make_unique<Impl>()) {
    // Without an engine this stays -1 and isDone() skips its frame check.
    if (Engine::exists()) sentInFrame_ = Engine::current().clock().frameCount();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // inet_pton stops at the first null character, so one inside the text would hide whatever
    // follows it.
    if (ip_.find('\0') != std::string::npos || inet_pton(AF_INET, ip_.c_str(), &to.sin_addr) != 1) {
        Console::error("Ping: \"" + printable(ip_) + "\" is not an IPv4 address");
        return;
    }
    // TCP is tried when the echo couldn't be sent. An answer that comes at once is timed here,
    // though isDone() still holds it back until the next frame.
    if (!impl_->sendEcho(to) && impl_->startConnect(to)) timeMs_ = impl_->elapsedMs();
}

// Defined here because Impl is incomplete in the header, and unique_ptr needs the full type to
// delete it.
Ping::~Ping() = default;

bool Ping::isDone() {
    // Polls before the frame check, so a reply seen in the sending frame gets its true time even
    // though it is announced a frame later. Once the time is known the socket isn't polled again.
    if (timeMs_ < 0 && impl_->poll()) timeMs_ = impl_->elapsedMs();
    if (sentInFrame_ >= 0 && Engine::exists() && Engine::current().clock().frameCount() == sentInFrame_) return false;
    return timeMs_ >= 0;
}

int Ping::time() const { return timeMs_; }

}  // namespace engine
