// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/web_request.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <sstream>
#include <vector>

#include <curl/curl.h>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/picture_decoder.h"
#include "engine/platform/shared_library.h"

namespace engine {

// The state of one request, shared by the WebRequest, its SendOperation and, while under way, the
// list of active transfers. libcurl is given plain pointers to this object and its error buffer,
// so it must stay in place for as long as `easy` exists.
struct WebTransfer {
    std::string url;
    bool image = false;

    // Settings as they were when the request was sent.
    double timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
    size_t maxBodyBytes = WebRequest::kDefaultMaxDocumentBytes;
    int maxImageSide = WebRequest::kDefaultMaxImageSide;
    bool pngOrJpegOnly = false;
    bool useHttpContinue = true;

    bool sent = false;
    bool done = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    long responseCode = 0;
    std::string body;
    std::string statusLine;  // "HTTP/1.1 404 Not Found" of the last answer
    TextureRef texture;
    bool bodyTooLarge = false;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl writes its detailed message here during the transfer; conclude() adds it to the
    // general one.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebRequests* owner = nullptr;  // set while under way

    // The way a transfer ends, whether it succeeded, failed or was aborted. `done` is what a
    // waiting coroutine watches, so the result and the error are set before it.
    void complete(WebRequestResult r, std::string text) {
        result = r;
        error = std::move(text);
        done = true;
    }
};

namespace {

// libcurl, opened when the first request is sent (see engine/platform/shared_library.h).
struct Curl {
    // Types come from curl's own header, so calls through these pointers are checked like direct
    // ones although the library is opened at run time.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    std::string error;  // empty when every function is there and the library started

    // The library, loaded and started once per process; check `error` before use.
    static const Curl& get() {
        // Runs once, on the first call. A failure is kept as well, so later calls see the same
        // `error` and don't try to load the library again.
        static const Curl curl = [] {
            Curl c;
#if defined(__ANDROID__)  // linked into the app by SDL's Android project
#define SKYWAY_BIND(field, name) field = &name
#else
            static SharedLibrary library("libcurl.so.4");
// Makes the name to look up from the function's own identifier, such as "curl_easy_init".
#define SKYWAY_BIND(field, name) library.bind(field, #name)
#endif
            SKYWAY_BIND(c.global_init, curl_global_init);
            SKYWAY_BIND(c.multi_init, curl_multi_init);
            SKYWAY_BIND(c.multi_cleanup, curl_multi_cleanup);
            SKYWAY_BIND(c.multi_add_handle, curl_multi_add_handle);
            SKYWAY_BIND(c.multi_remove_handle, curl_multi_remove_handle);
            SKYWAY_BIND(c.multi_perform, curl_multi_perform);
            SKYWAY_BIND(c.multi_info_read, curl_multi_info_read);
            SKYWAY_BIND(c.multi_strerror, curl_multi_strerror);
            SKYWAY_BIND(c.easy_init, curl_easy_init);
            SKYWAY_BIND(c.easy_cleanup, curl_easy_cleanup);
            SKYWAY_BIND(c.easy_setopt, curl_easy_setopt);
            SKYWAY_BIND(c.easy_getinfo, curl_easy_getinfo);
            SKYWAY_BIND(c.easy_strerror, curl_easy_strerror);
            SKYWAY_BIND(c.slist_append, curl_slist_append);
            SKYWAY_BIND(c.slist_free_all, curl_slist_free_all);
#if !defined(__ANDROID__)
            // One check covers the whole list above, as the library object remembers the first
            // symbol it couldn't find.
            if (!library.ok()) c.error = library.error();
#endif
            // With an error recorded the pointer may be null, so the start is attempted just when
            // there is none.
            if (c.error.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl couldn't start";
#undef SKYWAY_BIND
            return c;
        }();
        return curl;
    }
};

// A stream leaves out needless zeros: 30.0 gives "30 s" and 2.5 gives "2.5 s", where
// std::to_string would write six decimals.
std::string seconds(double value) {
    std::ostringstream out;
    out << value << " s";
    return out.str();
}

std::string tooLargeText(size_t limit) {
    return "Response body is larger than the limit of " + std::to_string(limit) + " bytes";
}

// libcurl calls this for each piece of the body; returning less than `n` makes it stop the
// transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebTransfer*>(user);
    const size_t n = size * count;
    // Compares with the room left, so no sum can overflow: with a limit of 100 and 80 bytes held,
    // 20 more fit and 21 don't. The min() keeps the subtraction from going below zero.
    if (n > t.maxBodyBytes - std::min(t.maxBodyBytes, t.body.size())) {
        // Remembered because libcurl's own code would just say that writing failed.
        t.bodyTooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

// Called once for each header line, which has no terminating null. After a redirect the next
// answer's status line replaces the earlier one, so the last remains.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebTransfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        t.statusLine = line;
    }
    return n;
}

void decodeImage(WebTransfer& t) {
    auto texture = std::make_shared<Texture>();
    std::string error;
    if (!decodePicture(t.body, PictureLimits{t.maxImageSide, t.pngOrJpegOnly}, *texture, error)) {
        // Without `pngOrJpegOnly` the bytes that couldn't be decoded stay in the body, where
        // text() returns them.
        if (t.pngOrJpegOnly) t.body.clear();
        t.complete(WebRequestResult::DataProcessingError, error);
        return;
    }
    texture->name = t.url;
    t.texture = std::move(texture);
    // The picture now lives in the texture. clear() alone would keep the memory of the downloaded
    // bytes reserved.
    t.body.clear();
    t.body.shrink_to_fit();
    t.complete(WebRequestResult::Success, {});
}

// The outcome of a finished transfer, from libcurl's code and what arrived.
void conclude(WebTransfer& t, CURLcode code) {
    // Needs the easy handle, so the transfer must be concluded before take() releases it.
    Curl::get().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
    // Has to come before the general error branch, which would report the stopped write as a
    // connection error. The second condition covers a server that announces too large a size up
    // front.
    if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.body.clear();
        t.complete(WebRequestResult::DataProcessingError, tooLargeText(t.maxBodyBytes));
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        t.complete(WebRequestResult::ConnectionError, "Request timed out after " + seconds(t.timeoutSeconds));
    } else if (code != CURLE_OK) {
        std::string text = Curl::get().easy_strerror(code);
        // The buffer is empty when libcurl had no details to add.
        if (t.errorBuffer[0]) text += std::string(": ") + t.errorBuffer;
        t.complete(WebRequestResult::ConnectionError, text);
    } else if (t.responseCode >= 400) {
        // An answer of 400 or above is a completed transfer to libcurl, so it is turned into an
        // error here. The body is kept, and an image request doesn't try to decode it.
        t.complete(WebRequestResult::ProtocolError,
                   t.statusLine.empty() ? "HTTP error " + std::to_string(t.responseCode) : t.statusLine);
    } else if (t.image) {
        decodeImage(t);
    } else {
        t.complete(WebRequestResult::Success, {});
    }
}

// Sets up the easy handle from the settings that send() copied. It must run before the handle
// joins the multi handle, since the transfer starts from these options.
void configure(WebTransfer& t) {
    CURL* e = t.easy;
    Curl::get().easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // setopt takes variable arguments, so numbers must have the exact type libcurl reads: 1L,
    // where a plain 1 would be an int.
    Curl::get().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    Curl::get().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl::get().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl::get().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl::get().easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    Curl::get().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl::get().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    Curl::get().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running when the request goes is left behind instead of waited for.
    Curl::get().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    // The lower bound matters because libcurl takes a total timeout of 0 as none at all: 0 or a
    // negative setting becomes 1 ms. 2.5 s gives 2500, and the upper bound is one day.
    const long timeoutMs = static_cast<long>(std::clamp(t.timeoutSeconds, 0.001, 86400.0) * 1000);
    Curl::get().easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    Curl::get().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Lets libcurl refuse early when the server announces the size. An answer that doesn't
    // announce it is caught by onBody().
    Curl::get().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<size_t>(t.maxBodyBytes, LLONG_MAX)));
    Curl::get().easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    Curl::get().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Curl::get().easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    Curl::get().easy_setopt(e, CURLOPT_HEADERDATA, &t);
    Curl::get().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    Curl::get().easy_setopt(e, CURLOPT_USERAGENT, "SkywayStunts/" SKYWAY_VERSION);
    if (!t.useHttpContinue) {
        // libcurl doesn't copy the list, so the transfer keeps it until release().
        t.headers = Curl::get().slist_append(t.headers, "Expect:");  // an empty value removes the header
        Curl::get().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
}

// The easy handle goes first because it may still refer to the header list. Clearing the pointers
// makes a second call do nothing, and clearing `owner` turns a later abort() into a no-op.
void release(WebTransfer& t) {
    if (t.easy) Curl::get().easy_cleanup(t.easy);
    if (t.headers) Curl::get().slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
    t.owner = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct WebRequests::Impl {
    CURLM* multi = nullptr;   // made by the first request
    bool unavailable = false;  // libcurl couldn't be loaded or started (said once)
    // Holding shared pointers keeps the transfers alive while libcurl points into them.
    std::vector<std::shared_ptr<WebTransfer>> active;

    // Takes a transfer out of the multi handle; the caller holds on to it while concluding it.
    std::shared_ptr<WebTransfer> take(WebTransfer& t) {
        // The handle has to leave the multi handle before release() destroys it.
        if (multi && t.easy) Curl::get().multi_remove_handle(multi, t.easy);
        release(t);
        // A second reference is taken before the erase, which might otherwise destroy the transfer
        // while the caller is still using it.
        std::shared_ptr<WebTransfer> kept;
        for (auto& p : active)
            if (p.get() == &t) kept = p;
        std::erase(active, kept);
        return kept;
    }
};

// libcurl is loaded and its multi handle made when the first request is sent.
WebRequests::WebRequests() : impl_(std::make_unique<Impl>()) {}

// Each abort takes the front transfer out of the list, so the loop ends. The multi handle is
// cleaned up last, when no easy handle is left in it.
WebRequests::~WebRequests() {
    while (!impl_->active.empty()) abort(*impl_->active.front(), "Request aborted");
    if (impl_->multi) Curl::get().multi_cleanup(impl_->multi);
}

size_t WebRequests::activeCount() const { return impl_->active.size(); }

// Either hands the transfer to libcurl or completes it at once with a connection error, so a
// request that can't start doesn't leave its caller waiting.
void WebRequests::start(const std::shared_ptr<WebTransfer>& transfer) {
    WebTransfer& t = *transfer;
    // `unavailable` makes the first failure final: later requests fail straight away and the
    // console message isn't repeated.
    if (!impl_->multi && !impl_->unavailable) {
        const Curl& curl = Curl::get();
        impl_->multi = curl.error.empty() ? curl.multi_init() : nullptr;
        if (!impl_->multi) {
            impl_->unavailable = true;
            Console::error("Web requests are unavailable: " + (curl.error.empty() ? "libcurl couldn't start" : curl.error));
        }
    }
    t.easy = impl_->multi ? Curl::get().easy_init() : nullptr;
    if (!t.easy) {
        t.complete(WebRequestResult::ConnectionError, "Web requests are unavailable");
        return;
    }
    configure(t);
    if (const CURLMcode code = Curl::get().multi_add_handle(impl_->multi, t.easy); code != CURLM_OK) {
        release(t);
        t.complete(WebRequestResult::ConnectionError, Curl::get().multi_strerror(code));
        return;
    }
    // Set after the handle was accepted, so a transfer that has an owner is also in the active
    // list.
    t.owner = this;
    impl_->active.push_back(transfer);
}

void WebRequests::abort(WebTransfer& transfer, const std::string& error) {
    // Leaves alone transfers that haven't started, have finished or belong to another owner.
    if (transfer.owner != this) return;
    // Keeps the transfer alive to the end of this function, as the list may have held the last
    // other reference.
    const auto kept = impl_->take(transfer);
    transfer.body.clear();
    transfer.complete(WebRequestResult::ConnectionError, error);
}

// Does whatever the sockets allow right now and returns without waiting, then settles the
// transfers that have finished.
void WebRequests::poll() {
    if (!impl_->multi || impl_->active.empty()) return;
    int running = 0;
    Curl::get().multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = Curl::get().multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebTransfer* t = nullptr;
        // Finds the transfer by its easy handle, which is the link between libcurl's message and
        // the list.
        for (auto& p : impl_->active)
            if (p->easy == message->easy_handle) t = p.get();
        if (!t) continue;
        // Copied out because the message is no longer valid once its handle has left the multi
        // handle in take().
        const CURLcode code = message->data.result;
        // conclude() still needs the easy handle for the response code, so take() follows it.
        conclude(*t, code);
        const auto kept = impl_->take(*t);
    }
}

// ---------------------------------------------------------------------------------------------

WebRequest::WebRequest(Kind kind, std::string url)
    : maxBodyBytes(kind == Kind::Image ? kDefaultMaxImageBytes : kDefaultMaxDocumentBytes),
      transfer_(std::make_shared<WebTransfer>()) {
    transfer_->url = std::move(url);
    transfer_->image = kind == Kind::Image;
}

// Works byte by byte, so text in UTF-8 comes out as one escape per byte: "a b&é" becomes
// "a%20b%26%C3%A9". Letters, digits and - . _ ~ stay as they are.
std::string WebRequest::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // The high four bits come first, then the low four: '&' is 0x26 and gives "26".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

WebRequest WebRequest::Get(std::string url) { return WebRequest(Kind::Text, std::move(url)); }
WebRequest WebRequest::GetTexture(std::string url) { return WebRequest(Kind::Image, std::move(url)); }

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // Ends this object's own transfer before its pointer is replaced. `other` is left without
        // a transfer, which abort() and so the destructor allow for.
        abort();
        timeoutSeconds = other.timeoutSeconds;
        maxBodyBytes = other.maxBodyBytes;
        maxImageSide = other.maxImageSide;
        pngOrJpegOnly = other.pngOrJpegOnly;
        useHttpContinue = other.useHttpContinue;
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

// Dropping a request that is under way cancels it; a coroutine waiting on its SendOperation then
// finds it done with the error "Request aborted".
WebRequest::~WebRequest() { abort(); }

WebRequest::SendOperation WebRequest::send() {
    WebTransfer& t = *transfer_;
    // A second send starts nothing new: it returns an operation on the same transfer, so waiting
    // on it still works.
    if (t.sent) {
        Console::error("Web request to " + t.url + " was sent twice");
        return {transfer_};
    }
    t.sent = true;
    // The settings are copied now, so changing the request's fields after sending has no effect on
    // this transfer.
    t.timeoutSeconds = timeoutSeconds;
    t.maxBodyBytes = maxBodyBytes;
    t.maxImageSide = maxImageSide;
    t.pngOrJpegOnly = pngOrJpegOnly;
    t.useHttpContinue = useHttpContinue;
    if (!Engine::exists()) t.complete(WebRequestResult::ConnectionError, "No engine is running to send the request");
    else Engine::current().webRequests().start(transfer_);
    return {transfer_};
}

void WebRequest::abort() {
    if (transfer_ && transfer_->owner) transfer_->owner->abort(*transfer_, "Request aborted");
}

// A request that failed right in send() is already done, so the coroutine goes on without being
// suspended.
bool WebRequest::SendOperation::await_ready() const noexcept { return !transfer || transfer->done; }

void WebRequest::SendOperation::await_suspend(Sequence::Handle h) const {
    // The condition holds its own shared pointer, so it stays valid even when the WebRequest is
    // destroyed during the wait.
    WaitUntil{[t = transfer] { return t->done; }}.await_suspend(h);
}

// This and the accessors below need a transfer, so they must not be called on a request that has
// been moved from.
const std::string& WebRequest::url() const { return transfer_->url; }
bool WebRequest::isDone() const { return transfer_->done; }
WebRequestResult WebRequest::result() const { return transfer_->result; }
const std::string& WebRequest::error() const { return transfer_->error; }

std::string WebRequest::failure(std::string_view what) const {
    // The address without its query: what was asked for, not the words that went with it.
    std::string_view address = transfer_->url;
    address = address.substr(0, address.find_first_of("?#"));
    std::string text = "Could not fetch ";
    text += what;
    text += " from ";
    text += address;
    text += ": ";
    // The error is also empty while the request is unsent or under way, hence the general wording.
    text += transfer_->error.empty() ? std::string("the request did not finish") : transfer_->error;
    return text;
}
long WebRequest::responseCode() const { return transfer_->responseCode; }
const std::string& WebRequest::text() const { return transfer_->body; }
const TextureRef& WebRequest::texture() const { return transfer_->texture; }

}  // namespace engine
