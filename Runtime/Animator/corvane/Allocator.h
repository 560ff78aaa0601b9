#pragma once
// The allocator interface of the animation runtime: its constants (a clip's muscle
// constant, the animator's avatar and controller constants) are built from many small
// records allocated through one of these and given back together.

#include <cstddef>

namespace corvane
{
namespace memory
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // At least size bytes aligned to alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
};
} // namespace memory
} // namespace corvane
