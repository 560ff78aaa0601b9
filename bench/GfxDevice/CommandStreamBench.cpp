// A million world matrices through the client's 8 MiB command ring: the main thread writes
// each as a command and the device worker performs it on its thread, until the worker has
// performed the last; against memcpy of the same 68 MB (goal: within 3x). The recording
// device keeps no calls. Both sides run at once, so the time depends on the machine giving
// two threads a core each. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "bench/common/RatioMain.h"

namespace
{
const size_t kCommands = 1000000;
// The identifier and the matrix.
const size_t kCommandBytes = 4 + sizeof(Matrix4x4f);

// A matrix of its own for every command.
const std::vector<Matrix4x4f>& Matrices()
{
    static const std::vector<Matrix4x4f> matrices = [] {
        std::vector<Matrix4x4f> all(kCommands);
        for (size_t i = 0; i < kCommands; ++i)
            for (int k = 0; k < 16; ++k)
                all[i].m_Data[k] = (float)((i * 16 + k) % 1000);
        return all;
    }();
    return matrices;
}

void MillionWorldMatricesThroughTheRing(benchmark::State& state)
{
    const std::vector<Matrix4x4f>& matrices = Matrices();
    GfxDeviceClient client(true, 0);
    RecordingGfxDevice* device = new RecordingGfxDevice();
    device->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    client.GetWorker()->Start(device, true);
    ThreadedStreamBuffer& ring = client.GetStream(GfxDeviceClient::kRingStream).buffer;
    for (auto _ : state)
    {
        for (const Matrix4x4f& matrix : matrices)
            GfxCommandWriter::SetWorldMatrix(ring, matrix);
        // Done when the worker has performed them all.
        GfxCommandWriter::FinishRendering(ring);
        client.GetWorker()->WaitDone();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * kCommands * kCommandBytes));
}

void MemcpyOfTheSameBytes(benchmark::State& state)
{
    std::vector<uint8_t> source(kCommands * kCommandBytes, 1);
    std::vector<uint8_t> destination(source.size(), 0);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * source.size()));
}

BENCHMARK(MemcpyOfTheSameBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MillionWorldMatricesThroughTheRing)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"MillionWorldMatricesThroughTheRing/real_time", "MemcpyOfTheSameBytes/real_time",
                                         3.0}});
}
