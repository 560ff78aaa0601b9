#include "Runtime/Animator/corvane/ValueArray.h"

#include <new>

namespace corvane
{
namespace animation
{
namespace valuearray
{
struct KindCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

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
    if (count == 0)
    {
        pointer.Set(nullptr);
        return true;
    }
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment));
    if (elements == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T(value);
    pointer.Set(elements);
    return true;
}

template <class T>
void FreeArray(OffsetPtr<T>& pointer, memory::Allocator& allocator)
{
    if (!pointer.IsNull())
        allocator.Deallocate(pointer.Get());
    pointer.Set(nullptr);
}
} // namespace valuearray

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

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArrayConstant), 8);
    if (memory == nullptr)
        return nullptr;
    ValueArrayConstant* constant = new (memory) ValueArrayConstant();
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
    constant->m_Count = count;
    constant->m_ValueArray.Set(values);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    valuearray::FreeArray(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    const valuearray::KindCounts counts = valuearray::CountKinds(constant);
    void* memory = allocator.Allocate(sizeof(ValueArray), 8);
    if (memory == nullptr)
        return nullptr;
    ValueArray* values = new (memory) ValueArray();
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
    valuearray::FreeArray(mask->m_BoolValues, allocator);
    valuearray::FreeArray(mask->m_IntValues, allocator);
    valuearray::FreeArray(mask->m_FloatValues, allocator);
    valuearray::FreeArray(mask->m_PositionValues, allocator);
    valuearray::FreeArray(mask->m_QuaternionValues, allocator);
    valuearray::FreeArray(mask->m_ScaleValues, allocator);
    allocator.Deallocate(mask);
}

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
