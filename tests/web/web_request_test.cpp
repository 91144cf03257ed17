// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Web requests against a real loopback server, driven by the real frame loop.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/platform/web_request.h"
#include "tests/support/test_game.h"
#include "tests/web/loopback_server.h"

using engine::WebRequest;
using engine::WebRequestResult;
using skyway::test::HeadlessGame;
using skyway::test::LoopbackServer;
using skyway::test::pumpUntil;

namespace {

// Fills byte i of the RGBA buffer with shade + i % 4, so each pixel holds the same four channel
// values. With shade 40 a pixel is 40, 41, 42, 43; the picture test relies on this for the first
// and last byte.
std::string png(int width, int height, uint8_t shade) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(shade + i % 4);
    std::string out;
    // A lambda without captures converts to the plain function pointer stb expects, so the output
    // string has to travel through ctx.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
    }, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Waits for a request the way game code does: a component's sequence awaiting send().
class Fetcher : public engine::Component {
public:
    // Held on the heap so that the request keeps one address while the sequence is suspended in
    // send(), and so that tests can still read it afterwards.
    std::unique_ptr<WebRequest> request;
    // Stays -1 until the sequence has come back from send(); run() polls for a value of 0 or more.
    int64_t resumedInFrame = -1;
    bool doneWhenResumed = false;

    // The request must be stored before the sequence starts, because Fetch() dereferences it. The
    // result fields are not reset here, so a Fetcher serves one request; a test that needs another
    // sets fetcher_ to null first.
    void fetch(WebRequest r) {
        request = std::make_unique<WebRequest>(std::move(r));
        startSequence(Fetch());
    }

private:
    engine::Sequence Fetch() {
        co_await request->send();
        resumedInFrame = engine::Time::frameCount();
        doneWhenResumed = request->isDone();
    }
};

// Each test gets its own server and game. Members are destroyed in reverse order, so the game and
// the requests its components own go away while the server still exists.
struct WebRequestTest : ::testing::Test {
    void SetUp() override {
        server.serve("/doc", R"({"hello":"world"})");
        server.serve("/missing", "no such page", 404, "text/plain");
        server.serve("/broken", "oops", 500, "text/plain");
        server.serve("/big", std::string(3000, 'x'), 200, "text/plain");
        // Streams 5 chunks of 1000 bytes. With the limit of 2000 used below, the third chunk is
        // the one that crosses it.
        server.routes().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No Content-Length: the limit has to hold while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(1000, 'y');
                for (int i = 0; i < 5; ++i) sink.write(chunk.data(), chunk.size());
                // Marks the end of the body; without it httplib would call the provider again for
                // more.
                sink.done();
                return true;
            });
        });
        server.serve("/picture.png", png(3, 2, 40), 200, "image/png");
        // One pixel wider than the 4096 limit named in the expected error, and one pixel high to
        // keep the file small.
        server.serve("/huge.png", png(4097, 1, 0), 200, "image/png");
        server.serve("/not-a-picture.png", "GIF? no, just text", 200, "image/png");
        // A small picture with a chunk that claims 1.3 GB after it.
        std::string lying = png(2, 2, 0);
        // A PNG ends with an IEND chunk of 12 bytes (length, type and checksum, no data), so the
        // false chunk lands just before it. Its big-endian length 0x4E000011 is 1308622865, the
        // number expected in the error. The explicit size 10 is needed because the literal holds
        // zero bytes, where a plain C string would stop.
        lying.insert(lying.size() - 12, std::string("\x4e\x00\x00\x11IDAT\x78\x9c", 10));
        server.serve("/lying-chunk.png", lying, 200, "image/png");
        std::string bmp;
        const uint8_t pixel[3] = {1, 2, 3};
        stbi_write_bmp_to_func([](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
        }, &bmp, 1, 1, 3, pixel);
        server.serve("/picture.bmp", bmp, 200, "image/bmp");
        // Answers with the decoded q, a bar and the number of parameters, so a value that was
        // split at an unescaped & shows up as a count above 1.
        server.routes().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("q") + "|" + std::to_string(req.params.size()), "text/plain");
        });
        server.stall("/never");
        server.start();
    }

    // Creates the component on first use and again whenever a test has set fetcher_ to null. The
    // earlier component is not removed from the world by that.
    Fetcher& fetcher() {
        if (!fetcher_) fetcher_ = game.world().createObject("Fetcher")->addComponent<Fetcher>();
        return *fetcher_;
    }
    // Sends the request through a Fetcher and pumps frames until its sequence has resumed. The
    // reference returned points into that Fetcher, so it holds until the same Fetcher fetches
    // again or the game is destroyed. Giving up on the wait fails the test but does not stop it,
    // so the caller's own checks still run.
    const WebRequest& run(WebRequest request) {
        fetcher().fetch(std::move(request));
        EXPECT_TRUE(pumpUntil(game.engine(), [&] { return fetcher_->resumedInFrame >= 0; }));
        return *fetcher_->request;
    }

    LoopbackServer server;
    HeadlessGame game;
    Fetcher* fetcher_ = nullptr;
};

TEST_F(WebRequestTest, SequenceResumesWithTheDocumentInTheFrameItArrives) {
    auto request = WebRequest::Get(server.url("/doc"));
    request.useHttpContinue = false;
    const auto& done = run(std::move(request));
    // Sampled inside the sequence right after the await, so it shows the request was already
    // finished at that point and not merely by the time the pump returned.
    EXPECT_TRUE(fetcher_->doneWhenResumed);
    EXPECT_EQ(done.result(), WebRequestResult::Success);
    EXPECT_EQ(done.responseCode(), 200);
    EXPECT_EQ(done.text(), R"({"hello":"world"})");
    EXPECT_EQ(done.error(), "");
    EXPECT_EQ(game.engine().webRequests().activeCount(), 0u);
}

TEST_F(WebRequestTest, FailuresEndAsErrorsWithAClearText) {
    struct Case {
        const char* name;
        std::string url;
        WebRequestResult result;
        long status;
        std::string error;  // exact, or the start of the text when `prefix`
        bool prefix = false;
    };
    LoopbackServer closed;  // bound, then stopped: nothing listens on its port any more
    closed.start();
    // Built while the server is running, so the URL carries the port it was really given.
    const std::string closedUrl = closed.url("/doc");
    closed.stop();
    const Case cases[] = {
        {"404", server.url("/missing"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {"500", server.url("/broken"), WebRequestResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error"},
        {"over the limit", server.url("/big"), WebRequestResult::DataProcessingError, 200,
         "Response body is larger than the limit of 2000 bytes"},
        {"over the limit, streamed", server.url("/big-chunked"), WebRequestResult::DataProcessingError, 200,
         "Response body is larger than the limit of 2000 bytes"},
        {"refused", closedUrl, WebRequestResult::ConnectionError, 0, "Couldn't connect to server", true},
        {"never answers", server.url("/never"), WebRequestResult::ConnectionError, 0, "Request timed out after 0.3 s"},
        {"not http", "file:///etc/passwd", WebRequestResult::ConnectionError, 0, "Unsupported protocol", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forces a fresh Fetcher. With the old one, resumedInFrame would still hold the previous
        // case's frame and run() would return before the new request had ended.
        fetcher_ = nullptr;
        auto request = WebRequest::Get(c.url);
        // Small enough to refuse the 3000 and 5000 byte bodies, while the short error pages pass
        // and are judged by their status.
        request.maxBodyBytes = 2000;
        request.timeoutSeconds = 0.3;
        const auto& done = run(std::move(request));
        EXPECT_EQ(done.result(), c.result);
        EXPECT_EQ(done.responseCode(), c.status);
        // Prefix cases check just the start of the message, leaving room for details after it.
        if (c.prefix) {
            EXPECT_TRUE(done.error().starts_with(c.error)) << done.error();
        } else {
            EXPECT_EQ(done.error(), c.error);
        }
        if (c.result == WebRequestResult::DataProcessingError) {
            EXPECT_EQ(done.text(), "") << "an oversized body is dropped";
        }
    }
    EXPECT_EQ(game.engine().webRequests().activeCount(), 0u);
}

TEST_F(WebRequestTest, PicturesDecodeIntoTexturesWithinTheirLimits) {
    const auto& picture = run(WebRequest::GetTexture(server.url("/picture.png")));
    ASSERT_EQ(picture.result(), WebRequestResult::Success) << picture.error();
    ASSERT_TRUE(picture.texture());
    EXPECT_EQ(picture.texture()->width, 3);
    EXPECT_EQ(picture.texture()->height, 2);
    // 3 x 2 pixels of 4 bytes make 24, so index 23 below is the last channel of the last pixel: 40
    // + 23 % 4 = 43.
    ASSERT_EQ(picture.texture()->pixels.size(), 3u * 2 * 4);
    EXPECT_EQ(picture.texture()->pixels[0], 40);
    EXPECT_EQ(picture.texture()->pixels[23], 43);
    EXPECT_EQ(picture.texture()->name, server.url("/picture.png"));

    fetcher_ = nullptr;
    EXPECT_EQ(run(WebRequest::GetTexture(server.url("/picture.bmp"))).result(), WebRequestResult::Success)
        << "any format the decoder knows, unless told otherwise";

    struct Case {
        const char* path;
        std::string error;
        bool pngOrJpegOnly = false;
    };
    // Two files also appear outside their strict case: the BMP decodes above and is refused here
    // once pngOrJpegOnly is set, and the text file gets a decoder error without the flag but a
    // format error with it.
    const Case failures[] = {
        {"/huge.png", "Image of 4097x1 pixels is larger than the limit of 4096x4096"},
        {"/not-a-picture.png", "Image couldn't be decoded: "},
        {"/lying-chunk.png", "Image couldn't be decoded: a PNG chunk of 1308622865 bytes runs past the end"},
        {"/picture.bmp", "Image is neither a PNG nor a JPEG file", true},
        {"/not-a-picture.png", "Image is neither a PNG nor a JPEG file", true},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.path);
        fetcher_ = nullptr;
        auto request = WebRequest::GetTexture(server.url(c.path));
        request.pngOrJpegOnly = c.pngOrJpegOnly;
        const auto& done = run(std::move(request));
        EXPECT_EQ(done.result(), WebRequestResult::DataProcessingError);
        EXPECT_TRUE(done.error().starts_with(c.error)) << done.error();
        EXPECT_FALSE(done.texture());
    }
}

TEST_F(WebRequestTest, DroppedOrAbortedRequestsEndAtOnce) {
    {
        // The inner scope ends this request's life while it is still unanswered; the count after
        // the brace must already be 0, with no frame run in between.
        auto dropped = WebRequest::Get(server.url("/never"));
        dropped.send();
        game.frames(3);
        EXPECT_EQ(game.engine().webRequests().activeCount(), 1u);
    }
    EXPECT_EQ(game.engine().webRequests().activeCount(), 0u) << "destroying a request aborts it";

    auto request = WebRequest::Get(server.url("/never"));
    request.send();
    game.frames(3);
    // No frames are run after this call, so the checks below require abort() to settle the state
    // and the error text itself.
    request.abort();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");

}

// Uses no fixture because the game has to be destroyed in the middle of the test. The request is a
// local that outlives the game, so it must still be readable, and destroyed, after the engine is
// gone.
TEST(WebRequestShutdown, AGameWaitingForAnAnswerShutsDownAtOnce) {
    LoopbackServer server;
    server.stall("/never");
    server.start();
    auto game = std::make_unique<HeadlessGame>();
    auto pending = WebRequest::Get(server.url("/never"));
    pending.send();
    game->frames(3);
    const auto before = std::chrono::steady_clock::now();
    game.reset();
    // A bound on elapsed time, measured with a clock that never runs backwards: shutdown must not
    // sit waiting for an answer that doesn't come.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_TRUE(pending.isDone());
    EXPECT_EQ(pending.error(), "Request aborted");
}

TEST_F(WebRequestTest, SendingTwiceIsReportedAndChangesNothing) {
    run(WebRequest::Get(server.url("/doc")));
    // run() returns a const reference, so the finished request is fetched from the component to
    // call send() on it again.
    WebRequest& again = *fetcher_->request;
    again.send();
    EXPECT_TRUE(game.console().contains("was sent twice"));
    EXPECT_EQ(again.result(), WebRequestResult::Success);
    EXPECT_EQ(again.text(), R"({"hello":"world"})");
    EXPECT_EQ(game.engine().webRequests().activeCount(), 0u);
}

TEST_F(WebRequestTest, EscapedTextArrivesAsOneQueryValueWhateverItHolds) {
    EXPECT_EQ(WebRequest::EscapeQueryValue("Hello-World_1.0~"), "Hello-World_1.0~");
    // A space becomes %20, and a literal plus becomes %2B, since query parsers commonly read a
    // bare + as a space.
    EXPECT_EQ(WebRequest::EscapeQueryValue("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Escaping works on bytes: the two UTF-8 bytes of the accented letter give two escapes.
    EXPECT_EQ(WebRequest::EscapeQueryValue("caf\xC3\xA9"), "caf%C3%A9");
    EXPECT_EQ(WebRequest::EscapeQueryValue(""), "");
    // What the server reads back is the text itself, as one value, with nothing added.
    const std::string text = "Start the race & win=10 coins? #1 caf\xC3\xA9";
    const auto& done = run(WebRequest::Get(server.url("/echo?q=") + WebRequest::EscapeQueryValue(text)));
    ASSERT_EQ(done.result(), WebRequestResult::Success) << done.error();
    // The 1 proves that the & and = in the text did not start another parameter; an unescaped #
    // would have cut off the rest as a fragment.
    EXPECT_EQ(done.text(), text + "|1");
}

}  // namespace
