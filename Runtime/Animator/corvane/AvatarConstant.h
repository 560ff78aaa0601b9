#pragma once
// The runtime form of an avatar: the skeleton of the model's transform hierarchy with its
// poses and the name identifier of each node, and for a humanoid model the human description
// (human skeleton, hands, IK handles, colliders, bone indices and masses, twist and stretch),
// the avatar node of each human node and back, and the root-motion bone with its skeleton.
// Fields lie in stored order; records hold offset pointers only, so a constant read into one
// block can be moved or copied as bytes. Stored as "AvatarConstant" (version 3).

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
const int kHumanBoneCount = 24;
const int kHandBoneCount = 15;

// The human skeleton node of each of the fifteen finger bones (thumb, index, middle, ring,
// little; proximal, intermediate, distal), -1 when missing.
struct Hand
{
    Hand();
    StaticVector<int32_t, kHandBoneCount> m_HandBoneIndex;
};

struct Handle
{
    xform m_X;
    uint32_t m_ParentHumanIndex = (uint32_t)-1;
    uint32_t m_ID = (uint32_t)-1;
};

struct Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};

// The defaults of the human description: bone and collider indices -1, scale 1, twists 0.5,
// stretches 0.05, the bone masses of a standard body adding up to 1.
struct Human
{
    Human();
    xform m_RootX;
    OffsetPtr<skeleton::Skeleton> m_Skeleton;
    OffsetPtr<skeleton::SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    StaticVector<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    StaticVector<float, kHumanBoneCount> m_HumanBoneMass;
    StaticVector<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};
} // namespace human

namespace animation
{
struct AvatarConstant
{
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<human::Human> m_Human;
    // For each human skeleton node its avatar skeleton node, -1 when missing; the first is
    // the hips. The reverse map: for each avatar node its human node.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<skeleton::Skeleton> m_RootMotionSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;
};

// A default constant (no skeleton, root-motion bone -1, identity transform); null when the
// allocator has no room.
AvatarConstant* CreateAvatarConstant(memory::Allocator& allocator);
// Whether the avatar is humanoid: a human whose skeleton has nodes.
bool IsHumanoid(const AvatarConstant* avatar);
} // namespace animation
} // namespace corvane
