#include "platform/apple/Displays.h"

#include <atomic>

namespace apple
{
namespace
{
std::atomic<int> s_DisplayCount(1);
} // namespace

int GetDisplayCount()
{
    return s_DisplayCount.load(std::memory_order_relaxed);
}

void SetDisplayCount(int count)
{
    s_DisplayCount.store(count < 1 ? 1 : count, std::memory_order_relaxed);
}
} // namespace apple
