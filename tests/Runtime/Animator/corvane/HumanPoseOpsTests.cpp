// The human muscle space: bone and muscle names, the pose mask's bits, the defaults of the
// human description and of a pose, and the whole-pose operations (masked copy, mirroring,
// the N-way blend, the masked override and additive blends, composition and difference).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

namespace humanposeopstest
{
using namespace corvane::human;
using corvane::float4;
using corvane::xform;
using corvane::animation::HumanPoseMask;

// With w fixed at 1 the length cannot be 0, so normalising works for any finite x, y and z.
float4 Rotation(float x, float y, float z)
{
    return corvane::math::normalize(float4{x, y, z, 1});
}

// A pose with every value its own: muscles, both hands, root and goals with weights.
HumanPose SamplePose(float shift)
{
    HumanPose pose;
    InitHumanPose(pose);
    // Body, left hand and right hand use different steps, so a value from the wrong place is
    // noticed. With shift 0.2, finger value 9 is 0.02 on the left and 0.47 on the right. At index
    // 0 all three equal shift, so higher indices tell more.
    for (size_t i = 0; i < kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = shift + 0.01f * (float)i;
    for (size_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = shift - 0.02f * (float)i;
        pose.m_RightHandPose.m_DoFArray[i] = shift + 0.03f * (float)i;
    }
    pose.m_RootX.t = {shift, 1, -2, 0};
    pose.m_RootX.q = Rotation(0.1f, shift, -0.2f);
    for (size_t k = 0; k < kLastGoal; ++k)
    {
        xform& goal = pose.m_GoalArray[k].m_X;
        goal.t = {0.5f * (float)k, shift, 1, 0};
        goal.q = Rotation(0.2f * (float)k, -0.1f, shift);
        // Weights other than 0 let the tests see that the pose operations leave them alone.
        pose.m_GoalArray[k].m_WeightT = 0.1f * (float)(k + 1);
        pose.m_GoalArray[k].m_WeightR = 0.2f;
    }
    return pose;
}

// Compares all four components with their signs, so q and -q count as different. Where either sign
// is right, the caller lines them up with signfix first.
void ExpectSameFloat4(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

// Covers the whole struct, goal weights and look-at included, so both poses must agree in the
// fields an operation does not touch.
bool SameBytes(const HumanPose& a, const HumanPose& b)
{
    return std::memcmp(&a, &b, sizeof(HumanPose)) == 0;
}

TEST(HumanMuscleSpace, NamesAndMaskBits)
{
    EXPECT_STREQ(HumanBoneName(0), "Hips");
    EXPECT_STREQ(HumanBoneName(5), "LeftFoot");
    EXPECT_STREQ(HumanBoneName(23), "Jaw");
    EXPECT_STREQ(HumanMuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(HumanMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(HumanMuscleName(25), "Left Toes Up-Down");
    // 24 and 52 are the first indices past the bones and the muscles; the lookup answers them with
    // null instead of reading on.
    EXPECT_EQ(HumanBoneName(24), nullptr);
    EXPECT_EQ(HumanMuscleName(52), nullptr);
    // One table: the finger words, then bones, then muscles.
    EXPECT_STREQ(HumanNameTableEntry(11), "3 Stretched");
    EXPECT_STREQ(HumanNameTableEntry(12), "Hips");
    // 12 finger words, 24 bones and 52 muscles make 88 entries, so muscle 51 sits at 12 + 24 + 51
    // = 87.
    EXPECT_STREQ(HumanNameTableEntry(87), "Right Hand In-Out");
    EXPECT_EQ(HumanNameTableEntry(88), nullptr);
    EXPECT_EQ(HumanBoneMuscle(kLeftUpperLeg, 0), 20);
    // -1 marks an axis that has no muscle; callers must test for it before using the value as an
    // index.
    EXPECT_EQ(HumanBoneMuscle(kLeftLowerLeg, 1), -1);
    EXPECT_EQ(HumanBoneMuscle(kJaw, 2), 16);

    const HumanPoseMask full = FullHumanPoseMask();
    EXPECT_EQ(full.word0, 0xFFFFFFFFu);
    // The mask uses 59 bits: 32 in word0 and bits 32 to 58 in the lower 27 of word1. Bit 59 is
    // therefore the first one outside it.
    EXPECT_EQ(full.word1, 0x07FFFFFFu);
    EXPECT_TRUE(HumanPoseMaskBit(full, kMaskRightHandBit));
    EXPECT_FALSE(HumanPoseMaskBit(full, 59));
    EXPECT_TRUE(MaskHasBothLegs(full));
    for (uint32_t bit = 19; bit <= 34; ++bit)
    {
        // Copied anew each time, so exactly one leg bit is clear and each of them proves to be
        // required.
        HumanPoseMask mask = full;
        SetHumanPoseMaskBit(mask, bit, false);
        EXPECT_FALSE(MaskHasBothLegs(mask)) << bit;
    }
    // A new mask starts with no bits set; the word values checked at the end depend on that.
    HumanPoseMask legs;
    for (uint32_t bit = 19; bit <= 34; ++bit)
        SetHumanPoseMaskBit(legs, bit, true);
    EXPECT_TRUE(MaskHasBothLegs(legs));
    SetHumanPoseMaskBit(legs, 18, true);
    SetHumanPoseMaskBit(legs, 35, true);
    // Bits 18 to 31 fill the top 14 bits of word0, and bits 32 to 35 the lowest four of word1, so
    // the run crosses the word boundary without a gap.
    EXPECT_EQ(legs.word0, 0xFFFC0000u);
    EXPECT_EQ(legs.word1, 0xFu);
}

TEST(HumanMuscleSpace, DefaultsOfTheHumanAndThePose)
{
    Human human;
    // The fields are first given values unlike the defaults, so the checks show that InitHuman
    // writes them and not that they started out right.
    human.m_HumanBoneIndex[3] = 7;
    human.m_ColliderIndex[2] = 1;
    human.m_HumanBoneMass[0] = 9;
    human.m_Scale = 3;
    human.m_ArmTwist = human.m_LegTwist = 0;
    human.m_ArmStretch = 1;
    human.m_HasLeftHand = true;
    human.m_HandlesCount = 2;
    InitHuman(human);
    float sum = 0.0f;
    for (size_t b = 0; b < kHumanBoneCount; ++b)
    {
        sum += human.m_HumanBoneMass[b];
        EXPECT_EQ(human.m_HumanBoneIndex[b], -1);
        EXPECT_EQ(human.m_ColliderIndex[b], -1);
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // The masses are shares of a total of 82.5, which makes them add up to 1: the hips get about
    // 0.145 and the chest about 0.291.
    EXPECT_FLOAT_EQ(human.m_HumanBoneMass[kHips], 12.0f / 82.5f);
    EXPECT_FLOAT_EQ(human.m_HumanBoneMass[kChest], 24.0f / 82.5f);
    // With no mass, the jaw does not shift the centre of mass even when the skeleton has one.
    EXPECT_EQ(human.m_HumanBoneMass[kJaw], 0.0f);
    EXPECT_EQ(human.m_Scale, 1.0f);
    for (float twist : {human.m_ArmTwist, human.m_ForeArmTwist, human.m_UpperLegTwist, human.m_LegTwist})
        EXPECT_EQ(twist, 0.5f);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_FALSE(human.m_HasLeftHand);
    EXPECT_EQ(human.m_HandlesCount, 0u);
    EXPECT_TRUE(human.m_Skeleton.IsNull());
    EXPECT_EQ(human.m_RootX.q.w, 1.0f);

    HumanPose pose = SamplePose(0.4f);
    // SamplePose leaves the look-at weight alone, so it is set here to give InitHumanPose
    // something to clear.
    pose.m_LookAtWeight = {1, 1, 1, 1};
    InitHumanPose(pose);
    EXPECT_EQ(pose.m_RootX.t.x, 0.0f);
    EXPECT_EQ(pose.m_RootX.q.w, 1.0f);
    EXPECT_EQ(pose.m_LookAtWeight.y, 0.0f);
    for (const HumanGoal& goal : pose.m_GoalArray.values)
    {
        EXPECT_EQ(goal.m_X.q.w, 1.0f);
        EXPECT_EQ(goal.m_X.t.y, 0.0f);
        EXPECT_EQ(goal.m_WeightT, 0.0f);
        EXPECT_EQ(goal.m_WeightR, 0.0f);
    }
    // The last element of each array is checked, which a reset that stops short would miss.
    EXPECT_EQ(pose.m_DoFArray[51], 0.0f);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[19], 0.0f);
}

TEST(HumanPoseOperations, MaskedCopies)
{
    const HumanPose source = SamplePose(0.3f);
    // The full pair takes the plain copy; every bit set by hand takes the masked path and
    // gives the same pose.
    HumanPose plain = SamplePose(-0.2f), masked = SamplePose(-0.2f);
    CopyHumanPoseMasked(plain, source, FullHumanPoseMask());
    HumanPoseMask every;
    // This sets 64 bits, five more than the full mask has. It is therefore not equal to the full
    // pair, and the extra bits must have no effect.
    every.word0 = every.word1 = 0xFFFFFFFFu;
    CopyHumanPoseMasked(masked, source, every);
    EXPECT_TRUE(SameBytes(plain, masked));
    EXPECT_EQ(plain.m_DoFArray[10], source.m_DoFArray[10]);
    EXPECT_EQ(plain.m_GoalArray[1].m_X.t.y, source.m_GoalArray[1].m_X.t.y);
    // Goal weights are not part of the copy, even with a full mask; the destination keeps its own.
    EXPECT_EQ(plain.m_GoalArray[1].m_WeightT, SamplePose(-0.2f).m_GoalArray[1].m_WeightT);

    // Clear goal 2, muscle 4, the right hand and the root.
    HumanPoseMask mask = FullHumanPoseMask();
    // Goals and muscles have one bit per item, counted from the start of their section, while a
    // whole hand and the root have a single bit each.
    for (uint32_t bit : {kMaskGoalBit + 2, kMaskMuscleBit + 4, kMaskRightHandBit, kMaskRootBit})
        SetHumanPoseMaskBit(mask, bit, false);
    HumanPose destination = SamplePose(-0.2f);
    const float weightT = destination.m_GoalArray[2].m_WeightT;
    CopyHumanPoseMasked(destination, source, mask);
    // A cleared bit resets the item instead of keeping the destination's value: this x was 1 and
    // becomes 0. The masked override and additive blends differ here, as they leave such items as
    // they were.
    EXPECT_EQ(destination.m_GoalArray[2].m_X.t.x, 0.0f);
    EXPECT_EQ(destination.m_GoalArray[2].m_X.q.w, 1.0f);
    EXPECT_EQ(destination.m_GoalArray[2].m_WeightT, weightT);
    EXPECT_EQ(destination.m_GoalArray[3].m_X.t.x, source.m_GoalArray[3].m_X.t.x);
    EXPECT_EQ(destination.m_DoFArray[4], 0.0f);
    EXPECT_EQ(destination.m_DoFArray[5], source.m_DoFArray[5]);
    EXPECT_EQ(destination.m_RightHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(destination.m_LeftHandPose.m_DoFArray[3], source.m_LeftHandPose.m_DoFArray[3]);
    EXPECT_EQ(destination.m_RootX.t.x, 0.0f);
    EXPECT_EQ(destination.m_RootX.q.w, 1.0f);
}

TEST(HumanPoseOperations, MirroringExchangesSidesAndTwiceRestores)
{
    const HumanPose original = SamplePose(0.25f);
    HumanPose pose = original;
    MirrorHumanPose(pose);
    EXPECT_EQ(pose.m_DoFArray[0], original.m_DoFArray[0]);   // front-back keeps its sign
    EXPECT_EQ(pose.m_DoFArray[1], -original.m_DoFArray[1]);  // left-right changes it
    EXPECT_EQ(pose.m_DoFArray[13], -original.m_DoFArray[13]); // an eye's in-out
    EXPECT_EQ(pose.m_DoFArray[14], original.m_DoFArray[14]); // eyes are not exchanged
    // The left leg's muscles lie 8 below the right leg's (18 and 26), the left arm's 9 below the
    // right arm's (42 and 51).
    EXPECT_EQ(pose.m_DoFArray[18], original.m_DoFArray[26]);
    EXPECT_EQ(pose.m_DoFArray[51], original.m_DoFArray[42]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[7], original.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(pose.m_RootX.t.x, -original.m_RootX.t.x);
    // The mirror plane is x = 0: a position changes the sign of x, a rotation the signs of y and
    // z.
    EXPECT_EQ(pose.m_RootX.q.y, -original.m_RootX.q.y);
    EXPECT_EQ(pose.m_GoalArray[kLeftFootGoal].m_X.t.x, -original.m_GoalArray[kRightFootGoal].m_X.t.x);
    // The transforms change sides but the weights do not; each stays with its slot.
    EXPECT_EQ(pose.m_GoalArray[kLeftFootGoal].m_WeightT, original.m_GoalArray[kLeftFootGoal].m_WeightT);
    // The foot goal turned half way about its own Y after its reflection.
    const float4 reflected = original.m_GoalArray[kRightFootGoal].m_X.q;
    // The half turn (0, 1, 0, 0) is multiplied on the right, so it turns about the goal's own y
    // and not the world's.
    const float4 expected = corvane::math::normalize(
        corvane::math::qmul(float4{reflected.x, -reflected.y, -reflected.z, reflected.w}, float4{0, 1, 0, 0}));
    ExpectSameFloat4(pose.m_GoalArray[kLeftFootGoal].m_X.q, expected, 1e-6f, "foot goal");

    MirrorHumanPose(pose);
    // Exchanging values and changing signs involves no rounding, so two mirrorings must restore
    // the muscles exactly.
    for (size_t i = 0; i < kBodyDoFCount; ++i)
        EXPECT_EQ(pose.m_DoFArray[i], original.m_DoFArray[i]) << i;
    for (size_t i = 0; i < kHandDoFCount; ++i)
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[i], original.m_RightHandPose.m_DoFArray[i]) << i;
    EXPECT_EQ(std::memcmp(&pose.m_RootX, &original.m_RootX, sizeof(xform)), 0);
    for (size_t k = 0; k < kLastGoal; ++k)
    {
        EXPECT_EQ(std::memcmp(&pose.m_GoalArray[k].m_X.t, &original.m_GoalArray[k].m_X.t, sizeof(float4)), 0) << k;
        // Two half turns about one axis: the rotation up to its sign and rounding.
        const float4 q = corvane::math::signfix(original.m_GoalArray[k].m_X.q, pose.m_GoalArray[k].m_X.q);
        ExpectSameFloat4(q, original.m_GoalArray[k].m_X.q, 1e-6f, "goal rotation");
    }
}

TEST(HumanPoseOperations, BlendsCompleteRotationsTowardIdentityBelowAWeightOfOne)
{
    HumanPose result = SamplePose(0.5f);
    // Null arrays are accepted with a count of 0. The result still has to be written, or the
    // sample values from above would remain.
    BlendHumanPoses(result, nullptr, nullptr, 0);
    EXPECT_EQ(result.m_DoFArray[3], 0.0f);
    EXPECT_EQ(result.m_RightHandPose.m_DoFArray[3], 0.0f);
    for (const xform* x : {&result.m_RootX, &result.m_GoalArray[1].m_X})
    {
        ExpectSameFloat4(x->t, float4{0, 0, 0, 0}, 0.0f, "translation");
        // The scale is summed like the translation, so without poses it is 0 and not 1. Only the
        // rotation is completed to the identity.
        ExpectSameFloat4(x->s, float4{0, 0, 0, 0}, 0.0f, "scale");
        ExpectSameFloat4(x->q, float4{0, 0, 0, 1}, 1e-6f, "rotation");
    }

    const HumanPose a = SamplePose(0.2f);
    HumanPose b = SamplePose(0.6f);
    b.m_RootX.q = corvane::math::operator-(b.m_RootX.q); // the same rotation the other way round is summed sign-fixed
    const HumanPose* poses[] = {&a, &b};
    struct Case
    {
        float wa, wb;
    } cases[] = {{0.1f, 0.15f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    // The weights add up to 0.25, 1.0 and 1.5: below, at and above the point where the completion
    // toward the identity ends.
    for (const Case& c : cases)
    {
        const float weights[] = {c.wa, c.wb};
        BlendHumanPoses(result, poses, weights, 2);
        const float sum = c.wa + c.wb;
        // What is missing to 1 goes to the identity rotation. Weights of 0.1 and 0.15 leave 0.75;
        // sums of 1.0 and 1.5 leave nothing.
        const float rest = sum < 1.0f ? 1.0f - sum : 0.0f;
        using corvane::math::operator*;
        using corvane::math::operator+;
        // b's rotation was negated above, so without signfix the two would cancel each other out
        // in part.
        const float4 q = a.m_RootX.q * c.wa + corvane::math::signfix(a.m_RootX.q, b.m_RootX.q) * c.wb;
        ExpectSameFloat4(result.m_RootX.q, corvane::math::normalize(q + float4{0, 0, 0, rest}), 1e-5f, "root");
        // The sum is not divided by the total weight: y is 1 in both poses, so the result is 0.25,
        // 1.0 and 1.5 in the three cases.
        EXPECT_NEAR(result.m_RootX.t.y, c.wa * a.m_RootX.t.y + c.wb * b.m_RootX.t.y, 1e-6f);
        EXPECT_NEAR(result.m_RootX.s.x, sum, 1e-6f);
        // With weights of 0.5 and 0.5, muscle 9 blends 0.29 and 0.69 into 0.49.
        EXPECT_NEAR(result.m_DoFArray[9], c.wa * a.m_DoFArray[9] + c.wb * b.m_DoFArray[9], 1e-6f);
        EXPECT_NEAR(result.m_LeftHandPose.m_DoFArray[9],
                    c.wa * a.m_LeftHandPose.m_DoFArray[9] + c.wb * b.m_LeftHandPose.m_DoFArray[9], 1e-6f);
    }
}

TEST(HumanPoseOperations, OverrideAndAdditiveBlendsFollowTheMask)
{
    const HumanPose source = SamplePose(0.7f);
    const HumanPose base = SamplePose(-0.1f);
    HumanPose pose = base;
    // A weight of 0 or below means no change at all. The bytes must match, so -1 may not subtract
    // the source either.
    for (float weight : {0.0f, -1.0f})
    {
        LerpHumanPoseMasked(pose, source, FullHumanPoseMask(), weight);
        AddHumanPoseMasked(pose, source, FullHumanPoseMask(), weight);
        EXPECT_TRUE(SameBytes(pose, base)) << weight;
    }
    HumanPoseMask mask = FullHumanPoseMask();
    SetHumanPoseMaskBit(mask, kMaskMuscleBit + 8, false);
    SetHumanPoseMaskBit(mask, kMaskGoalBit + 0, false);
    LerpHumanPoseMasked(pose, source, mask, 1.0f);
    // At weight 1 the result has to be the source's bytes, with no rounding from a blend.
    EXPECT_EQ(std::memcmp(&pose.m_RootX, &source.m_RootX, sizeof(xform)), 0);
    EXPECT_EQ(std::memcmp(&pose.m_GoalArray[1].m_X, &source.m_GoalArray[1].m_X, sizeof(xform)), 0);
    EXPECT_EQ(pose.m_DoFArray[7], source.m_DoFArray[7]);
    // A masked-out muscle keeps its value here, where CopyHumanPoseMasked would set it to 0.
    EXPECT_EQ(pose.m_DoFArray[8], base.m_DoFArray[8]);
    EXPECT_EQ(std::memcmp(&pose.m_GoalArray[0].m_X, &base.m_GoalArray[0].m_X, sizeof(xform)), 0);
    EXPECT_EQ(pose.m_GoalArray[1].m_WeightT, base.m_GoalArray[1].m_WeightT);

    pose = base;
    LerpHumanPoseMasked(pose, source, mask, 0.25f);
    // Muscle 7 is -0.03 in base and 0.77 in source, so a quarter of the way gives 0.17.
    EXPECT_NEAR(pose.m_DoFArray[7], 0.75f * base.m_DoFArray[7] + 0.25f * source.m_DoFArray[7], 1e-6f);
    EXPECT_EQ(pose.m_DoFArray[8], base.m_DoFArray[8]);
    // Goals are blended as whole transforms by xformBlend, and the result must match it bit for
    // bit.
    const xform lerped = corvane::skeleton::xformBlend(base.m_GoalArray[3].m_X, source.m_GoalArray[3].m_X, 0.25f);
    EXPECT_EQ(std::memcmp(&pose.m_GoalArray[3].m_X, &lerped, sizeof(xform)), 0);

    pose = base;
    AddHumanPoseMasked(pose, source, mask, 0.5f);
    // Adding keeps the base in full: -0.03 + 0.5 * 0.77 = 0.355.
    EXPECT_NEAR(pose.m_DoFArray[7], base.m_DoFArray[7] + 0.5f * source.m_DoFArray[7], 1e-6f);
    EXPECT_EQ(pose.m_DoFArray[8], base.m_DoFArray[8]);
    // The source is weighted first and then multiplied on the right of the base, so it acts in the
    // base's frame. The other order would give a different root.
    const xform added =
        corvane::math::mul(base.m_RootX, corvane::skeleton::xformWeight(source.m_RootX, 0.5f));
    ExpectSameFloat4(pose.m_RootX.t, added.t, 0.0f, "added root");
    ExpectSameFloat4(pose.m_RootX.q, added.q, 0.0f, "added root");
}

TEST(HumanPoseOperations, CompositionUndoesTheDifferenceAndWeightingScales)
{
    const HumanPose a = SamplePose(0.35f), b = SamplePose(-0.45f);
    HumanPose difference, composed, weighted;
    InitHumanPose(difference);
    // The difference leads from b to a, so it has to be composed on the right of b. Composition
    // depends on the order, and swapped arguments would not give a back.
    HumanPoseDifference(difference, a, b);
    EXPECT_EQ(difference.m_RootX.s.x, 1.0f);
    ComposeHumanPoses(composed, b, difference);
    for (size_t k = 0; k < kLastGoal; ++k)
    {
        ExpectSameFloat4(composed.m_GoalArray[k].m_X.t, a.m_GoalArray[k].m_X.t, 1e-5f, "goal t");
        // The rotation may come back as -q, which is the same turn, so its sign is lined up before
        // the components are compared.
        ExpectSameFloat4(corvane::math::signfix(a.m_GoalArray[k].m_X.q, composed.m_GoalArray[k].m_X.q),
                         a.m_GoalArray[k].m_X.q, 1e-5f, "goal q");
    }
    // Muscle 30 is 0.65 in a and -0.15 in b, so composing has to bring it back up to 0.65.
    EXPECT_NEAR(composed.m_DoFArray[30], a.m_DoFArray[30], 1e-6f);
    EXPECT_NEAR(composed.m_RightHandPose.m_DoFArray[2], a.m_RightHandPose.m_DoFArray[2], 1e-6f);

    WeightHumanPose(weighted, a, 0.5f);
    EXPECT_NEAR(weighted.m_DoFArray[30], 0.5f * a.m_DoFArray[30], 1e-7f);
    EXPECT_NEAR(weighted.m_RootX.t.z, 0.5f * a.m_RootX.t.z, 1e-7f);
    // Weighting leaves the scale at 1, unlike BlendHumanPoses, where it shrinks with the weights.
    EXPECT_EQ(weighted.m_RootX.s.x, 1.0f);
    ExpectSameFloat4(weighted.m_RootX.q, corvane::math::qweight(a.m_RootX.q, 0.5f), 0.0f, "weighted");

    HumanPose reset = a;
    ResetHumanPose(reset);
    EXPECT_EQ(reset.m_RootX.t.x, 0.0f);
    EXPECT_EQ(reset.m_DoFArray[30], 0.0f);
    // ResetHumanPose keeps the goal weights, whereas InitHumanPose sets them to 0.
    EXPECT_EQ(reset.m_GoalArray[0].m_WeightT, a.m_GoalArray[0].m_WeightT);
    HumanPose musclesOnly = b;
    // With true as the last argument the root is not copied: its x stays at b's -0.45 instead of
    // taking a's 0.35.
    CopyHumanPose(musclesOnly, a, true);
    EXPECT_EQ(musclesOnly.m_DoFArray[30], a.m_DoFArray[30]);
    EXPECT_EQ(musclesOnly.m_RootX.t.x, b.m_RootX.t.x);
}
} // namespace humanposeopstest
