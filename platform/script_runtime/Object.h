#pragma once
// The fixed layouts of script objects that engine code reads by offset:
//   object: class pointer, monitor (16 bytes); a boxed value starts at +16;
//   string: header, 32-bit length in UTF-16 units at +16, units at +20;
//   array:  header, bounds at +16 (null for one dimension; else they follow the elements in
//           the array's own block), 64-bit length at +24, elements at +32.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/script_runtime/Metadata.h"

namespace brevix {

template <class C>
class ClassBuilder;

struct Object {
    Class* klass;
    void* monitor;

    static Class* StaticClass();                   // System.Object
    static void BrevixDescribe(ClassBuilder<Object>& d);
};
static_assert(sizeof(Object) == 16);

inline constexpr size_t kObjectHeaderSize = sizeof(Object);

struct String : Object {
    int32_t length;
    char16_t chars[1]; // `length` units follow, then a terminating 0

    std::u16string_view View() const { return {chars, static_cast<size_t>(length)}; }
    static Class* StaticClass();                   // System.String
    static void BrevixDescribe(ClassBuilder<String>& d);
    char16_t* Chars() { return chars; }
    const char16_t* Chars() const { return chars; }
};
static_assert(offsetof(String, length) == 16);
static_assert(offsetof(String, chars) == 20);

struct ArrayBounds {
    uint64_t length;
    int64_t lowerBound;
};

struct ArrayBase : Object {
    ArrayBounds* bounds;
    uint64_t maxLength;

    uint64_t Length() const { return maxLength; }
    static Class* StaticClass();                   // System.Array
    static void BrevixDescribe(ClassBuilder<ArrayBase>& d);
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this) + 32; }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this) + 32; }
};
static_assert(sizeof(ArrayBase) == 32);

// A one-dimensional array of T: T is a reference (a pointer to a script object) or a
// value (a primitive, an enum or a value type).
template <class T>
struct Array : ArrayBase {
    T* data() { return reinterpret_cast<T*>(Data()); }
    const T* data() const { return reinterpret_cast<const T*>(Data()); }
    int32_t Count() const { return static_cast<int32_t>(maxLength); }
    static Class* StaticClass();                   // the array class of T, defined in Describe.h
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + maxLength; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + maxLength; }
};

// A two-dimensional array of T ([,] in scripts), laid out row after row: element [i, j] sits
// at i * GetLength(1) + j, and the two lengths are in `bounds`.
template <class T>
struct Array2D : ArrayBase {
    T* data() { return reinterpret_cast<T*>(Data()); }
    int32_t GetLength(int32_t dimension) const { return static_cast<int32_t>(bounds[dimension].length); }
    static Class* StaticClass();                   // the rank-2 array class of T, defined in Describe.h
    // Unchecked; script access goes through a check of both indices.
    T& operator()(size_t i, size_t j) { return data()[i * bounds[1].length + j]; }
};

// The bases of value types and enums, for their classes' parents.
struct ValueTypeBase : Object {
    static Class* StaticClass();                   // System.ValueType
    static void BrevixDescribe(ClassBuilder<ValueTypeBase>& d);
};
struct EnumBase : ValueTypeBase {
    static Class* StaticClass();                   // System.Enum
    static void BrevixDescribe(ClassBuilder<EnumBase>& d);
};

// Whether a C++ type is a reference to a script object.
template <class T>
inline constexpr bool kIsScriptReference =
    std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

} // namespace brevix
