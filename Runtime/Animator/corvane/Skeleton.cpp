#include "Runtime/Animator/corvane/Skeleton.h"

#include <new>

#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace skeleton
{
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
    if (!skeleton->m_Node.IsNull())
        allocator.Deallocate(skeleton->m_Node.Get());
    if (!skeleton->m_ID.IsNull())
        allocator.Deallocate(skeleton->m_ID.Get());
    allocator.Deallocate(skeleton);
}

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
    const uint32_t count = pose.m_Count < nodeCount ? pose.m_Count : nodeCount;
    float4* positions = values.m_PositionValues.Get();
    float4* rotations = values.m_QuaternionValues.Get();
    float4* scales = values.m_ScaleValues.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t position = nodeValueIndices[3 * i];
        const int32_t rotation = nodeValueIndices[3 * i + 1];
        const int32_t scale = nodeValueIndices[3 * i + 2];
        if (position >= 0 && (uint32_t)position < values.m_PositionCount)
            positions[position] = transforms[i].t;
        if (rotation >= 0 && (uint32_t)rotation < values.m_QuaternionCount)
            rotations[rotation] = transforms[i].q;
        if (scale >= 0 && (uint32_t)scale < values.m_ScaleCount)
            scales[scale] = transforms[i].s;
    }
}
} // namespace skeleton
} // namespace corvane
