#include "Runtime/Core/Utilities/PlatformInfo.h"

#include <atomic>
#include <ctime>
#include <sched.h>
#include <unistd.h>

namespace
{
// The processors the process may run on: confined to some of the machine's (a container, a run
// pinned to two cores), a worker for each of the machine's would only wait on the others.
int DefaultProcessorCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    long count = sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? (int)count : 1;
}

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

double DefaultTimeSinceStartup()
{
    static const double start = MonotonicSeconds();
    return MonotonicSeconds() - start;
}

std::atomic<int (*)()> s_ProcessorCount(DefaultProcessorCount);
std::atomic<double (*)()> s_TimeSinceStartup(DefaultTimeSinceStartup);
std::atomic<int> s_RuntimePlatform(kRuntimePlatformIPhonePlayer);
}

void SetPlatformInfo(const PlatformInfo& info)
{
    s_ProcessorCount = info.processorCount ? info.processorCount : DefaultProcessorCount;
    s_TimeSinceStartup = info.timeSinceStartup ? info.timeSinceStartup : DefaultTimeSinceStartup;
}

int GetProcessorCount()
{
    return s_ProcessorCount.load()();
}

double GetTimeSinceStartup()
{
    return s_TimeSinceStartup.load()();
}

int GetRuntimePlatform()
{
    return s_RuntimePlatform.load(std::memory_order_relaxed);
}

void SetRuntimePlatform(int platform)
{
    s_RuntimePlatform.store(platform, std::memory_order_relaxed);
}
