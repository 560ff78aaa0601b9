#pragma once
// What the script math types share: their image and namespace, the slot through which a
// binding reaches its internal call, and the float rules of the class library that
// their equality and hashing use.
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace OrmelEngine
{
inline constexpr const char* kEngineImage = "OrmelEngine.dll";
inline constexpr const char* kEngineNamespace = "OrmelEngine";
inline constexpr uint32_t kValueTypeFlags = brevix::kTypePublic | brevix::kTypeSerializable;

// The squared distance below which vectors, colours and matrix columns count as equal:
// the single-precision square of 0.00001.
inline constexpr float kSqrEqualityThreshold = 9.9999994e-11f;

[[noreturn]] void RaiseUnregisteredInternalCall(const char* text);

// The static slot of one binding. Made, it declares its text to the runtime, so that a
// program can check every declared call has a native side. The first call resolves the
// native function by the binding's full text "OrmelEngine.Class::Method(ArgType,...)" and
// keeps it; no lock is needed because every thread that races to fill the slot stores the
// same address.
template <class Signature>
class InternalCallSlot;

template <class R, class... A>
class InternalCallSlot<R(A...)>
{
public:
    using Function = R (*)(A...);

    explicit InternalCallSlot(const char* text) : m_Text(text), m_Function(nullptr) { brevix::DeclareInternalCall(text); }

    Function Get()
    {
        Function function = m_Function.load(std::memory_order_relaxed);
        if (function == nullptr)
        {
            function = reinterpret_cast<Function>(brevix::ResolveInternalCall(m_Text));
            if (function == nullptr)
                RaiseUnregisteredInternalCall(m_Text);
            m_Function.store(function, std::memory_order_relaxed);
        }
        return function;
    }

private:
    const char* m_Text;
    std::atomic<Function> m_Function;
};

// System.Single.Equals: like ==, except that a NaN equals a NaN.
inline bool SingleEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

// A float made an int as scripts convert it: truncated toward zero and saturated at the int
// range; a NaN gives 0.
inline int32_t SaturatingToInt(float f)
{
    if (f != f)
        return 0;
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

// System.Single.GetHashCode: the float's 32-bit pattern.
inline int32_t SingleHash(float value)
{
    return std::bit_cast<int32_t>(value);
}

// Script integer shifts: the left shift wraps, the right shift is arithmetic.
inline int32_t HashShiftLeft(int32_t value, int bits)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) << bits);
}

// A float constant of a script type, as the runtime keeps literal values: the value's
// bytes in the low end of the 64-bit slot.
inline int64_t SingleConstant(float value)
{
    return static_cast<int64_t>(std::bit_cast<uint32_t>(value));
}

// Components by index of a value made only of floats (the vectors, the matrix): index
// k is the k-th float of the layout. Indices outside raise IndexOutOfRangeException with
// the type's own message. The bytes are copied, so no pointer walks across fields.
template <class T>
float FloatAt(const T& value, int32_t index, const char* outOfRange)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    if (index < 0 || index >= static_cast<int32_t>(sizeof(T) / sizeof(float)))
        brevix::Raise(brevix::IndexOutOfRangeException::StaticClass(), outOfRange);
    float component;
    std::memcpy(&component, reinterpret_cast<const unsigned char*>(&value) + index * sizeof(float), sizeof(float));
    return component;
}

template <class T>
void SetFloatAt(T& value, int32_t index, float component, const char* outOfRange)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    if (index < 0 || index >= static_cast<int32_t>(sizeof(T) / sizeof(float)))
        brevix::Raise(brevix::IndexOutOfRangeException::StaticClass(), outOfRange);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + index * sizeof(float), &component, sizeof(float));
}

// The unboxed value when `other` is a boxed T, otherwise null.
template <class T>
const T* UnboxedAs(brevix::Object* other)
{
    if (other == nullptr || other->klass != T::StaticClass())
        return nullptr;
    return static_cast<const T*>(brevix::Unbox(other));
}

// The text forms: the class library's composite formatting, with numbers boxed.
template <class... A>
brevix::String* FormatText(std::u16string_view format, const A&... args)
{
    return brevix::Strings::Format(brevix::Intern(format), args...);
}
} // namespace OrmelEngine
