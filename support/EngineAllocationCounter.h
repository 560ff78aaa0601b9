#pragma once
// Counts every call to the engine's own allocation entry points (NewWithLabel,
// MallocWithLabel, ReallocWithLabel) in a program linked with ormel_count_engine_allocations:
// they pass through counting wrappers (the linker's, or in a build of shared libraries the
// program's own definitions of them). A block taken and given back between two
// readings still counts, which the allocators' live-block counts would not show. Tests can
// also make the next allocations of a label fail.

#include <cstdint>

#include "Runtime/Core/Allocator/MemoryLabel.h"

int64_t EngineAllocationCount();
// The calls that named the label (a built-in one; custom labels count under none).
int64_t EngineAllocationCount(MemoryLabel label);

// The next count calls of MallocWithLabel that name the label answer null without
// allocating, as a memory manager out of memory would (quiet callers see null; count 0 ends
// it).
void FailEngineAllocations(MemoryLabel label, int count);
