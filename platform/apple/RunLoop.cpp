#include "platform/apple/RunLoop.h"

#include <deque>
#include <mutex>
#include <thread>

#include "platform/apple/WWWConnection.h"

namespace apple
{
namespace run_loop_detail
{
std::mutex& PerformsLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& Performs()
{
    static std::deque<std::function<void()>> performs;
    return performs;
}
} // namespace run_loop_detail

void PerformOnMainRunLoop(std::function<void()> work)
{
    if (!work)
        return;
    std::lock_guard<std::mutex> lock(run_loop_detail::PerformsLock());
    run_loop_detail::Performs().push_back(std::move(work));
}

void RunMainRunLoopPerforms()
{
    // Work queued while this runs waits for the next turn. Nothing queued costs the look alone
    // (a queue of its own would take memory as it is made, every frame).
    {
        std::lock_guard<std::mutex> lock(run_loop_detail::PerformsLock());
        if (run_loop_detail::Performs().empty())
            return;
    }
    std::deque<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(run_loop_detail::PerformsLock());
        due.swap(run_loop_detail::Performs());
    }
    for (auto& work : due)
        work();
}

void RunMainRunLoopUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    RunMainRunLoopPerforms();
    for (;;)
    {
        auto now = steady_clock::now();
        if (now >= deadline)
            return;
        // Rounded up: a wait of 0 would spin until the deadline.
        auto wait = duration_cast<milliseconds>(deadline - now + microseconds(999));
        if (!ServeWWWConnections(int(wait.count())))
        {
            std::this_thread::sleep_until(deadline);
            return;
        }
    }
}

void RunMainRunLoopOnce()
{
    RunMainRunLoopPerforms();
    ServeWWWConnections(0);
}
} // namespace apple
