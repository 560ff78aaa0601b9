// The blitter on 1024x1024 images against memcpy of the same bytes in the same run:
// RGBA32 -> BGRA32 (generic conversion; target within 4x of copying the image) and filtered
// 2:1 shrinks of RGBA32 (generic filter) and BGRA32 (its own routine), against copying the
// source (target within 8x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "bench/common/RatioMain.h"

namespace
{
// Each benchmark fills a source image with a repeatable pattern, then times one whole-image
// operation per iteration over buffers allocated beforehand. The three blits share Blit and differ
// in formats, destination side and mode. CopyImage moves the same 4,194,304 source bytes and is
// the divisor of all three ratios, which main's table names by benchmark function.
const int kSide = 1024;

std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    // Bits 13 to 20 of the product make the byte, so the data is neither constant nor a plain
    // ramp: index 0 gives 0 and index 1 gives 187.
    for (size_t i = 0; i < bytes; ++i)
        data[i] = (uint8_t)(i * 2654435761u >> 13);
    return data;
}

void CopyImage(benchmark::State& state)
{
    std::vector<uint8_t> source = Pattern((size_t)kSide * kSide * 4), destination(source.size());
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)source.size());
}

void Blit(benchmark::State& state, TextureFormat from, TextureFormat to, int destinationSide, ImageBlitMode mode)
{
    std::vector<uint8_t> source = Pattern((size_t)kSide * kSide * 4);
    std::vector<uint8_t> destination((size_t)destinationSide * destinationSide * 4);
    // Rows are tightly packed, so the stride is the side times 4. This holds only for 4-byte
    // formats, as does the size of both vectors.
    ImageDescription sourceImage(kSide, kSide, kSide * 4, from, source.data());
    ImageDescription destinationImage(destinationSide, destinationSide, destinationSide * 4, to, destination.data());
    for (auto _ : state)
    {
        BlitImage(destinationImage, sourceImage, mode);
        benchmark::ClobberMemory();
    }
    // Source bytes are counted even when the destination is smaller: a shrink to 512 writes 1 MiB
    // but reports 4 MiB, as CopyImage does.
    state.SetBytesProcessed(state.iterations() * (int64_t)source.size());
}

void ConvertRGBA32ToBGRA32(benchmark::State& state)
{
    Blit(state, kTexFormatRGBA32, kTexFormatBGRA32, kSide, kImageBlitCopy);
}

void ShrinkFilteredRGBA32(benchmark::State& state)
{
    Blit(state, kTexFormatRGBA32, kTexFormatRGBA32, kSide / 2, kImageBlitFiltered);
}

void ShrinkFilteredBGRA32(benchmark::State& state)
{
    Blit(state, kTexFormatBGRA32, kTexFormatBGRA32, kSide / 2, kImageBlitFiltered);
}

BENCHMARK(CopyImage);
BENCHMARK(ConvertRGBA32ToBGRA32);
BENCHMARK(ShrinkFilteredRGBA32);
BENCHMARK(ShrinkFilteredBGRA32);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"ConvertRGBA32ToBGRA32", "CopyImage", 4.0},
                                        {"ShrinkFilteredRGBA32", "CopyImage", 8.0},
                                        {"ShrinkFilteredBGRA32", "CopyImage", 8.0}});
}
