// Bone degrees of freedom: rotations to limit-normalised values by axes type, limits on
// either side, values back to rotations, and the hand's names and pose in the finger bones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace bonedoftest
{
using namespace corvane::human;
using corvane::float4;

struct BoneDoFTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};
    corvane::skeleton::Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1}, {1, 2, 3}, 2);
    corvane::skeleton::SkeletonPose* pose = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);

    corvane::skeleton::Axes& Axes(uint32_t type, float4 sign = {1, 1, 1, 1})
    {
        corvane::skeleton::Axes& axes = skeleton->m_AxesArray.Get()[1];
        axes.m_Type = type;
        axes.m_Sgn = sign;
        axes.m_Limit.m_Min = {-1, -1, -1, 0};
        axes.m_Limit.m_Max = {1, 1, 1, 0};
        return axes;
    }

    void RotateX(float angle) { pose->m_X.Get()[1].q = {std::sin(0.5f * angle), 0, 0, std::cos(0.5f * angle)}; }
};

TEST_F(BoneDoFTest, AnglesAreNormalisedByTheLimitOnTheirSide)
{
    for (uint32_t type : {1u, 2u, 3u, 0u, 7u})
    {
        Axes(type);
        RotateX(0.5f);
        const float4 values = SkeletonGetDoF(*skeleton, *pose, 1);
        EXPECT_NEAR(values.x, 0.5f, 1e-5f) << type;
        EXPECT_NEAR(values.y, 0.0f, 1e-5f) << type;
        EXPECT_NEAR(values.z, 0.0f, 1e-5f) << type;
        EXPECT_EQ(values.w, 0.0f) << type;
    }
    struct Case
    {
        float angle, minimum, maximum, expected;
    } cases[] = {{0.5f, -1, 4, 0.125f}, {-0.5f, -2, 1, -0.25f}, {0.5f, -1, 0, 0.0f}, {-0.5f, 0, 1, 0.0f}};
    for (const Case& c : cases)
    {
        corvane::skeleton::Axes& axes = Axes(1);
        axes.m_Limit.m_Min.x = c.minimum;
        axes.m_Limit.m_Max.x = c.maximum;
        RotateX(c.angle);
        EXPECT_NEAR(SkeletonGetDoF(*skeleton, *pose, 1).x, c.expected, 1e-5f) << c.angle << " " << c.minimum;
    }
}

TEST_F(BoneDoFTest, ValuesSetAreTheValuesRead)
{
    const float4 values{0.3f, -0.2f, 0.45f, 0};
    const float4 signs[] = {{1, 1, 1, 1}, {-1, -1, -1, 1}};
    for (uint32_t type : {1u, 2u, 0u})
        for (const float4& sign : signs)
        {
            corvane::skeleton::Axes& axes = Axes(type, sign);
            axes.m_PreQ = corvane::math::normalize(float4{0.1f, 0.2f, 0, 1});
            axes.m_PostQ = corvane::math::normalize(float4{0, -0.3f, 0.1f, 1});
            axes.m_Limit.m_Max = {1.2f, 0.8f, 1.5f, 0};
            SkeletonSetDoF(*skeleton, *pose, values, 1);
            const float4 read = SkeletonGetDoF(*skeleton, *pose, 1);
            const std::string what = std::to_string(type) + " sign " + std::to_string(sign.x);
            EXPECT_NEAR(read.x, values.x, 1e-3f) << what;
            EXPECT_NEAR(read.y, values.y, 1e-3f) << what;
            EXPECT_NEAR(read.z, values.z, 1e-3f) << what;
        }
    // Type 3 takes Euler angles and ignores the sign both ways.
    for (const float4& sign : signs)
    {
        Axes(3, sign);
        SkeletonSetDoF(*skeleton, *pose, values, 1);
        const float4 read = SkeletonGetDoF(*skeleton, *pose, 1);
        EXPECT_NEAR(read.x, values.x, 1e-4f);
        EXPECT_NEAR(read.y, values.y, 1e-4f);
        EXPECT_NEAR(read.z, values.z, 1e-4f);
    }
    // Without axes: the vector part over w, and back.
    SkeletonSetDoF(*skeleton, *pose, values, 2);
    const float4 plain = SkeletonGetDoF(*skeleton, *pose, 2);
    EXPECT_NEAR(plain.x, values.x, 1e-5f);
    EXPECT_NEAR(plain.z, values.z, 1e-5f);
}

TEST_F(BoneDoFTest, HandNamesDefaultsAndPoseInTheFingerBones)
{
    EXPECT_STREQ(GetFingerName(4), "Little");
    EXPECT_STREQ(GetPhalangeName(1), "Intermediate");
    EXPECT_STREQ(GetFingerDoFName(1), "Spread");
    EXPECT_EQ(GetFingerName(5), nullptr);
    Hand hand;
    hand.m_HandBoneIndex[0] = 7;
    InitHand(hand);
    for (int32_t index : hand.m_HandBoneIndex.values)
        EXPECT_EQ(index, -1);
    HandPose handPose;
    handPose.m_Grab = 3;
    handPose.m_DoFArray[5] = 2;
    InitHandPose(handPose);
    EXPECT_EQ(handPose.m_Grab, 0.0f);
    EXPECT_EQ(handPose.m_DoFArray[5], 0.0f);

    // Thumb proximal on node 1 (axes, limits 1), thumb distal on node 2 (no axes); the rest
    // missing.
    Axes(0);
    hand.m_HandBoneIndex[0] = 1;
    hand.m_HandBoneIndex[2] = 2;
    handPose.m_DoFArray[0] = 0.4f; // 1 Stretched: z of the proximal
    handPose.m_DoFArray[1] = -0.1f; // Spread: y of the proximal
    handPose.m_DoFArray[3] = 0.2f; // 3 Stretched: z of the distal
    handPose.m_DoFArray[7] = 0.9f; // the index finger's, whose bones are missing
    const corvane::xform before = pose->m_X.Get()[0];
    HandPoseToSkeletonPose(hand, *skeleton, handPose, *pose);
    const float4 proximal = SkeletonGetDoF(*skeleton, *pose, 1);
    EXPECT_NEAR(proximal.y, -0.1f, 1e-3f);
    EXPECT_NEAR(proximal.z, 0.4f, 1e-3f);
    EXPECT_NEAR(SkeletonGetDoF(*skeleton, *pose, 2).z, 0.2f, 1e-5f);
    EXPECT_EQ(pose->m_X.Get()[0].q.w, before.q.w);
    EXPECT_EQ(pose->m_X.Get()[0].q.x, before.q.x);

    HandPose copy;
    InitHandPose(copy);
    copy.m_Grab = 5;
    HandPoseCopyDoF(handPose, copy);
    EXPECT_EQ(copy.m_DoFArray[7], 0.9f);
    EXPECT_EQ(copy.m_Grab, 5.0f);
}
} // namespace bonedoftest
