// Decoding 8 MiB of LZMA-compressed web file through the decoder (chunk queue, decoder
// thread, 100 KiB blocks) against liblzma's raw LZMA1 decoder on the same bytes into one
// buffer. Peak resident memory of the process is reported with each.

#include <benchmark/benchmark.h>
#include <lzma.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "bench/common/RatioMain.h"
#include "support/WebFileFixtures.h"

namespace
{
const size_t kDataSize = 8u << 20;

const std::string& File()
{
    // Half noise, half repeats: a realistic mix of compressible and incompressible data.
    static std::string file = MakeWebFile({{"CAB-data", NoiseBytes(kDataSize / 2, 1) + std::string(kDataSize / 2, 'r')}});
    return file;
}

double PeakResidentMiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void ShortWait(double)
{
    Thread::Sleep(0.0002);
}

void WebFileDecoderDecode(benchmark::State& state)
{
    const std::string& file = File();
    SetWebFileWait(ShortWait);
    for (auto _ : state)
    {
        WebFileDecoder* decoder = WebFileDecoder::Create(nullptr, 0, 0);
        decoder->Retain();
        decoder->FeedData(reinterpret_cast<const uint8_t*>(file.data()), file.size(), true);
        decoder->FinishAndUpdate();
        if (decoder->IsFailed())
            state.SkipWithError(decoder->GetError().c_str());
        decoder->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(WebFileDecoderDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void RawLzmaDecode(benchmark::State& state)
{
    const std::string& file = File();
    WebFileHeader header;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    ParseWebFileHeader(header, bytes, bytes + file.size());
    const uint8_t* data = bytes + header.headerSize;
    size_t size = file.size() - header.headerSize;
    std::vector<uint8_t> out(kDataSize + 4096);
    for (auto _ : state)
    {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_properties_decode(&filters[0], nullptr, data, 5);
        lzma_stream stream = LZMA_STREAM_INIT;
        lzma_raw_decoder(&stream, filters);
        free(filters[0].options);
        stream.next_in = data + 13;
        stream.avail_in = size - 13;
        stream.next_out = out.data();
        stream.avail_out = out.size();
        lzma_code(&stream, LZMA_RUN);
        lzma_end(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(RawLzmaDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"WebFileDecoderDecode/real_time", "RawLzmaDecode/real_time"}});
}
