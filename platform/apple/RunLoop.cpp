#include "platform/apple/RunLoop.h"

#include <thread>

#include "platform/apple/WWWConnection.h"

namespace apple
{
void RunMainRunLoopUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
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
    ServeWWWConnections(0);
}
} // namespace apple
