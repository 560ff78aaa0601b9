#pragma once
// The runtime's values that are not skeleton transforms. A ValueArrayConstant lays them out:
// per value its identifier (a name or path hash), its kind and its index among the values of
// that kind. A ValueArray holds them by kind (bools, ints, floats, positions, rotations,
// scales), a ValueArrayMask one flag per value in the same shape. Records and their arrays
// come from a runtime allocator; an empty kind has no array.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"

namespace corvane
{
namespace animation
{
// The kinds of value (m_Type); any other code has no storage.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kInt32Type = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kLastType = 10
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;

    static constexpr size_t kStreamSize = 16;
    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;
};

// Flags for ints, floats, positions, rotations and scales; bools are never masked.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;
};

// count value constants of the allocator (m_Type 10, the rest 0); null for 0 or no room.
ValueConstant* AllocateValueConstants(memory::Allocator& allocator, uint32_t count, size_t alignment);
// count values of the type, value i at index i, identifiers 0. Null when the allocator has
// no room.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// Sized by kind from the layout; bools false, ints and floats 0, positions (0, 0, 0, 0),
// rotations (0, 0, 0, 1), scales (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// Every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
// The flag of a layout entry; null for a kind without flags or an index past them.
bool* ValueArrayMaskFlag(ValueArrayMask& mask, const ValueConstant& value);

// The index of the first value with the identifier, -1 when none.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// A copy of the first count values of the source layout; null when the allocator has no room.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);

// Mask operations over the int, float, position, rotation and scale flags, with the
// destination's counts.
void SetValueArrayMask(ValueArrayMask& mask, bool value);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

// Per kind, the first min(source, destination) values.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// For each destination value i, the source value map[i] (-1 none) when both have one type.
void ValueArrayCopyGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                          const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// For each source value i, into the destination value map[i] (-1 none) when both have one type.
void ValueArrayCopyScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// The ints, floats, positions, rotations and scales whose flag is set; bools only where the
// mask has bool flags (masks made here have none).
// floats false leaves the floats out (for a caller that knows no float is flagged).
void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask,
                          bool floats = true);

// The weighted blend of count inputs into the masked values of output. With defaults and
// weights summing below 1, the defaults fill the rest. Rotations are summed sign-fixed
// against the running sum, then normalised; each int comes from the input of largest weight
// (the first of equals). Bools are left alone. count is at least 1. Without floats, the
// floats and their flags are left for the caller (the controller evaluation blends them
// straight from the clips' samples).
void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask, bool floats = true);
// One layer into the output at weight, override or additive, for the values the layer mask
// holds; a value still flagged untouched blends from its default, and its flag is cleared.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& untouched, float weight,
                          bool floats = true);
// AndValueArrayMask(layerMask, limit) followed by ValueArrayLayerBlend under the cut mask, in
// one walk where the layouts allow it.
void ValueArrayLimitedLayerBlend(const ValueArray& defaults, const ValueArray& layer, ValueArrayMask& layerMask,
                                 const ValueArrayMask& limit, bool additive, ValueArray& output,
                                 ValueArrayMask& untouched, float weight, bool floats = true);
// The masked values become their difference from the reference (rotations conj(r) v).
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// The masked values of output gain weight × (a − b) (rotations the weighted conj(b) a).
void ValueArrayAddDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                             float weight);
} // namespace animation
} // namespace corvane
