#pragma once
// A skeleton as the runtime keeps it: nodes that name their parent by index (a parent comes
// before its children) with a 32-bit identifier each (the path hash of the transform), and
// poses of one transform per node. The runtime looks nodes up by identifier.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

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

// One identity transform per node of the skeleton.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);

// The index of the first node with the identifier, -1 when absent (or without a skeleton).
int32_t FindSkeletonNodeIndex(const Skeleton* skeleton, uint32_t id);
// map[i]: the node of b with the identifier of a's node i, -1 none.
void SkeletonBuildIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b);
// reverse[j] = -1 for every node of b, then reverse[map[i]] = i for a's mapped nodes (a later
// node of a wins).
void SkeletonBuildReverseIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b);

// The first min(source, destination) transforms.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
// destination[indices[k]] = source[k] for k below count.
void SkeletonPoseCopyToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                               const int32_t* indices);

// Local to global over the whole skeleton: node 0 is taken as it is, every other node
// composes onto its parent's global transform.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The global transform of node and its ancestors up to stopNode (whose parent's current
// global transform is used), or up to the root when stopNode is not an ancestor. The
// rotation variants leave translations and scales alone.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t node, int32_t stopNode);
void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            int32_t node, int32_t stopNode);
// The local transform of node and its ancestors up to stopNode (or the root), from the
// global pose.
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t stopNode);
void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           int32_t node, int32_t stopNode);

// x weighted toward identity: t scaled, the rotation's vector part scaled, scale 1. Inline, as
// the root-motion and pose corrections call it several times a clip and frame.
inline xform xformWeight(const xform& x, float w)
{
    xform r;
    r.t = math::operator*(x.t, w);
    r.q = math::qweight(x.q, w);
    r.s = float4{1, 1, 1, 1};
    return r;
}
// a + w (b - a); the rotation sign-fixed and normalised.
xform xformBlend(const xform& a, const xform& b, float w);

// Writes the pose into a value array through a table of three value indices per node
// (position, rotation, scale; -1 none): node i's translation goes to position
// table[3i], its rotation to rotation table[3i + 1] and its scale to scale table[3i + 2].
// Indices past the array's counts are passed over.
void SkeletonPoseToValueArray(const SkeletonPose& pose, const int32_t* nodeValueIndices, uint32_t nodeCount,
                              animation::ValueArray& values);
} // namespace skeleton
} // namespace corvane
