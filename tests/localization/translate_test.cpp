// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The translation helper against a loopback translation service.
#include <cstdlib>
#include <map>
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/localization/localization_data.h"
#include "src/localization/translate_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"
#include "tests/web/loopback_server.h"

using skyway::LocalizationData;
using skyway::test::LoopbackServer;
using skyway::test::TempFolder;

namespace {

// The service's answer shape: a list of translated sentences, then the source language.
std::string answer(const std::vector<std::string>& sentences) {
    // Each sentence is a list of its own with the translated text first, so answer({"A", "B"})
    // gives [[["A","source",null,null,10],["B","source",null,null,10]],null,"en"].
    nlohmann::json list = nlohmann::json::array();
    for (const auto& s : sentences) list.push_back({s, "source", nullptr, nullptr, 10});
    return nlohmann::json::array({list, nullptr, "en"}).dump();
}

// A translation service on 127.0.0.1 that answers each target language as told and records the
// requests it was sent.
class FakeTranslator {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string source, target, text, client, dt;
    };

    // The route is set before the server starts. The handler runs on the server's side while the
    // test runs on its own thread, so both take the mutex around the replies and the recorded
    // requests.
    FakeTranslator() {
        server_.routes().Get("/translate_a/single", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            Request seen{request.get_param_value("sl"), request.get_param_value("tl"), request.get_param_value("q"),
                         request.get_param_value("client"), request.get_param_value("dt")};
            // The request is recorded before a reply is chosen, so requests answered with an error
            // count too.
            requests_.push_back(seen);
            const auto reply = replies_.find(seen.target);
            // A language with no set reply gets the text back with its code in front: "Hello" for
            // es becomes "[es] Hello". A test therefore sets only the replies it cares about and
            // can still tell the languages apart.
            if (reply == replies_.end()) {
                response.set_content(answer({"[" + seen.target + "] " + seen.text}), "application/json");
                return;
            }
            response.status = reply->second.status;
            response.set_content(reply->second.body, "application/json");
        });
        server_.start();
    }

    // Sets the answer for one target language, replacing any earlier one; it applies to requests
    // that arrive after the call.
    void reply(const std::string& target, Reply r) {
        std::lock_guard lock(mutex_);
        replies_[target] = std::move(r);
    }
    // Returns a copy made under the lock, so the caller can go through it while the server may
    // still be adding requests.
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string address() const { return server_.url(""); }
    void stop() { server_.stop(); }

private:
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    LoopbackServer server_;  // last: its thread stops before the fields it reads go
};

// One complete entry: enough to show that an addition keeps what was there, and to give a key that
// is already taken.
const char* kSmallTable = R"({"localizationItems": [
  {"key": "pause.resume", "values": ["Resume", "Reprendre", "Continuar", "Riprendi", "Weiter"]}
]})";

// Makes one shell word by wrapping it in single quotes. A quote inside closes the word, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Each test gets a fresh fixture, and so its own folder, table file and service. Most tests run
// the command inside this process, where the console capture can see its messages.
class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Console lines stay off stdout, which then holds only what the command prints.
        engine::Console::setEcho(std::getenv("SKYWAY_TEST_ECHO") != nullptr);
        table_ = folder_ / "table.json";
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // when the next line reads it back.
        std::ofstream(table_) << kSmallTable;
        before_ = skyway::test::readBytes(table_);
    }
    // Runs the command in this process against the fixture's table and service, which are added
    // after the test's own arguments. Stdout is captured around the call, and the exit status is
    // returned.
    int translate(std::vector<std::string> args) {
        args.insert(args.end(), {"--table", table_.string(), "--host", service_.address()});
        testing::internal::CaptureStdout();
        const int status = skyway::runTranslateCommand(args);
        printed_ = testing::internal::GetCapturedStdout();
        return status;
    }
    LocalizationData table() { return LocalizationData::ReadFile(table_).value(); }
    // Compares raw bytes, so a table written back with the same entries but another layout counts
    // as changed.
    bool tableUnchanged() { return skyway::test::readBytes(table_) == before_; }

    TempFolder folder_;
    std::filesystem::path table_;
    std::vector<std::uint8_t> before_;
    FakeTranslator service_;
    engine::ConsoleCapture console_;
    std::string printed_;
};

TEST_F(TranslateTest, AddsOneEntryOfFiveStringsFromTheCommandLine) {
    // The text holds every character that would change an unescaped query.
    const std::string text = "Fast & free: 100% #1 = café?";
    service_.reply("en", {200, answer({text})});
    service_.reply("fr", {200, answer({"Rapide, et gratuit : 100 % n°1 = café ?"})});
    // One language that fails does not fail the run: the status is still expected to be OK, with
    // an empty string in the Italian place.
    service_.reply("it", {500, "<html>Server Error</html>"});
    // Two sentences, to show that they are joined as they come; the space between them in the
    // result is the one at the end of the first.
    service_.reply("de", {200, answer({"Schnell und gratis. ", "Nummer 1 = \"Café\"?"})});

    std::string output;
    // The program itself is run here, with its arguments in one command line, so the text and the
    // path have to be quoted to arrive as single arguments.
    const int status = skyway::test::runSkyway("translate --key store.offer --text " + quoted(text) + " --table " +
                                                   quoted(table_.string()) + " --host " + service_.address(),
                                               output);
    ASSERT_EQ(status, skyway::kTranslateOk) << output;

    const auto requests = service_.requests();
    // The loop below indexes a list of five targets by request number, so the count has to be
    // right before it starts. English is asked for as well, though it is also the source.
    ASSERT_EQ(requests.size(), 5u);
    const char* targets[] = {"en", "fr", "es", "it", "de"};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].target, targets[i]);
        EXPECT_EQ(requests[i].source, "en");
        EXPECT_EQ(requests[i].text, text) << "the text arrives whole, as one query value";
        EXPECT_EQ(requests[i].client, "gtx");
        EXPECT_EQ(requests[i].dt, "t");
    }

    const auto items = table().localizationItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, "pause.resume") << "the old entries stay, in order";
    EXPECT_EQ(items[1].key, "store.offer");
    // The values follow the order of the requests: en, fr, es, it, de. Spanish had no set reply
    // and so shows the fake's default.
    const std::vector<std::string> expected = {text, "Rapide, et gratuit : 100 % n°1 = café ?",
                                               "[es] " + text, "", "Schnell und gratis. Nummer 1 = \"Café\"?"};
    EXPECT_EQ(items[1].values, expected) << "a comma stays in, quotes are decoded, sentences joined";
    EXPECT_NE(output.find("Translation to it failed: Could not fetch the it translation from " + service_.address() +
                          "/translate_a/single: HTTP/1.1 500"),
              std::string::npos)
        << "the error names what was fetched, and where";
    EXPECT_NE(output.find("the it string is empty"), std::string::npos) << output;
    // Built with the same compact form, without spaces or line breaks, so the printed entry has to
    // match it character for character.
    EXPECT_NE(output.find(nlohmann::json{{"key", "store.offer"}, {"values", expected}}.dump()), std::string::npos)
        << "the new entry is printed";
}

// A reply with status 200 but the wrong shape is treated more harshly than an HTTP error: the
// error costs one string, while this ends the run and leaves the table as it was.
TEST_F(TranslateTest, AnAnswerThatIsNotATranslationStopsTheRunAndAddsNothing) {
    // The bodies run from broken JSON through lists that are empty or hold the wrong types to no
    // JSON at all. The closest miss is [[[7,"x"]]], nested correctly but with a number where the
    // sentence belongs.
    for (const char* body : {"[[1]", "[1,2]", "\"ab\"", "[[]]", "[[[]]]", "[[[7,\"x\"]]]", "<html>", ""}) {
        SCOPED_TRACE(body);
        // A new service for each body starts its request list empty, so the count below covers
        // this run alone: en, answered by default, then fr.
        FakeTranslator service;
        service.reply("fr", {200, body});
        testing::internal::CaptureStdout();
        const int status = skyway::runTranslateCommand(
            {"--key", "new.key", "--text", "Hello", "--table", table_.string(), "--host", service.address()});
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, skyway::kTranslateBadAnswer);
        EXPECT_TRUE(console_.contains("Translation to fr: the answer is not a translation"));
        EXPECT_EQ(service.requests().size(), 2u) << "the run stops at the bad answer";
        EXPECT_TRUE(tableUnchanged());
        EXPECT_EQ(printed, "");
        // Otherwise the message from this body would satisfy the check for the next one.
        console_.clear();
    }
}

TEST_F(TranslateTest, RefusesBadArgumentsAndBadTablesBeforeAskingAnything) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* error;
    };
    // Each row gives the arguments, the expected status and a piece of the expected message. The
    // bad values include a key with a line break, a text that is not valid UTF-8 and a host that
    // carries a path and query.
    const Case cases[] = {
        {{"--key", "pause.resume", "--text", "Resume"}, skyway::kTranslateBadArguments, "is already in"},
        {{"--key", "a.b"}, skyway::kTranslateBadArguments, "--key and --text are both needed"},
        {{"--key", "a.b", "--text", ""}, skyway::kTranslateBadArguments, "the text must be"},
        {{"--key", "a\nb", "--text", "x"}, skyway::kTranslateBadArguments, "the key must be"},
        {{"--key", "a.b", "--text", "\xff\xfe"}, skyway::kTranslateBadArguments, "the text must be"},
        {{"--key", "a.b", "--text", "x", "--host", "http://127.0.0.1/elsewhere?q="},
         skyway::kTranslateBadArguments, "is not a service address"},
        {{"--key", "a.b", "--text", "x", "--host", "file://etc"}, skyway::kTranslateBadArguments,
         "is not a service address"},
        {{"--key", "a.b", "--text", "x", "--colour", "red"}, skyway::kTranslateBadArguments, "unknown option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = c.args;
        // The usual table and host go in front, so a row's own --host comes after them, and the
        // two host rows expect that later one to be judged.
        args.insert(args.begin(), {"--table", table_.string(), "--host", service_.address()});
        testing::internal::CaptureStdout();
        EXPECT_EQ(skyway::runTranslateCommand(args), c.status);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(console_.contains(c.error));
        console_.clear();
    }
    // A table that is not one is left alone.
    std::ofstream(table_) << "{\"localizationItems\": [{\"key\": 1}]}";
    // The file was just replaced on purpose, so the bytes to compare with are taken again.
    before_ = skyway::test::readBytes(table_);
    EXPECT_EQ(translate({"--key", "a.b", "--text", "x"}), skyway::kTranslateTableError);
    EXPECT_TRUE(tableUnchanged());
    // Checked once at the end, this covers the rows and the bad table together: none of them got
    // as far as a request.
    EXPECT_TRUE(service_.requests().empty());
}

TEST_F(TranslateTest, WhenEveryLanguageFailsNothingIsWrittenAndTheRunFails) {
    FakeTranslator closed;
    // The address is taken while the server is still running, then used after it has stopped.
    const std::string address = closed.address();
    closed.stop();  // its port now refuses every connection
    testing::internal::CaptureStdout();
    const int status = skyway::runTranslateCommand(
        {"--key", "new.key", "--text", "Hello", "--table", table_.string(), "--host", address});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(status, skyway::kTranslateNoAnswer);
    EXPECT_TRUE(tableUnchanged()) << "no entry of empty strings, so the key can still be added later";
    EXPECT_TRUE(console_.contains("Translation: no language could be translated; no entry is added"));
    // The same key now goes to the fixture's working service; had the failed run left an entry,
    // this would be refused as a key already in the table.
    EXPECT_EQ(translate({"--key", "new.key", "--text", "Hello"}), skyway::kTranslateOk) << "the key is still free";
}

TEST_F(TranslateTest, OneDeadlineCoversTheWholeRun) {
    // A service that takes every request and never answers: the first language uses up the run's
    // time, the others are not asked at all.
    LoopbackServer stalling;
    stalling.stall("/translate_a/single");
    stalling.start();
    testing::internal::CaptureStdout();
    const int status = skyway::runTranslateCommand({"--key", "new.key", "--text", "Hello", "--table", table_.string(),
                                                    "--host", stalling.url(""), "--deadline", "1"});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, skyway::kTranslateNoAnswer);
    EXPECT_TRUE(tableUnchanged());
    EXPECT_TRUE(console_.contains("Translation to en failed: Could not fetch the en translation"));
    // Each remaining language is reported exactly once with the deadline as the reason, unlike en,
    // whose own fetch failed.
    for (const char* target : {"fr", "es", "it", "de"})
        EXPECT_EQ(console_.count(std::string("Translation to ") + target +
                                 " failed: the run's 1 s are up; its string stays empty"),
                  1)
            << target;
    // A deadline of half a second is refused as a bad argument.
    EXPECT_EQ(translate({"--key", "a.b", "--text", "x", "--deadline", "0.5"}), skyway::kTranslateBadArguments);
}

}  // namespace
