#pragma once
// OrmelEngine.TrackedReference: the script handle of a native object that is not an engine
// object (the legacy animation's states derive from it). Handles compare by the native
// address they hold: a handle whose address is zero is null.
#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct TrackedReference : brevix::Object
{
    void* m_Ptr;

    // Two null references are equal; one null reference equals a handle whose address is
    // zero; otherwise the addresses decide.
    static bool op_Equality(TrackedReference* x, TrackedReference* y);
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) { return !op_Equality(x, y); }
    // An object of another class compares as null.
    bool Equals(brevix::Object* o);
    // The address cut to 32 bits.
    int32_t GetHashCode() { return (int32_t)(intptr_t)m_Ptr; }
    // Not null and its address not zero.
    static bool op_Implicit(TrackedReference* exists) { return !op_Equality(exists, nullptr); }
    BREVIX_CLASS(TrackedReference)
};
} // namespace OrmelEngine
