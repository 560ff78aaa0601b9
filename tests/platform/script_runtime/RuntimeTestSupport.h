#pragma once
// Small helpers the runtime's tests share: script strings from UTF-8 literals, and a wiped
// stack before a collection.
#include "platform/script_runtime/Runtime.h"

namespace rtest {

inline brevix::String* S(const char* text) { return brevix::NewStringUtf8(text); }

// Overwrites the stack below the caller, so that stale copies of pointers there do not keep
// dead objects alive in the next collection.
[[gnu::noinline]] inline void ClobberStack() {
    volatile char buffer[16384];
    for (auto& b : buffer) b = 0;
}

} // namespace rtest
