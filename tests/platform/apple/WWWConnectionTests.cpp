// The HTTP connection over libcurl against the loopback server: the order of its reports,
// header text, compressed replies decoded, credentials taken out of URLs and offered once,
// limits on what a server may send, stopping and destroying, and peer verification.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "platform/apple/Exception.h"
#include "platform/apple/HTTPResponseHeaders.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/WWWConnection.h"
#include "support/LoopbackHttpServer.h"

namespace
{
using Fields = std::vector<std::pair<std::string, std::string>>;

// What the entry points were told, in order.
struct Recorder
{
    std::vector<std::string> events;
    std::string headerText;
    bool headerTextNull = false;
    int32_t expected = -1;
    std::string error;
    bool ended = false;
    std::vector<std::pair<uint32_t, uint32_t>> uploads;
    // Reports that arrived on another thread than the one that runs the run loop.
    int elsewhere = 0;
};

const std::thread::id kMainThread = std::this_thread::get_id();

Recorder* RecorderOf(void* request)
{
    Recorder* recorder = static_cast<Recorder*>(request);
    if (std::this_thread::get_id() != kMainThread)
        ++recorder->elsewhere;
    return recorder;
}

const apple::WWWConnectionEntryPoints kEntryPoints = {
    [](void* r, uint32_t sent, uint32_t toSend) { RecorderOf(r)->uploads.emplace_back(sent, toSend); },
    [](void* r, int status, const char* text) {
        RecorderOf(r)->events.push_back("status " + std::to_string(status) + " " + text);
        RecorderOf(r)->ended = true;
    },
    [](void* r, int status, int32_t expected, const char* headers) {
        Recorder* recorder = RecorderOf(r);
        recorder->events.push_back("response " + std::to_string(status));
        recorder->expected = expected;
        recorder->headerTextNull = headers == nullptr;
        recorder->headerText = headers != nullptr ? headers : "";
    },
    [](void* r, int32_t received, int32_t) {
        if (RecorderOf(r)->events.empty() || RecorderOf(r)->events.back() != "data")
            RecorderOf(r)->events.push_back("data");
    },
    [](void* r) {
        RecorderOf(r)->events.push_back("finished");
        RecorderOf(r)->ended = true;
    },
    [](void* r, const char* error) {
        RecorderOf(r)->events.push_back("failure");
        RecorderOf(r)->error = error;
        RecorderOf(r)->ended = true;
    },
};

// Runs the main run loop until the recorder saw the end, at most ten seconds.
bool RunUntilEnded(const Recorder& recorder)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!recorder.ended && std::chrono::steady_clock::now() < end)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    return recorder.ended;
}

std::string Received(const apple::OrmelWWWConnectionDelegate* connection)
{
    const uint8_t* bytes = apple::WWWConnectionGetBytes(connection);
    return bytes == nullptr ? "" : std::string(reinterpret_cast<const char*>(bytes), size_t(apple::WWWConnectionGetLength(connection)));
}

class WWWConnection : public ::testing::Test
{
protected:
    void TearDown() override { apple::SetWWWConnectionReplyLimit(0); }
};
} // namespace

TEST_F(WWWConnection, AGetReportsResponseDataAndFinishWithTheMergedHeaderText)
{
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-A: 1\r\nx-a: 2\r\nContent-Length: 5\r\n"
                        "Connection: close\r\n\r\nhello");
    });
    Recorder recorder;
    auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {{"X-Test", "yes"}}, server.Url("/a").c_str());
    ASSERT_TRUE(RunUntilEnded(recorder));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finished"}));
    EXPECT_EQ(recorder.expected, 5);
    EXPECT_EQ(recorder.headerText,
              "Content-Type: text/plain\nX-A: 1, 2\nContent-Length: 5\nConnection: close\n");
    EXPECT_EQ(Received(connection), "hello");
    EXPECT_TRUE(recorder.uploads.empty());
    ASSERT_EQ(server.GetRequests().size(), 1u);
    EXPECT_EQ(server.GetRequests()[0].method, "GET");
    EXPECT_EQ(server.GetRequests()[0].Header("X-Test"), "yes");
    apple::WWWConnectionDestroy(connection);
}

namespace
{
// The text compressed as gzip (window bits 31) or as the zlib format "deflate" names (15).
std::string Compressed(const std::string& text, int windowBits)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(text.size() + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
} // namespace

TEST_F(WWWConnection, CompressedRepliesAreDecodedAndOtherEncodingsRefused)
{
    const std::string text(2000, 'k');
    struct Case
    {
        const char* encoding;
        std::string body;
        const char* error;
    };
    const Case cases[] = {
        {"gzip", Compressed(text, 31), nullptr},
        {"deflate", Compressed(text, 15), nullptr},
        {"x-gzip", Compressed(text, 31), nullptr},
        {"compress", "\x1f\x9d\x90kkkk", "The reply's content encoding 'compress' cannot be decoded"},
        {"gzip, lzma", Compressed(text, 31), "The reply's content encoding 'lzma' cannot be decoded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        const std::string body = c.body;
        const std::string encoding = c.encoding;
        LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
            connection.Send("HTTP/1.1 200 OK\r\nContent-Encoding: " + encoding + "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        });
        Recorder recorder;
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, server.Url("/packed").c_str());
        ASSERT_TRUE(RunUntilEnded(recorder));
        ASSERT_EQ(server.GetRequests().size(), 1u);
        EXPECT_EQ(server.GetRequests()[0].Header("Accept-Encoding"), "gzip, deflate");
        if (c.error == nullptr)
        {
            EXPECT_EQ(recorder.events.back(), "finished");
            EXPECT_EQ(Received(connection), text);
        }
        else
        {
            EXPECT_EQ(recorder.events.back(), "failure");
            EXPECT_EQ(recorder.error, c.error);
            EXPECT_NE(Received(connection), body) << "never handed over still encoded";
        }
        apple::WWWConnectionDestroy(connection);
    }
}

TEST_F(WWWConnection, AFileUrlIsAResponseWithoutHeadersOrLength)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("ormel-connection-" + std::to_string(getpid()));
    std::ofstream(path) << "on disk";
    Recorder recorder;
    auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, ("file://" + path.string()).c_str());
    ASSERT_TRUE(RunUntilEnded(recorder));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finished"}));
    EXPECT_TRUE(recorder.headerTextNull);
    EXPECT_EQ(recorder.expected, 0);
    EXPECT_EQ(Received(connection), "on disk");
    EXPECT_EQ(recorder.elsewhere, 0);
    apple::WWWConnectionDestroy(connection);
    std::filesystem::remove(path);
}

TEST_F(WWWConnection, ReportsArriveOnTheThreadThatRunsTheRunLoopAndAPostReportsItsUpload)
{
    LoopbackHttpServer server([](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(201, "Created", {}, std::to_string(request.body.size())));
    });
    Recorder recorder;
    std::string body(100000, 'p');
    auto* connection = apple::WWWConnectionStartPost(&recorder, kEntryPoints, {}, server.Url("/up").c_str(),
                                                     body.data(), int32_t(body.size()));
    ASSERT_TRUE(RunUntilEnded(recorder));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 201", "data", "finished"}));
    EXPECT_EQ(Received(connection), "100000");
    ASSERT_FALSE(recorder.uploads.empty());
    EXPECT_EQ(recorder.uploads.back(), (std::pair<uint32_t, uint32_t>(100000, 100000)));
    EXPECT_EQ(recorder.elsewhere, 0);
    apple::WWWConnectionDestroy(connection);
}

TEST_F(WWWConnection, ADestructionFromAnotherThreadWaitsForTheRunLoopsPass)
{
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\npart");
        connection.WaitUntil([&] { return release.load(); }, 10);
    });
    Recorder recorder;
    auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, server.Url("/slow").c_str());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Received(connection).empty() && std::chrono::steady_clock::now() < end)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    ASSERT_EQ(Received(connection), "part");
    std::atomic<bool> destroyed{false};
    std::thread other([&] {
        apple::WWWConnectionDestroy(connection);
        destroyed = true;
    });
    // The run loop waits for the network while the other thread destroys the connection.
    while (!destroyed)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    other.join();
    EXPECT_EQ(apple::GetRunningWWWConnectionCount(), 0);
    EXPECT_FALSE(recorder.ended);
    release = true;
}

TEST_F(WWWConnection, CredentialsAreTakenOutOfTheAuthorityOnly)
{
    struct Case
    {
        const char* url;
        const char* rest;
        const char* user;
        const char* password;
        bool hasUser;
        bool hasPassword;
    } cases[] = {
        {"http://ann:pw@host/p", "http://host/p", "ann", "pw", true, true},
        {"https://a%40b:p%3Aw@host:8080/x?y=1", "https://host:8080/x?y=1", "a@b", "p:w", true, true},
        {"http://ann@host", "http://host", "ann", "", true, false},
        {"http://:pw@host/", "http://host/", "", "pw", false, true},
        {"http://a:b@c@host/", "http://host/", "a", "b@c", true, true},
        {"http://host/path@not-credentials", "http://host/path@not-credentials", "", "", false, false},
        {"http://host?q=a@b", "http://host?q=a@b", "", "", false, false},
        {"no scheme@host", "no scheme@host", "", "", false, false},
        {"", "", "", "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        apple::URLCredential credential = apple::TakeCredentialFromURL(c.url);
        EXPECT_EQ(credential.url, c.rest);
        EXPECT_EQ(credential.user, c.user);
        EXPECT_EQ(credential.password, c.password);
        EXPECT_EQ(credential.hasUser, c.hasUser);
        EXPECT_EQ(credential.hasPassword, c.hasPassword);
    }
}

TEST_F(WWWConnection, HeaderFieldsAndResponseLinesAreCheckedAndCollected)
{
    EXPECT_TRUE(apple::IsValidHTTPHeaderField("X-Ormel-Version", "4.6.3p1"));
    EXPECT_TRUE(apple::IsValidHTTPHeaderField("Empty", ""));
    EXPECT_FALSE(apple::IsValidHTTPHeaderField("", "x"));
    EXPECT_FALSE(apple::IsValidHTTPHeaderField("Two Words", "x"));
    EXPECT_FALSE(apple::IsValidHTTPHeaderField("Colon:", "x"));
    EXPECT_FALSE(apple::IsValidHTTPHeaderField("X", "a\r\nInjected: 1"));
    EXPECT_FALSE(apple::IsValidHTTPHeaderField("X", std::string("a\0b", 3)));

    apple::HTTPResponseHeaders headers;
    for (const char* line : {"HTTP/1.1 301 Moved\r\n", "Location: /else\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
                             "Set-Cookie: a=1\r\n", "X-Long: first\r\n", "   folded\r\n", "set-cookie: b=2\r\n",
                             "no colon here\r\n", ": no name\r\n", "Spaced :  value  \r\n", "\r\n"})
        EXPECT_TRUE(headers.AddLine(line, std::strlen(line)));
    EXPECT_EQ(headers.GetText(), "Set-Cookie: a=1, b=2\nX-Long: first folded\nSpaced: value\n");

    // More than the limit is refused and nothing of the refused line is kept.
    std::string line = "X-Big: " + std::string(1000, 'b') + "\r\n";
    bool refused = false;
    for (size_t i = 0; i < apple::kMaxHTTPResponseHeaderBytes / line.size() + 2 && !refused; ++i)
        refused = !headers.AddLine(line.data(), line.size());
    EXPECT_TRUE(refused);
    EXPECT_LE(headers.GetText().size(), apple::kMaxHTTPResponseHeaderBytes + 100);
    headers.Clear();
    EXPECT_EQ(headers.GetText(), "");
}

TEST_F(WWWConnection, StatusTextsAreThePlatformsLowerCaseOnes)
{
    EXPECT_STREQ(apple::LocalizedStringForStatusCode(404), "not found");
    EXPECT_STREQ(apple::LocalizedStringForStatusCode(500), "internal server error");
    EXPECT_STREQ(apple::LocalizedStringForStatusCode(418), "client error");
    EXPECT_STREQ(apple::LocalizedStringForStatusCode(599), "server error");
    EXPECT_STREQ(apple::LocalizedStringForStatusCode(999), "unknown");
}

TEST_F(WWWConnection, URLCredentialsAnswerTheFirstChallengeOnlyAndOnlyWhereTheyCannotBeReadOnTheWay)
{
    struct Case
    {
        const char* url;
        bool offered;
    };
    const Case cases[] = {
        {"https://example.org/x", true}, {"http://127.0.0.1:80/x", true}, {"http://127.9.9.9/", true},
        {"http://LOCALHOST/x", true},    {"http://[::1]:8080/", true},     {"http://example.org/x", false},
        {"http://127.example.org/", false}, {"ftp://127.0.0.1/", false},   {"http://[::1/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apple::MayOfferURLCredential(c.url), c.offered) << c.url;

    // The server wants "ann:pw": the right pair gets through after one challenge; a wrong one
    // brings a second challenge, which is cancelled and fails the connection without a
    // response, as does a challenge with no pair to offer.
    LoopbackHttpServer server([](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        if (request.Header("Authorization") == "Basic YW5uOnB3")
            connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "secret"));
        else
            connection.Send(LoopbackHttpServer::Reply(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"r\""}},
                                                      "no"));
    });
    struct Attempt
    {
        const char* credentials;
        std::vector<std::string> events;
        size_t requests;
    };
    const Attempt attempts[] = {
        {"ann:pw@", {"response 200", "data", "finished"}, 2},
        {"ann:wrong@", {"failure"}, 4},
        {"", {"failure"}, 5},
    };
    for (const Attempt& a : attempts)
    {
        SCOPED_TRACE(a.credentials);
        Recorder recorder;
        const std::string url = "http://" + std::string(a.credentials) + "127.0.0.1:" +
                                std::to_string(server.GetPort()) + "/p?q=1";
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, url.c_str());
        ASSERT_TRUE(RunUntilEnded(recorder));
        EXPECT_EQ(recorder.events, a.events);
        if (recorder.events.back() == "failure")
        {
            EXPECT_EQ(recorder.error, apple::kWWWConnectionAuthenticationCancelledText);
        }
        EXPECT_STREQ(apple::WWWConnectionGetURL(connection),
                     ("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/p?q=1").c_str());
        apple::WWWConnectionDestroy(connection);
        ASSERT_EQ(server.GetRequests().size(), a.requests);
        EXPECT_EQ(server.GetRequests().back().target, "/p?q=1") << "the query stays";
    }
}

namespace
{
std::vector<std::string> s_ConnectionAssertions;
void RecordConnectionAssertion(const char*, const char* file, int line, const char* description)
{
    s_ConnectionAssertions.push_back(std::string(file) + ":" + std::to_string(line) + " " + description);
}
} // namespace

TEST_F(WWWConnection, APostRedirectedBy301302Or303GoesOnAsAGetWithoutItsBodyAnd307Or308KeepIt)
{
    for (int status : {301, 302, 303, 307, 308})
    {
        SCOPED_TRACE(status);
        LoopbackHttpServer server([status](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
            if (request.target == "/from")
                connection.Send("HTTP/1.1 " + std::to_string(status) +
                                " Moved\r\nLocation: /to?x=1\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
            else
                connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, request.method + " " + request.body));
        });
        Recorder recorder;
        const std::string body = "week=5&serie=1";
        auto* connection = apple::WWWConnectionStartPost(
            &recorder, kEntryPoints,
            {{"Content-Type", "application/x-www-form-urlencoded"}, {"Content-Length", "999"}, {"X-Keep", "1"}},
            server.Url("/from").c_str(), body.data(), int32_t(body.size()));
        // Destroyed whatever happens: the connection reports to the recorder on this stack.
        const bool ended = RunUntilEnded(recorder);
        apple::WWWConnectionDestroy(connection);
        ASSERT_TRUE(ended) << "a length announced for a body that never comes waits for ever";
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data", "finished"}));
        const bool kept = status == 307 || status == 308;
        const std::vector<HttpRequestRecord> requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].method, kept ? "POST" : "GET");
        EXPECT_EQ(requests[1].body, kept ? body : "");
        EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(body.size())) << "the body's own length";
        EXPECT_EQ(requests[1].target, "/to?x=1");
        EXPECT_EQ(requests[1].HeaderCount("Content-Length"), kept ? 1 : 0);
        EXPECT_EQ(requests[1].HeaderCount("Content-Type"), kept ? 1 : 0);
        EXPECT_EQ(requests[1].Header("X-Keep"), "1");
    }
}

TEST_F(WWWConnection, ARedirectNeverLeavesHttpsOrLoopbackForPlainHttpAcrossTheNetwork)
{
    // An address that is never on this machine: a request that went there would wait for its
    // connection far longer than the run allows.
    const std::string remote = "http://192.0.2.1:9/leak";
    LoopbackHttpServer plain([&](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        if (request.target == "/away")
            connection.Send("HTTP/1.1 302 Found\r\nLocation: " + remote + "\r\nContent-Length: 0\r\n\r\n");
        else if (request.target == "/loop")
            connection.Send("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        else
            connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "plain " + request.method));
    });
    LoopbackHttpServer tls(
        [&](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
            std::string location = request.target == "/remote"     ? remote
                                   : request.target == "/loopback" ? plain.Url("/here")
                                   : request.target == "/secure"   ? "/final"
                                   : request.target == "/odd"      ? "ftp://127.0.0.1/x"
                                                                   : "";
            connection.Send(location.empty()
                                ? LoopbackHttpServer::Reply(200, "OK", {}, "tls")
                                : "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
        },
        LoopbackHttpServer::kTLS);
    apple::SetWWWConnectionAcceptedCertificates(tls.GetCertificatePEM());
    apple::SetWWWConnectionDelegateClassName("OrmelWWWConnectionSelfSignedCertDelegate");
    const std::string refused = "The redirect leaves https for plain http; it was not followed and nothing was sent again";
    const struct
    {
        std::string url;
        std::string outcome;
    } cases[] = {
        {tls.Url("/remote"), refused},
        {plain.Url("/away"), refused},
        {tls.Url("/odd"), "The redirect's address does not read as an http or https address; it was not followed"},
        {plain.Url("/loop"), "Maximum (16) redirects followed"},
        {tls.Url("/loopback"), "plain POST"},
        {tls.Url("/secure"), "tls"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        Recorder recorder;
        const size_t asked = tls.GetRequests().size() + plain.GetRequests().size();
        auto* connection = apple::WWWConnectionStartPost(&recorder, kEntryPoints, {}, c.url.c_str(), "userId=u-7", 10);
        const bool ended = RunUntilEnded(recorder);
        const std::string received = Received(connection);
        apple::WWWConnectionDestroy(connection);
        ASSERT_TRUE(ended);
        if (recorder.events.back() == "failure")
        {
            EXPECT_EQ(recorder.error, c.outcome);
            if (c.outcome == refused)
            {
                EXPECT_EQ(tls.GetRequests().size() + plain.GetRequests().size(), asked + 1) << "nothing was sent again";
            }
        }
        else
        {
            EXPECT_EQ(received, c.outcome);
        }
    }
    apple::SetWWWConnectionDelegateClassName(nullptr);
}

TEST_F(WWWConnection, AConnectionsLimitRefusesAnAnnouncedBodyBeforeItAndStopsAnotherAsItPassesIt)
{
    const size_t limit = 100000;
    for (bool announced : {true, false})
    {
        SCOPED_TRACE(announced ? "length announced" : "no length");
        std::atomic<size_t> sent{0};
        LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
            std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
            if (announced)
                head += "Content-Length: 50000000\r\n";
            bool open = connection.Send(head + "\r\n");
            const std::string piece(16 * 1024, 'b');
            while (open && sent < 50000000)
                if ((open = connection.Send(piece)))
                    sent += piece.size();
        });
        Recorder recorder;
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, server.Url("/big").c_str());
        apple::WWWConnectionSetReplyLimit(connection, int32_t(limit));
        const bool ended = RunUntilEnded(recorder);
        const int32_t received = apple::WWWConnectionGetLength(connection);
        const size_t capacity = apple::WWWConnectionGetCapacity(connection);
        apple::WWWConnectionDestroy(connection);
        ASSERT_TRUE(ended);
        EXPECT_EQ(recorder.events.back(), "failure");
        EXPECT_EQ(recorder.error, "Reply too large");
        EXPECT_LE(capacity, limit);
        if (announced)
        {
            EXPECT_EQ(received, 0) << "refused before the body";
        }
        else
        {
            EXPECT_LE(size_t(received), limit);
        }
        // The server's sending stops with the connection, far before its 50 MB.
        EXPECT_LT(sent.load(), 20000000u);
    }
}

TEST_F(WWWConnection, TheSelfSignedDelegateAcceptsItsAnchorsOnlyAndTheClassMustBeADelegate)
{
    LoopbackHttpServer accepted(
        [](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
            connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "tls"));
        },
        LoopbackHttpServer::kTLS);
    LoopbackHttpServer other(
        [](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
            connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "tls"));
        },
        LoopbackHttpServer::kTLS);
    apple::SetWWWConnectionAcceptedCertificates(accepted.GetCertificatePEM());
    struct Case
    {
        const char* delegateClass;
        const LoopbackHttpServer* server;
        bool fetched;
    };
    const Case cases[] = {
        {"OrmelWWWConnectionSelfSignedCertDelegate", &accepted, true},
        {"OrmelWWWConnectionSelfSignedCertDelegate", &other, false},
        {"OrmelWWWConnectionDelegate", &accepted, false},
        {"MySelfSignedDelegate", &accepted, true},
    };
    apple::RegisterWWWConnectionDelegateClass("MySelfSignedDelegate", "OrmelWWWConnectionSelfSignedCertDelegate");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.delegateClass);
        apple::SetWWWConnectionDelegateClassName(c.delegateClass);
        Recorder recorder;
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, c.server->Url("/").c_str());
        ASSERT_TRUE(RunUntilEnded(recorder));
        EXPECT_EQ(recorder.events.back(), c.fetched ? "finished" : "failure");
        apple::WWWConnectionDestroy(connection);
    }

    // A class that is no delegate fails the assertion; the base class serves.
    apple::RegisterWWWConnectionDelegateClass("NotADelegate", "NSObject");
    for (const char* name : {"NotADelegate", "NoSuchClass"})
    {
        apple::SetWWWConnectionDelegateClassName(name);
        apple::SetAssertionHandler(RecordConnectionAssertion);
        s_ConnectionAssertions.clear();
        Recorder recorder;
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, accepted.Url("/").c_str());
        apple::SetAssertionHandler(nullptr);
        EXPECT_EQ(s_ConnectionAssertions, (std::vector<std::string>{"Classes/Ormel/WWWConnection:85 You MUST "
                                                                    "subclass OrmelWWWConnectionDelegate"}));
        ASSERT_TRUE(RunUntilEnded(recorder));
        EXPECT_EQ(recorder.events.back(), "failure") << "verified as the base class verifies";
        apple::WWWConnectionDestroy(connection);
    }
    apple::SetWWWConnectionDelegateClassName(nullptr);
    apple::SetWWWConnectionAcceptedCertificates("");
}

namespace
{
// Reads the connection's bytes at the response and asks for an abort with the last chunk.
struct LateAbort
{
    apple::OrmelWWWConnectionDelegate* connection = nullptr;
    bool bytesNullAtResponse = false;
    int32_t lengthAtResponse = -1;
    std::vector<std::string> events;
    bool ended = false;
};
LateAbort* LateAbortOf(void* request)
{
    return static_cast<LateAbort*>(request);
}
const apple::WWWConnectionEntryPoints kLateAbortEntryPoints = {
    [](void*, uint32_t, uint32_t) {},
    [](void* r, int, const char*) {
        LateAbortOf(r)->events.push_back("status");
        LateAbortOf(r)->ended = true;
    },
    [](void* r, int, int32_t, const char*) {
        LateAbort* late = LateAbortOf(r);
        late->events.push_back("response");
        late->bytesNullAtResponse = apple::WWWConnectionGetBytes(late->connection) == nullptr;
        late->lengthAtResponse = apple::WWWConnectionGetLength(late->connection);
    },
    [](void* r, int32_t received, int32_t expected) {
        if (received == expected)
            apple::WWWConnectionRequestAbort(LateAbortOf(r)->connection);
    },
    [](void* r) {
        LateAbortOf(r)->events.push_back("finished");
        LateAbortOf(r)->ended = true;
    },
    [](void* r, const char* error) {
        LateAbortOf(r)->events.push_back(std::string("failure ") + error);
        LateAbortOf(r)->ended = true;
    },
};
} // namespace

TEST_F(WWWConnection, NoBytesBeforeTheFirstChunkAndAnAbortWithTheLastOneKeepsTheFinish)
{
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n");
        connection.Pause(0.05);
        connection.Send("hello");
    });
    LateAbort late;
    late.connection = apple::WWWConnectionStartGet(&late, kLateAbortEntryPoints, {}, server.Url("/").c_str());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!late.ended && std::chrono::steady_clock::now() < end)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_EQ(late.events, (std::vector<std::string>{"response", "finished"}));
    EXPECT_TRUE(late.bytesNullAtResponse);
    EXPECT_EQ(late.lengthAtResponse, 0);
    EXPECT_EQ(Received(late.connection), "hello");
    apple::WWWConnectionDestroy(late.connection);
}

TEST_F(WWWConnection, A401WithoutAChallengeIsAStatusErrorAndAnAbortedTransferReportsNothingMore)
{
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        if (request.target == "/plain401")
            connection.Send(LoopbackHttpServer::Reply(401, "Unauthorized", {}, "no"));
        else
        {
            // Part of the body, then nothing until the test lets go: the transfer stalls.
            connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nfirst");
            connection.WaitUntil([&] { return release.load(); }, 10);
        }
    });
    {
        Recorder recorder;
        auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, server.Url("/plain401").c_str());
        ASSERT_TRUE(RunUntilEnded(recorder));
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"status 401 unauthorized", "response 401"}));
        apple::WWWConnectionDestroy(connection);
    }
    Recorder recorder;
    auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, {}, server.Url("/stall").c_str());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Received(connection) != "first" && std::chrono::steady_clock::now() < until)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    ASSERT_EQ(Received(connection), "first");
    EXPECT_TRUE(apple::WWWConnectionRequestAbort(connection)) << "the transfer will stop";
    for (int pass = 0; pass < 5; ++pass)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"response 200", "data"})) << "nothing after the cancel";
    EXPECT_EQ(apple::GetRunningWWWConnectionCount(), 0);
    EXPECT_FALSE(apple::WWWConnectionRequestAbort(connection)) << "already stopped";
    EXPECT_EQ(Received(connection), "first") << "what came stays readable";
    release = true;
    apple::WWWConnectionDestroy(connection);
}

namespace
{
void SignedRequestProvider(const std::string& method, const std::string& url, const apple::HeaderDictionary& headers,
                           apple::WWWRequest& request)
{
    request.method = method;
    request.url = url;
    request.fields = headers;
    request.fields.emplace_back("X-Signed", method + " " + url.substr(url.rfind('/')));
}
} // namespace

TEST_F(WWWConnection, TheRequestProviderClassBuildsTheRequestAndMustImplementTheProtocol)
{
    std::vector<std::string> seen;
    std::mutex seenLock;
    LoopbackHttpServer server([&](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        {
            std::lock_guard<std::mutex> lock(seenLock);
            seen.push_back(request.Header("X-Game") + "|" + request.Header("X-Signed"));
        }
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "ok"));
    });
    const apple::HeaderDictionary headers = {{"X-Game", "kart"}};
    apple::RegisterWWWRequestProviderClass("SignedProvider", SignedRequestProvider);
    apple::RegisterWWWRequestProviderClass("NoProtocol", nullptr);
    struct Case
    {
        const char* provider;
        std::string seen;
        bool asserted;
    } cases[] = {
        {nullptr, "kart|", false},
        {"SignedProvider", "kart|GET /p", false},
        {"NoProtocol", "kart|", true},
        {"NoSuchProvider", "kart|", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.provider != nullptr ? c.provider : "default");
        apple::SetWWWRequestProviderClassName(c.provider);
        apple::SetAssertionHandler(RecordConnectionAssertion);
        s_ConnectionAssertions.clear();
        // Looked up once: the second start asks nothing again.
        for (int start = 0; start < 2; ++start)
        {
            Recorder recorder;
            auto* connection = apple::WWWConnectionStartGet(&recorder, kEntryPoints, headers, server.Url("/p").c_str());
            ASSERT_TRUE(RunUntilEnded(recorder));
            EXPECT_EQ(recorder.events.back(), "finished");
            apple::WWWConnectionDestroy(connection);
        }
        apple::SetAssertionHandler(nullptr);
        EXPECT_EQ(s_ConnectionAssertions,
                  c.asserted ? std::vector<std::string>{"Classes/Ormel/WWWConnection:101 You MUST implement "
                                                        "OrmelWWWRequestProvider protocol"}
                             : std::vector<std::string>{});
        std::lock_guard<std::mutex> lock(seenLock);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], c.seen);
        EXPECT_EQ(seen[1], c.seen);
        seen.clear();
    }
    apple::SetWWWRequestProviderClassName(nullptr);
}
