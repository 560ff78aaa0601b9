#pragma once
// What the web-request tests share: running the main run loop (where the connection's
// reports arrive) until something holds, and replies of the loopback server.
#include <chrono>
#include <functional>
#include <string>

#include "platform/apple/RunLoop.h"
#include "platform/apple/WWWConnection.h"
#include "support/LoopbackHttpServer.h"

namespace webtest
{
// Runs the main run loop in slices of a few milliseconds until the condition holds, at most
// the given seconds; whether it holds.
inline bool RunLoopUntil(const std::function<bool()>& condition, double seconds = 10.0)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(3));
    }
    return true;
}

// The main run loop between two frames: what has arrived, then up to the seconds while a
// transfer is open. A reply reaches its request only through an open transfer: with none open
// there is nothing to wait for, and the frames go on at once.
inline void RunLoopWhileTransfersOpen(double seconds)
{
    apple::RunMainRunLoopOnce();
    RunLoopUntil([] { return apple::GetRunningWWWConnectionCount() == 0; }, seconds);
}

// A handler that answers every request with 200 and the body.
inline HttpHandler Serves(std::string body, std::string contentType = "application/octet-stream")
{
    return [body = std::move(body), contentType = std::move(contentType)](const HttpRequestRecord&,
                                                                          LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {{"Content-Type", contentType}}, body));
    };
}

// A handler that sends the bytes as they stand.
inline HttpHandler SendsRaw(std::string bytes)
{
    return [bytes = std::move(bytes)](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(bytes);
    };
}
} // namespace webtest
