#pragma once
// What the threaded device's tests share: a recording device with a few knobs (slow
// operations, a gate, answers of the read-backs, what reached it), and a client whose
// worker drives that device, on a thread of its own or command by command from the test.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

namespace threaded_test
{
// Notes, when a stream is unmapped, whether the skinning pass's slow job had finished.
inline std::atomic<bool> g_SlowJobFinished{false};

class ProbeVBO : public RecordingVBO
{
public:
    using RecordingVBO::RecordingVBO;
    void UnmapVertexStream(unsigned stream) override
    {
        finishedAtUnmap = g_SlowJobFinished.load();
        RecordingVBO::UnmapVertexStream(stream);
    }
    std::atomic<bool> finishedAtUnmap{false};
};

class ProbeDevice : public RecordingGfxDevice
{
public:
    ProbeDevice() { SetCallKeeping(kKeepAllCalls); }

    // Sleeps that make a signal given too early visible.
    std::atomic<int> finishDelayMs{0};
    std::atomic<int> presentDelayMs{0};
    std::atomic<int> finished{0};
    std::atomic<int> presented{0};
    // SetStereoTarget waits here while closed.
    std::atomic<bool> gateClosed{false};
    // What reached the device.
    const void* spare111Data = reinterpret_cast<const void*>(1);
    std::string workerThreadName;

    void FinishRendering() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(finishDelayMs.load()));
        RecordingGfxDevice::FinishRendering();
        ++finished;
    }
    void PresentBackBuffer() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(presentDelayMs.load()));
        RecordingGfxDevice::PresentBackBuffer();
        ++presented;
    }
    // The region of the last present of a region, copied while it is valid.
    GfxCmdPresentRegion presentedRegion = {};
    void PresentFrame(const void* context) override
    {
        if (context != nullptr)
            std::memcpy(&presentedRegion, context, sizeof(presentedRegion));
        RecordingGfxDevice::PresentFrame(context);
    }
    // The round trips hand made-up variants: the call is logged and nothing is destroyed.
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override
    {
        LogCall(55, "DestroySubProgram").Pointer(subProgram);
    }
    void SetStereoTarget(int eye) override
    {
        while (gateClosed.load())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        RecordingGfxDevice::SetStereoTarget(eye);
    }
    void Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last) override
    {
        spare111Data = data;
        RecordingGfxDevice::Spare111(texture, a, b, c, data, dataSize, last);
    }
    std::pair<int, int> Spare110(int64_t first, int a, int b, int c, int d, int e) override
    {
        RecordingGfxDevice::Spare110(first, a, b, c, d, e);
        return {a + b, c + d + e};
    }
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override
    {
        RecordingGfxDevice::CaptureScreenshot(x, y, width, height, rgba32);
        return true;
    }
    bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX, int destY) override
    {
        RecordingGfxDevice::ReadbackImage(image, x, y, width, height, destX, destY);
        return true;
    }
    void SetOnWorkerThread(bool onWorkerThread) override
    {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        workerThreadName = name;
        RecordingGfxDevice::SetOnWorkerThread(onWorkerThread);
    }
    // Compute objects with handles of their own, so that the cells can be seen to hold them.
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize) override
    {
        RecordingGfxDevice::CreateComputeProgram(code, codeSize);
        return 0x5150;
    }
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ComputeBufferHandle* outBuffers) override
    {
        RecordingGfxDevice::CreateComputeConstantBuffers(count, sizes, outBuffers);
        for (int i = 0; i < count; ++i)
            outBuffers[i] = 0x100 + (ComputeBufferHandle)sizes[i];
    }
    void DestroyComputeConstantBuffers(int count, ComputeBufferHandle* buffers) override
    {
        RecordingGfxDevice::DestroyComputeConstantBuffers(count, buffers);
        destroyedBuffers.assign(buffers, buffers + count);
    }
    std::vector<ComputeBufferHandle> destroyedBuffers;

    VBO* CreateVBO() override
    {
        ProbeVBO* vbo = new ProbeVBO(*this);
        LinkVBO(vbo);
        LogCall(64, "CreateVBO").Pointer(vbo);
        return vbo;
    }
};

// A record the GPU skinning commands can name.
class ProbeSkinningInfo : public GPUSkinningInfo
{
public:
    void UpdateSourceData(const void*, const BoneInfluence*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void EnqueueSkin(bool) override {}
};

// A threaded client whose worker drives a probe device: with a thread of its own, or
// command by command from the test (Execute).
class ClientOnProbe
{
public:
    explicit ClientOnProbe(bool workerThread, uint32_t ringSize = 1u << 16)
        : client(true, ringSize), device(new ProbeDevice())
    {
        client.GetWorker()->Start(device, workerThread);
        // The thread has taken the device over before the test touches it.
        if (workerThread)
        {
            EXPECT_TRUE(Sync());
        }
    }

    ThreadedStreamBuffer& Ring() { return client.GetStream(GfxDeviceClient::kRingStream).buffer; }
    GfxDeviceWorker& Worker() { return *client.GetWorker(); }
    GfxCallLog& Calls() { return device->GetCalls(); }
    // The worker's thread has performed everything written so far.
    bool Sync()
    {
        GfxCommandWriter::FinishRendering(Ring());
        return Worker().WaitDone();
    }
    // Performs that many commands on the test's thread.
    void Execute(int commands)
    {
        for (int i = 0; i < commands; ++i)
            Worker().ExecuteNextCommand(*Worker().GetCurrentStream());
    }
    // The calls since the last sync or clear, without the syncs.
    std::vector<std::string> Names()
    {
        return Calls().NamesExcept({"FinishRendering"});
    }

    GfxDeviceClient client;
    // Owned by the worker.
    ProbeDevice* device;
};

// Vertices of positions only, in stream 0.
inline VertexBufferData PositionsOnly(const float* positions, int vertexCount)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0] = {.channelMask = 1u << kShaderChannelVertex, .offset = 0, .stride = 12};
    data.buffer = reinterpret_cast<const uint8_t*>(positions);
    data.bufferSize = (uint32_t)vertexCount * 12u;
    data.vertexCount = vertexCount;
    return data;
}

inline int32_t WordAt(const ThreadedStreamBuffer& stream, size_t offset)
{
    int32_t word;
    std::memcpy(&word, stream.GetBuffer() + offset, sizeof(word));
    return word;
}

template <class T>
T ValueAt(const ThreadedStreamBuffer& stream, size_t offset)
{
    T value;
    std::memcpy(&value, stream.GetBuffer() + offset, sizeof(value));
    return value;
}

inline std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t)(i * 131 + seed + (i >> 9));
    return bytes;
}
} // namespace threaded_test
