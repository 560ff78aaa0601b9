/*
 * Allocates skeletons and poses, converts poses between local and global transforms, and matches
 * the nodes of one skeleton to another's by identifier. Records and arrays come from the caller's
 * allocator and go back to it through the matching Destroy function. The whole-skeleton conversion
 * relies on parents standing before their children; the chain variants touch only the nodes from a
 * given one up to a stop node. The conversions index the poses by skeleton node without looking at
 * the pose counts, so both poses need a transform for each node reached.
 */
#include "Runtime/Animator/corvane/Skeleton.h"

#include <new>

#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace skeleton
{
// The record is made first and its two arrays after it. m_Count stays 0 until both arrays exist,
// and a failure gives back what was taken and returns null. A count of 0 is no failure: the
// skeleton is returned with both array pointers null.
Skeleton* CreateSkeleton(uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Skeleton), 8);
    if (memory == nullptr)
        return nullptr;
    Skeleton* skeleton = new (memory) Skeleton();
    if (count == 0)
        return skeleton;
    Node* nodes = static_cast<Node*>(allocator.Allocate(sizeof(Node) * count, 4));
    uint32_t* ids = static_cast<uint32_t*>(allocator.Allocate(sizeof(uint32_t) * count, 4));
    if (nodes == nullptr || ids == nullptr)
    {
        allocator.Deallocate(nodes);
        allocator.Deallocate(ids);
        allocator.Deallocate(skeleton);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // The allocator hands out raw memory, so the default of -1 for both indices exists only
        // once each Node is constructed here.
        new (nodes + i) Node();
        ids[i] = 0;
    }
    skeleton->m_Count = count;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // Null for a skeleton made with count 0.
    if (!skeleton->m_Node.IsNull())
        allocator.Deallocate(skeleton->m_Node.Get());
    if (!skeleton->m_ID.IsNull())
        allocator.Deallocate(skeleton->m_ID.Get());
    allocator.Deallocate(skeleton);
}

// Same scheme as CreateSkeleton with a single array: a count of 0 gives a pose whose m_X is null,
// and a failed array allocation takes the record down with it.
SkeletonPose* CreateSkeletonPose(uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonPose), 16);
    if (memory == nullptr)
        return nullptr;
    SkeletonPose* pose = new (memory) SkeletonPose();
    if (count == 0)
        return pose;
    xform* transforms = static_cast<xform*>(allocator.Allocate(sizeof(xform) * count, 16));
    if (transforms == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
        new (transforms + i) xform();
    pose->m_Count = count;
    pose->m_X.Set(transforms);
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreateSkeletonPose(skeleton.m_Count, allocator);
}

// A linear scan in node order, so with duplicate identifiers the lowest index wins.
int32_t FindSkeletonNodeIndex(const Skeleton* skeleton, uint32_t id)
{
    if (skeleton == nullptr)
        return -1;
    const uint32_t* ids = skeleton->m_ID.Get();
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        if (ids[i] == id)
            return (int32_t)i;
    return -1;
}

void SkeletonPoseToValueArray(const SkeletonPose& pose, const int32_t* nodeValueIndices, uint32_t nodeCount,
                              animation::ValueArray& values)
{
    const xform* transforms = pose.m_X.Get();
    // Nodes past the shorter of the pose and the table are not written; their values keep what
    // they held.
    const uint32_t count = pose.m_Count < nodeCount ? pose.m_Count : nodeCount;
    float4* positions = values.m_PositionValues.Get();
    float4* rotations = values.m_QuaternionValues.Get();
    float4* scales = values.m_ScaleValues.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t position = nodeValueIndices[3 * i];
        const int32_t rotation = nodeValueIndices[3 * i + 1];
        const int32_t scale = nodeValueIndices[3 * i + 2];
        // The sign is tested before the cast, as -1 cast to unsigned would be a huge index.
        if (position >= 0 && (uint32_t)position < values.m_PositionCount)
            positions[position] = transforms[i].t;
        if (rotation >= 0 && (uint32_t)rotation < values.m_QuaternionCount)
            rotations[rotation] = transforms[i].q;
        if (scale >= 0 && (uint32_t)scale < values.m_ScaleCount)
            scales[scale] = transforms[i].s;
    }
}
// One linear search per node of a, so the cost grows with the product of both counts. map needs
// room for a.m_Count entries.
void SkeletonBuildIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    const uint32_t* ids = a.m_ID.Get();
    for (uint32_t i = 0; i < a.m_Count; ++i)
        map[i] = FindSkeletonNodeIndex(&b, ids[i]);
}

void SkeletonBuildReverseIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // The loop below writes only the mapped entries, so the rest need their -1 from here. With map
    // {2, -1, 0} and three nodes in b, reverse becomes {2, -1, 0}.
    for (uint32_t j = 0; j < b.m_Count; ++j)
        reverse[j] = -1;
    for (uint32_t i = 0; i < a.m_Count; ++i)
        if (map[i] != -1)
            reverse[map[i]] = (int32_t)i;
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
}

// The indices are used as they are: each must be below the destination's count, and count must not
// exceed the source's. When an index repeats, the later k wins.
void SkeletonPoseCopyToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                               const int32_t* indices)
{
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t k = 0; k < count; ++k)
        to[indices[k]] = from[k];
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    const Node* nodes = skeleton.m_Node.Get();
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    // Node 0 is the root whatever its m_ParentId says.
    g[0] = l[0];
    // Ascending order makes g[parent] final before a child reads it, which holds only while
    // parents have lower indices than their children.
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        g[i] = math::mul(g[nodes[i].m_ParentId], l[i]);
}

// The chains recurse up one parent per call; a parent's index is below its child's, so the
// depth is bounded by the node's index.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t node, int32_t stopNode)
{
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentId;
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    if (parent < 0)
    {
        g[node] = l[node];
        return;
    }
    // The ancestors are brought up to date first, as the product below reads g[parent]. In a chain
    // 0-1-2-3, node 3 with stopNode 2 writes nodes 2 and 3 and takes g[1] as it stands.
    if (node != stopNode)
        SkeletonPoseComputeGlobalChain(skeleton, local, global, parent, stopNode);
    g[node] = math::mul(g[parent], l[node]);
}

void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            int32_t node, int32_t stopNode)
{
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentId;
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    if (parent < 0)
    {
        g[node].q = l[node].q;
        return;
    }
    if (node != stopNode)
        SkeletonPoseComputeGlobalRotationChain(skeleton, local, global, parent, stopNode);
    // Normalising at each level keeps rounding errors from building up along a long chain.
    g[node].q = math::normalize(math::qmul(g[parent].q, l[node].q));
}

void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t stopNode)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    while (true)
    {
        const int32_t parent = nodes[node].m_ParentId;
        if (parent < 0)
        {
            l[node] = g[node];
            return;
        }
        // Takes the parent's global transform off the node's. Walking upward, a node is
        // overwritten only after it was read as the parent of the node below, so the chain also
        // converts when both poses are the same.
        l[node] = math::invmul(g[parent], g[node]);
        if (node == stopNode)
            return;
        node = parent;
    }
}

void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           int32_t node, int32_t stopNode)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    while (true)
    {
        const int32_t parent = nodes[node].m_ParentId;
        if (parent < 0)
        {
            l[node].q = g[node].q;
            return;
        }
        // The conjugate is the inverse of a unit quaternion, so the global rotations are expected
        // to be normalised.
        l[node].q = math::normalize(math::qmul(math::conj(g[parent].q), g[node].q));
        if (node == stopNode)
            return;
        node = parent;
    }
}

// w is not clamped here: 0 gives a's translation and scale, 0.5 the midpoint, and values outside 0
// to 1 extrapolate them.
xform xformBlend(const xform& a, const xform& b, float w)
{
    using math::operator+;
    using math::operator-;
    using math::operator*;
    xform r;
    r.t = a.t + (b.t - a.t) * w;
    r.q = math::qlerp(a.q, b.q, w);
    r.s = a.s + (b.s - a.s) * w;
    return r;
}
} // namespace skeleton
} // namespace corvane
