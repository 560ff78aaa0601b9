#pragma once
// A humanoid built by hand for the human pose tests and the retarget benchmark: a root node
// and the 24 human bones of a figure about 1.7 units tall standing along +y, facing +z, its
// right side toward +x, plus the three thumb bones of the left hand. Every bone has axes with
// its own pre and post rotations, signs and limits, of types 1 and 2 by turns. The poses
// (rest, local, global, scratch) live in the rig's chained allocator.

#include <cmath>
#include <cstdint>
#include <new>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace humanoidrig
{
const uint32_t kNodeCount = 28;
const int32_t kThumbNode = 25;

struct Rig
{
    corvane::memory::ChainedAllocator allocator{1 << 16};
    corvane::human::Human* human = nullptr;
    corvane::human::Hand* leftHand = nullptr;
    corvane::skeleton::Skeleton* skeleton = nullptr;
    corvane::skeleton::SkeletonPose* rest = nullptr;
    corvane::skeleton::SkeletonPose* local = nullptr;
    corvane::skeleton::SkeletonPose* global = nullptr;
    corvane::skeleton::SkeletonPose* scratch = nullptr;

    Rig()
    {
        using corvane::float4;
        // Parent node and rest translation of nodes 1-27 (node 0 is the root); bone b is
        // node b + 1.
        struct Bone
        {
            int32_t parent;
            float4 t;
        };
        const Bone bones[kNodeCount] = {
            {-1, {0, 0, 0, 0}},         {0, {0, 1.0f, 0, 0}},        // root, Hips
            {1, {-0.1f, -0.05f, 0, 0}}, {1, {0.1f, -0.05f, 0, 0}},   // upper legs
            {2, {0, -0.45f, 0.01f, 0}}, {3, {0, -0.45f, 0.01f, 0}},  // lower legs
            {4, {0, -0.42f, -0.02f, 0}}, {5, {0, -0.42f, -0.02f, 0}}, // feet
            {1, {0, 0.1f, 0, 0}},       {8, {0, 0.15f, 0.01f, 0}},   // Spine, Chest
            {9, {0, 0.25f, 0, 0}},      {10, {0, 0.1f, 0.01f, 0}},   // Neck, Head
            {9, {-0.05f, 0.2f, 0, 0}},  {9, {0.05f, 0.2f, 0, 0}},    // shoulders
            {12, {-0.1f, 0, 0, 0}},     {13, {0.1f, 0, 0, 0}},       // upper arms
            {14, {-0.28f, 0, -0.01f, 0}}, {15, {0.28f, 0, -0.01f, 0}}, // lower arms
            {16, {-0.25f, 0, 0, 0}},    {17, {0.25f, 0, 0, 0}},      // hands
            {6, {0, -0.05f, 0.12f, 0}}, {7, {0, -0.05f, 0.12f, 0}},  // toes
            {11, {-0.03f, 0.05f, 0.08f, 0}}, {11, {0.03f, 0.05f, 0.08f, 0}}, // eyes
            {11, {0, -0.02f, 0.03f, 0}},                             // Jaw
            {18, {-0.03f, 0, 0.02f, 0}}, {25, {-0.03f, 0, 0.01f, 0}}, {26, {-0.02f, 0, 0, 0}}}; // thumb

        void* memory = allocator.Allocate(sizeof(corvane::skeleton::Skeleton), 16);
        skeleton = new (memory) corvane::skeleton::Skeleton();
        auto* nodes = static_cast<corvane::skeleton::Node*>(allocator.Allocate(sizeof(corvane::skeleton::Node) * kNodeCount, 4));
        auto* ids = static_cast<uint32_t*>(allocator.Allocate(sizeof(uint32_t) * kNodeCount, 4));
        auto* axes = static_cast<corvane::skeleton::Axes*>(allocator.Allocate(sizeof(corvane::skeleton::Axes) * kNodeCount, 16));
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            new (nodes + i) corvane::skeleton::Node{bones[i].parent, i == 0 ? -1 : (int32_t)i};
            ids[i] = 1000 + i;
            corvane::skeleton::Axes& a = *new (axes + i) corvane::skeleton::Axes();
            const float f = 0.03f * (float)(i % 5);
            a.m_PreQ = corvane::math::normalize(float4{f, -0.5f * f, 0.02f, 1});
            a.m_PostQ = corvane::math::normalize(float4{-0.01f, f, 0.5f * f, 1});
            a.m_Sgn = float4{i % 3 == 0 ? -1.0f : 1.0f, i % 2 == 0 ? 1.0f : -1.0f, 1, 1};
            a.m_Limit.m_Min = float4{-0.8f - 0.01f * (float)i, -0.6f, -1.0f, 0};
            a.m_Limit.m_Max = float4{0.7f, 0.9f - 0.01f * (float)i, 0.5f + 0.02f * (float)i, 0};
            a.m_Length = (i == 6 || i == 7) ? 0.1f : 0.2f;
            a.m_Type = i % 2 == 0 ? 1u : 2u;
        }
        skeleton->m_Count = kNodeCount;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        skeleton->m_AxesCount = kNodeCount;
        skeleton->m_AxesArray.Set(axes);

        rest = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            rest->m_X.Get()[i].t = bones[i].t;
            // The rest rotation every bone takes at zero muscle values.
            rest->m_X.Get()[i].q = corvane::math::normalize(corvane::math::qmul(axes[i].m_PreQ, corvane::math::conj(axes[i].m_PostQ)));
        }
        rest->m_X.Get()[0].q = float4{0, 0, 0, 1};
        local = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);
        global = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);
        scratch = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);

        human = new (allocator.Allocate(sizeof(corvane::human::Human), 16)) corvane::human::Human();
        leftHand = new (allocator.Allocate(sizeof(corvane::human::Hand), 16)) corvane::human::Hand();
        for (int32_t b = 0; b < corvane::human::kHumanBoneCount; ++b)
            human->m_HumanBoneIndex[(size_t)b] = b + 1;
        for (int32_t p = 0; p < 3; ++p)
            leftHand->m_HandBoneIndex[(size_t)p] = kThumbNode + p;
        human->m_Skeleton.Set(skeleton);
        human->m_SkeletonPose.Set(rest);
        human->m_LeftHand.Set(leftHand);
        human->m_HasLeftHand = true;
    }

    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The avatar lacks the bone (its node stays in the skeleton, moved by nothing).
    void Remove(int32_t bone) { human->m_HumanBoneIndex[(size_t)bone] = -1; }
    int32_t Node(int32_t bone) const { return human->m_HumanBoneIndex[(size_t)bone]; }
    corvane::xform& Local(int32_t node) { return local->m_X.Get()[node]; }
    corvane::xform& Global(int32_t node) { return global->m_X.Get()[node]; }
};
} // namespace humanoidrig
