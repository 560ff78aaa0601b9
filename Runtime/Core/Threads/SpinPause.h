#pragma once
// A pause inside a spin loop: tells the processor the thread only waits (some tens of
// nanoseconds on x86), which frees the core's shared resources and eases the memory traffic
// of the loop's looks.

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
