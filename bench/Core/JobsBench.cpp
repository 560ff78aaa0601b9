// The job scheduler on four workers: its own cost per job (10,000 empty jobs, submit plus
// completion, against the same calls in a plain loop), and 256 jobs of about 20 us each
// against the same work run serially. The threaded stream buffer carrying bytes from one
// thread to another against a memcpy of the same bytes, with the round trip of one cache line
// between the two threads beside them for the state of the machine. Ratios to the baselines of
// the same run are printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kJobs = 10000;
const int kWorkers = 4;
const int kWorkJobs = 256;
// Rounds of a multiply-xorshift mix: about 20 us on the machines the figures come from.
const uint32_t kWorkRounds = 12000;
const uint32_t kRoundBytes = 1 << 20;
const uint32_t kRingBytes = 64 * 1024;
const uint32_t kRecordBytes = 64;
const uint32_t kRecordsPerSubmit = 16;
const char kSourceByte = 2;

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

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Scheduler(benchmark::State& state)
{
    JobScheduler* scheduler = GetJobScheduler();
    std::vector<void*> results(kJobs);
    auto start = std::chrono::steady_clock::now();
    bool allRan = true;
    for (auto _ : state)
    {
        std::fill(results.begin(), results.end(), nullptr);
        JobGroupID group = scheduler->BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            scheduler->SubmitJob(group, EmptyJob, &results[i], &results[i]);
        scheduler->WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
            allRan &= results[i] == &results[i];
    }
    double seconds = SecondsSince(start);
    if (!allRan)
        state.SkipWithError("a job's result is missing");
    state.SetItemsProcessed(state.iterations() * kJobs);
    state.counters["workers"] = scheduler->GetWorkerCount();
    // Includes the check of the results, a few nanoseconds a job.
    state.counters["nsPerJob"] = seconds * 1e9 / ((double)state.iterations() * kJobs);
}

// About 20 us of arithmetic that depends on its input, so that no two jobs' work is the same.
void* WorkJob(void* userData)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(userData) | 1;
    for (uint32_t i = 0; i < kWorkRounds; ++i)
    {
        value *= 0x9E3779B97F4A7C15ull;
        value ^= value >> 29;
    }
    return reinterpret_cast<void*>(value);
}

uintptr_t WorkSum(const std::vector<void*>& results)
{
    uintptr_t sum = 0;
    for (void* result : results)
        sum += reinterpret_cast<uintptr_t>(result);
    return sum;
}

uintptr_t ExpectedWorkSum()
{
    static const uintptr_t sum = [] {
        std::vector<void*> results(kWorkJobs);
        for (int i = 0; i < kWorkJobs; ++i)
            results[i] = WorkJob(reinterpret_cast<void*>((uintptr_t)i));
        return WorkSum(results);
    }();
    return sum;
}

void SerialWork(benchmark::State& state)
{
    std::vector<void*> results(kWorkJobs);
    JobFunc job = WorkJob;
    benchmark::DoNotOptimize(job);
    for (auto _ : state)
    {
        for (int i = 0; i < kWorkJobs; ++i)
            results[i] = job(reinterpret_cast<void*>((uintptr_t)i));
        benchmark::ClobberMemory();
    }
    if (WorkSum(results) != ExpectedWorkSum())
        state.SkipWithError("the serial work gave another result");
}

void SchedulerWork(benchmark::State& state)
{
    JobScheduler* scheduler = GetJobScheduler();
    std::vector<void*> results(kWorkJobs);
    bool allRan = true;
    for (auto _ : state)
    {
        std::fill(results.begin(), results.end(), nullptr);
        JobGroupID group = scheduler->BeginGroup(kWorkJobs);
        for (int i = 0; i < kWorkJobs; ++i)
            scheduler->SubmitJob(group, WorkJob, reinterpret_cast<void*>((uintptr_t)i), &results[i]);
        scheduler->WaitForGroup(group);
        allRan &= WorkSum(results) == ExpectedWorkSum();
    }
    if (!allRan)
        state.SkipWithError("the jobs' results differ from the serial work's");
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
    StreamWriter(ThreadedStreamBuffer& stream, bool streaming) : m_Stream(stream), m_Streaming(streaming), m_Source(kRoundBytes, kSourceByte)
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
    // Every round carries the writer's source bytes: the last one read must be a copy of them.
    if (std::count(target.begin(), target.end(), kSourceByte) != (std::ptrdiff_t)target.size())
        state.SkipWithError("a round read differs from the bytes written");
    state.SetBytesProcessed(state.iterations() * (int64_t)kRoundBytes);
    state.counters["readerWait"] = stream.GetReadWaitTime();
    state.counters["writerWait"] = stream.GetWriteWaitTime();
}

// The least a ring between two threads can do with the stream buffer's records: a writer
// thread copies 64-byte records into a ring of the same size, publishing its position every
// kRecordsPerSubmit records, and the benchmark's thread copies them out, releasing its own as
// often; each side spins (yielding) while the other has not moved. What the crossing of the
// cores costs by itself, which the stream buffer's rows against a memcpy include.
class BareRing
{
public:
    BareRing() : m_Ring(kRingBytes), m_Source(kRoundBytes, kSourceByte) { m_Thread = std::thread([this] { Write(); }); }
    ~BareRing()
    {
        m_Stop.store(true);
        m_Thread.join();
    }

    void ReadRound(char* target)
    {
        uint64_t position = m_ReadPosition.load(std::memory_order_relaxed);
        uint64_t available = m_WritePosition.load(std::memory_order_acquire);
        for (uint32_t offset = 0, count = 0; offset < kRoundBytes; offset += kRecordBytes)
        {
            while (available - position < kRecordBytes)
            {
                std::this_thread::yield();
                available = m_WritePosition.load(std::memory_order_acquire);
            }
            memcpy(target + offset, m_Ring.data() + position % kRingBytes, kRecordBytes);
            position += kRecordBytes;
            if (++count % kRecordsPerSubmit == 0)
                m_ReadPosition.store(position, std::memory_order_release);
        }
        m_ReadPosition.store(position, std::memory_order_release);
    }

private:
    void Write()
    {
        uint64_t position = 0;
        uint64_t released = 0;
        for (;;)
        {
            for (uint32_t offset = 0, count = 0; offset < kRoundBytes; offset += kRecordBytes)
            {
                while (position + kRecordBytes - released > kRingBytes)
                {
                    if (m_Stop.load(std::memory_order_relaxed))
                        return;
                    std::this_thread::yield();
                    released = m_ReadPosition.load(std::memory_order_acquire);
                }
                memcpy(m_Ring.data() + position % kRingBytes, m_Source.data() + offset, kRecordBytes);
                position += kRecordBytes;
                if (++count % kRecordsPerSubmit == 0)
                    m_WritePosition.store(position, std::memory_order_release);
            }
            m_WritePosition.store(position, std::memory_order_release);
        }
    }

    std::vector<char> m_Ring;
    std::vector<char> m_Source;
    alignas(64) std::atomic<uint64_t> m_WritePosition{0};
    alignas(64) std::atomic<uint64_t> m_ReadPosition{0};
    alignas(64) std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

void BareRingRecords(benchmark::State& state)
{
    std::vector<char> target(kRoundBytes);
    {
        BareRing ring;
        for (auto _ : state)
            ring.ReadRound(target.data());
    }
    if (std::count(target.begin(), target.end(), kSourceByte) != (std::ptrdiff_t)target.size())
        state.SkipWithError("a round read differs from the bytes written");
    state.SetBytesProcessed(state.iterations() * (int64_t)kRoundBytes);
}

// One cache line passed back and forth between the benchmark's thread and another one, the
// way the rings above pass each line of their buffer: what a round trip between the two cores
// costs. It tells the state of the machine the ring rows ran in, which the program does not
// choose: on a virtual machine the host may run the two cores where they share a cache or
// where they do not, and change that while the program runs (docs/PERFORMANCE.md, "Jobs").
// Spins for a while between yields: on two cores a trip never yields, while a program given
// one core still lets the other thread run.
void SpinOrYield(uint32_t& spins)
{
    if (++spins % 4096 == 0)
        std::this_thread::yield();
}

void CrossCoreRoundTrip(benchmark::State& state)
{
    constexpr int kTrips = 2000;
    alignas(64) std::atomic<int64_t> ball{0};
    std::thread other([&ball] {
        // Odd values are this thread's to answer; -1 ends it.
        uint32_t spins = 0;
        for (int64_t seen = 0;;)
        {
            int64_t value = ball.load(std::memory_order_acquire);
            if (value < 0)
                return;
            if (value != seen && (value & 1) != 0)
            {
                seen = value + 1;
                ball.store(seen, std::memory_order_release);
            }
            else
                SpinOrYield(spins);
        }
    });
    int64_t value = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (int i = 0; i < kTrips; ++i)
        {
            ball.store(++value, std::memory_order_release);
            for (uint32_t spins = 0; ball.load(std::memory_order_acquire) != value + 1;)
                SpinOrYield(spins);
            ++value;
        }
    }
    double seconds = SecondsSince(start);
    ball.store(-1, std::memory_order_release);
    other.join();
    state.SetItemsProcessed(state.iterations() * kTrips);
    state.counters["nsPerTrip"] = seconds * 1e9 / ((double)state.iterations() * kTrips);
}

BENCHMARK(SerialLoop)->Name("SerialLoop/10000");
BENCHMARK(Scheduler)->Name("JobScheduler/10000")->UseRealTime();
BENCHMARK(SerialWork)->Name("SerialWork/256x20us")->UseRealTime();
BENCHMARK(SchedulerWork)->Name("JobScheduler/256x20us")->UseRealTime();
BENCHMARK(Memcpy)->Name("Memcpy/1MB");
BENCHMARK(StreamBuffer<false>)->Name("StreamBuffer/Records64/1MB")->UseRealTime();
BENCHMARK(StreamBuffer<true>)->Name("StreamBuffer/Streaming4096/1MB")->UseRealTime();
BENCHMARK(BareRingRecords)->Name("BareRing/Records64/1MB")->UseRealTime();
BENCHMARK(CrossCoreRoundTrip)->Name("CrossCoreRoundTrip")->UseRealTime();
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    CreateJobScheduler(kWorkers);
    ExpectedWorkSum();
    // The work on four workers and the waiting thread at least three times as fast as serial.
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"JobScheduler/10000/real_time", "SerialLoop/10000"},
                                              {"JobScheduler/256x20us/real_time", "SerialWork/256x20us/real_time", 1.0 / 3.0},
                                              {"StreamBuffer/Records64/1MB/real_time", "Memcpy/1MB", 10.0},
                                              {"StreamBuffer/Streaming4096/1MB/real_time", "Memcpy/1MB", 6.0},
                                              {"StreamBuffer/Records64/1MB/real_time", "BareRing/Records64/1MB/real_time"},
                                              {"StreamBuffer/Streaming4096/1MB/real_time", "BareRing/Records64/1MB/real_time"}},
                                             {{"JobScheduler/10000/real_time", "nsPerJob", 1000.0},
                                              {"CrossCoreRoundTrip/real_time", "nsPerTrip", 0.0, false, true}});
    DestroyJobScheduler();
    return result;
}
