#pragma once
// The pose of a human figure as the runtime keeps it: the root transform, where and how much
// the figure looks, the four goals (hands and feet), each hand's grab transform with its
// twenty finger values, and the fifty-two values of the body's degrees of freedom. The
// animator's retargeting fills poses; clips carry one as their delta pose.

#include "Runtime/Animator/corvane/OffsetPtr.h"

namespace corvane
{
namespace human
{
const int kLastGoal = 4;
const int kHandDoFCount = 20;
const int kBodyDoFCount = 52;

struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    xform m_GrabX;
    StaticVector<float, kHandDoFCount> m_DoFArray{};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

struct HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition{0, 0, 0, 0};
    float4 m_LookAtWeight{0, 0, 0, 0};
    StaticVector<HumanGoal, kLastGoal> m_GoalArray{};
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    StaticVector<float, kBodyDoFCount> m_DoFArray{};
};

// The runtime's default pose: identity transforms, no look-at, goals at the root without
// weight, open hands and every degree of freedom at 0.
void HumanPoseDefault(HumanPose& pose);
} // namespace human
} // namespace corvane
