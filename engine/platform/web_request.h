// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Web requests: HTTP(S) GET of a text document or of a picture, run by libcurl's multi interface and
// advanced once per frame by the engine (no threads of our own). Main thread only.
//
// A sequence waits for one with
//
//   engine::WebRequest request = engine::WebRequest::Get(url);
//   co_await request.send();           // resumes in the frame the answer is complete
//   if (request.result() != engine::WebRequestResult::Success)
//       Console::warning(request.failure("the ad configuration"));
//   else use(request.text());
//
// and a picture arrives the same way through GetTexture(url) and texture(). Code outside a sequence
// calls send() and looks at isDone() in later frames.
//
// Usage rules:
// - The WebRequest object owns its transfer: keep it alive until it is done. Destroying it (or the
//   engine) aborts the transfer at once, so nothing on the network holds up a scene change or a
//   shutdown; a sequence that owns its request as a local variable gets this for free.
// - Set timeoutSeconds, maxBodyBytes, maxImageSide, pngOrJpegOnly and useHttpContinue before send(); they are read
//   then. A request is sent once.
// - Every answer is bounded: a time-out and a body size limit (and for pictures a largest size in
//   pixels) turn an oversized or stalled answer into an error with a clear text, never a crash.
// - TLS certificates and host names are always verified; only http and https are spoken, redirects
//   included.
// - Text from outside (a player's words, a table's entries) goes into an address only through
//   EscapeQueryValue(), so it can't change the address's shape.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/sequence/sequence.h"

namespace engine {

enum class WebRequestResult {
    InProgress,           // not sent yet, or under way
    Success,              // a 1xx-3xx answer whose body was accepted
    ConnectionError,      // no answer: host not found, refused, TLS failure, time-out, aborted
    ProtocolError,        // the server answered with an HTTP error status (4xx, 5xx)
    DataProcessingError,  // an answer that was too large or (pictures) couldn't be decoded
};

struct WebTransfer;

class WebRequest {
public:
    static constexpr double kDefaultTimeoutSeconds = 15;
    static constexpr size_t kDefaultMaxDocumentBytes = 2u << 20;
    static constexpr size_t kDefaultMaxImageBytes = 8u << 20;
    static constexpr int kDefaultMaxImageSide = 4096;

    // A GET whose body is kept as text (UTF-8 bytes as received).
    static WebRequest Get(std::string url);
    // A GET whose body is decoded (PNG, JPEG, …) into an RGBA texture.
    static WebRequest GetTexture(std::string url);

    // `text` percent-encoded for one value of a query or one path segment: every byte except
    // letters, digits and "-._~" becomes %XX (UTF-8 bytes one by one), so "a b&c" -> "a%20b%26c".
    static std::string EscapeQueryValue(std::string_view text);

    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Settings, read when the request is sent.
    double timeoutSeconds = kDefaultTimeoutSeconds;  // the whole transfer, connection included
    size_t maxBodyBytes;                            // 2 MiB for documents, 8 MiB for pictures
    int maxImageSide = kDefaultMaxImageSide;        // pictures: largest width and height accepted
    // Pictures: accept only PNG and JPEG files (by their signature), refusing every other format
    // the decoder knows before it looks further.
    bool pngOrJpegOnly = false;
    // When false, a body-carrying request never waits for a "100 Continue" from the server (the
    // Expect header is left out).
    bool useHttpContinue = true;

    // Starts the transfer; `co_await request.send()` resumes the sequence in the frame it completes.
    // Sending twice is an error on the console and changes nothing.
    struct SendOperation {
        std::shared_ptr<WebTransfer> transfer;
        bool await_ready() const noexcept;
        void await_suspend(Sequence::Handle h) const;
        void await_resume() const noexcept {}
    };
    SendOperation send();
    // Ends an unfinished transfer as a connection error ("Request aborted").
    void abort();

    const std::string& url() const;
    bool isDone() const;
    WebRequestResult result() const;
    // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found",
    // "Couldn't connect to server: …", "Request timed out after 15 s",
    // "Response body is larger than the limit of 2097152 bytes".
    const std::string& error() const;
    // The console line of a failed request, naming what was fetched and from where:
    // failure("the ad configuration") → "Could not fetch the ad configuration from
    // https://host/path: HTTP/1.1 500 Internal Server Error" (the query is left out).
    std::string failure(std::string_view what) const;
    // The HTTP status of the last answer, 0 when none arrived.
    long responseCode() const;
    const std::string& text() const;
    // The decoded picture of a successful GetTexture, named after its URL; null otherwise.
    const TextureRef& texture() const;

private:
    enum class Kind { Text, Image };
    WebRequest(Kind kind, std::string url);

    std::shared_ptr<WebTransfer> transfer_;
};

// The engine's libcurl multi handle: every transfer under way, advanced once per frame.
class WebRequests {
public:
    WebRequests();
    ~WebRequests();  // aborts whatever is still under way
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Advances every transfer without blocking and completes the finished ones.
    void poll();
    size_t activeCount() const;

    void start(const std::shared_ptr<WebTransfer>& transfer);
    void abort(WebTransfer& transfer, const std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
