/*
 * Accumulates what a device draws, uploads and spends in time, and estimates screen memory. Draws,
 * batches and uploads only add to the counters, while a frame's time runs from BeginFrame to one
 * of the three ending methods. Nothing here locks, so a record must not be changed by two threads
 * at once.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

int32_t GetPrimitiveCount(int32_t indexCount, int32_t topology)
{
    // Integer division drops incomplete primitives: 7 triangle indices give 2, and 6 quad indices
    // give 2 triangles. A triangle strip of 5 indices gives 3. Triangle strips need at least 2
    // indices and line strips at least 1 for the count not to be negative.
    switch (topology)
    {
    case kPrimitiveTriangles:
        return indexCount / 3;
    case kPrimitiveTriangleStrip:
        return indexCount - 2;
    case kPrimitiveQuads:
        return (indexCount / 4) * 2;
    case kPrimitiveLines:
        return indexCount / 2;
    case kPrimitiveLineStrip:
        return indexCount - 1;
    case kPrimitivePoints:
        return indexCount;
    default:
        return 0;
    }
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                     int depthBytesPerPixel, int samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (backBytesPerPixel >= 0)
        m_BackBytes = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        m_FrontBytes = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        m_DepthBytes = depthBytesPerPixel;
    if (samples >= 0)
        m_Samples = samples;
    // In 64 bits: a large multisampled screen passes 2^31 bytes; the estimate then saturates.
    int64_t perPixel = (int64_t)m_FrontBytes + (int64_t)std::max(m_Samples, 1) * ((int64_t)m_BackBytes + m_DepthBytes);
    int64_t bytes = (int64_t)m_ScreenWidth * (int64_t)m_ScreenHeight * perPixel;
    // At 8192 x 8192 with 8 samples and 4 bytes for each buffer, a pixel takes 4 + 8 * 8 = 68
    // bytes. The total of 4563402752 is stored as 2147483647.
    m_ScreenBytes = (int)std::clamp<int64_t>(bytes, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

void GfxDeviceStats::AddDraw(int32_t primitives, int32_t vertices, int64_t ticks)
{
    ++m_Counters.drawCalls;
    // Both totals get the same number whatever the topology, so lines and points count as
    // triangles too.
    m_Counters.triangles += primitives;
    m_Counters.primitives += primitives;
    m_Counters.vertices += vertices;
    m_Counters.drawTime += ticks;
}

void GfxDeviceStats::AddBatch(int32_t meshes, int32_t primitives, int32_t vertices, int64_t ticks)
{
    // A batch does not raise drawCalls, which only AddDraw does.
    ++m_Counters.batches;
    m_Counters.batchedDrawCalls += meshes;
    m_Counters.batchedTriangles += primitives;
    m_Counters.batchedVertices += vertices;
    m_Counters.batchingTime += ticks;
}

void GfxDeviceStats::AddVertexUpload(int32_t bytes)
{
    ++m_Counters.vertexBufferUploads;
    m_Counters.vertexUploadBytes += bytes;
}

void GfxDeviceStats::AddIndexUpload(int32_t bytes)
{
    ++m_Counters.indexBufferUploads;
    m_Counters.indexUploadBytes += bytes;
}

void GfxDeviceStats::BeginFrame()
{
    m_Timing = true;
    m_FrameStart = GetTimeSinceStartup();
}

void GfxDeviceStats::EndFrame()
{
    m_Timing = false;
    // The difference is taken in double before narrowing, so a long uptime costs no precision. It
    // is added, so several timed spans sum up until SetFrameCPUTime sets a new value.
    m_FrameCPUTime += (float)(GetTimeSinceStartup() - m_FrameStart);
}

void GfxDeviceStats::EndFrameExcluding(double waitedSeconds)
{
    m_Timing = false;
    // A span of 16 ms with 4 ms of waiting adds 12 ms.
    m_FrameCPUTime += (float)(GetTimeSinceStartup() - m_FrameStart - waitedSeconds);
}

void GfxDeviceStats::EndWorkerFrame(double waitedSeconds)
{
    m_Timing = false;
    double client = (double)m_ClientCPUTime + (GetTimeSinceStartup() - m_FrameStart);
    m_ClientCPUTime = (float)(client - waitedSeconds);
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    // Screen sizes, render-texture bytes, the frame start and the timing flag stay this record's
    // own, so copying does not disturb a running measurement.
    m_Counters = other.m_Counters;
    m_FrameCPUTime = other.m_FrameCPUTime;
    m_ClientCPUTime = other.m_ClientCPUTime;
}

int64_t GetGfxStatsTicks()
{
    // A steady clock never steps back, but its zero point is arbitrary, so only differences
    // between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
