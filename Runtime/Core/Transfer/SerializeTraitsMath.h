/*
 * Serves all transfer kinds through one routine per math type, so the order of the Transfer calls
 * is both the stored layout and the shape of the type tree. Types made purely of floats share one
 * macro that walks the value as a float array; it relies on the type having no padding or other
 * members. AABB visits two nested values, the matrix goes through its accessor, and the 32-bit
 * colour passes through a temporary integer.
 */
#pragma once
// The stored forms of the math types: compound values named after their type, one float
// field per component. A matrix stores "e00" to "e33" row by row; a 32-bit colour stores
// its four bytes as one "unsigned int" "rgba".

#include <cstring>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"

// A compound math value whose fields are all floats, named in order.
#define ORMEL_FLOAT_FIELDS_TRAITS(Type, typeName, ...)                                 \
    template <>                                                                        \
    struct SerializeTraits<Type>                                                       \
    {                                                                                  \
        static const char* GetTypeString() { return typeName; }                        \
        static constexpr bool kMightContainReferences = false;                         \
        static constexpr size_t kMinimumStreamSize = sizeof(Type);                     \
        template <class TransferFunction>                                              \
        static void Transfer(Type& data, TransferFunction& transfer)                   \
        {                                                                              \
            static const char* const names[] = {__VA_ARGS__};                          \
            float* fields = reinterpret_cast<float*>(&data);                           \
            for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)              \
                transfer.Transfer(fields[i], names[i]);                                \
        }                                                                              \
    };

// The names follow the order of the floats in memory, since fields[i] is paired with names[i]: in
// a Rectf, fields[2] is stored as "width". The number of names sets how many floats are visited,
// so a missing name would drop a component from every transfer kind alike.
ORMEL_FLOAT_FIELDS_TRAITS(Vector2f, "Vector2f", "x", "y")
ORMEL_FLOAT_FIELDS_TRAITS(Vector3f, "Vector3f", "x", "y", "z")
ORMEL_FLOAT_FIELDS_TRAITS(Vector4f, "Vector4f", "x", "y", "z", "w")
ORMEL_FLOAT_FIELDS_TRAITS(Quaternionf, "Quaternionf", "x", "y", "z", "w")
ORMEL_FLOAT_FIELDS_TRAITS(Rectf, "Rectf", "x", "y", "width", "height")
ORMEL_FLOAT_FIELDS_TRAITS(ColorRGBAf, "ColorRGBA", "r", "g", "b", "a")
#undef ORMEL_FLOAT_FIELDS_TRAITS

static_assert(sizeof(Vector3f) == 3 * sizeof(float) && sizeof(Quaternionf) == 4 * sizeof(float) &&
                  sizeof(Rectf) == 4 * sizeof(float) && sizeof(ColorRGBAf) == 4 * sizeof(float),
              "math values are their floats and nothing else");

template <>
struct SerializeTraits<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(AABB);
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // The flag has to be passed with the field, because the traits of the nested value have no
        // say in the flags of their own node. In a type tree the components below inherit it.
        transfer.Transfer(data.m_Center, "m_Center", kVectorLikeFlag);
        transfer.Transfer(data.m_Extent, "m_Extent", kVectorLikeFlag);
    }
};

template <>
struct SerializeTraits<Matrix4x4f>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(Matrix4x4f);
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        // Indexed by row * 4 + column, so row 2, column 1 picks names[9], which is "e21".
        static const char* const names[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                              "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        // Going through Get keeps the stored order row by row however the matrix lays out its
        // elements. Get has to give access to the element itself, since a read stores its result
        // through it.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), names[row * 4 + column]);
    }
};

template <>
struct SerializeTraits<ColorRGBA32>
{
    // Shares its type name with ColorRGBAf; the two differ in their children, one "rgba" integer
    // here against four floats there.
    static const char* GetTypeString() { return "ColorRGBA"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(uint32_t);
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        static_assert(sizeof(ColorRGBA32) == sizeof(uint32_t), "four bytes r, g, b, a");
        // The bytes are copied into a real integer rather than reached through a cast pointer,
        // which would break aliasing rules. On a little-endian machine the bytes 1, 2, 3, 4 travel
        // as 0x04030201.
        uint32_t rgba;
        memcpy(&rgba, &data, sizeof(rgba));
        transfer.Transfer(rgba, "rgba");
        // Only a read changes the local integer, so only then is it copied back; the other kinds
        // leave the colour untouched.
        if constexpr (TransferFunction::kIsReading)
            memcpy(&data, &rgba, sizeof(rgba));
    }
};
