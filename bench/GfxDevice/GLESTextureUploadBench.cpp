// Uploading a 1024x1024 RGBA32 texture with its whole mip chain (11 levels, 5.6 MB) on Mesa:
// through the OpenGL ES 3 device's UploadTexture2D, against the bare glTexImage2D calls of
// the same levels into one texture (goal: within 1.2x; the device's walk, checks and
// bookkeeping must cost nothing next to GL's copy). Both re-upload into a texture that exists
// and finish the GL work of each iteration. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
const int kSide = 1024;

// The chain, each level's bytes after the previous one's.
const std::vector<uint8_t>& MipChain()
{
    static const std::vector<uint8_t> chain = [] {
        std::vector<uint8_t> bytes(ComputeFullMipChainSize(kSide, kSide, kTexFormatRGBA32));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 7 + (i >> 12));
        return bytes;
    }();
    return chain;
}

int LevelCount()
{
    return CalculateMipMapCount(kSide, kSide, 1);
}

void UploadThroughTheDevice(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    const std::vector<uint8_t>& chain = MipChain();
    TextureID texture = device.CreateTextureID();
    for (auto _ : state)
    {
        device.UploadTexture2D(texture, kTexDim2D, chain.data(), (int)chain.size(), kSide, kSide, kTexFormatRGBA32,
                               LevelCount(), 0, 0, 0, 0);
        glFinish();
    }
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("GL reported an error");
    device.DeleteTexture(texture);
    state.SetBytesProcessed(state.iterations() * (int64_t)chain.size());
}

void BareTexImage2D(benchmark::State& state)
{
    const std::vector<uint8_t>& chain = MipChain();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state)
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const uint8_t* level = chain.data();
        for (int i = 0, side = kSide; i < LevelCount(); ++i, side = side > 1 ? side / 2 : 1)
        {
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
            level += (size_t)side * side * 4;
        }
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    state.SetBytesProcessed(state.iterations() * (int64_t)chain.size());
}

BENCHMARK(BareTexImage2D)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadThroughTheDevice)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    if (!InitializeGfxDevice())
    {
        fprintf(stderr, "no OpenGL ES context: %s\n", apple::GetGLESContextFailure());
        return 1;
    }
    int result = ormel::bench::RunWithRatios(argc, argv, {{"UploadThroughTheDevice", "BareTexImage2D", 1.2}});
    DestroyGfxDevice();
    return result;
}
