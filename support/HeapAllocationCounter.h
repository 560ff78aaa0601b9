#pragma once
// Counts C-heap allocations, the whole process's and the calling thread's, in a program that adds
// support/HeapAllocationCounter.cpp to its sources: malloc, calloc, realloc and the aligned
// forms, which operator new and the C libraries (the crypto library, the standard library's
// containers) end in. Under AddressSanitizer the count comes from the sanitizer's allocation
// hook; otherwise the file gives the program counting forms of the C allocation functions. So
// a test can show that a path takes nothing from the C heap, whoever on it would allocate.

#include <cstdint>

int64_t HeapAllocationCount();
int64_t ThreadHeapAllocationCount();
