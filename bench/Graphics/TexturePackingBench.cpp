// Atlas packing: 256 ARGB32 textures of mixed sizes (32 to 192 pixels a side, two thirds of a
// 2048 x 2048 atlas) packed into a new atlas of at most 2048 pixels a side, without upload,
// against a plain copy of the same textures' pixels one after the other into one new buffer
// (goal: at most 3 times).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Sprites/TexturePacking.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kTextureCount = 256;

struct Textures
{
    Textures()
    {
        const int sides[] = {32, 48, 64, 96, 128, 160, 192};
        uint32_t random = 2024;
        for (int i = 0; i < kTextureCount; ++i)
        {
            random = random * 1664525u + 1013904223u;
            int width = sides[(random >> 8) % 7];
            int height = sides[(random >> 16) % 7];
            Texture2D* texture = CreateTexture2DObject(kMemTexture);
            texture->InitTexture(width, height, kTexFormatARGB32, 0, 1);
            uint8_t* pixels = texture->GetRawImageData();
            for (int byte = 0; byte < texture->GetCompleteImageSize(); ++byte)
                pixels[byte] = (uint8_t)(byte * 7 + i);
            textures.push_back(texture);
            bytes += (size_t)texture->GetCompleteImageSize();
        }
    }
    ~Textures()
    {
        for (Texture2D* texture : textures)
            DeleteObject(texture);
    }
    std::vector<Texture2D*> textures;
    size_t bytes = 0;
};

Textures& Inputs()
{
    static Textures inputs;
    return inputs;
}

// Each copy takes a new buffer from the engine's allocator under the textures' label, as each
// packing takes a new atlas there.
void CopyPixels(benchmark::State& state)
{
    Textures& inputs = Inputs();
    for (auto _ : state)
    {
        uint8_t* buffer = static_cast<uint8_t*>(
            MallocWithLabel(inputs.bytes, 32, kMemTexture, kAllocateOptionNone, __FILE__, __LINE__));
        uint8_t* at = buffer;
        for (Texture2D* texture : inputs.textures)
        {
            memcpy(at, texture->GetRawImageData(), (size_t)texture->GetCompleteImageSize());
            at += texture->GetCompleteImageSize();
        }
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
        FreeWithLabel(buffer, kMemTexture);
    }
}

void PackIntoAtlas(benchmark::State& state)
{
    Textures& inputs = Inputs();
    std::vector<Rectf> rectangles(kTextureCount);
    int side = 0;
    for (auto _ : state)
    {
        Texture2D* atlas = CreateTexture2DObject(kMemTexture);
        if (!PackTextures(*atlas, 2048, kTextureCount, inputs.textures.data(), rectangles.data(), 0, false, false))
            state.SkipWithError("the textures did not fit");
        benchmark::ClobberMemory();
        side = atlas->GetDataWidth();
        DeleteObject(atlas);
    }
    state.counters["atlas side"] = side;
    state.counters["filled"] = (double)Inputs().bytes / (4.0 * side * side);
}

BENCHMARK(CopyPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(PackIntoAtlas)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    // The packer takes the smaller of its maximum and the device's; no device is made here.
    gGraphicsCaps.maxTextureSize = 4096;
    return ormel::bench::RunWithRatios(argc, argv, {{"PackIntoAtlas", "CopyPixels", 3.0}});
}
