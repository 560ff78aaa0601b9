// An 8 MiB download from the loopback server through the engine's web request (the shell's
// connection on libcurl's multi interface, served by the run loop, with the request's
// reports, estimated time and web-file check at each arrival) against libcurl alone: one easy
// transfer writing into a buffer reserved for the whole reply, the least copying a client can
// do (a buffer grown by appending alone costs ten times more here, in page faults). Both fetch
// the same reply from the same server; the ratio is what the request adds.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/WebRequest/WWW.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/WWWConnection.h"
#include "support/LoopbackHttpServer.h"

namespace
{
const size_t kReplySize = 8u << 20;

LoopbackHttpServer& Server()
{
    static std::string reply = LoopbackHttpServer::Reply(200, "OK", {{"Content-Type", "application/octet-stream"}},
                                                         std::string(kReplySize, 'w'));
    static LoopbackHttpServer server(
        [](const HttpRequestRecord&, LoopbackHttpConnection& connection) { connection.Send(reply); });
    return server;
}

void WWWDownload(benchmark::State& state)
{
    std::string url = Server().Url("/download");
    for (auto _ : state)
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, {}, false, 0, 0);
        // The run loop's passes as the shell makes them between frames, each returning as
        // soon as something has arrived.
        while (!request->IsDone())
            apple::ServeWWWConnections(100);
        if (request->GetSize() != int32_t(kReplySize) || request->GetError() != nullptr)
            state.SkipWithError("the download did not arrive whole");
        benchmark::DoNotOptimize(request->GetData());
        request->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kReplySize));
}
BENCHMARK(WWWDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

size_t AppendToString(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void CurlDownload(benchmark::State& state)
{
    std::string url = Server().Url("/download");
    for (auto _ : state)
    {
        std::string received;
        received.reserve(kReplySize);
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendToString);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        if (curl_easy_perform(easy) != CURLE_OK || received.size() != kReplySize)
            state.SkipWithError("the download did not arrive whole");
        curl_easy_cleanup(easy);
        benchmark::DoNotOptimize(received.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kReplySize));
}
BENCHMARK(CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return ormel::bench::RunWithRatios(
        argc, argv, {{"WWWDownload/min_time:2.000/real_time", "CurlDownload/min_time:2.000/real_time", 1.2}});
}
