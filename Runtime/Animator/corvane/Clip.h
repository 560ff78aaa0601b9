#pragma once
// A clip as the animation runtime samples it: its curves kept three ways (streamed cubic
// keys, frames sampled at a fixed rate, values that never change) with the layout of the
// values they produce, and the clip's muscle constant around it (root and foot reference
// transforms, timing and loop settings). The clips above the runtime build, store and read
// them; the runtime only samples and reads them.
//
// The key stream is a run of frames in ascending time: the frame's time (float), its key
// count n, then n keys of a curve index and four coefficients c0..c3 (the value at d
// seconds after the frame is ((c0 d + c1) d + c2) d + c3). Curves are numbered streamed
// first, then dense, then constant.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/ValueArray.h"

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

} // namespace animation
} // namespace corvane
