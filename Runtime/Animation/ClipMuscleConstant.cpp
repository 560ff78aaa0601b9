/*
 * Moves a muscle clip constant between memory and the stream, and describes its layout as a type
 * tree, with one set of templates for all three. TransferConstant lists the fields in stored order
 * and goes down through the clip to its arrays and binding. Missing records behind offset pointers
 * are made on the way, and a read allocates array elements afresh. The memory comes from the
 * caller's allocator and nothing here frees it, so it must outlast the constant.
 */
#include "Runtime/Animation/ClipMuscleConstant.h"

#include <new>
#include <type_traits>

#include "Runtime/Animator/corvane/CorvaneTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace corvane
{
namespace animation
{
namespace
{
template <class T>
T* MakeZeroed(memory::Allocator& allocator)
{
    // The allocator hands out raw memory, so the record is constructed in place. The alignment of
    // 8 is also counted in ClipMuscleConstantFixedBytes.
    void* memory = allocator.Allocate(sizeof(T), 8);
    return memory != nullptr ? new (memory) T() : nullptr;
}

// The record an offset pointer names, made zeroed first when it names none.
template <class T>
T* TargetOrNew(OffsetPtr<T>& pointer, memory::Allocator& allocator)
{
    // The result is still null when the allocator had no room, so callers must test it. A record
    // already there is reused and read over.
    if (pointer.IsNull())
        pointer.Set(MakeZeroed<T>(allocator));
    return pointer.Get();
}

// The bytes an element takes in the stream: what a stored count is checked against.
template <class T>
constexpr size_t ElementStreamSize()
{
    // kStreamSize must equal the bytes the element's own Transfer reads: when there is no room for
    // an array, the skip is computed from it, and a wrong size would shift everything that
    // follows.
    if constexpr (kIsPlainNumber<T>)
        return sizeof(T);
    else
        return T::kStreamSize;
}

// An array of the constant: a count and an offset pointer to its elements.
template <class TransferFunction, class T>
void TransferOffsetArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& elements, const char* name,
                         memory::Allocator* allocator)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        transfer.BeginField(name, "vector", &count, kNoTransferMetaFlags);
        transfer.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        T* data = elements.Get();
        // A count without elements is written as 0: with count 4 and a null pointer the stream
        // holds size 0 and no data, so a reader stays in step.
        int32_t stored = data != nullptr ? (int32_t)count : 0;
        transfer.Transfer(stored, "size");
        for (int32_t i = 0; i < stored; ++i)
            transfer.Transfer(data[i], "data");
    }
    else
    {
        const int32_t stored = transfer.ReadCount(ElementStreamSize<T>());
        // Emptied first, so that each early return leaves an empty array and not an old count or
        // old elements.
        count = 0;
        elements.Set(nullptr);
        if (stored <= 0)
            return;
        T* data = static_cast<T*>(allocator->Allocate((size_t)stored * sizeof(T), 4));
        if (data == nullptr)
        {
            // Nothing to read into: the elements are passed over.
            transfer.GetCachedReader().Skip((size_t)stored * ElementStreamSize<T>());
            return;
        }
        for (int32_t i = 0; i < stored; ++i)
            new (data + i) T();
        // Plain numbers come in one block, so three floats are one read of 12 bytes; records are
        // read field by field.
        if constexpr (kIsPlainNumber<T>)
            transfer.ReadRaw(data, (size_t)stored * sizeof(T));
        else
            for (int32_t i = 0; i < stored; ++i)
                transfer.Transfer(data[i], "data");
        count = (uint32_t)stored;
        elements.Set(data);
    }
}

// An offset pointer stored as its target under "OffsetPtr" / "data".
template <class TransferFunction, class T, class Body>
void TransferOffsetTarget(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name, const char* typeName,
                          memory::Allocator* allocator, Body body)
{
    // The type tree passes a null allocator, so this branch describes a temporary and must not
    // reach TargetOrNew, which needs one.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        T temporary;
        transfer.BeginField(name, "OffsetPtr", &pointer, kNoTransferMetaFlags);
        transfer.BeginField("data", typeName, &temporary, kNoTransferMetaFlags);
        body(temporary);
        transfer.EndField();
        transfer.EndField();
    }
    else
    {
        // Without room for the record the stream still moves past it, through a
        // temporary, so that what follows is read from its own place.
        T* target = TargetOrNew(pointer, *allocator);
        T temporary;
        body(target != nullptr ? *target : temporary);
    }
}

template <class TransferFunction>
void TransferBinding(TransferFunction& transfer, ValueArrayConstant& binding, memory::Allocator* allocator)
{
    TransferOffsetArray(transfer, binding.m_Count, binding.m_ValueArray, "m_ValueArray", allocator);
}

template <class TransferFunction>
void TransferClip(TransferFunction& transfer, Clip& clip, memory::Allocator* allocator)
{
    // Only the type tree marks where a nested record begins and ends; in the stream its fields
    // simply follow one another. Records held in place go through here, the one behind an offset
    // pointer through TransferOffsetTarget.
    auto section = [&transfer](const char* name, const char* type, auto& value, auto fields) {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
            transfer.BeginField(name, type, &value, kNoTransferMetaFlags);
        fields();
        if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
            transfer.EndField();
    };
    StreamedClip& streamed = clip.m_StreamedClip;
    section("m_StreamedClip", "StreamedClip", streamed, [&] {
        TransferOffsetArray(transfer, streamed.dataSize, streamed.data, "data", allocator);
        transfer.Transfer(streamed.curveCount, "curveCount");
    });
    DenseClip& dense = clip.m_DenseClip;
    section("m_DenseClip", "DenseClip", dense, [&] {
        transfer.Transfer(dense.m_FrameCount, "m_FrameCount");
        transfer.Transfer(dense.m_CurveCount, "m_CurveCount");
        transfer.Transfer(dense.m_SampleRate, "m_SampleRate");
        transfer.Transfer(dense.m_BeginTime, "m_BeginTime");
        TransferOffsetArray(transfer, dense.m_SampleArraySize, dense.m_SampleArray, "m_SampleArray", allocator);
    });
    ConstantClip& constant = clip.m_ConstantClip;
    section("m_ConstantClip", "ConstantClip", constant,
            [&] { TransferOffsetArray(transfer, constant.dataSize, constant.data, "data", allocator); });
    TransferOffsetTarget(transfer, clip.m_Binding, "m_Binding", "ValueArrayConstant", allocator,
                         [&](ValueArrayConstant& binding) { TransferBinding(transfer, binding, allocator); });
}

template <class TransferFunction>
void TransferConstant(TransferFunction& transfer, ClipMuscleConstant& constant, memory::Allocator* allocator)
{
    // The order below is the stored form for reading, writing and the type tree alike. A field
    // moved or added makes data already written read wrongly from that point on.
    transfer.SetVersion(2);
    transfer.Transfer(constant.m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(constant.m_StartX, "m_StartX");
    transfer.Transfer(constant.m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(constant.m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(constant.m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(constant.m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(constant.m_AverageSpeed, "m_AverageSpeed");
    TransferOffsetTarget(transfer, constant.m_Clip, "m_Clip", "Clip", allocator,
                         [&](Clip& clip) { TransferClip(transfer, clip, allocator); });
    transfer.Transfer(constant.m_StartTime, "m_StartTime");
    transfer.Transfer(constant.m_StopTime, "m_StopTime");
    transfer.Transfer(constant.m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(constant.m_Level, "m_Level");
    transfer.Transfer(constant.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(constant.m_AverageAngularSpeed, "m_AverageAngularSpeed");
    transfer.Transfer(constant.m_IndexArray, "m_IndexArray");
    TransferOffsetArray(transfer, constant.m_ValueArrayDeltaCount, constant.m_ValueArrayDelta, "m_ValueArrayDelta",
                        allocator);
    transfer.Transfer(constant.m_Mirror, "m_Mirror");
    transfer.Transfer(constant.m_LoopTime, "m_LoopTime");
    transfer.Transfer(constant.m_LoopBlend, "m_LoopBlend");
    transfer.Transfer(constant.m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(constant.m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(constant.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(constant.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(constant.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(constant.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(constant.m_HeightFromFeet, "m_HeightFromFeet");
    // The flags above can end between alignment boundaries. Reading and writing both align here,
    // so what follows the constant begins where the reader looks.
    transfer.Align();
}
} // namespace

ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipMuscleConstant), 16);
    return memory != nullptr ? new (memory) ClipMuscleConstant() : nullptr;
}

void TypeTreeClipMuscleConstant(ClipMuscleConstant& constant, TypeTreeBuilder& transfer)
{
    TransferConstant(transfer, constant, nullptr);
}

void WriteClipMuscleConstant(ClipMuscleConstant& constant, BinaryWriteTransfer& transfer, memory::Allocator& allocator)
{
    // Writing needs the allocator too: a null m_Clip or m_Binding is first made as an empty record
    // in the constant itself, so this call may change what it writes.
    TransferConstant(transfer, constant, &allocator);
}

void ReadClipMuscleConstant(ClipMuscleConstant& constant, BinaryReadTransfer& transfer, memory::Allocator& allocator)
{
    TransferConstant(transfer, constant, &allocator);
}

// An alignment of 16 wastes at most 15 bytes and one of 8 at most 7, matching the Allocate calls
// for these three records. Array elements are not included, and a new record behind an offset
// pointer needs a term of its own.
size_t ClipMuscleConstantFixedBytes()
{
    // Each record with its worst alignment slack.
    return sizeof(ClipMuscleConstant) + 15 + sizeof(Clip) + 7 + sizeof(ValueArrayConstant) + 7;
}
} // namespace animation
} // namespace corvane
