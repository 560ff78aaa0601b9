#pragma once
// The runtime form of an avatar as far as binding an animator to its scene reads it: the
// skeleton of the model's transform hierarchy with its poses, the name identifier of each
// skeleton node, the avatar node of each human skeleton node and the root-motion bone. The
// human description and the root-motion skeleton join it with the avatar asset.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace animation
{
struct AvatarConstant
{
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    // For each human skeleton node its avatar skeleton node, -1 when missing; the first is
    // the hips.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
};

// A default constant (no skeleton, root-motion bone -1, identity transform); null when the
// allocator has no room.
AvatarConstant* CreateAvatarConstant(memory::Allocator& allocator);
} // namespace animation
} // namespace corvane
