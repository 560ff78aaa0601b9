// Decoding 8 MiB of LZMA-compressed web file through the decoder (chunk queue, decoder
// thread, 100 KiB blocks) against liblzma's raw LZMA1 decoder on the same bytes into one
// buffer. Each reports the peak of the bytes it holds itself while it decodes: everything
// both take comes through the engine's allocator, liblzma's state and the baseline's output
// buffer included, and the meter counts it there. Each repetition runs for at least two
// seconds, a few dozen decodes.

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "bench/common/EngineMemoryMeter.h"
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

// The baseline's liblzma takes its memory where the decoder's does.
void* LzmaAllocate(void*, size_t count, size_t size)
{
    return MallocWithLabel(count * size, 16, kMemFile, kAllocateOptionNone, "", __LINE__);
}
void LzmaFree(void*, void* block)
{
    FreeWithLabel(block, kMemFile);
}
const lzma_allocator kLzmaAllocator = {LzmaAllocate, LzmaFree, nullptr};

// The peak of this benchmark's own bytes, over the measured loop.
class PeakMeter
{
public:
    explicit PeakMeter(benchmark::State& state) : m_State(state), m_Base(ormel::bench::EngineMemoryLive())
    {
        ormel::bench::ResetEngineMemoryPeak();
    }
    ~PeakMeter()
    {
        m_State.counters["peak_MiB"] = (double)(ormel::bench::EngineMemoryPeak() - m_Base) / (1024.0 * 1024.0);
    }

private:
    benchmark::State& m_State;
    int64_t m_Base;
};

void ShortWait(double)
{
    Thread::Sleep(0.0002);
}

void WebFileDecoderDecode(benchmark::State& state)
{
    const std::string& file = File();
    SetWebFileWait(ShortWait);
    PeakMeter meter(state);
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
}
BENCHMARK(WebFileDecoderDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void RawLzmaDecode(benchmark::State& state)
{
    const std::string& file = File();
    WebFileHeader header;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    ParseWebFileHeader(header, bytes, bytes + file.size());
    const uint8_t* data = bytes + header.headerSize;
    size_t size = file.size() - header.headerSize;
    const size_t outSize = kDataSize + 4096;
    PeakMeter meter(state);
    for (auto _ : state)
    {
        auto* out = static_cast<uint8_t*>(MallocWithLabel(outSize, 16, kMemFile, kAllocateOptionNone, "", __LINE__));
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_properties_decode(&filters[0], &kLzmaAllocator, data, 5);
        lzma_stream stream = LZMA_STREAM_INIT;
        stream.allocator = &kLzmaAllocator;
        lzma_raw_decoder(&stream, filters);
        LzmaFree(nullptr, filters[0].options);
        stream.next_in = data + 13;
        stream.avail_in = size - 13;
        stream.next_out = out;
        stream.avail_out = outSize;
        lzma_code(&stream, LZMA_RUN);
        lzma_end(&stream);
        benchmark::DoNotOptimize(out);
        FreeWithLabel(out, kMemFile);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(RawLzmaDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"WebFileDecoderDecode/min_time:2.000/real_time", "RawLzmaDecode/min_time:2.000/real_time", 1.2}});
}
