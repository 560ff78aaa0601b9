// The job scheduler against running the same empty jobs in a plain loop, and the threaded
// stream buffer carrying bytes from one thread to another against a memcpy of the same
// bytes. Ratios to the baselines of the same run are printed last.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kJobs = 10000;
const uint32_t kRoundBytes = 1 << 20;
const uint32_t kRingBytes = 64 * 1024;
const uint32_t kRecordBytes = 64;
const uint32_t kRecordsPerSubmit = 16;

void* EmptyJob(void* userData)
{
    benchmark::DoNotOptimize(userData);
    return userData;
}

void SerialLoop(benchmark::State& state)
{
    std::vector<void*> results(kJobs);
    JobFunc job = EmptyJob;
    benchmark::DoNotOptimize(job);
    for (auto _ : state)
    {
        for (int i = 0; i < kJobs; ++i)
            results[i] = job(&results[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}

void Scheduler(benchmark::State& state)
{
    JobScheduler* scheduler = GetJobScheduler();
    std::vector<void*> results(kJobs);
    for (auto _ : state)
    {
        JobGroupID group = scheduler->BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            scheduler->SubmitJob(group, EmptyJob, &results[i], &results[i]);
        scheduler->WaitForGroup(group);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
    state.counters["workers"] = scheduler->GetWorkerCount();
}

void Memcpy(benchmark::State& state)
{
    std::vector<char> source(kRoundBytes, 1), target(kRoundBytes);
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), kRoundBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kRoundBytes);
}

// The writer thread sends rounds of kRoundBytes, each after a word that says whether one
// follows, until it is told to stop; the benchmark's thread reads one round per iteration.
class StreamWriter
{
public:
    StreamWriter(ThreadedStreamBuffer& stream, bool streaming) : m_Stream(stream), m_Streaming(streaming), m_Source(kRoundBytes, 2)
    {
        m_Thread.Run(Run, this);
    }
    ~StreamWriter() { m_Thread.WaitForExit(true); }
    void Stop() { m_Stop = true; }

private:
    static void* Run(void* user)
    {
        StreamWriter& self = *static_cast<StreamWriter*>(user);
        ThreadedStreamBuffer& stream = self.m_Stream;
        for (;;)
        {
            bool more = !self.m_Stop.load();
            stream.WriteValueType<uint32_t>(more ? 1 : 0, 4);
            stream.WriteSubmitData();
            if (!more)
                return nullptr;
            if (self.m_Streaming)
            {
                stream.WriteStreamingData(self.m_Source.data(), kRoundBytes, 4, 4096);
                continue;
            }
            for (uint32_t offset = 0, count = 0; offset < kRoundBytes; offset += kRecordBytes)
            {
                memcpy(stream.GetWriteDataPointer(kRecordBytes, 8), self.m_Source.data() + offset, kRecordBytes);
                if (++count % kRecordsPerSubmit == 0)
                    stream.WriteSubmitData();
            }
            stream.WriteSubmitData();
        }
    }

    ThreadedStreamBuffer& m_Stream;
    bool m_Streaming;
    std::vector<char> m_Source;
    std::atomic<bool> m_Stop{false};
    Thread m_Thread;
};

void ReadRound(ThreadedStreamBuffer& stream, bool streaming, char* target)
{
    if (streaming)
    {
        stream.ReadStreamingData(target, kRoundBytes, 4, 4096);
        return;
    }
    for (uint32_t offset = 0, count = 0; offset < kRoundBytes; offset += kRecordBytes)
    {
        memcpy(target + offset, stream.GetReadDataPointer(kRecordBytes, 8), kRecordBytes);
        if (++count % kRecordsPerSubmit == 0)
            stream.ReadReleaseData();
    }
    stream.ReadReleaseData();
}

template <bool Streaming>
void StreamBuffer(benchmark::State& state)
{
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeRing, kRingBytes);
    std::vector<char> target(kRoundBytes);
    {
        StreamWriter writer(stream, Streaming);
        for (auto _ : state)
        {
            stream.ReadValueType<uint32_t>(4);
            ReadRound(stream, Streaming, target.data());
        }
        writer.Stop();
        while (stream.ReadValueType<uint32_t>(4) == 1)
            ReadRound(stream, Streaming, target.data());
        stream.ReadReleaseData();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kRoundBytes);
    state.counters["readerWait"] = stream.GetReadWaitTime();
    state.counters["writerWait"] = stream.GetWriteWaitTime();
}

BENCHMARK(SerialLoop)->Name("SerialLoop/10000");
BENCHMARK(Scheduler)->Name("JobScheduler/10000")->UseRealTime();
BENCHMARK(Memcpy)->Name("Memcpy/1MB");
BENCHMARK(StreamBuffer<false>)->Name("StreamBuffer/Records64/1MB")->UseRealTime();
BENCHMARK(StreamBuffer<true>)->Name("StreamBuffer/Streaming4096/1MB")->UseRealTime();
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    CreateJobScheduler();
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"JobScheduler/10000/real_time", "SerialLoop/10000"},
                                              {"StreamBuffer/Records64/1MB/real_time", "Memcpy/1MB"},
                                              {"StreamBuffer/Streaming4096/1MB/real_time", "Memcpy/1MB"}});
    DestroyJobScheduler();
    return result;
}
