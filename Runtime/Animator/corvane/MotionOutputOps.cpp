/*
 * Reduces the root-motion flag, human flag and body mask to four switches, then runs one small
 * operation over the transforms those switches open. The copy, blend, cross-fade and additive sum
 * differ in the operation they pass and in how they treat the gravity weight, which is handled
 * apart because it is a plain float under the delta switch. Fields whose switch is off keep their
 * old values, except in the blend, which first resets them all.
 */
#include "Runtime/Animator/corvane/MotionOutputOps.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace animation
{
namespace motionoutputops
{
struct Groups
{
    bool delta, motion, feet, target;
};

Groups Select(bool hasRootMotion, bool human, const HumanPoseMask& mask)
{
    // The mask counts only for a human. A human with the root bit but no root motion gets delta
    // and target, while the motion transforms stay off.
    const bool root = human && human::HumanPoseMaskBit(mask, human::kMaskRootBit);
    return {hasRootMotion || root, hasRootMotion, human && human::MaskHasBothLegs(mask), root};
}

// op(destination transform, source transform) over the selected groups' transforms.
template <class Op>
void EachTransform(MotionOutput& d, const MotionOutput& s, const Groups& g, Op op)
{
    if (g.delta)
        op(d.m_DX, s.m_DX);
    if (g.motion)
    {
        op(d.m_MotionX, s.m_MotionX);
        op(d.m_MotionStartX, s.m_MotionStartX);
        op(d.m_MotionStopX, s.m_MotionStopX);
    }
    if (g.feet)
    {
        op(d.m_PrevRootX, s.m_PrevRootX);
        op(d.m_PrevLeftFootX, s.m_PrevLeftFootX);
        op(d.m_PrevRightFootX, s.m_PrevRightFootX);
    }
    if (g.target)
        op(d.m_TargetX, s.m_TargetX);
}
} // namespace motionoutputops

void ClearMotionOutput(MotionOutput& output)
{
    output = MotionOutput();
}

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                      const HumanPoseMask& mask)
{
    const motionoutputops::Groups groups = motionoutputops::Select(hasRootMotion, human, mask);
    motionoutputops::EachTransform(destination, source, groups, [](xform& d, const xform& s) { d = s; });
    if (groups.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, bool hasRootMotion, bool human, const HumanPoseMask& mask)
{
    using math::operator+;
    using math::operator*;
    const motionoutputops::Groups groups = motionoutputops::Select(hasRootMotion, human, mask);
    xform cleared;
    // Zero rather than identity, because the loop adds into it: an identity start would count as
    // an extra rotation of weight 1.
    cleared.q = float4{0, 0, 0, 0};
    for (xform* x : {&destination.m_DX, &destination.m_MotionX, &destination.m_MotionStartX, &destination.m_MotionStopX,
                     &destination.m_PrevRootX, &destination.m_PrevLeftFootX, &destination.m_PrevRightFootX,
                     &destination.m_TargetX})
        *x = cleared;
    destination.m_GravityWeight = 0.0f;

    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        motionoutputops::EachTransform(destination, *sources[i], groups, [w](xform& d, const xform& s) {
            d.t = d.t + s.t * w;
            // q and -q are the same rotation but would cancel in a sum, hence the sign fix. The
            // first source meets a zero sum, whose dot product is not negative, so it goes in
            // unchanged.
            d.q = d.q + math::signfix(d.q, s.q) * w;
        });
        if (groups.delta)
            destination.m_GravityWeight += w * sources[i]->m_GravityWeight;
        sum += w;
    }
    // Weights 0.5 and 0.2 leave 0.3 for identity; a sum of 1.2 leaves 0. With no sources the rest
    // is 1, so the rotations normalise to identity instead of dividing by a zero length.
    // Translations get no such completion and stay scaled by the sum.
    const float rest = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
    motionoutputops::EachTransform(destination, destination, groups,
                                   [rest](xform& d, const xform&) { d.q = math::normalize(d.q + float4{0, 0, 0, rest}); });
    // Gravity weights 1 and 0 at weights 0.5 and 0.3 give 0.5 / 0.8 = 0.625. A zero sum skips the
    // division and leaves 0.
    if (groups.delta && sum > 0.0f)
        destination.m_GravityWeight *= math::rcp(sum);
}

void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                      const HumanPoseMask& mask, float weight)
{
    // The comparison is negated so that a NaN, which fails every ordering test, is caught here and
    // does not spread through the blend.
    if (!(weight < 1.0f))
    {
        CopyMotionOutput(destination, source, hasRootMotion, human, mask);
        return;
    }
    const motionoutputops::Groups groups = motionoutputops::Select(hasRootMotion, human, mask);
    motionoutputops::EachTransform(destination, source, groups,
                                   [weight](xform& d, const xform& s) { d = skeleton::xformBlend(d, s, weight); });
    if (groups.delta)
        destination.m_GravityWeight += (source.m_GravityWeight - destination.m_GravityWeight) * weight;
}

void AddMotionOutput(MotionOutput& destination, const MotionOutput& source, bool hasRootMotion, bool human,
                     const HumanPoseMask& mask, float weight)
{
    const motionoutputops::Groups groups = motionoutputops::Select(hasRootMotion, human, mask);
    motionoutputops::EachTransform(destination, source, groups, [weight](xform& d, const xform& s) {
        // The destination is the parent, so the source's weighted translation is scaled and turned
        // by it before being added; swapping the operands changes the result.
        d = math::mul(d, skeleton::xformWeight(s, weight));
    });
    if (groups.delta)
        destination.m_GravityWeight += weight * source.m_GravityWeight;
}
} // namespace animation
} // namespace corvane
