/*
 * Drives two routes and aborts on a broken promise: a round trip through the report escaper, or a
 * GET against a loopback server whose replies come from the input. On the second route a
 * stack-held recorder travels as the opaque request pointer. The callbacks check their order
 * against it and append letters to its events, while FuzzShellConnectionReply pumps the main run
 * loop until one of them sets ended. The connection's length and bytes are read after that and
 * before it is destroyed.
 */
#include "tests/fuzz/ShellConnectionHarness.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "Runtime/Player/HardwareReport.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/WWWConnection.h"
#include "support/LoopbackHttpServer.h"

namespace
{
void ShellFuzzRequire(bool promise)
{
    // Unlike assert, this check stays active when NDEBUG is defined.
    if (!promise)
        std::abort();
}

struct ShellFuzzRecorder
{
    std::string events;
    int responses = 0;
    bool statusError = false;
    bool ended = false;
    int32_t received = 0;
};

ShellFuzzRecorder* ShellFuzzOf(void* request)
{
    return static_cast<ShellFuzzRecorder*>(request);
}

const apple::WWWConnectionEntryPoints kShellFuzzEntryPoints = {
    [](void*, uint32_t, uint32_t) {},
    [](void* r, int, const char*) {
        ShellFuzzRequire(!ShellFuzzOf(r)->ended);
        ShellFuzzOf(r)->statusError = true;
        ShellFuzzOf(r)->events += "S";
        ShellFuzzOf(r)->ended = true;
    },
    [](void* r, int, int32_t expected, const char*) {
        // Does not demand that ended is still false: a 404 reports its status first, so its
        // response comes afterwards and the events read "SR".
        ShellFuzzRequire(expected >= 0);
        ShellFuzzOf(r)->responses += 1;
        ShellFuzzOf(r)->events += "R";
    },
    [](void* r, int32_t received, int32_t) {
        // received is a running total, so it may repeat but not drop.
        ShellFuzzRequire(!ShellFuzzOf(r)->statusError && received >= ShellFuzzOf(r)->received);
        ShellFuzzOf(r)->received = received;
        // Successive data calls collapse into one letter, so the events do not depend on how the
        // bytes were chunked: "hello" in one piece or three gives "RDF".
        if (ShellFuzzOf(r)->events.empty() || ShellFuzzOf(r)->events.back() != 'D')
            ShellFuzzOf(r)->events += "D";
    },
    [](void* r) {
        ShellFuzzRequire(!ShellFuzzOf(r)->statusError && !ShellFuzzOf(r)->ended);
        ShellFuzzOf(r)->events += "F";
        ShellFuzzOf(r)->ended = true;
    },
    [](void* r, const char* error) {
        ShellFuzzRequire(error != nullptr);
        ShellFuzzOf(r)->events += "X";
        ShellFuzzOf(r)->ended = true;
    },
};

int ShellFuzzHexValue(char c)
{
    // Upper-case digits give -1, so the caller accepts lower-case escapes only.
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void FuzzReportEscaper(std::string_view value)
{
    const std::string escaped = EscapeReportValue(value);
    std::string back;
    for (size_t i = 0; i < escaped.size(); ++i)
    {
        const unsigned char c = (unsigned char)escaped[i];
        // '%' and '+' are absent from the forbidden set because they are the escaper's own marks,
        // decoded below.
        ShellFuzzRequire(c > 0x20 && c < 0x7F && std::strchr("@&;:<>=?\"'/\\!#", c) == nullptr);
        if (c == '+')
            back += ' ';
        else if (c == '%')
        {
            // Both digits must exist: "%2f" passes at i = 0 because 2 < 3, while a trailing "%2"
            // aborts because 2 < 2 is false.
            ShellFuzzRequire(i + 2 < escaped.size());
            const int high = ShellFuzzHexValue(escaped[i + 1]);
            const int low = ShellFuzzHexValue(escaped[i + 2]);
            ShellFuzzRequire(high >= 0 && low >= 0);
            back += char(high * 16 + low);
            i += 2;
        }
        else
            back += char(c);
    }
    ShellFuzzRequire(back == value);
}
} // namespace

ShellConnectionReport FuzzShellConnectionReply(const std::string& replies, bool credentials)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The separator is four characters long, hence at + 4.
    for (size_t at; (at = replies.find("\n--\n", start)) != std::string::npos; start = at + 4)
        parts.push_back(replies.substr(start, at - start));
    // The tail is added even when it is empty, so parts has at least one entry and parts.size() -
    // 1 below cannot wrap.
    parts.push_back(replies.substr(start));
    size_t total = 0;
    for (const std::string& part : parts)
        total += part.size();

    std::atomic<size_t> served{0};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        // Each request takes its own index. Requests beyond the list get the last reply again:
        // with two parts, the third request has index 2 and is sent parts[1].
        const size_t index = served.fetch_add(1);
        connection.Send(parts[index < parts.size() ? index : parts.size() - 1]);
    });
    std::string url = server.Url("/fuzz?x=1");
    if (credentials)
        url.insert(7, "ann:pw@");
    ShellFuzzRecorder recorder;
    apple::OrmelWWWConnectionDelegate* connection =
        apple::WWWConnectionStartGet(&recorder, kShellFuzzEntryPoints, {}, url.c_str());
    // The deadline turns a connection that never ends into an abort at the check below instead of
    // a hang. The run loop is pumped in slices of 2 ms so that ended is tested often.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!recorder.ended && std::chrono::steady_clock::now() < end)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
    ShellFuzzRequire(recorder.ended);
    ShellFuzzRequire(recorder.responses <= 1);
    const int32_t length = apple::WWWConnectionGetLength(connection);
    ShellFuzzRequire(length >= 0 && (size_t)length <= total);
    ShellFuzzRequire((apple::WWWConnectionGetBytes(connection) == nullptr) == (length == 0));
    // Must happen before the recorder leaves scope, since the connection was given its address.
    apple::WWWConnectionDestroy(connection);
    return ShellConnectionReport{recorder.events, length};
}

void FuzzShellConnection(const uint8_t* data, size_t size)
{
    // Without a first byte there is no route to choose. For example, 0x03 sends replies with
    // credentials, while 0x02 goes to the escaper, where bit 1 has no effect.
    if (size == 0)
        return;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0)
        FuzzReportEscaper(rest);
    else
        FuzzShellConnectionReply(rest, (data[0] & 2) != 0);
}
