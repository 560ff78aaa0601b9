/*
 * Does the arithmetic on human poses, each holding a root transform, goal transforms, body muscle
 * values and finger values: reset, copy, compose, difference, weight, mirror and blend. Unmasked
 * two-pose operations run through ValuesOp and TransformsOp, while masked ones give MaskedOp one
 * function per kind of part plus a flag saying whether the mask selects it. Muscles and fingers
 * combine as plain numbers, but transforms combine by multiplication, so operand order matters for
 * them. A difference of two poses is a delta that can be weighted and then composed or added onto
 * another pose. Name lookup, mirroring and the leg test all depend on the same fixed muscle order.
 */
#include "Runtime/Animator/corvane/HumanPoseOps.h"

#include <initializer_list>
#include <new>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
namespace humanposeops
{
const uint32_t kFingerWords = 12;
const uint32_t kNameCount = kFingerWords + kHumanBoneCount + kBodyDoFCount;

// The three groups must stay in this sequence, each in index order: HumanBoneName skips the 12
// finger words, and HumanMuscleName skips those and the 24 bones. Muscle 0 is therefore entry 12 +
// 24 = 36, "Spine Front-Back".
const char* const kNames[kNameCount] = {
    "Thumb", "Index", "Middle", "Ring", "Little", "Proximal", "Intermediate", "Distal", "1 Stretched", "Spread",
    "2 Stretched", "3 Stretched",
    // Bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};

// x, y, z muscles of each bone.
const int8_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23}, {-1, 32, 31}, {2, 1, 0},
    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34}, {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39},
    {49, -1, 48}, {-1, 42, 41}, {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16}};

const xform kIdentity{};

// Muscles and finger values through op, taken as a template so that it inlines.
template <class Op>
void ValuesOp(HumanPose& d, const HumanPose& a, const HumanPose& b, Op op)
{
    // Each result depends only on the same index of a and b, so d may be either of them.
    for (size_t i = 0; i < kBodyDoFCount; ++i)
        d.m_DoFArray[i] = op(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (size_t i = 0; i < kHandDoFCount; ++i)
    {
        d.m_LeftHandPose.m_DoFArray[i] = op(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        d.m_RightHandPose.m_DoFArray[i] = op(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

// The root and each goal transform through op.
template <class Op>
void TransformsOp(HumanPose& d, const HumanPose& a, const HumanPose& b, Op op)
{
    d.m_RootX = op(a.m_RootX, b.m_RootX);
    for (size_t k = 0; k < kLastGoal; ++k)
        d.m_GoalArray[k].m_X = op(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
}

// Every masked part of the destination through the four per-kind operations.
template <class Muscle, class Hand, class Transform>
void MaskedOp(HumanPose& d, const HumanPose& s, const animation::HumanPoseMask& mask, Muscle muscle, Hand hand,
              Transform transform)
{
    // The operation is called for unselected parts too, with a false flag, so each caller decides
    // whether such a part is cleared or left as it was.
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        muscle(d.m_DoFArray[i], s.m_DoFArray[i], HumanPoseMaskBit(mask, kMaskMuscleBit + i));
    hand(d.m_LeftHandPose, s.m_LeftHandPose, HumanPoseMaskBit(mask, kMaskLeftHandBit));
    hand(d.m_RightHandPose, s.m_RightHandPose, HumanPoseMaskBit(mask, kMaskRightHandBit));
    for (uint32_t k = 0; k < kLastGoal; ++k)
        transform(d.m_GoalArray[k].m_X, s.m_GoalArray[k].m_X, HumanPoseMaskBit(mask, kMaskGoalBit + k));
    transform(d.m_RootX, s.m_RootX, HumanPoseMaskBit(mask, kMaskRootBit));
}

// Reflects across the plane x = 0. The position's x changes sign; a turn about X survives, while
// turns about Y and Z reverse, which is why only the quaternion's y and z are negated. Scale is
// untouched.
void MirrorTransform(xform& x)
{
    x.t = math::negateLanes(x.t, true, false, false, false);
    x.q = math::negateLanes(x.q, false, true, true, false);
}

template <class T>
void Exchange(T& a, T& b)
{
    T kept = a;
    a = b;
    b = kept;
}
} // namespace humanposeops

// An entry past the end gives nullptr, so a caller can walk the table from 0 until it gets null.
const char* HumanNameTableEntry(uint32_t entry)
{
    return entry < humanposeops::kNameCount ? humanposeops::kNames[entry] : nullptr;
}

const char* HumanBoneName(uint32_t bone)
{
    return bone < (uint32_t)kHumanBoneCount ? humanposeops::kNames[humanposeops::kFingerWords + bone] : nullptr;
}

const char* HumanMuscleName(uint32_t muscle)
{
    return muscle < (uint32_t)kBodyDoFCount
               ? humanposeops::kNames[humanposeops::kFingerWords + kHumanBoneCount + muscle]
               : nullptr;
}

// Returns -1 both for an axis without a muscle and for a bone or axis out of range. For the left
// upper leg (bone 1), axes 0, 1 and 2 give 20, 19 and 18: twist, in-out and front-back.
int32_t HumanBoneMuscle(uint32_t bone, uint32_t axis)
{
    return bone < (uint32_t)kHumanBoneCount && axis < 3 ? humanposeops::kBoneMuscles[bone][axis] : -1;
}

// Sets 32 + 27 = 59 bits: the 52 muscles, the two hands, the root and the four goals. The upper
// five bits of word1 stay clear, which matters where a mask is compared with this one for
// equality.
animation::HumanPoseMask FullHumanPoseMask()
{
    animation::HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    return mask;
}

// Bit 40 is read as bit 8 of word1. The index must stay below 64, since anything from 32 up is
// looked up in word1 modulo 32.
bool HumanPoseMaskBit(const animation::HumanPoseMask& mask, uint32_t bit)
{
    const uint32_t word = bit < 32 ? mask.word0 : mask.word1;
    return ((word >> (bit % 32)) & 1u) != 0;
}

void SetHumanPoseMaskBit(animation::HumanPoseMask& mask, uint32_t bit, bool value)
{
    uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    const uint32_t flag = 1u << (bit % 32);
    word = value ? (word | flag) : (word & ~flag);
}

// True only when all 16 leg muscles are selected; the foot goal bits are not consulted.
bool MaskHasBothLegs(const animation::HumanPoseMask& mask)
{
    // Muscles 18-33 at bits 19-34: bits 19-31 of the first word, 0-2 of the second.
    return (mask.word0 & 0xFFF80000u) == 0xFFF80000u && (mask.word1 & 0x7u) == 0x7u;
}

Human& InitHuman(Human& human)
{
    // The description holds no resource, so making it afresh in place is its reset.
    return *new (&human) Human();
}

HumanPose& InitHumanPose(HumanPose& pose)
{
    HumanPoseDefault(pose);
    return pose;
}

// Sets transforms to their default and all muscle and finger values to zero. Of each goal only m_X
// is written.
void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray.values)
        goal.m_X = xform();
    for (float& value : pose.m_DoFArray.values)
        value = 0.0f;
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
        for (float& value : hand->m_DoFArray.values)
            value = 0.0f;
}

// With musclesOnly the finger values are still copied, but the destination keeps its own root and
// goals.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    destination.m_DoFArray = source.m_DoFArray;
    HandPoseCopyDoF(source.m_LeftHandPose, destination.m_LeftHandPose);
    HandPoseCopyDoF(source.m_RightHandPose, destination.m_RightHandPose);
    if (musclesOnly)
        return;
    destination.m_RootX = source.m_RootX;
    for (size_t k = 0; k < kLastGoal; ++k)
        destination.m_GoalArray[k].m_X = source.m_GoalArray[k].m_X;
}

// Unselected parts are cleared, to zero or to the identity transform, unlike in
// LerpHumanPoseMasked and AddHumanPoseMasked, which leave them alone.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask)
{
    const animation::HumanPoseMask full = FullHumanPoseMask();
    if (mask.word0 == full.word0 && mask.word1 == full.word1)
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    humanposeops::MaskedOp(
        destination, source, mask, [](float& d, float s, bool on) { d = on ? s : 0.0f; },
        [](HandPose& d, const HandPose& s, bool on) {
            for (size_t i = 0; i < kHandDoFCount; ++i)
                d.m_DoFArray[i] = on ? s.m_DoFArray[i] : 0.0f;
        },
        [](xform& d, const xform& s, bool on) { d = on ? s : humanposeops::kIdentity; });
}

// Applies b as a delta on top of a: a stands on the left of each product, and values are summed.
// AddHumanPoseMasked uses the same order.
void ComposeHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    humanposeops::TransformsOp(destination, a, b, [](const xform& x, const xform& y) { return math::mul(x, y); });
    humanposeops::ValuesOp(destination, a, b, [](float x, float y) { return x + y; });
}

// Expresses a relative to b, so the result is b's inverse times a for transforms and a - b for
// values. With b unrotated, positions 3 and 1 along x give 2; muscles 0.75 and 0.5 give 0.25. The
// scale of both inputs is ignored and the result keeps the default one.
void HumanPoseDifference(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    humanposeops::TransformsOp(destination, a, b, [](const xform& x, const xform& y) {
        // The conjugate equals the inverse only for a unit quaternion, so b's rotations must be
        // normalized.
        const float4 inverse = math::conj(y.q);
        xform r;
        // The offset is turned into y's frame. The result is built in r before anything is stored,
        // so the destination may also be a or b.
        r.t = math::rotate(inverse, math::sub3(x.t, y.t));
        r.q = math::normalize(math::qmul(inverse, x.q));
        return r;
    });
    humanposeops::ValuesOp(destination, a, b, [](float x, float y) { return x - y; });
}

void WeightHumanPose(HumanPose& destination, const HumanPose& source, float weight)
{
    destination.m_RootX = skeleton::xformWeight(source.m_RootX, weight);
    for (size_t k = 0; k < kLastGoal; ++k)
        destination.m_GoalArray[k].m_X = skeleton::xformWeight(source.m_GoalArray[k].m_X, weight);
    for (size_t i = 0; i < kBodyDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i] * weight;
    for (size_t i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = source.m_LeftHandPose.m_DoFArray[i] * weight;
        destination.m_RightHandPose.m_DoFArray[i] = source.m_RightHandPose.m_DoFArray[i] * weight;
    }
}

// Works in place, and mirroring twice gives back the starting pose apart from rounding.
void MirrorHumanPose(HumanPose& pose)
{
    // Front-back, nod, down-up and close keep their sign; left-right, tilt, turn, twist and
    // the eyes' in-out change it.
    const float signs[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    // The first 18 muscles belong to spine, chest, neck, head, eyes and jaw, and are mirrored by
    // sign alone.
    for (size_t i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= signs[i];
    // Left leg muscles 18-25 trade places with right leg muscles 26-33. No sign changes, because
    // limb muscles such as in-out are measured relative to their own side.
    for (size_t i = 0; i < 8; ++i)
        humanposeops::Exchange(pose.m_DoFArray[18 + i], pose.m_DoFArray[26 + i]);
    // The same for the arms: 34-42 with 43-51, shoulder through hand.
    for (size_t i = 0; i < 9; ++i)
        humanposeops::Exchange(pose.m_DoFArray[34 + i], pose.m_DoFArray[43 + i]);
    // The swap only moves each goal to the other side's slot; its position and rotation are
    // reflected in the loop below.
    humanposeops::Exchange(pose.m_GoalArray[kLeftFootGoal].m_X, pose.m_GoalArray[kRightFootGoal].m_X);
    humanposeops::Exchange(pose.m_GoalArray[kLeftHandGoal].m_X, pose.m_GoalArray[kRightHandGoal].m_X);
    for (size_t k = 0; k < kLastGoal; ++k)
    {
        xform& goal = pose.m_GoalArray[k].m_X;
        humanposeops::MirrorTransform(goal);
        // A half turn about the goal's own Y (feet) or Z (hands) keeps a mirrored foot or
        // hand the right way up.
        const float4 half = k < kLeftHandGoal ? float4{0, 1, 0, 0} : float4{0, 0, 1, 0};
        // Multiplying on the right turns the goal about its own axis; on the left it would turn
        // about the axis of the surrounding space.
        goal.q = math::normalize(math::qmul(goal.q, half));
    }
    humanposeops::MirrorTransform(pose.m_RootX);
    for (size_t i = 0; i < kHandDoFCount; ++i)
        humanposeops::Exchange(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

// Sums the weighted poses. Muscles, fingers and positions are not divided by the total weight, so
// weights adding up to 0.5 leave them halfway to zero. The destination must not be among the
// poses, since it is cleared before they are read.
void BlendHumanPoses(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    using math::operator+;
    using math::operator*;
    const float4 zero{0, 0, 0, 0};
    xform* transforms[1 + kLastGoal] = {&destination.m_RootX};
    for (size_t k = 0; k < kLastGoal; ++k)
        transforms[1 + k] = &destination.m_GoalArray[k].m_X;
    // Even the rotations start at zero rather than identity, because they are accumulated as plain
    // four-component sums.
    for (xform* x : transforms)
        x->t = x->q = x->s = zero;
    for (float& value : destination.m_DoFArray.values)
        value = 0.0f;
    for (HandPose* hand : {&destination.m_LeftHandPose, &destination.m_RightHandPose})
        for (float& value : hand->m_DoFArray.values)
            value = 0.0f;

    float sum = 0.0f;
    for (uint32_t p = 0; p < count; ++p)
    {
        const HumanPose& pose = *poses[p];
        const float w = weights[p];
        for (size_t i = 0; i < kBodyDoFCount; ++i)
            destination.m_DoFArray[i] += w * pose.m_DoFArray[i];
        for (size_t i = 0; i < kHandDoFCount; ++i)
        {
            destination.m_LeftHandPose.m_DoFArray[i] += w * pose.m_LeftHandPose.m_DoFArray[i];
            destination.m_RightHandPose.m_DoFArray[i] += w * pose.m_RightHandPose.m_DoFArray[i];
        }
        const xform* sources[1 + kLastGoal] = {&pose.m_RootX};
        for (size_t k = 0; k < kLastGoal; ++k)
            sources[1 + k] = &pose.m_GoalArray[k].m_X;
        for (size_t x = 0; x < 1 + kLastGoal; ++x)
        {
            xform& d = *transforms[x];
            d.t = d.t + sources[x]->t * w;
            d.s = d.s + sources[x]->s * w;
            // q and -q are the same rotation, yet summing them would cancel. Each source is
            // therefore flipped to the sign that agrees with the sum so far.
            d.q = d.q + math::signfix(d.q, sources[x]->q) * w;
        }
        sum += w;
    }
    // Weight missing from 1 goes to the identity rotation: weights 0.3 and 0.2 leave 0.5 on w.
    // With no poses at all this makes the rotation identity instead of normalizing a zero
    // quaternion. A total above 1 adds nothing, and normalizing absorbs the excess.
    const float rest = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
    for (xform* x : transforms)
        x->q = math::normalize(x->q + float4{0, 0, 0, rest});
}

void LerpHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask,
                         float weight)
{
    // Written as a negation so that a NaN weight also returns here and leaves the destination
    // unchanged.
    if (!(weight > 0.0f))
        return;
    // A weight of 1 or more copies the source exactly, so the blend never extrapolates beyond it.
    if (weight >= 1.0f)
    {
        humanposeops::MaskedOp(
            destination, source, mask, [](float& d, float s, bool on) { d = on ? s : d; },
            [](HandPose& d, const HandPose& s, bool on) {
                if (on)
                    HandPoseCopyDoF(s, d);
            },
            [](xform& d, const xform& s, bool on) { d = on ? s : d; });
        return;
    }
    const float w = weight;
    humanposeops::MaskedOp(
        destination, source, mask, [w](float& d, float s, bool on) { d = on ? (1.0f - w) * d + w * s : d; },
        [w](HandPose& d, const HandPose& s, bool on) {
            // Testing the flag in the loop condition leaves an unselected hand's fingers
            // unwritten.
            for (size_t i = 0; on && i < kHandDoFCount; ++i)
                d.m_DoFArray[i] = (1.0f - w) * d.m_DoFArray[i] + w * s.m_DoFArray[i];
        },
        [w](xform& d, const xform& s, bool on) { d = on ? skeleton::xformBlend(d, s, w) : d; });
}

// Layers a delta pose onto the selected parts. The weight has no upper limit here, so 2 applies a
// muscle delta twice over; a muscle at 0.5 with delta 0.2 and weight 0.5 becomes 0.6. Transforms
// are weighted first and then multiplied on the destination's right, so the delta acts in the
// destination's own frame.
void AddHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask,
                        float weight)
{
    if (!(weight > 0.0f))
        return;
    const float w = weight;
    humanposeops::MaskedOp(
        destination, source, mask, [w](float& d, float s, bool on) { d = on ? d + s * w : d; },
        [w](HandPose& d, const HandPose& s, bool on) {
            for (size_t i = 0; on && i < kHandDoFCount; ++i)
                d.m_DoFArray[i] += s.m_DoFArray[i] * w;
        },
        [w](xform& d, const xform& s, bool on) { d = on ? math::mul(d, skeleton::xformWeight(s, w)) : d; });
}
} // namespace human
} // namespace corvane
