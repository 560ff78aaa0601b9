// Decoding a 1024x1024 PVRTC image at 4 bits per pixel against memcpy of its 4 MiB of
// RGBA32 output in the same run. The ratio is printed last; it has no goal.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "bench/common/RatioMain.h"

namespace
{
// Pattern supplies repeatable bytes, both as pixels for the copy and as compressed input for the
// decoder. CopyOutput and DecodePVRTC4 each fill a 4,194,304-byte destination per iteration,
// allocated before timing. main asks for the decode's time over the copy's and gives no limit.
const int kSide = 1024;

std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = (uint8_t)(i * 2654435761u >> 13);
    return data;
}

void CopyOutput(benchmark::State& state)
{
    std::vector<uint8_t> source = Pattern((size_t)kSide * kSide * 4), destination(source.size());
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)destination.size());
}

void DecodePVRTC4(benchmark::State& state)
{
    // At 4 bits per pixel the input is 1024 * 1024 / 2 = 524,288 bytes. The pattern is not an
    // encoded picture; the decoder gets arbitrary blocks.
    std::vector<uint8_t> source = Pattern(ComputeCompressedImageSize(kSide, kSide, kTexFormatPVRTC_RGBA4));
    std::vector<uint8_t> destination((size_t)kSide * kSide * 4);
    for (auto _ : state)
    {
        DecompressPVRTCAndETC2(kTexFormatPVRTC_RGBA4, kSide, kSide, source.data(), kSide, kSide, destination.data());
        benchmark::ClobberMemory();
    }
    // Output bytes are counted, not the eight times smaller input, so the rate compares with
    // CopyOutput's.
    state.SetBytesProcessed(state.iterations() * (int64_t)destination.size());
}

BENCHMARK(CopyOutput);
BENCHMARK(DecodePVRTC4);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"DecodePVRTC4", "CopyOutput"}});
}
