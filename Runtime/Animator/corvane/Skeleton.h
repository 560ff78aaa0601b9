#pragma once
// A skeleton as the runtime keeps it: nodes that name their parent by index (a parent comes
// before its children) with a 32-bit identifier each (the path hash of the transform), and
// poses of one transform per node. The runtime looks nodes up by identifier.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"

namespace corvane
{
namespace animation
{
struct ValueArray;
}
namespace skeleton
{
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

// The range of each degree of freedom.
struct Limit
{
    float4 m_Min{1, 1, 1, 1};
    float4 m_Max{-1, -1, -1, -1};
};

// A bone's rotation axes and limits.
struct Axes
{
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;
};

// "m_Node" and "m_ID" share the count.
struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

// One transform per node, "m_X".
struct SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

// count nodes (-1, -1) with identifiers 0; null when the allocator has no room.
Skeleton* CreateSkeleton(uint32_t count, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
// count identity transforms.
SkeletonPose* CreateSkeletonPose(uint32_t count, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

// The index of the node with the identifier, -1 when absent (or without a skeleton).
int32_t FindSkeletonNodeIndex(const Skeleton* skeleton, uint32_t id);

// Writes the pose into a value array through a table of three value indices per node
// (position, rotation, scale; -1 none): node i's translation goes to position
// table[3i], its rotation to rotation table[3i + 1] and its scale to scale table[3i + 2].
// Indices past the array's counts are passed over.
void SkeletonPoseToValueArray(const SkeletonPose& pose, const int32_t* nodeValueIndices, uint32_t nodeCount,
                              animation::ValueArray& values);
} // namespace skeleton
} // namespace corvane
