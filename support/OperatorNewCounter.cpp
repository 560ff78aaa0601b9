#include "support/OperatorNewCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int64_t> s_NewCount{0};
}

int64_t OperatorNewCount()
{
    return s_NewCount.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    s_NewCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
// GCC's optimiser takes the free below for one of a block the standard operator new made; the
// operators here are that allocation's own pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
// The standard library's temporary buffers take their memory through the non-throwing form
// and give it back through the plain delete: both forms must be ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_NewCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
