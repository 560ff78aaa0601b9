#pragma once
// The human figure's muscle space: the 24 human bones and 52 body muscles in their fixed
// order with their names, which muscles turn which bone, the bits of a human pose mask, the
// defaults of the human description and of a pose, and the operations on whole poses that
// clips and layers blend with. Plain functions over caller-owned records; nothing allocates.

#include <cstdint>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/Human.h"

namespace corvane
{
namespace human
{
enum HumanBone
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw
};

enum HumanGoalIndex
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal
};

// Mask bits: the root, muscle i at kMaskMuscleBit + i, goal k at kMaskGoalBit + k, then the
// two hands' finger values.
const uint32_t kMaskRootBit = 0;
const uint32_t kMaskMuscleBit = 1;
const uint32_t kMaskGoalBit = 53;
const uint32_t kMaskLeftHandBit = 57;
const uint32_t kMaskRightHandBit = 58;

// "Hips" .. "Jaw" and "Spine Front-Back" .. "Right Hand In-Out"; null past the tables.
const char* HumanBoneName(uint32_t bone);
const char* HumanMuscleName(uint32_t muscle);
// The one table of the finger words, bone names and muscle names (88 entries) the names
// above are read from.
const char* HumanNameTableEntry(uint32_t entry);

// The muscle that moves the bone about axis 0-2 (x, y, z of its degree-of-freedom values),
// -1 when none does.
int32_t HumanBoneMuscle(uint32_t bone, uint32_t axis);

animation::HumanPoseMask FullHumanPoseMask();
bool HumanPoseMaskBit(const animation::HumanPoseMask& mask, uint32_t bit);
void SetHumanPoseMaskBit(animation::HumanPoseMask& mask, uint32_t bit, bool value);
// Whether all sixteen leg muscles are in the mask.
bool MaskHasBothLegs(const animation::HumanPoseMask& mask);

Human& InitHuman(Human& human);
HumanPose& InitHumanPose(HumanPose& pose);

// Root and goal transforms to identity, muscles and finger values 0.
void ResetHumanPose(HumanPose& pose);
// Muscles and finger values; unless musclesOnly also the root and goal transforms.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
// Each part from the source when its bit is set, else 0 or identity; goal weights untouched.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask);
// a followed by b: transforms composed, values added.
void ComposeHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// a relative to b: transforms into b's frame (scale 1), values subtracted.
void HumanPoseDifference(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// Transforms weighted toward identity (scale 1), values scaled.
void WeightHumanPose(HumanPose& destination, const HumanPose& source, float weight);
// Left and right exchanged, the figure reflected across its x = 0 plane.
void MirrorHumanPose(HumanPose& pose);
// The weighted sum of count poses; rotations sign-fixed against the running sum, completed
// toward identity by the weight short of 1, then normalised.
void BlendHumanPoses(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count);
// The masked parts of the source over the destination at weight (nothing at 0 or below).
void LerpHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask,
                         float weight);
// The masked parts of the source added at weight onto the destination.
void AddHumanPoseMasked(HumanPose& destination, const HumanPose& source, const animation::HumanPoseMask& mask,
                        float weight);
} // namespace human
} // namespace corvane
