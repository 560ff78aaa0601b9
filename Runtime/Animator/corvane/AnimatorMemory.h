#pragma once
// The records that carry an animator's runtime state from one update to the next: where its
// root is, which states its state machines play and how far their transitions have come, the
// pose an interrupted transition blends from, the layer weights and the parameter values.
// Plain data; their creation, capacities and release belong to the animator's binding, their
// changes to the evaluation. Records that hold a float4 or an xform are 16-byte aligned.

#include <cstdint>

#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace animation
{
// Root motion of one evaluation, one layer or one clip.
struct MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

// The pose an interrupted transition of a layer blends from.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<human::HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
};

struct AvatarMemory
{
    // Set while a controller is bound: the animator counts as bound only then.
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    // The root's world transform as the evaluation sees it (translation w 0, scale w 1).
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot{0, 0, 0, 0};
    float m_PivotWeight = 0.0f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

// One per controller layer: the state to jump to (0: stay), where it starts, the cross-fade,
// and the time offset the state machine writes.
struct GotoStateRequest
{
    int32_t m_StateHash = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TimeOffset = 0.0f;
};
} // namespace animation
} // namespace corvane
