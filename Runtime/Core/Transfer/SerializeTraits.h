#pragma once
// How each kind of value is transferred, the same for the four transfer kinds: its stored
// type name, whether it may hold object references, the fewest stream bytes it can take,
// and the calls it makes on the transfer.
//
// - plain numbers and bools are their bytes ("int", "float", "UInt8" ...);
// - a string is an array of chars followed by an alignment point;
// - "vector" and "set" are a 32-bit count and the elements, "map" a count and the pairs;
// - a reference (PPtr, LazyObjectPtr) is "PPtr<Class>" with "m_FileID" and "m_PathID";
// - any other type is compound: it names itself with a static GetTypeString() and
//   describes its fields with a member template Transfer(TransferFunction&).

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/TransferOptions.h"

// The stored names of the plain types.
template <class T>
struct BasicTypeName;
#define ORMEL_BASIC_TYPE_NAME(Type, text)                   \
    template <>                                             \
    struct BasicTypeName<Type>                              \
    {                                                       \
        static const char* Get() { return text; }           \
    };
ORMEL_BASIC_TYPE_NAME(int32_t, "int")
ORMEL_BASIC_TYPE_NAME(uint32_t, "unsigned int")
ORMEL_BASIC_TYPE_NAME(float, "float")
ORMEL_BASIC_TYPE_NAME(double, "double")
ORMEL_BASIC_TYPE_NAME(int16_t, "SInt16")
ORMEL_BASIC_TYPE_NAME(uint16_t, "UInt16")
ORMEL_BASIC_TYPE_NAME(int8_t, "SInt8")
ORMEL_BASIC_TYPE_NAME(uint8_t, "UInt8")
ORMEL_BASIC_TYPE_NAME(char, "char")
ORMEL_BASIC_TYPE_NAME(bool, "bool")
ORMEL_BASIC_TYPE_NAME(int64_t, "SInt64")
ORMEL_BASIC_TYPE_NAME(uint64_t, "UInt64")
#undef ORMEL_BASIC_TYPE_NAME

// Plain numbers move as their bytes, and arrays of them in one copy.
template <class T>
inline constexpr bool kIsPlainNumber = std::is_arithmetic_v<T>;

// Compound values by default.
template <class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kMightContainReferences = true;
    // A stored element takes at least one byte: a count larger than the bytes left cannot
    // be true.
    static constexpr size_t kMinimumStreamSize = 1;
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T>
struct SerializeTraits<T, std::enable_if_t<kIsPlainNumber<T>>>
{
    static const char* GetTypeString() { return BasicTypeName<T>::Get(); }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(T);
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

template <class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator>>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(std::basic_string<char, Traits, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        transfer.Align();
    }
};

// Sequences: a count, then the elements.
template <class Container>
struct SerializeTraitsForSequence
{
    typedef typename Container::value_type Element;
    static constexpr bool kMightContainReferences = SerializeTraits<Element>::kMightContainReferences;
    static constexpr size_t kMinimumStreamSize = sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferMetaFlags);
    }
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : SerializeTraitsForSequence<std::vector<T, Allocator>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T, size_t Alignment>
struct SerializeTraits<dynamic_array<T, Alignment>> : SerializeTraitsForSequence<dynamic_array<T, Alignment>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>> : SerializeTraitsForSequence<std::set<T, Compare, Allocator>>
{
    static const char* GetTypeString() { return "set"; }
};

// Maps: a count, then (key, value) pairs.
template <class Map>
struct SerializeTraitsForMap
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kMightContainReferences = SerializeTraits<typename Map::key_type>::kMightContainReferences ||
                                                    SerializeTraits<typename Map::mapped_type>::kMightContainReferences;
    static constexpr size_t kMinimumStreamSize = sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(Map& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferMetaFlags);
    }
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>> : SerializeTraitsForMap<std::map<Key, Value, Compare, Allocator>>
{
};

// Several values may share a key; reading inserts each after its equals, so they keep
// their stored order.
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
    : SerializeTraitsForMap<std::multimap<Key, Value, Compare, Allocator>>
{
};

template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kMightContainReferences =
        SerializeTraits<First>::kMightContainReferences || SerializeTraits<Second>::kMightContainReferences;
    static constexpr size_t kMinimumStreamSize =
        SerializeTraits<First>::kMinimumStreamSize + SerializeTraits<Second>::kMinimumStreamSize;
    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// References: two 32-bit words in the stream.
template <class Reference>
struct SerializeTraitsForReference
{
    static constexpr bool kMightContainReferences = true;
    static constexpr size_t kMinimumStreamSize = 2 * sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(Reference& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data);
    }
};

template <class T>
struct SerializeTraits<PPtr<T>> : SerializeTraitsForReference<PPtr<T>>
{
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
};

template <class T>
struct SerializeTraits<LazyObjectPtr<T>> : SerializeTraitsForReference<LazyObjectPtr<T>>
{
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
};

// ---- Container shapes the transfers tell apart -------------------------------------------------
template <class T>
struct IsReferenceField : std::false_type
{
};
template <class T>
struct IsReferenceField<PPtr<T>> : std::true_type
{
};
template <class T>
struct IsReferenceField<LazyObjectPtr<T>> : std::true_type
{
};

// Elements lie next to each other in memory and the container can be resized.
template <class C>
struct IsContiguousContainer : std::false_type
{
};
template <class T, class Allocator>
struct IsContiguousContainer<std::vector<T, Allocator>> : std::bool_constant<!std::is_same_v<T, bool>>
{
};
template <class T, size_t Alignment>
struct IsContiguousContainer<dynamic_array<T, Alignment>> : std::true_type
{
};
template <class Traits, class Allocator>
struct IsContiguousContainer<std::basic_string<char, Traits, Allocator>> : std::true_type
{
};

// Elements are inserted, not placed: sets.
template <class C>
struct IsSetContainer : std::false_type
{
};
template <class T, class Compare, class Allocator>
struct IsSetContainer<std::set<T, Compare, Allocator>> : std::true_type
{
};

// Grows or shrinks a resizable container to count elements; new plain elements may be
// left as the memory was, since the read fills them at once.
template <class C>
void ResizeForRead(C& container, size_t count)
{
    if constexpr (requires { container.resize_uninitialized(count); })
    {
        if constexpr (std::is_trivially_copyable_v<typename C::value_type>)
            container.resize_uninitialized(count);
        else
            container.resize(count);
    }
    else
        container.resize(count);
}
