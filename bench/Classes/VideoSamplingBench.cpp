// A 1280x720 BGRA camera or video frame turned into a texture by the shell's video sampling
// without a texture cache (the double-buffered upload with its sampler settings), against the
// bare glTexImage2D of the same pixels in the same format (goal: within 1.2x; the sampling's own
// work must cost nothing next to GL's copy). The sampling must alternate two textures, so the
// goal's baseline uploads into two textures in turn: into one texture the copy always lands in
// storage still in the caches, which no double-buffered upload can have, and that difference
// (printed beside the goal, without one) is the memory's, not the sampling's. Both finish the GL
// work of each iteration. Headless on Mesa; ratios are printed last.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>

#include "Classes/Ormel/CMVideoSampling.h"
#include "Classes/Ormel/CVTextureCache.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/CoreMedia.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
const int kWidth = 1280;
const int kHeight = 720;

apple::CMSampleBuffer* MakeFrame()
{
    apple::CVPixelBuffer* buffer = nullptr;
    apple::CVPixelBufferCreate(kWidth, kHeight, apple::kCVPixelFormatType_32BGRA, apple::CVPixelBufferAttributes(),
                               &buffer);
    for (size_t i = 0; i < buffer->bytes.size(); ++i)
        buffer->bytes[i] = (uint8_t)(i * 7 + (i >> 12));
    apple::CMSampleBuffer* sample = apple::CMSampleBufferCreateForImageBuffer(buffer, apple::CMTimeZero());
    apple::CVPixelBufferRelease(buffer);
    return sample;
}

void SamplingWithoutCache(benchmark::State& state)
{
    apple::CMSampleBuffer* frame = MakeFrame();
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    if (sampling.uploadFormat == 0)
        state.SkipWithError("the implementation takes no BGRA uploads");
    for (auto _ : state)
    {
        size_t width = 0, height = 0;
        benchmark::DoNotOptimize(VideoSamplingUpdate(&sampling, frame, &width, &height));
        glFinish();
    }
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("GL reported an error");
    VideoSamplingRelease(&sampling);
    apple::CMSampleBufferRelease(frame);
    state.SetBytesProcessed(state.iterations() * (int64_t)kWidth * kHeight * 4);
}

void BareTexImage2D(benchmark::State& state)
{
    apple::CMSampleBuffer* frame = MakeFrame();
    // The same format the sampling chose.
    CMVideoSampling probe;
    VideoSamplingInit(&probe);
    const GLint internalFormat = (GLint)probe.uploadInternalFormat;
    const GLenum format = probe.uploadFormat;
    VideoSamplingRelease(&probe);
    const uint8_t* pixels = apple::CMSampleBufferGetImageBuffer(frame)->bytes.data();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kWidth, kHeight, 0, format, GL_UNSIGNED_BYTE, pixels);
        glFinish();
    }
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("GL reported an error");
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    apple::CMSampleBufferRelease(frame);
    state.SetBytesProcessed(state.iterations() * (int64_t)kWidth * kHeight * 4);
}

// The same bare uploads into two textures in turn, as the sampling's double buffering does (the
// copy lands in memory written two frames ago, out of the caches): the goal's baseline.
void BareTexImage2DIntoTwoTextures(benchmark::State& state)
{
    apple::CMSampleBuffer* frame = MakeFrame();
    CMVideoSampling probe;
    VideoSamplingInit(&probe);
    const GLint internalFormat = (GLint)probe.uploadInternalFormat;
    const GLenum format = probe.uploadFormat;
    VideoSamplingRelease(&probe);
    const uint8_t* pixels = apple::CMSampleBufferGetImageBuffer(frame)->bytes.data();
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    int next = 0;
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, textures[next]);
        next ^= 1;
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kWidth, kHeight, 0, format, GL_UNSIGNED_BYTE, pixels);
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(2, textures);
    apple::CMSampleBufferRelease(frame);
    state.SetBytesProcessed(state.iterations() * (int64_t)kWidth * kHeight * 4);
}

BENCHMARK(BareTexImage2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTexImage2DIntoTwoTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(SamplingWithoutCache)->Unit(benchmark::kMillisecond);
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
    SetCVCacheAvailable(false);
    int result = ormel::bench::RunWithRatios(argc, argv, {{"SamplingWithoutCache", "BareTexImage2DIntoTwoTextures", 1.2},
                                                         {"SamplingWithoutCache", "BareTexImage2D", 0.0}});
    DestroyGfxDevice();
    return result;
}
