#pragma once
// A clip's constant for the animator: the root and foot reference transforms, timing and
// loop settings, and the Clip with its curves kept three ways (streamed keys, frames sampled
// at a fixed rate, values that never change) with the layout of the values they produce.
// Every record and array of a constant is allocated from one runtime allocator (a clip's
// chained allocator) and linked by offset pointers, so a built constant can be moved as one
// block of bytes. Nothing in it is freed on its own.
//
// Stored as "ClipMuscleConstant" (version 2); an offset pointer is stored as its target,
// inline, under an "OffsetPtr" node whose child "data" has the target's type; arrays as a
// count and the elements.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/ValueArray.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

namespace corvane
{
namespace animation
{
struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

// A new one is all zero.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static constexpr size_t kStreamSize = 8;
    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

const int kClipIndexCount = 134;

struct ClipMuscleConstant
{
    // The defaults: the runtime's default pose, identity transforms, stop time 1, every
    // index -1, only m_KeepOriginalPositionY set.
    ClipMuscleConstant();

    human::HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed{0, 0, 0, 0};
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    StaticVector<int32_t, kClipIndexCount> m_IndexArray;
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

// A default constant made in the allocator (alignment 16), or null when it has no room.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);

// The transfers of a constant. The allocator is the one that owns the constant: records the
// constant lacks (its Clip, the Clip's binding) are made there, zeroed, before they are
// written or read into, and every array read is allocated there afresh (alignment 4; the
// memory an array had before stays in the allocator). A count the stream cannot hold leaves
// its array empty and the read out of bounds; a fixed array's surplus entries are passed
// over.
void TypeTreeClipMuscleConstant(ClipMuscleConstant& constant, TypeTreeBuilder& transfer);
void WriteClipMuscleConstant(ClipMuscleConstant& constant, BinaryWriteTransfer& transfer, memory::Allocator& allocator);
void ReadClipMuscleConstant(ClipMuscleConstant& constant, BinaryReadTransfer& transfer, memory::Allocator& allocator);

// The bytes a constant's records take besides its arrays (the constant, its Clip and the
// binding, with their alignment): with the bytes of a stream that remain, the most that a
// stored constant can need.
size_t ClipMuscleConstantFixedBytes();
} // namespace animation
} // namespace corvane
