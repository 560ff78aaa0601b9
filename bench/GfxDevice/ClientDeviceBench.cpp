// The main thread's side of the threaded client device: a million SetWorldMatrix calls on
// a client made by device creation in front of a recording device that keeps no calls,
// against memcpy of the 68 MB those calls write into the ring (goal: within 2x). Both are
// timed as the CPU time of the calling thread: the worker performs the commands on its own
// thread, and the client's waits for room in the ring take no time of its own. Ratios are
// printed last.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "bench/common/RatioMain.h"

namespace
{
const size_t kCalls = 1000000;
// The identifier and the matrix.
const size_t kCommandBytes = 4 + sizeof(Matrix4x4f);

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// A matrix of its own for every call.
const std::vector<Matrix4x4f>& Matrices()
{
    static const std::vector<Matrix4x4f> matrices = [] {
        std::vector<Matrix4x4f> all(kCalls);
        for (size_t i = 0; i < kCalls; ++i)
            for (int k = 0; k < 16; ++k)
                all[i].m_Data[k] = (float)((i * 16 + k) % 1000);
        return all;
    }();
    return matrices;
}

void MillionSetWorldMatrixOnTheThreadedClient(benchmark::State& state)
{
    const std::vector<Matrix4x4f>& matrices = Matrices();
    SetRecordingDeviceCreation(true);
    std::unique_ptr<GfxDevice> device(CreateGfxDevice(kGfxRendererMetal, kGfxCreateThreaded, 0, nullptr));
    SetRecordingDeviceCreation(false);
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device.get());
    if (client == nullptr)
    {
        state.SkipWithError("no client");
        return;
    }
    static_cast<RecordingGfxDevice*>(client->GetRealDevice())->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    client->FinishRendering();
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        for (const Matrix4x4f& matrix : matrices)
            client->SetWorldMatrix(matrix);
        state.SetIterationTime(ThreadSeconds() - start);
        // The worker catches up before the next round; this wait is not the client's time.
        client->FinishRendering();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * kCalls * kCommandBytes));
}

void MemcpyOfTheSameBytes(benchmark::State& state)
{
    std::vector<uint8_t> source(kCalls * kCommandBytes, 1);
    std::vector<uint8_t> destination(source.size(), 0);
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * source.size()));
}

BENCHMARK(MemcpyOfTheSameBytes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MillionSetWorldMatrixOnTheThreadedClient)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(
        argc, argv,
        {{"MillionSetWorldMatrixOnTheThreadedClient/manual_time", "MemcpyOfTheSameBytes/manual_time", 2.0}});
}
