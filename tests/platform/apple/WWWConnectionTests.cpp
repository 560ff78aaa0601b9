// The HTTP connection over libcurl against the loopback server: the order of its reports,
// header text, credentials taken out of URLs and offered once, limits on what a server may
// send, stopping and destroying, and peer verification.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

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
};

Recorder* RecorderOf(void* request)
{
    return static_cast<Recorder*>(request);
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
