// The engine's web request against the loopback server: what a request sends, how replies
// (refused, without a length, cut short, malformed, oversized) end it, its progress and
// estimated time, and what stays safe: credentials in URLs, header fields that would write
// lines of their own, peers that cannot be verified and lengths a server merely announces.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebRequest/iPhoneWWW.h"
#include "platform/apple/WWWConnection.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"

using namespace webtest;

namespace
{
// The reference the test holds on a request.
struct ReleaseRequest
{
    void operator()(WWW* request) const { request->Release(); }
};
typedef std::unique_ptr<WWW, ReleaseRequest> RequestPtr;

RequestPtr Get(const std::string& url, const WWWHeaders& headers = {})
{
    return RequestPtr(WWW::Create(url.c_str(), nullptr, -1, headers, false, 0, 0));
}

RequestPtr Post(const std::string& url, const std::string& body, const WWWHeaders& headers = {})
{
    return RequestPtr(WWW::Create(url.c_str(), body.data(), int32_t(body.size()), headers, false, 0, 0));
}

bool RunUntilDone(const RequestPtr& request)
{
    return RunLoopUntil([&] { return request->IsDone(); });
}

std::string BytesOf(WWW* request)
{
    const uint8_t* data = request->GetData();
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), size_t(request->GetSize())) : "";
}

std::string ErrorOf(WWW* request)
{
    const char* error = request->GetError();
    return error != nullptr ? error : "<none>";
}

class WWWRequest : public ::testing::Test
{
protected:
    void TearDown() override { apple::SetWWWConnectionReplyLimit(0); }
};
} // namespace

TEST_F(WWWRequest, TheVersionHeaderIsSetOnlyForUrlsThatBeginWithHttpInLowerCase)
{
    struct Case
    {
        const char* url;
        bool versioned;
    } cases[] = {{"http://host/", true}, {"https://host/", true}, {"http", true},       {"HTTP://host/", false},
                 {"file:///tmp/a", false}, {"htt", false},       {"", false},           {"Http://host", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        WWWHeaders sent = WWWRequestHeaders(c.url, {{"X-Ormel-Version", "mine"}, {"x-ormel-version", "lower"}});
        EXPECT_EQ(sent.at("X-Ormel-Version"), c.versioned ? "4.6.3p1" : "mine");
        EXPECT_EQ(sent.at("x-ormel-version"), "lower");
        EXPECT_EQ(sent.size(), 2u);
    }
    EXPECT_EQ(WWWRequestHeaders(nullptr, {}).size(), 0u);
}

TEST_F(WWWRequest, TheServerSeesTheVersionBesideACallersNameInAnotherCase)
{
    LoopbackHttpServer server(Serves("ok"));
    auto request = Get(server.Url("/v"), {{"X-Ormel-Version", "9.9"}, {"x-ormel-version", "lower"}, {"X-A", "1"}});
    ASSERT_TRUE(RunUntilDone(request));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    HttpRequestRecord seen = server.GetRequests()[0];
    EXPECT_EQ(seen.ExactHeaderCount("X-Ormel-Version"), 1);
    EXPECT_EQ(seen.ExactHeaderCount("x-ormel-version"), 1);
    for (const auto& [name, value] : seen.headers)
    {
        if (name == "X-Ormel-Version")
        {
            EXPECT_EQ(value, "4.6.3p1");
        }
        if (name == "x-ormel-version")
        {
            EXPECT_EQ(value, "lower");
        }
    }
    EXPECT_EQ(seen.Header("X-A"), "1");
}

TEST_F(WWWRequest, EmptyPostDataGoesOutAsAGetAndAPostCarriesItsOwnLength)
{
    LoopbackHttpServer server(Serves("ok"));
    std::string none;
    RequestPtr get(WWW::Create(server.Url("/g").c_str(), none.data(), 0, {}, false, 0, 0));
    auto post = Post(server.Url("/p"), "a=1&b=2", {{"Content-Length", "999"}, {"Content-Type", "text/plain"}});
    ASSERT_TRUE(RunUntilDone(get));
    ASSERT_TRUE(RunUntilDone(post));
    std::vector<HttpRequestRecord> seen = server.GetRequests();
    ASSERT_EQ(seen.size(), 2u);
    const HttpRequestRecord& g = seen[0].target == "/g" ? seen[0] : seen[1];
    const HttpRequestRecord& p = seen[0].target == "/g" ? seen[1] : seen[0];
    EXPECT_EQ(g.method, "GET");
    EXPECT_EQ(g.body, "");
    EXPECT_EQ(g.HeaderCount("Content-Length"), 0);
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.body, "a=1&b=2");
    EXPECT_EQ(p.HeaderCount("Content-Length"), 1);
    EXPECT_EQ(p.Header("Content-Length"), "7");
    EXPECT_EQ(p.Header("Content-Type"), "text/plain");
    EXPECT_EQ(p.HeaderCount("Expect"), 0);
    EXPECT_EQ(BytesOf(post.get()), "ok");
    EXPECT_EQ(ErrorOf(post.get()), "<none>");
}

TEST_F(WWWRequest, ARefusedStatusEndsTheRequestAtOnceWithoutDataKeepingTheHeaders)
{
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(404, "Gone Fishing", {{"X-Why", "because"}}, "no such page"));
    });
    auto request = Get(server.Url("/missing"));
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(ErrorOf(request.get()), "404: not found");
    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_NE(request->GetResponseHeaders().find("X-Why: because\n"), std::string::npos);
    EXPECT_EQ(request->GetETA(), 0.0);
}

TEST_F(WWWRequest, WithoutAnAnnouncedLengthProgressStaysZeroUntilDoneAndUploadProgressWaitsForTheResponse)
{
    std::atomic<bool> respond{false};
    std::atomic<bool> finish{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return respond.load(); }, 10);
        // No length: the body ends when the connection closes.
        connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst part ");
        connection.WaitUntil([&] { return finish.load(); }, 10);
        connection.Send("second part");
    });
    auto request = Get(server.Url("/stream"));
    RunLoopUntil([] { return false; }, 0.05);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 0.0f);
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.0f);
    respond = true;
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() > 0; }));
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.0f);
    EXPECT_FALSE(request->IsDone());
    finish = true;
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(BytesOf(request.get()), "first part second part");
    EXPECT_EQ(ErrorOf(request.get()), "<none>");
}

TEST_F(WWWRequest, ProgressFollowsTheAnnouncedLength)
{
    std::atomic<bool> finish{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nabcd");
        connection.WaitUntil([&] { return finish.load(); }, 10);
        connection.Send("efgh");
    });
    auto request = Get(server.Url("/half"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() == 4; }));
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.5f);
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedBytes(), 8u);
    finish = true;
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
}

TEST_F(WWWRequest, ProgressOfACompressedReplyCountsTheBytesOnTheWireAndStaysAtMostOne)
{
    // 64 KiB of one letter in gzip: a few hundred bytes announced, and all but the trailer's
    // eight already decode to the whole text.
    const std::string text(65536, 'z');
    z_stream stream = {};
    ASSERT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string gzip(text.size() + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(gzip.data());
    stream.avail_out = uInt(gzip.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    gzip.resize(stream.total_out);
    deflateEnd(&stream);
    const size_t head = gzip.size() - 8;

    std::atomic<bool> finish{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gzip.size()) +
                        "\r\nConnection: close\r\n\r\n" + gzip.substr(0, head));
        connection.WaitUntil([&] { return finish.load(); }, 10);
        connection.Send(gzip.substr(head));
    });
    auto request = Get(server.Url("/packed"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() == int32_t(text.size()); }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_NEAR(request->GetProgress(), float(head) / float(gzip.size()), 1e-4f);
    finish = true;
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(BytesOf(request.get()), text);
    EXPECT_EQ(ErrorOf(request.get()), "<none>");
}

TEST_F(WWWRequest, APostReportsItsUploadBeforeTheResponse)
{
    std::atomic<bool> respond{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return respond.load(); }, 10);
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "thanks"));
    });
    auto request = Post(server.Url("/upload"), std::string(200000, 'u'));
    ASSERT_TRUE(RunLoopUntil([&] { return server.GetRequests().size() == 1; }));
    RunLoopUntil([] { return false; }, 0.05);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_FALSE(request->IsDone());
    respond = true;
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(server.GetRequests()[0].body.size(), 200000u);
}

TEST_F(WWWRequest, TheEstimatedTimeCountsAtLeastATenthOfASecond)
{
    EXPECT_TRUE(std::isinf(ComputeDownloadETA(0, 1000, GetTimeSinceStartup())));
    EXPECT_DOUBLE_EQ(ComputeDownloadETA(500, 1000, GetTimeSinceStartup() - 0.05), 0.1);
    EXPECT_DOUBLE_EQ(ComputeDownloadETA(1000, 500, GetTimeSinceStartup() - 1.0), 0.0);
    EXPECT_NEAR(ComputeDownloadETA(250, 1000, GetTimeSinceStartup() - 1.0), 3.0, 0.05);
}

TEST_F(WWWRequest, RepliesCutShortMalformedOrTooLargeEndTheRequestWithAnError)
{
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    while (manyHeaders.size() < 400 * 1024)
        manyHeaders += "X-Filler: " + std::string(1000, 'f') + "\r\n";
    manyHeaders += "Content-Length: 2\r\n\r\nok";
    struct Case
    {
        const char* name;
        std::string reply;
        int32_t limit;
        const char* error;
        const char* kept;
    } cases[] = {
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..", 0, "transfer closed", "only ten.."},
        {"no status line", "garbage that is no reply\r\n\r\n", 0, "", ""},
        {"bad status", "HTTP/1.1 abc Broken\r\n\r\n", 0, "", ""},
        {"nothing at all", "", 0, "", ""},
        {"headers too large", manyHeaders, 0, "Reply headers too large", ""},
        {"body too large", LoopbackHttpServer::Reply(200, "OK", {}, std::string(5000, 'b')), 1000, "Reply too large",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        apple::SetWWWConnectionReplyLimit(c.limit);
        LoopbackHttpServer server(SendsRaw(c.reply));
        auto request = Get(server.Url("/bad"));
        ASSERT_TRUE(RunUntilDone(request));
        std::string error = ErrorOf(request.get());
        EXPECT_NE(error, "<none>");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(BytesOf(request.get()), c.kept);
        EXPECT_LE(request->GetSize(), std::max(c.limit, 100));
    }
}

TEST_F(WWWRequest, AnAnnouncedLengthReservesOnlySoMuchAndTheBufferGrowsWithTheData)
{
    std::atomic<bool> finish{false};
    LoopbackHttpServer server([&](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " +
                        std::string(request.target == "/huge" ? "2000000000" : "3000000000") +
                        "\r\nConnection: close\r\n\r\nsmall");
        connection.WaitUntil([&] { return finish.load(); }, 10);
    });
    auto request = Get(server.Url("/huge"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() == 5; }));
    apple::OrmelWWWConnectionDelegate* connection = static_cast<iPhoneWWW*>(request.get())->GetConnection();
    EXPECT_LE(apple::WWWConnectionGetCapacity(connection), apple::kWWWConnectionMaxReservation);
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedBytes(), 2000000000u);
    finish = true;
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_NE(ErrorOf(request.get()), "<none>");
    // A length past what a reply may hold is refused before any of its body.
    finish = false;
    auto beyond = Get(server.Url("/beyond"));
    ASSERT_TRUE(RunUntilDone(beyond));
    EXPECT_EQ(ErrorOf(beyond.get()), "Reply too large");
    EXPECT_EQ(beyond->GetSize(), 0);
    finish = true;

    // A reply larger than the reservation arrives whole.
    std::string large(3 * apple::kWWWConnectionMaxReservation + 17, 'L');
    LoopbackHttpServer big(Serves(large));
    auto whole = Get(big.Url("/large"));
    ASSERT_TRUE(RunUntilDone(whole));
    EXPECT_EQ(BytesOf(whole.get()), large);
}

TEST_F(WWWRequest, CredentialsInTheUrlAreOfferedOnceAndNeverShown)
{
    // Challenges until the request carries the credential, or always.
    auto guarded = [](bool always) {
        return [always](const HttpRequestRecord& request, LoopbackHttpConnection& connection) {
            if (always || request.Header("Authorization").empty())
                connection.Send(LoopbackHttpServer::Reply(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"r\""}},
                                                          "who are you"));
            else
                connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "welcome"));
        };
    };
    {
        LoopbackHttpServer server(guarded(false));
        std::string url = server.Url("/in");
        url.insert(url.find("//") + 2, "ann:s%40cret@");
        auto request = Get(url);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(BytesOf(request.get()), "welcome");
        EXPECT_EQ(request->GetUrl(), server.Url("/in"));
        std::vector<HttpRequestRecord> seen = server.GetRequests();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].HeaderCount("Authorization"), 0);
        // "ann:s@cret" in Base64.
        EXPECT_EQ(seen[1].Header("Authorization"), "Basic YW5uOnNAY3JldA==");
    }
    {
        LoopbackHttpServer server(guarded(true));
        std::string url = server.Url("/in");
        url.insert(url.find("//") + 2, "ann:secret@");
        auto request = Get(url);
        ASSERT_TRUE(RunUntilDone(request));
        // The second challenge is cancelled, which fails the connection.
        EXPECT_EQ(ErrorOf(request.get()), apple::kWWWConnectionAuthenticationCancelledText);
        EXPECT_EQ(request->GetUrl().find("secret"), std::string::npos);
        EXPECT_EQ(server.GetRequests().size(), 2u);
    }
    {
        // A user without a password offers nothing.
        LoopbackHttpServer server(guarded(false));
        std::string url = server.Url("/in");
        url.insert(url.find("//") + 2, "ann@");
        auto request = Get(url);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(ErrorOf(request.get()), apple::kWWWConnectionAuthenticationCancelledText);
        EXPECT_EQ(request->GetUrl(), server.Url("/in"));
        EXPECT_EQ(server.GetRequests().size(), 1u);
    }
    {
        // Nothing listens there: the error names the place without the credential.
        std::string url = "http://ann:secret@127.0.0.1:1/x";
        auto request = Get(url);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_NE(ErrorOf(request.get()), "<none>");
        EXPECT_EQ(ErrorOf(request.get()).find("secret"), std::string::npos);
        EXPECT_EQ(ErrorOf(request.get()).find("ann"), std::string::npos);
    }
}

TEST_F(WWWRequest, AnHttpsPeerThatCannotBeVerifiedIsRefused)
{
    LoopbackHttpServer server(Serves("secret page"), LoopbackHttpServer::kTLS);
    auto request = Get(server.Url("/tls"));
    ASSERT_TRUE(RunUntilDone(request));
    std::string error = ErrorOf(request.get());
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
    EXPECT_EQ(BytesOf(request.get()), "");
    EXPECT_TRUE(server.GetRequests().empty());
}

TEST_F(WWWRequest, AHeaderFieldThatWouldWriteALineOfItsOwnIsNotSent)
{
    LoopbackHttpServer server(Serves("ok"));
    LogRecorder log;
    auto request = Get(server.Url("/h"), {{"X-Good", "yes"}, {"X-Bad", "1\r\nX-Injected: 1"}, {"Bad Name", "x"}});
    ASSERT_TRUE(RunUntilDone(request));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    HttpRequestRecord seen = server.GetRequests()[0];
    EXPECT_EQ(seen.Header("X-Good"), "yes");
    EXPECT_EQ(seen.HeaderCount("X-Bad"), 0);
    EXPECT_EQ(seen.HeaderCount("X-Injected"), 0);
    EXPECT_EQ(log.CountContaining("'X-Bad'"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("'Bad Name'"), 1) << log.Texts();
}
