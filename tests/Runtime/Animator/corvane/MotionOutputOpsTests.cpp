// Root motion records mixed: the blend of none, of opposite and of partial rotations, weights
// past 1, the groups a human mask selects, the cross-fade at 1 and the additive step after a
// turned destination.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/MotionOutputOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

namespace motionoutputopstest
{
using namespace corvane::animation;
using corvane::float4;
using corvane::xform;
namespace cm = corvane::math;

// Checks how MotionOutput records are copied, blended, cross-faded, added and cleared. Output
// fills a record from one number, so records with different shifts differ in translation, scale
// and gravity weight while sharing the rotation kQ. The tests run an operation on such records and
// compare single fields by value, or whole transforms through Same where they must be taken over
// or left alone. The two flags before the mask, root motion and human, decide together with it
// which fields take part.
const float4 kQ = cm::normalize(float4{0.2f, 0.5f, -0.1f, 1});

MotionOutput Output(float shift)
{
    MotionOutput output;
    // A transform missing from this list would keep its default in both records, and Same could
    // not tell a copied one from an untouched one.
    xform* all[] = {&output.m_DX,      &output.m_MotionX,       &output.m_MotionStartX,   &output.m_MotionStopX,
                    &output.m_PrevRootX, &output.m_PrevLeftFootX, &output.m_PrevRightFootX, &output.m_TargetX};
    for (xform* x : all)
    {
        x->t = {shift, 2 * shift, -shift, 0};
        x->q = kQ;
        x->s = {1 + shift, 1, 1, 1};
    }
    output.m_GravityWeight = shift;
    return output;
}

// Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 differ, and a value one
// rounding step off fails.
bool Same(const xform& a, const xform& b)
{
    return std::memcmp(&a, &b, sizeof(xform)) == 0;
}

TEST(MotionOutputs, BlendsOfNoneOppositeAndPartialRotationsAndHeavyWeights)
{
    const HumanPoseMask none;
    MotionOutput result = Output(3);
    BlendMotionOutputs(result, nullptr, nullptr, 0, true, false, none);
    for (const xform* x : {&result.m_DX, &result.m_MotionStopX})
    {
        EXPECT_EQ(x->t.x, 0.0f);
        EXPECT_FLOAT_EQ(x->q.w, 1.0f);
        EXPECT_EQ(x->q.y, 0.0f);
        EXPECT_EQ(x->s.x, 1.0f);
    }
    EXPECT_EQ(result.m_GravityWeight, 0.0f);

    MotionOutput a = Output(1), b = Output(1);
    // The negated quaternion is the same rotation. Added as they stand, 0.5 * kQ and 0.5 * -kQ
    // cancel to zero, so the blend has to bring both to one sign, here the first source's.
    b.m_DX.q = cm::operator-(kQ);
    const MotionOutput* sources[] = {&a, &b};
    const float halves[] = {0.5f, 0.5f};
    BlendMotionOutputs(result, sources, halves, 2, true, false, none);
    EXPECT_NEAR(cm::dot(result.m_DX.q, kQ), 1.0f, 1e-6f);

    // The weights reach 0.5, and the missing 0.5 goes to the identity rotation, which gives the
    // halfway value below. Translations are just summed: 0.25 * 2 + 0.25 * 2 = 1.
    const float quarters[] = {0.25f, 0.25f};
    BlendMotionOutputs(result, sources, quarters, 2, true, false, none);
    a.m_DX.q = kQ;
    const float4 halfway = cm::normalize(cm::operator+(cm::operator*(kQ, 0.5f), float4{0, 0, 0, 0.5f}));
    EXPECT_NEAR(cm::dot(result.m_MotionX.q, halfway), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(result.m_MotionX.t.y, 0.5f * a.m_MotionX.t.y);

    MotionOutput c = Output(2);
    const MotionOutput* heavy[] = {&a, &c};
    // The total is 1.5. Gravity is divided by it, (1 + 1) / 1.5 = 1.333, while the translation
    // stays the plain weighted sum, 1 * 1 + 0.5 * 2 = 2.
    const float weights[] = {1.0f, 0.5f};
    BlendMotionOutputs(result, heavy, weights, 2, true, false, none);
    EXPECT_NEAR(cm::dot(result.m_MotionStartX.q, kQ), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(result.m_GravityWeight, (1.0f * 1 + 0.5f * 2) / 1.5f);
    EXPECT_FLOAT_EQ(result.m_DX.t.x, 1.0f * 1 + 0.5f * 2);
    EXPECT_EQ(result.m_DX.s.x, 1.0f); // scales are not summed
}

TEST(MotionOutputs, TheHumanMaskSelectsTheGroups)
{
    const HumanPoseMask full = corvane::human::FullHumanPoseMask();
    HumanPoseMask noRoot = full;
    corvane::human::SetHumanPoseMaskBit(noRoot, corvane::human::kMaskRootBit, false);
    const MotionOutput source = Output(4), before = Output(-1);

    MotionOutput copy = before;
    // Without the root bit the copy leaves m_DX, the gravity weight and m_TargetX as they were; it
    // does not reset them.
    CopyMotionOutput(copy, source, false, true, noRoot);
    EXPECT_TRUE(Same(copy.m_DX, before.m_DX));
    EXPECT_EQ(copy.m_GravityWeight, before.m_GravityWeight);
    EXPECT_TRUE(Same(copy.m_TargetX, before.m_TargetX));
    EXPECT_TRUE(Same(copy.m_MotionX, before.m_MotionX));  // no root motion
    EXPECT_TRUE(Same(copy.m_PrevLeftFootX, source.m_PrevLeftFootX)); // both legs in the mask
    CopyMotionOutput(copy, source, false, true, full);
    EXPECT_TRUE(Same(copy.m_DX, source.m_DX));
    EXPECT_TRUE(Same(copy.m_TargetX, source.m_TargetX));
    // The mask is read only for a human.
    copy = before;
    CopyMotionOutput(copy, source, false, false, full);
    EXPECT_TRUE(Same(copy.m_DX, before.m_DX));
    EXPECT_TRUE(Same(copy.m_PrevRootX, before.m_PrevRootX));

    MotionOutput blended = before;
    const MotionOutput* sources[] = {&source};
    const float weights[] = {1.0f};
    // Unlike the copy, the blend does not keep the old value of a group the mask leaves out: it
    // writes zero translation, zero gravity and a rotation whose x and w are 0, which is not the
    // identity.
    BlendMotionOutputs(blended, sources, weights, 1, false, true, noRoot);
    for (const xform* x : {&blended.m_DX, &blended.m_TargetX})
    {
        EXPECT_EQ(x->t.x, 0.0f);
        EXPECT_EQ(x->q.w, 0.0f);
        EXPECT_EQ(x->q.x, 0.0f);
        EXPECT_EQ(x->s.x, 1.0f);
    }
    EXPECT_EQ(blended.m_GravityWeight, 0.0f);
    EXPECT_FLOAT_EQ(blended.m_PrevRootX.t.x, source.m_PrevRootX.t.x);
}

TEST(MotionOutputs, CrossFadeAndAdditiveStep)
{
    const HumanPoseMask none;
    const MotionOutput source = Output(0.7f), before = Output(-0.3f);
    MotionOutput faded = before;
    // At weight 1 the source's exact bits are expected; before + (source - before) * 1 in floats
    // could end a rounding step away.
    LerpMotionOutput(faded, source, true, false, none, 1.0f);
    EXPECT_TRUE(Same(faded.m_DX, source.m_DX));
    EXPECT_TRUE(Same(faded.m_MotionStopX, source.m_MotionStopX));
    EXPECT_EQ(faded.m_GravityWeight, source.m_GravityWeight);
    faded = before;
    LerpMotionOutput(faded, source, true, false, none, 0.25f);
    // From -0.3 to 0.7 is a distance of 1, so a quarter of the way is -0.05. m_TargetX stays
    // because the record is not human here.
    EXPECT_FLOAT_EQ(faded.m_DX.t.x, -0.3f + 0.25f * 1.0f);
    EXPECT_FLOAT_EQ(faded.m_GravityWeight, -0.3f + 0.25f * 1.0f);
    EXPECT_TRUE(Same(faded.m_TargetX, before.m_TargetX));

    // A step of 1 along z after a destination turned 90 degrees about Y goes along +x.
    MotionOutput turned, step;
    turned.m_DX.q = {0, std::sin(0.785398f), 0, std::cos(0.785398f)};
    step.m_DX.t = {0, 0, 1, 0};
    step.m_GravityWeight = 0.5f;
    AddMotionOutput(turned, step, true, false, none, 1.0f);
    EXPECT_NEAR(turned.m_DX.t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.m_DX.t.z, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.m_DX.q.y, std::sin(0.785398f), 1e-5f);
    EXPECT_FLOAT_EQ(turned.m_GravityWeight, 0.5f);

    MotionOutput cleared = Output(2);
    ClearMotionOutput(cleared);
    EXPECT_EQ(cleared.m_PrevRightFootX.q.w, 1.0f);
    EXPECT_EQ(cleared.m_PrevRightFootX.t.x, 0.0f);
    EXPECT_EQ(cleared.m_GravityWeight, 0.0f);
}
} // namespace motionoutputopstest
