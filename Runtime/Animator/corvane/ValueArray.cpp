/*
 * Builds and frees the typed value arrays, their layouts and their masks, then copies, masks and
 * blends filled arrays. A layout entry gives a value's type and its index within that type's own
 * array, so a ValueArray holds six packed arrays, and the bulk operations walk them side by side
 * without consulting the layout. The makers return null after freeing whatever they had already
 * allocated, and the Destroy functions accept null. A mask holds one flag per value, which decides
 * whether a copy or blend writes it. Layer blending also carries an untouched mask from layer to
 * layer, so that the first layer to write a value starts from its default and later layers start
 * from the result so far.
 */
#include "Runtime/Animator/corvane/ValueArray.h"

#include <cstring>
#include <new>

#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/ValueRuns.h"

namespace corvane
{
namespace animation
{
namespace valuearray
{
// Sizes per storage array rather than per value type: seven types fall into six arrays, because
// triggers are kept with the bools.
struct KindCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

// Sizes the arrays for CreateValueArray and CreateValueArrayMask. A layout of one bool, one
// trigger and two floats gives bools 2 and floats 2. Since CopyValue indexes by m_Index without a
// range check, the indices within each kind must stay below the count found here.
KindCounts CountKinds(const ValueArrayConstant& constant)
{
    KindCounts counts;
    const ValueConstant* values = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        switch (values[i].m_Type)
        {
        case kBoolType:
        case kTriggerType:
            ++counts.bools;
            break;
        case kInt32Type:
            ++counts.ints;
            break;
        case kFloatType:
            ++counts.floats;
            break;
        case kPositionType:
            ++counts.positions;
            break;
        case kQuaternionType:
            ++counts.quaternions;
            break;
        case kScaleType:
            ++counts.scales;
            break;
        // A type with no storage array gets no slot; CopyValue and ValueArrayMaskFlag pass over
        // such entries in the same way.
        default:
            break;
        }
    }
    return counts;
}

// count elements set to value, or none for 0. False when the allocator has no room.
template <class T>
bool MakeArray(OffsetPtr<T>& pointer, uint32_t count, size_t alignment, const T& value, memory::Allocator& allocator)
{
    // An empty kind is a success with a null pointer, so callers must look at the count before
    // touching the elements.
    if (count == 0)
    {
        pointer.Set(nullptr);
        return true;
    }
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment));
    // The pointer is left as it was on failure. The caller's clean-up goes through FreeArray, so
    // it must have been null before the call.
    if (elements == nullptr)
        return false;
    // The allocator hands out raw memory, so each element is constructed in place.
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T(value);
    pointer.Set(elements);
    return true;
}

// Runs no element destructors, which suits the plain value types kept here. The pointer is nulled,
// so freeing it again does nothing.
template <class T>
void FreeArray(OffsetPtr<T>& pointer, memory::Allocator& allocator)
{
    if (!pointer.IsNull())
        allocator.Deallocate(pointer.Get());
    pointer.Set(nullptr);
}
} // namespace valuearray

// Null stands for both a count of 0 and a failed allocation, so a caller that must tell them apart
// has to test the count first.
ValueConstant* AllocateValueConstants(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    ValueConstant* values = static_cast<ValueConstant*>(allocator.Allocate(sizeof(ValueConstant) * count, alignment));
    if (values != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            new (values + i) ValueConstant();
    return values;
}

// Makes a layout of a single type whose entries are numbered 0 to count - 1, which is right as it
// stands when every value shares that type. The ids keep their constructed value.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArrayConstant), 8);
    if (memory == nullptr)
        return nullptr;
    ValueArrayConstant* constant = new (memory) ValueArrayConstant();
    // Must come before AllocateValueConstants, whose null for a count of 0 would be taken for a
    // failure below.
    if (count == 0)
        return constant;
    ValueConstant* values = AllocateValueConstants(allocator, count, 4);
    if (values == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i].m_Type = type;
        values[i].m_Index = i;
    }
    // The count is set only once the entries exist, so the record never claims entries it does not
    // have.
    constant->m_Count = count;
    constant->m_ValueArray.Set(values);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first, because the pointer to them lives in the record freed next.
    valuearray::FreeArray(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

// Makes an array with a slot for each value of the layout, filled with neutral values: false, 0, a
// zero position, the identity rotation (0, 0, 0, 1) and a scale of 1. Null when any allocation
// fails.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    const valuearray::KindCounts counts = valuearray::CountKinds(constant);
    void* memory = allocator.Allocate(sizeof(ValueArray), 8);
    if (memory == nullptr)
        return nullptr;
    ValueArray* values = new (memory) ValueArray();
    // The chain stops at the first allocation that fails, leaving the later pointers as
    // constructed. The float4 kinds are aligned to 16 bytes.
    const bool made =
        valuearray::MakeArray(values->m_BoolValues, counts.bools, 1, false, allocator) &&
        valuearray::MakeArray(values->m_IntValues, counts.ints, 4, int32_t(0), allocator) &&
        valuearray::MakeArray(values->m_FloatValues, counts.floats, 4, 0.0f, allocator) &&
        valuearray::MakeArray(values->m_PositionValues, counts.positions, 16, float4{0, 0, 0, 0}, allocator) &&
        valuearray::MakeArray(values->m_QuaternionValues, counts.quaternions, 16, float4{0, 0, 0, 1}, allocator) &&
        valuearray::MakeArray(values->m_ScaleValues, counts.scales, 16, float4{1, 1, 1, 1}, allocator);
    values->m_BoolCount = counts.bools;
    values->m_IntCount = counts.ints;
    values->m_FloatCount = counts.floats;
    values->m_PositionCount = counts.positions;
    values->m_QuaternionCount = counts.quaternions;
    values->m_ScaleCount = counts.scales;
    // The counts are already filled in at this point, even for arrays that were not made. That
    // does no harm, since DestroyValueArray goes by the pointers and not by the counts.
    if (!made)
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    valuearray::FreeArray(values->m_BoolValues, allocator);
    valuearray::FreeArray(values->m_IntValues, allocator);
    valuearray::FreeArray(values->m_FloatValues, allocator);
    valuearray::FreeArray(values->m_PositionValues, allocator);
    valuearray::FreeArray(values->m_QuaternionValues, allocator);
    valuearray::FreeArray(values->m_ScaleValues, allocator);
    allocator.Deallocate(values);
}

// Makes a mask with every flag false. No bool flags are made: the mask's bool pointer and count
// stay as constructed, and the mask operations below leave them out.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    const valuearray::KindCounts counts = valuearray::CountKinds(constant);
    void* memory = allocator.Allocate(sizeof(ValueArrayMask), 8);
    if (memory == nullptr)
        return nullptr;
    ValueArrayMask* mask = new (memory) ValueArrayMask();
    const bool made = valuearray::MakeArray(mask->m_IntValues, counts.ints, 1, false, allocator) &&
                      valuearray::MakeArray(mask->m_FloatValues, counts.floats, 1, false, allocator) &&
                      valuearray::MakeArray(mask->m_PositionValues, counts.positions, 1, false, allocator) &&
                      valuearray::MakeArray(mask->m_QuaternionValues, counts.quaternions, 1, false, allocator) &&
                      valuearray::MakeArray(mask->m_ScaleValues, counts.scales, 1, false, allocator);
    mask->m_IntCount = counts.ints;
    mask->m_FloatCount = counts.floats;
    mask->m_PositionCount = counts.positions;
    mask->m_QuaternionCount = counts.quaternions;
    mask->m_ScaleCount = counts.scales;
    if (!made)
    {
        DestroyValueArrayMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // Freed although CreateValueArrayMask makes no bool flags; FreeArray passes over a null
    // pointer.
    valuearray::FreeArray(mask->m_BoolValues, allocator);
    valuearray::FreeArray(mask->m_IntValues, allocator);
    valuearray::FreeArray(mask->m_FloatValues, allocator);
    valuearray::FreeArray(mask->m_PositionValues, allocator);
    valuearray::FreeArray(mask->m_QuaternionValues, allocator);
    valuearray::FreeArray(mask->m_ScaleValues, allocator);
    allocator.Deallocate(mask);
}

// Gives the address of the flag for one layout entry, so the caller can read or set it. Null for
// bools and triggers, for types without storage, and for an index past the mask's flags, so the
// result must be tested before use.
bool* ValueArrayMaskFlag(ValueArrayMask& mask, const ValueConstant& value)
{
    uint32_t count = 0;
    bool* flags = nullptr;
    switch (value.m_Type)
    {
    case kInt32Type:
        count = mask.m_IntCount, flags = mask.m_IntValues.Get();
        break;
    case kFloatType:
        count = mask.m_FloatCount, flags = mask.m_FloatValues.Get();
        break;
    case kPositionType:
        count = mask.m_PositionCount, flags = mask.m_PositionValues.Get();
        break;
    case kQuaternionType:
        count = mask.m_QuaternionCount, flags = mask.m_QuaternionValues.Get();
        break;
    case kScaleType:
        count = mask.m_ScaleCount, flags = mask.m_ScaleValues.Get();
        break;
    default:
        return nullptr;
    }
    return value.m_Index < count ? flags + value.m_Index : nullptr;
}

// A linear search in layout order, so with duplicate ids the first entry wins. The result is a
// position in the layout, not the value's m_Index within its kind. A null layout gives -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* values = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (values[i].m_ID == id)
            return (int32_t)i;
    return -1;
}
} // namespace animation
} // namespace corvane

// The operations on filled arrays: copies, masks and blends. They run every frame on the
// animator's job threads: no allocation, no report.
namespace corvane
{
namespace animation
{
namespace valuearrayops
{
using math::operator+;

// Whether the array holds values of a kind but floats and bools.
inline bool HasNonFloatValues(const ValueArray& values)
{
    // Joining the counts with a bitwise or gives 0 only when all of them are 0, so one test covers
    // the four kinds.
    return (values.m_PositionCount | values.m_QuaternionCount | values.m_ScaleCount | values.m_IntCount) != 0;
}
using math::operator-;
using math::operator*;

// The five flag arrays (ints, floats, positions, rotations, scales) with their counts.
template <class Mask, class Flag>
void ForEachFlagKind(Mask& mask, Flag* (&flags)[5], uint32_t (&counts)[5])
{
    // The order is relied on elsewhere: ValueArrayLimitedLayerBlend leaves out the floats by
    // passing kind 1 to ApplyMasks. Bool flags are not listed, so no operation built on ApplyMasks
    // changes them.
    flags[0] = mask.m_IntValues.Get(), counts[0] = mask.m_IntCount;
    flags[1] = mask.m_FloatValues.Get(), counts[1] = mask.m_FloatCount;
    flags[2] = mask.m_PositionValues.Get(), counts[2] = mask.m_PositionCount;
    flags[3] = mask.m_QuaternionValues.Get(), counts[3] = mask.m_QuaternionCount;
    flags[4] = mask.m_ScaleValues.Get(), counts[4] = mask.m_ScaleCount;
}

// op combines one flag with the source's (false past the source's flags), block sixteen of
// them at a time.
template <class Op, class BlockOp>
void ApplyMasks(ValueArrayMask& destination, const ValueArrayMask* source, Op op, BlockOp block, int skippedKind = -1)
{
    bool* to[5];
    uint32_t toCounts[5];
    ForEachFlagKind(destination, to, toCounts);
    const bool* from[5] = {};
    uint32_t fromCounts[5] = {};
    // With no source the counts stay 0, so every flag takes the paths below that combine with
    // false. InvertValueArrayMask works this way.
    if (source != nullptr)
        ForEachFlagKind(*source, from, fromCounts);
    for (int kind = 0; kind < 5; ++kind)
    {
        if (kind == skippedKind)
            continue;
        const uint32_t count = toCounts[kind];
        // Beyond this point the source has no flags to read. With 40 destination flags and 20 in
        // the source, the first 20 are combined in pairs and the last 20 with false.
        const uint32_t shared = fromCounts[kind] < count ? fromCounts[kind] : count;
        bool* flags = to[kind];
        const bool* other = from[kind];
        uint32_t i = 0;
#if defined(__SSE2__)
        // Whole blocks only; the flags left before the end of the shared part go one by one, so no
        // load reaches past the source's array.
        for (; i + valueruns::kBlock <= shared; i += valueruns::kBlock)
            valueruns::StoreFlags(flags + i, block(valueruns::LoadFlags(flags + i), valueruns::LoadFlags(other + i)));
#endif
        for (; i < shared; ++i)
            flags[i] = op(flags[i], other[i]);
#if defined(__SSE2__)
        // Starts wherever the shared part ended, which need not be a multiple of the block size.
        // With 40 flags, 20 of them shared, and blocks of 16, this covers 20 to 35 and the loop
        // after it 36 to 39.
        for (; i + valueruns::kBlock <= count; i += valueruns::kBlock)
            valueruns::StoreFlags(flags + i, block(valueruns::LoadFlags(flags + i), _mm_setzero_si128()));
#endif
        for (; i < count; ++i)
            flags[i] = op(flags[i], false);
    }
}

// Copies the leading values both arrays have. When the destination is longer, its remaining values
// keep what they held.
template <class T>
void CopyFirst(const OffsetPtr<T>& from, uint32_t fromCount, const OffsetPtr<T>& to, uint32_t toCount)
{
    const uint32_t count = fromCount < toCount ? fromCount : toCount;
    const T* source = from.Get();
    T* destination = to.Get();
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = source[i];
}

// Source, destination and flags must each have count elements; a value whose flag is false keeps
// what it held.
template <class T>
void CopyMasked(const T* source, T* destination, const bool* flags, uint32_t count)
{
    // A select rather than a branch: every value is read and written back.
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = flags[i] ? source[i] : destination[i];
}

// Overload resolution prefers this plain function to the template on equal arguments, so float
// copies go through valueruns and the other kinds through the loop above.
inline void CopyMasked(const float* source, float* destination, const bool* flags, uint32_t count)
{
    valueruns::SelectFloats(source, destination, flags, count);
}

// One value of the given type from the source array to the destination array.
void CopyValue(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
{
    // Only the source entry's type is looked at, so the caller must have checked that both entries
    // have the same type. The two indices are independent: a value may sit at a different place in
    // each array.
    switch (from.m_Type)
    {
    case kBoolType:
    case kTriggerType:
        destination.m_BoolValues.Get()[to.m_Index] = source.m_BoolValues.Get()[from.m_Index];
        break;
    case kInt32Type:
        destination.m_IntValues.Get()[to.m_Index] = source.m_IntValues.Get()[from.m_Index];
        break;
    case kFloatType:
        destination.m_FloatValues.Get()[to.m_Index] = source.m_FloatValues.Get()[from.m_Index];
        break;
    case kPositionType:
        destination.m_PositionValues.Get()[to.m_Index] = source.m_PositionValues.Get()[from.m_Index];
        break;
    case kQuaternionType:
        destination.m_QuaternionValues.Get()[to.m_Index] = source.m_QuaternionValues.Get()[from.m_Index];
        break;
    case kScaleType:
        destination.m_ScaleValues.Get()[to.m_Index] = source.m_ScaleValues.Get()[from.m_Index];
        break;
    default:
        break;
    }
}

// Σ w_k x_k plus the default's share of the weight left over, a run of values at a time so
// that each input is read straight through.
template <class T, class Get>
void BlendLinear(T* output, uint32_t count, const bool* flags, const ValueArray* defaults, const ValueArray* const* inputs,
                 const float* weights, uint32_t inputCount, float weightSum, Get get)
{
    // The sums are held in a local buffer, so the run length bounds the stack used. A count of 70
    // is done as runs of 32, 32 and 6.
    const uint32_t kRun = 32;
    // The default fills up a weight sum below 1: inputs 4 and 8 weighted 0.5 and 0.25 with a
    // default of 2 give 2 + 2 + 0.5 = 4.5. Without defaults the result stays at 4, and a sum above
    // 1 is not scaled back either.
    const bool withDefaults = defaults != nullptr && weightSum < 1.0f;
    const float rest = 1.0f - weightSum;
    for (uint32_t start = 0; start < count; start += kRun)
    {
        const uint32_t n = count - start < kRun ? count - start : kRun;
        T sum[kRun];
        // The first input starts the sum, so at least one input is needed whenever there are
        // values to blend.
        const T* first = get(*inputs[0]) + start;
        for (uint32_t i = 0; i < n; ++i)
            sum[i] = first[i] * weights[0];
        for (uint32_t k = 1; k < inputCount; ++k)
        {
            const T* values = get(*inputs[k]) + start;
            const float w = weights[k];
            for (uint32_t i = 0; i < n; ++i)
                sum[i] = sum[i] + values[i] * w;
        }
        if (withDefaults)
        {
            const T* values = get(*defaults) + start;
            for (uint32_t i = 0; i < n; ++i)
                sum[i] = sum[i] + values[i] * rest;
        }
        T* out = output + start;
        const bool* f = flags + start;
        // The sums were made for the whole run, flagged or not; the flag only decides here whether
        // the sum replaces the old value.
        for (uint32_t i = 0; i < n; ++i)
            out[i] = f[i] ? sum[i] : out[i];
    }
}
} // namespace valuearrayops

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    // The type passed is a placeholder, as the loop below overwrites every entry with the
    // source's.
    ValueArrayConstant* constant = CreateValueArrayConstant(kLastType, count, allocator);
    if (constant == nullptr || count == 0)
        return constant;
    const ValueConstant* from = source.m_ValueArray.Get();
    ValueConstant* to = constant->m_ValueArray.Get();
    // The source must have at least count entries; its own count is not consulted.
    for (uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
    return constant;
}

#if defined(__SSE2__)
// Wraps an expression over two registers of flags as the block form of a mask operation. It must
// agree with the one-flag form passed beside it, because ApplyMasks uses both on the same array.
#define CORVANE_FLAG_BLOCK(expression) [=](__m128i to, __m128i from) { return expression; }
#else
// Without SSE2 the block loops are compiled out, so the argument only has to exist and is never
// called.
#define CORVANE_FLAG_BLOCK(expression) 0
#endif

void SetValueArrayMask(ValueArrayMask& mask, bool value)
{
    // Every kind but the bools, as the other mask operations; one fill a kind, since each
    // layer clears its mask every frame.
    const int byte = value ? 1 : 0;
    const auto fill = [byte](const OffsetPtr<bool>& flags, uint32_t count) {
        // An empty kind has a null pointer, which memset must not be given even for a length of 0.
        if (count != 0)
            std::memset(flags.Get(), byte, count);
    };
    fill(mask.m_IntValues, mask.m_IntCount);
    fill(mask.m_FloatValues, mask.m_FloatCount);
    fill(mask.m_PositionValues, mask.m_PositionCount);
    fill(mask.m_QuaternionValues, mask.m_QuaternionCount);
    fill(mask.m_ScaleValues, mask.m_ScaleCount);
}

// Destination flags past the end of the source's become false rather than keeping their old value.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    // The outer parentheses keep the comma inside a single macro argument; the cast to void marks
    // the unused operand.
    valuearrayops::ApplyMasks(destination, &source, [](bool, bool from) { return from; },
                              CORVANE_FLAG_BLOCK(((void)to, from)));
}

// Destination flags past the end of the source's stay as they are, since or with false changes
// nothing.
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    valuearrayops::ApplyMasks(destination, &source, [](bool to, bool from) { return to | from; },
                              CORVANE_FLAG_BLOCK(_mm_or_si128(to, from)));
}

// Destination flags past the end of the source's are cleared: a value the source does not know
// counts as not allowed.
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    valuearrayops::ApplyMasks(destination, &source, [](bool to, bool from) { return to & from; },
                              CORVANE_FLAG_BLOCK(_mm_and_si128(to, from)));
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    // Flags are bytes of 0 or 1, so exclusive or with 1 in each byte flips them and still leaves a
    // valid bool, which inverting all the bits would not.
    valuearrayops::ApplyMasks(mask, nullptr, [](bool to, bool) { return !to; },
                              CORVANE_FLAG_BLOCK(((void)from, _mm_xor_si128(to, _mm_set1_epi8(1)))));
}
#undef CORVANE_FLAG_BLOCK

// Copies by position within each kind, without a mask or map, so both arrays should order their
// values alike. Differing counts are cut to the shorter one, kind by kind.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    valuearrayops::CopyFirst(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    valuearrayops::CopyFirst(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    valuearrayops::CopyFirst(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues,
                             destination.m_FloatCount);
    valuearrayops::CopyFirst(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues,
                             destination.m_PositionCount);
    valuearrayops::CopyFirst(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
                             destination.m_QuaternionCount);
    valuearrayops::CopyFirst(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues,
                             destination.m_ScaleCount);
}

// The map has one entry per destination value, holding the position of its source in the source
// layout or -1 for none. One source may feed several destinations, and a destination without a
// source keeps its value.
void ValueArrayCopyGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                          const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
    {
        const int32_t j = map[i];
        // The types must match exactly, so a trigger is not copied to a bool although both live in
        // the bool array. The test for -1 comes first because j is then used as an index.
        if (j == -1 || from[j].m_Type != to[i].m_Type)
            continue;
        valuearrayops::CopyValue(from[j], source, to[i], destination);
    }
}

// The reverse of the gather: the map has one entry per source value, holding a position in the
// destination layout or -1. When several sources name the same destination, the last in source
// order wins.
void ValueArrayCopyScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        const int32_t j = map[i];
        if (j == -1 || from[i].m_Type != to[j].m_Type)
            continue;
        valuearrayops::CopyValue(from[i], source, to[j], destination);
    }
}

void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask, bool floats)
{
    // Kinds the layout lacks are passed over before their arrays are looked up (this runs for
    // every animator every frame).
    if (destination.m_PositionCount != 0)
        valuearrayops::CopyMasked(source.m_PositionValues.Get(), destination.m_PositionValues.Get(),
                                  mask.m_PositionValues.Get(), destination.m_PositionCount);
    if (destination.m_QuaternionCount != 0)
        valuearrayops::CopyMasked(source.m_QuaternionValues.Get(), destination.m_QuaternionValues.Get(),
                                  mask.m_QuaternionValues.Get(), destination.m_QuaternionCount);
    if (destination.m_ScaleCount != 0)
        valuearrayops::CopyMasked(source.m_ScaleValues.Get(), destination.m_ScaleValues.Get(),
                                  mask.m_ScaleValues.Get(), destination.m_ScaleCount);
    // The destination's counts bound these copies, so the source and the mask must be at least as
    // long in each kind. With floats false the float values are left alone.
    if (floats && destination.m_FloatCount != 0)
        valuearrayops::CopyMasked(source.m_FloatValues.Get(), destination.m_FloatValues.Get(),
                                  mask.m_FloatValues.Get(), destination.m_FloatCount);
    if (destination.m_IntCount != 0)
        valuearrayops::CopyMasked(source.m_IntValues.Get(), destination.m_IntValues.Get(), mask.m_IntValues.Get(),
                                  destination.m_IntCount);
    // Bools are bounded by the mask's count as well, because masks from CreateValueArrayMask carry
    // no bool flags.
    const uint32_t bools = mask.m_BoolCount < destination.m_BoolCount ? mask.m_BoolCount : destination.m_BoolCount;
    if (bools != 0)
        valuearrayops::CopyMasked(source.m_BoolValues.Get(), destination.m_BoolValues.Get(), mask.m_BoolValues.Get(),
                                  bools);
}

// Blends count inputs into the flagged values of output. Positions, scales and floats are weighted
// sums, rotations are summed and normalized, and ints are taken from a single input; bools are not
// touched. At least one input is required, since the int step looks up an input even when there
// are no ints.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask, bool floats)
{
    using namespace valuearrayops;
    if (!floats && !HasNonFloatValues(output))
        return;
    // Summed once, so that every kind gives the defaults the same share, 1 - weightSum, and gives
    // them none once the sum reaches 1.
    float weightSum = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        weightSum += weights[k];
    BlendLinear(output.m_PositionValues.Get(), output.m_PositionCount, mask.m_PositionValues.Get(), defaults, inputs,
                weights, count, weightSum, [](const ValueArray& a) { return a.m_PositionValues.Get(); });

    float4* rotations = output.m_QuaternionValues.Get();
    const bool* rotationFlags = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!rotationFlags[i])
            continue;
        float4 sum{0, 0, 0, 0};
        // q and -q are the same rotation, so an input pointing away from the running sum is added
        // negated. Otherwise (0, 0, 0, 1) and (0, 0, 0, -1) at 0.5 each would cancel to zero; here
        // they add up to (0, 0, 0, 1). The first input meets a zero sum and keeps its sign.
        const auto add = [&sum](const float4& q, float w) {
            sum = sum + q * (math::dot(sum, q) < 0.0f ? -w : w);
        };
        for (uint32_t k = 0; k < count; ++k)
            add(inputs[k]->m_QuaternionValues.Get()[i], weights[k]);
        if (defaults != nullptr && weightSum < 1.0f)
            add(defaults->m_QuaternionValues.Get()[i], 1.0f - weightSum);
        // Brings the sum back to unit length, so unlike positions a rotation is not shrunk when
        // the weights add up to less than 1 without defaults.
        rotations[i] = math::normalize(sum);
    }

    BlendLinear(output.m_ScaleValues.Get(), output.m_ScaleCount, mask.m_ScaleValues.Get(), defaults, inputs, weights,
                count, weightSum, [](const ValueArray& a) { return a.m_ScaleValues.Get(); });
    // The inputs' float arrays held locally: read through the records, every store to the
    // output could have moved them, and the compiler would fetch them again for each block.
    const float* floatDefaults = defaults != nullptr && weightSum < 1.0f ? defaults->m_FloatValues.Get() : nullptr;
    const uint32_t kHeld = 8;
    // Up to eight inputs fit the local table; with more, the other branch looks the pointers up
    // through the records and otherwise passes the same arguments.
    if (floats && count <= kHeld)
    {
        const float* held[kHeld];
        for (uint32_t k = 0; k < count; ++k)
            held[k] = inputs[k]->m_FloatValues.Get();
        valueruns::BlendFloats(output.m_FloatValues.Get(), output.m_FloatCount, mask.m_FloatValues.Get(),
                               [&held](uint32_t k) { return held[k]; }, weights, count, floatDefaults,
                               1.0f - weightSum);
    }
    else if (floats)
        valueruns::BlendFloats(output.m_FloatValues.Get(), output.m_FloatCount, mask.m_FloatValues.Get(),
                               [inputs](uint32_t k) { return inputs[k]->m_FloatValues.Get(); }, weights, count,
                               floatDefaults, 1.0f - weightSum);

    // Ints cannot be mixed, so the input with the largest weight gives its value whole and the
    // defaults take no part. The comparison is strict, so on a tie the earlier input wins: weights
    // 0.4, 0.4 and 0.2 pick input 0.
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    CopyMasked(inputs[heaviest]->m_IntValues.Get(), output.m_IntValues.Get(), mask.m_IntValues.Get(),
               output.m_IntCount);
}

namespace valuearrayops
{
// The layer blend; with a limit, the layer mask's float flags are cut down to it as they are
// read (the caller has cut the other kinds).
void LayerBlend(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                const ValueArrayMask* limit, bool additive, ValueArray& output, ValueArrayMask& untouched, float weight,
                bool floats)
{
    const float w = weight;
    // The same walk for every kind: the base is the default while untouched, the blend is
    // the kind's own.
    const auto walk = [](const auto* defaultValues, const auto* layerValues, auto* outputValues, uint32_t count,
                         const bool* flags, bool* untouchedFlags, auto blend) {
        // Selects rather than branches, so that runs of values blend together.
        if (count == 0)
            return;
        // A default of 2, still untouched, overridden by 10 at weight 0.25 becomes 2 + 8 * 0.25 =
        // 4. A second layer overriding with 8 at 0.5 then starts from 4 and gives 6.
        for (uint32_t i = 0; i < count; ++i)
        {
            const bool written = flags[i];
            // While a value is untouched its output may hold anything, so it must not serve as the
            // base. This has to be read before the flag is cleared below.
            const auto base = untouchedFlags[i] ? defaultValues[i] : outputValues[i];
            const auto blended = blend(base, layerValues[i]);
            outputValues[i] = written ? blended : outputValues[i];
            // Cleared only where this layer wrote. If the flags started out true, those still true
            // after the last layer mark values no layer has written, whose output is still unset.
            untouchedFlags[i] = untouchedFlags[i] & !written;
        }
    };
    // Floats as one product and sum; an override of weight 1 or more takes the layer's value
    // whole (the same choice for every value, so the loop does not branch on it).
    const float floatWeight = additive || w < 1.0f ? w : 1.0f;
    // For an override at weight 0.25 the pair is 0.75 and 0.25, and at 1.5 it is 0 and 1. An
    // additive layer keeps the base whole and does not cap the weight, so 1.5 gives 1 and 1.5.
    const float floatBase = additive ? 1.0f : 1.0f - floatWeight;
    const auto linear4 = [w, additive](const float4& base, const float4& v) {
        if (additive)
            return base + v * w;
        return w < 1.0f ? base + (v - base) * w : v;
    };
    walk(defaults.m_PositionValues.Get(), layer.m_PositionValues.Get(), output.m_PositionValues.Get(),
         output.m_PositionCount, layerMask.m_PositionValues.Get(), untouched.m_PositionValues.Get(), linear4);
    walk(defaults.m_QuaternionValues.Get(), layer.m_QuaternionValues.Get(), output.m_QuaternionValues.Get(),
         output.m_QuaternionCount, layerMask.m_QuaternionValues.Get(), untouched.m_QuaternionValues.Get(),
         [w, additive](const float4& base, const float4& v) {
             // The weighted rotation is the second factor, matching the differences
             // ValueArraySubtract makes: for unit rotations, r times (conj(r) times v) is v again.
             if (additive)
                 return math::qmul(base, math::qweight(v, w));
             return w < 1.0f ? math::qlerp(base, v, w) : v;
         });
    walk(defaults.m_ScaleValues.Get(), layer.m_ScaleValues.Get(), output.m_ScaleValues.Get(), output.m_ScaleCount,
         layerMask.m_ScaleValues.Get(), untouched.m_ScaleValues.Get(), linear4);
    if (floats)
        valueruns::LayerBlendFloats(defaults.m_FloatValues.Get(), layer.m_FloatValues.Get(), output.m_FloatValues.Get(),
                                // Written through only with a limit, whose callers hand a mask of their own.
                                output.m_FloatCount, const_cast<bool*>(layerMask.m_FloatValues.Get()),
                                limit != nullptr ? limit->m_FloatValues.Get() : nullptr, untouched.m_FloatValues.Get(),
                                floatWeight, floatBase, !additive && !(w < 1.0f));
    // Ints switch over instead of mixing, for additive layers too. A weight of exactly 0.5 keeps
    // the base, yet the value still counts as written: the base is stored and the untouched flag
    // cleared.
    walk(defaults.m_IntValues.Get(), layer.m_IntValues.Get(), output.m_IntValues.Get(), output.m_IntCount,
         layerMask.m_IntValues.Get(), untouched.m_IntValues.Get(),
         [w](int32_t base, int32_t v) { return w > 0.5f ? v : base; });
}
} // namespace valuearrayops

void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& untouched, float weight, bool floats)
{
    // Nothing would be written, so the walks are skipped. The untouched flags stay as they were.
    if (!floats && !valuearrayops::HasNonFloatValues(output))
        return;
    valuearrayops::LayerBlend(defaults, layer, layerMask, nullptr, additive, output, untouched, weight, floats);
}

// Does the layer blend with layerMask first cut down to limit. The cut is left in layerMask, so
// the caller's mask afterwards shows which values were really written; with floats false, its
// float flags stay uncut.
void ValueArrayLimitedLayerBlend(const ValueArray& defaults, const ValueArray& layer, ValueArrayMask& layerMask,
                                 const ValueArrayMask& limit, bool additive, ValueArray& output,
                                 ValueArrayMask& untouched, float weight, bool floats)
{
    // Having nothing to blend is not enough to leave early: if the mask has flags of the other
    // kinds, they must still be cut for the caller.
    if (!floats && !valuearrayops::HasNonFloatValues(output) &&
        (layerMask.m_PositionCount | layerMask.m_QuaternionCount | layerMask.m_ScaleCount | layerMask.m_IntCount) == 0)
        return;
    // The floats' flags are cut in the blend's own walk when it reads every one of them.
    if (floats && (limit.m_FloatCount < layerMask.m_FloatCount || layerMask.m_FloatCount != output.m_FloatCount))
    {
        // The float walk runs over the output's count, so it can do the cut only if the limit
        // covers the mask's flags and the mask matches the output in length. Otherwise all kinds
        // are cut beforehand; with 40 float flags and a limit of 32, the last 8 are cleared.
        AndValueArrayMask(layerMask, limit);
        valuearrayops::LayerBlend(defaults, layer, layerMask, nullptr, additive, output, untouched, weight, true);
        return;
    }
    // The last argument is the float kind in ForEachFlagKind's order. Its flags are left for the
    // float blend, which is handed the limit.
    valuearrayops::ApplyMasks(
        layerMask, &limit, [](bool to, bool from) { return to & from; },
#if defined(__SSE2__)
        [](__m128i to, __m128i from) { return _mm_and_si128(to, from); },
#else
        0,
#endif
        1);
    valuearrayops::LayerBlend(defaults, layer, layerMask, &limit, additive, output, untouched, weight, floats);
}

// Turns the flagged values, in place, into differences from the reference, in the form an additive
// layer blend adds back. A scale of 3 against a reference of 2 becomes 1, and adding that to a
// base of 2 at weight 0.5 gives 2.5. Unflagged values stay absolute, and ints and bools are not
// changed.
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    using namespace valuearrayops;
    const auto each = [](const auto* r, auto* v, const bool* flags, uint32_t count, auto op) {
        for (uint32_t i = 0; i < count; ++i)
            if (flags[i])
                v[i] = op(r[i], v[i]);
    };
    const auto difference = [](const auto& r, const auto& v) { return v - r; };
    each(reference.m_PositionValues.Get(), values.m_PositionValues.Get(), mask.m_PositionValues.Get(),
         values.m_PositionCount, difference);
    // A rotation's difference is the conjugate of the reference times the value, in that order;
    // swapping the factors would no longer match the additive blend. Normalizing keeps rounding
    // from building up.
    each(reference.m_QuaternionValues.Get(), values.m_QuaternionValues.Get(), mask.m_QuaternionValues.Get(),
         values.m_QuaternionCount,
         [](const float4& r, const float4& v) { return math::normalize(math::qmul(math::conj(r), v)); });
    each(reference.m_ScaleValues.Get(), values.m_ScaleValues.Get(), mask.m_ScaleValues.Get(), values.m_ScaleCount,
         difference);
    each(reference.m_FloatValues.Get(), values.m_FloatValues.Get(), mask.m_FloatValues.Get(), values.m_FloatCount,
         difference);
}

// Adds the weighted step from b to a onto the flagged values of output, without changing either
// input. With output 1, a 5, b 3 and weight 0.5 the result is 1 + 2 * 0.5 = 2. Ints and bools are
// left alone.
void ValueArrayAddDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                             float weight)
{
    using namespace valuearrayops;
    const float w = weight;
    const auto each = [](const auto* av, const auto* bv, auto* out, const bool* flags, uint32_t count, auto op) {
        for (uint32_t i = 0; i < count; ++i)
            if (flags[i])
                out[i] = op(out[i], av[i], bv[i]);
    };
    // The first operand is the current output, then a, then b; swapping the last two would reverse
    // the step.
    const auto linear = [w](const auto& o, const auto& x, const auto& y) { return o + (x - y) * w; };
    each(a.m_PositionValues.Get(), b.m_PositionValues.Get(), output.m_PositionValues.Get(), mask.m_PositionValues.Get(),
         output.m_PositionCount, linear);
    each(a.m_QuaternionValues.Get(), b.m_QuaternionValues.Get(), output.m_QuaternionValues.Get(),
         mask.m_QuaternionValues.Get(), output.m_QuaternionCount,
         [w](const float4& o, const float4& x, const float4& y) {
             // The rotation that leads from b to a, weighted and then applied as the second
             // factor, in the same order as an additive layer.
             const float4 d = math::qmul(math::conj(y), x);
             return math::normalize(math::qmul(o, math::qweight(d, w)));
         });
    each(a.m_ScaleValues.Get(), b.m_ScaleValues.Get(), output.m_ScaleValues.Get(), mask.m_ScaleValues.Get(),
         output.m_ScaleCount, linear);
    each(a.m_FloatValues.Get(), b.m_FloatValues.Get(), output.m_FloatValues.Get(), mask.m_FloatValues.Get(),
         output.m_FloatCount, linear);
}
} // namespace animation
} // namespace corvane
