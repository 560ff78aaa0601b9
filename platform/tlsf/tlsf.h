#pragma once
// Two-level segregated-fit heap over one caller-supplied block of memory.
//
// The control structure sits at the start of the memory and the rest becomes one free
// area. Free blocks are kept in 25 x 32 size classes (each power-of-two range cut into 32
// steps), so that finding a fitting block is two bit scans. The memory stays the caller's:
// destroying a heap only forgets it.

#include <cstddef>

typedef void* tlsf_t;

// Called for every block of a heap, in address order.
typedef void (*tlsf_walker)(void* block, size_t size, int used, void* user);

enum
{
    // Control structure plus the smallest block and the pool's two size words.
    kTlsfMinimumPoolSize = 6576
};

// Turns memory (8-byte aligned) into a heap; null, with a printed line, below the minimum.
tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);

// Blocks are 8-byte aligned; sizes are rounded up to a multiple of 8, at least 24.
void* tlsf_malloc(tlsf_t tlsf, size_t size);
void tlsf_free(tlsf_t tlsf, void* block);
// Grows or shrinks in place when the neighbour allows it, else moves within the heap.
// Null keeps the old block as it was.
void* tlsf_realloc(tlsf_t tlsf, void* block, size_t size);

// Number of inconsistencies found in the heap's lists and blocks; 0 for a sound heap.
int tlsf_check(tlsf_t tlsf);
void tlsf_walk(tlsf_t tlsf, tlsf_walker walker, void* user);

// The usable size of a block handed out by tlsf_malloc or tlsf_realloc.
size_t tlsf_block_size(const void* block);
