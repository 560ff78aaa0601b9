#pragma once
// The pointers of the animation runtime's constants: a signed 64-bit offset from the
// pointer's own address to its target (0: none), beside a plain pointer which debuggers show
// (set with the offset, and in unoptimised builds refreshed whenever the pointer is followed). A constant whose records all point
// at each other this way can be moved or copied as one block of bytes; copying a single
// offset pointer by value would point elsewhere, so it cannot be copied.
//
// Arrays of the constants are a 32-bit count and an offset pointer to the first element
// (none when empty); fixed arrays (StaticVector) are held inline and always full.

#include <cstddef>
#include <cstdint>

namespace corvane
{
template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        // A select rather than a branch: the evaluation follows hundreds of these a frame.
        T* target = m_Offset != 0 ? reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + (intptr_t)m_Offset)
                                  : nullptr;
#if !defined(NDEBUG)
        // Refreshed only when it is stale (a block copied or read in): the constants are read by
        // every evaluation job at once, and a store on each read would pull their cache lines
        // from core to core. Optimised builds leave it as Set wrote it.
        if (m_Pointer != target)
            m_Pointer = target;
#endif
        return target;
    }
    void Set(T* target)
    {
        m_Offset = target != nullptr ? (int64_t)(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)) : 0;
        m_Pointer = target;
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    int64_t m_Offset = 0;
    mutable T* m_Pointer = nullptr;
};

// A fixed-capacity array held inline, always full in memory; its stored form carries a count.
template <class T, size_t Capacity>
struct StaticVector
{
    static constexpr size_t kCapacity = Capacity;
    T values[Capacity];

    T& operator[](size_t index) { return values[index]; }
    const T& operator[](size_t index) const { return values[index]; }
    static constexpr size_t size() { return Capacity; }
};

// Four floats: a position, a rotation (x, y, z, w), a scale or four weights.
struct float4
{
    float x, y, z, w;
};

// A transform as the runtime keeps it: translation, rotation quaternion and scale.
struct xform
{
    float4 t{0, 0, 0, 0};
    float4 q{0, 0, 0, 1};
    float4 s{1, 1, 1, 1};
};
} // namespace corvane
